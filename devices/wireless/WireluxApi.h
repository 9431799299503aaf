// The exports of the wireless sensors library (Wirelux) that the device
// bridge calls, with their ordinals: the bridge binds them by ordinal, so
// the library answers the ordinal table below (AurelonOrdinalTable).
// Results are 32-bit status codes, 0 success. Sessions, scanners and the
// devices inside a session are 64-bit handles.
#pragma once

#include <cstdint>

#include "devices/wireless/ZentrDeviceRecord.h"
#include "win32/Module.h"
#include "win32/WinTypes.h"

using QZR_NG_HANDLE = uint64_t;

// Link types and kinds of a record.
inline constexpr int32_t kZentrLinkSerial = 1;
inline constexpr int32_t kZentrLinkBluetoothLE = 2;
inline constexpr int32_t kZentrLinkBluetooth = 4;
inline constexpr int32_t kZentrKindSensor = 4;
// Result codes.
inline constexpr int32_t kZentrIndexOutOfRange = 1;
inline constexpr int32_t kZentrCannotCreate = 2;
inline constexpr int32_t kZentrNotFound = 3;
inline constexpr int32_t kZentrAlready = 5;
inline constexpr int32_t kZentrScannerIndexOutOfRange = 0x10000;
// Posted to the session's thread: wParam the device handle's low half,
// lParam 2 connected, -1 disconnected, 4 all synchronised, 3 one lost.
inline constexpr UINT kZentrStatusMessage = 0x8072;

extern "C" {
int32_t QZR_NG_Init();
int32_t QZR_NG_Release();
void QZR_NG_EnumDevices(ZentrDeviceRecord** records, uint32_t* count);
void QZR_NG_EnumDevicesRelease(ZentrDeviceRecord* records);
QZR_NG_HANDLE QZR_NG_BLEScannerCreate();
int32_t QZR_NG_BLEScannerStart(QZR_NG_HANDLE scanner, int32_t kindMask, int32_t ignored);
int32_t QZR_NG_BLEScannerStop(QZR_NG_HANDLE scanner);
int32_t QZR_NG_BLEScannerGetCount(QZR_NG_HANDLE scanner, int32_t* count);
int32_t QZR_NG_BLEScannerGetItem(QZR_NG_HANDLE scanner, uint32_t index, ZentrDeviceRecord* record);
int32_t QZR_NG_BLEScannerRelease(QZR_NG_HANDLE scanner);
QZR_NG_HANDLE QZR_NG_SessionCreate(uint32_t threadId);
int32_t QZR_NG_SessionRelease(QZR_NG_HANDLE session);
int32_t QZR_NG_SessionStoreDevice(QZR_NG_HANDLE session, ZentrDeviceRecord record);
int32_t QZR_NG_SessionGetStoreDeviceCount(QZR_NG_HANDLE session, int32_t* count);
int32_t QZR_NG_SessionGetStoreDevice(QZR_NG_HANDLE session, ZentrDeviceRecord* record, uint32_t index);
int32_t QZR_NG_SessionGetStoreDeviceByName(QZR_NG_HANDLE session, ZentrDeviceRecord* record, const char* serialNumber);
int32_t QZR_NG_SessionAddDevice(QZR_NG_HANDLE session, ZentrDeviceRecord record, uint64_t device);
int32_t QZR_NG_SessionSetMagnitudeUnit(QZR_NG_HANDLE session, uint64_t device, int32_t magnitude, int32_t unit);
int32_t QZR_NG_SessionGetDeviceBattery(QZR_NG_HANDLE session, uint64_t device, float* percent, float* volts);
int32_t QZR_NG_SessionReassignHandle(QZR_NG_HANDLE session, uint64_t a, uint64_t b);
int32_t QZR_NG_SessionConnectChannel(QZR_NG_HANDLE session, uint64_t device, int32_t channel, int32_t* rate,
                                     uint64_t* channelKey);
int32_t QZR_NG_SessionGetChannelStatus(QZR_NG_HANDLE session, uint64_t device, int32_t* status);
int32_t QZR_NG_SessionStart(QZR_NG_HANDLE session);
int32_t QZR_NG_SessionStop(QZR_NG_HANDLE session);
int32_t QZR_NG_SessionResume(QZR_NG_HANDLE session);
int32_t QZR_NG_SessionPause(QZR_NG_HANDLE session);
int32_t QZR_NG_SessionGetAvailableData(QZR_NG_HANDLE session, uint64_t channelKey, int32_t* count);
// count: in the buffer's room, out the samples copied.
int32_t QZR_NG_SessionGetData(QZR_NG_HANDLE session, uint64_t channelKey, float* buffer, uint32_t* count);
}

enum WireluxOrdinal : WORD {
  kOrdInit = 1,
  kOrdRelease = 2,
  kOrdBLEScannerCreate = 10,
  kOrdBLEScannerRelease = 11,
  kOrdBLEScannerStart = 12,
  kOrdBLEScannerGetCount = 13,
  kOrdBLEScannerGetItem = 14,
  kOrdBLEScannerStop = 15,
  kOrdEnumDevices = 20,
  kOrdEnumDevicesRelease = 21,
  kOrdSessionCreate = 30,
  kOrdSessionRelease = 31,
  kOrdSessionStoreDevice = 32,
  kOrdSessionGetStoreDeviceCount = 33,
  kOrdSessionGetStoreDevice = 34,
  kOrdSessionGetStoreDeviceByName = 35,
  kOrdSessionAddDevice = 36,
  kOrdSessionSetMagnitudeUnit = 37,
  kOrdSessionGetDeviceBattery = 38,
  kOrdSessionReassignHandle = 39,
  kOrdSessionConnectChannel = 40,
  kOrdSessionGetChannelStatus = 41,
  kOrdSessionStart = 42,
  kOrdSessionStop = 43,
  kOrdSessionResume = 44,
  kOrdSessionPause = 45,
  kOrdSessionGetAvailableData = 46,
  kOrdSessionGetData = 47,
};

// The ordinal table a Wirelux library answers.
inline constexpr AurelonOrdinalEntry kWireluxOrdinalTable[] = {
    {kOrdInit, "QZR_NG_Init"},
    {kOrdRelease, "QZR_NG_Release"},
    {kOrdBLEScannerCreate, "QZR_NG_BLEScannerCreate"},
    {kOrdBLEScannerRelease, "QZR_NG_BLEScannerRelease"},
    {kOrdBLEScannerStart, "QZR_NG_BLEScannerStart"},
    {kOrdBLEScannerGetCount, "QZR_NG_BLEScannerGetCount"},
    {kOrdBLEScannerGetItem, "QZR_NG_BLEScannerGetItem"},
    {kOrdBLEScannerStop, "QZR_NG_BLEScannerStop"},
    {kOrdEnumDevices, "QZR_NG_EnumDevices"},
    {kOrdEnumDevicesRelease, "QZR_NG_EnumDevicesRelease"},
    {kOrdSessionCreate, "QZR_NG_SessionCreate"},
    {kOrdSessionRelease, "QZR_NG_SessionRelease"},
    {kOrdSessionStoreDevice, "QZR_NG_SessionStoreDevice"},
    {kOrdSessionGetStoreDeviceCount, "QZR_NG_SessionGetStoreDeviceCount"},
    {kOrdSessionGetStoreDevice, "QZR_NG_SessionGetStoreDevice"},
    {kOrdSessionGetStoreDeviceByName, "QZR_NG_SessionGetStoreDeviceByName"},
    {kOrdSessionAddDevice, "QZR_NG_SessionAddDevice"},
    {kOrdSessionSetMagnitudeUnit, "QZR_NG_SessionSetMagnitudeUnit"},
    {kOrdSessionGetDeviceBattery, "QZR_NG_SessionGetDeviceBattery"},
    {kOrdSessionReassignHandle, "QZR_NG_SessionReassignHandle"},
    {kOrdSessionConnectChannel, "QZR_NG_SessionConnectChannel"},
    {kOrdSessionGetChannelStatus, "QZR_NG_SessionGetChannelStatus"},
    {kOrdSessionStart, "QZR_NG_SessionStart"},
    {kOrdSessionStop, "QZR_NG_SessionStop"},
    {kOrdSessionResume, "QZR_NG_SessionResume"},
    {kOrdSessionPause, "QZR_NG_SessionPause"},
    {kOrdSessionGetAvailableData, "QZR_NG_SessionGetAvailableData"},
    {kOrdSessionGetData, "QZR_NG_SessionGetData"},
    {0, nullptr},
};

inline constexpr const char16_t* kWireluxLibrary = u"Wirelux.dll";

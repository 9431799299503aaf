// The exports of the wireless sensors library (Wirelux) that the device
// bridge calls, with their ordinals: the bridge binds them by ordinal, so
// the library answers the ordinal table below (AurelonOrdinalTable).
// Results are 32-bit status codes, 0 success. Sessions, scanners and the
// devices inside a session are 64-bit handles.
#pragma once

#include <cstdint>
#include <cstring>

#include "win32/Module.h"

using QZR_NG_HANDLE = uint64_t;

// A device record of the library; the bridge reads the kind words of
// enumerated records and the name of stored ones, and copies records whole.
struct QZRNGDeviceRecord {
  uint8_t bytes[1336];

  int32_t Word(size_t offset) const {
    int32_t value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
  }
  void SetWord(size_t offset, int32_t value) { std::memcpy(bytes + offset, &value, sizeof value); }
  // The device's name, a narrow text of at most 20 characters here.
  static constexpr size_t kNameOffset = 552;
  static constexpr size_t kNameSize = 21;
  const char* Name() const { return reinterpret_cast<const char*>(bytes + kNameOffset); }
  static constexpr size_t kKindOffset = 16;
  static constexpr size_t kSubKindOffset = 20;
};
static_assert(sizeof(QZRNGDeviceRecord) == 1336);

// Enumerated records of this kind pair are the Zentr sensors' radios.
inline constexpr int32_t kQZRNGKindBluetoothLE = 2;
inline constexpr int32_t kQZRNGSubKindZentr = 4;
// Found by QZR_NG_SessionGetStoreDeviceByName.
inline constexpr int32_t kQZRNGNotFound = 3;

extern "C" {
int32_t QZR_NG_Init();
int32_t QZR_NG_Release();
int32_t QZR_NG_EnumDevices(QZRNGDeviceRecord** records, int32_t* count);
int32_t QZR_NG_EnumDevicesRelease(QZRNGDeviceRecord* records);
QZR_NG_HANDLE QZR_NG_BLEScannerCreate();
int32_t QZR_NG_BLEScannerStart(QZR_NG_HANDLE scanner, int32_t kind, int32_t unused);
int32_t QZR_NG_BLEScannerStop(QZR_NG_HANDLE scanner);
int32_t QZR_NG_BLEScannerGetCount(QZR_NG_HANDLE scanner, int32_t* count);
int32_t QZR_NG_BLEScannerGetItem(QZR_NG_HANDLE scanner, int32_t index, QZRNGDeviceRecord* record);
int32_t QZR_NG_BLEScannerRelease(QZR_NG_HANDLE scanner);
QZR_NG_HANDLE QZR_NG_SessionCreate(uint32_t threadId);
int32_t QZR_NG_SessionRelease(QZR_NG_HANDLE session);
int32_t QZR_NG_SessionStoreDevice(QZR_NG_HANDLE session, const QZRNGDeviceRecord* record);
int32_t QZR_NG_SessionGetStoreDeviceCount(QZR_NG_HANDLE session, int32_t* count);
int32_t QZR_NG_SessionGetStoreDevice(QZR_NG_HANDLE session, QZRNGDeviceRecord* record, int32_t index);
int32_t QZR_NG_SessionGetStoreDeviceByName(QZR_NG_HANDLE session, QZRNGDeviceRecord* record, const char* name);
int32_t QZR_NG_SessionAddDevice(QZR_NG_HANDLE session, const QZRNGDeviceRecord* record, QZR_NG_HANDLE device);
int32_t QZR_NG_SessionSetMagnitudeUnit(QZR_NG_HANDLE session, QZR_NG_HANDLE device, int32_t channel, int32_t unit);
int32_t QZR_NG_SessionGetDeviceBattery(QZR_NG_HANDLE session, QZR_NG_HANDLE device, float* first, float* second);
int32_t QZR_NG_SessionConnectChannel(QZR_NG_HANDLE session, QZR_NG_HANDLE device, int32_t channel, int32_t* rate,
                                     QZR_NG_HANDLE* channelHandle);
int32_t QZR_NG_SessionGetChannelStatus(QZR_NG_HANDLE session, QZR_NG_HANDLE device, int32_t* status);
int32_t QZR_NG_SessionStart(QZR_NG_HANDLE session);
int32_t QZR_NG_SessionStop(QZR_NG_HANDLE session);
int32_t QZR_NG_SessionResume(QZR_NG_HANDLE session);
int32_t QZR_NG_SessionPause(QZR_NG_HANDLE session);
int32_t QZR_NG_SessionGetAvailableData(QZR_NG_HANDLE session, QZR_NG_HANDLE channel, int32_t* count);
// count: in the buffer's room, out the samples copied.
int32_t QZR_NG_SessionGetData(QZR_NG_HANDLE session, QZR_NG_HANDLE channel, float* buffer, int32_t* count);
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

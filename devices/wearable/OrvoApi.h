// The exports of the wearable link library (Orvo) that the device bridge
// calls. Every function answers a 64-bit status: 0 success, otherwise the
// high 32 bits hold an error class (ORVO_CLASS_...) and the low bits a
// code. A device is named by its index in the library's scan list.
#pragma once

#include <cstdint>
#include <cstring>

using ORVO_STATUS = uint64_t;
using ORVO_DEVICE = uint64_t;

inline constexpr uint32_t ORVO_CLASS_DEVICE_ERROR = 102;  // 16-bit device code in the low word
inline constexpr uint32_t ORVO_CLASS_UNKNOWN_DEVICE = 104;
inline constexpr uint32_t ORVO_CLASS_NOT_CONNECTED = 118;

inline constexpr ORVO_STATUS OrvoStatus(uint32_t errorClass, uint32_t code) {
  return (static_cast<uint64_t>(errorClass) << 32) | code;
}
inline constexpr uint32_t OrvoErrorClass(ORVO_STATUS status) { return static_cast<uint32_t>(status >> 32); }

// Event of ORVO_SetCallBack: the connection of a device changed (value 0
// lost, 1 back).
inline constexpr int32_t ORVO_EVENT_CONNECTION = 120;
// Download event carrying the progress in percent.
inline constexpr int32_t ORVO_DOWNLOAD_PROGRESS = 3;

// Sensor ids of the recorder's own sensors.
inline constexpr int32_t ORVO_SENSOR_OWN_A = 1000;
inline constexpr int32_t ORVO_SENSOR_OWN_B = 1001;

using OrvoEventCallback = void (*)(ORVO_DEVICE device, int32_t event, uint16_t value, void* user);
using OrvoDownloadCallback = void (*)(int32_t type, float value, void* user);
using OrvoExportCallback = void (*)(int32_t position, void* user);

#pragma pack(push, 1)
struct OrvoDeviceInfo {
  char name[32];
  char serial[32];
  uint8_t online;  // 1 = online
  uint8_t state;
  char texts[5][32];
};
static_assert(sizeof(OrvoDeviceInfo) == 226);

struct OrvoChannelStatus {
  uint8_t sensorConnected;
  uint8_t reserved;
  uint16_t sensorId;
};
static_assert(sizeof(OrvoChannelStatus) == 4);

// The header of a stored session; read by byte offset.
struct OrvoSessionHeader {
  uint8_t bytes[292];

  int32_t Word(size_t offset) const {
    int32_t value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
  }
};
static_assert(sizeof(OrvoSessionHeader) == 292);

struct OrvoStoredSessionInfo {
  uint8_t reserved[8];
  OrvoSessionHeader header;
  int32_t flag;
};
static_assert(sizeof(OrvoStoredSessionInfo) == 304);
#pragma pack(pop)

extern "C" {
ORVO_STATUS ORVO_Init();
ORVO_STATUS ORVO_End();
ORVO_STATUS ORVO_SetCallBack(OrvoEventCallback callback, void* user);
ORVO_STATUS ORVO_ResumeScan();
ORVO_STATUS ORVO_PauseScan();
ORVO_STATUS ORVO_GetAvailableDevicesCount(uint32_t* count);
ORVO_STATUS ORVO_GetDeviceInfo(ORVO_DEVICE device, OrvoDeviceInfo* info);
// The device's connection name, cut to size - 1 characters.
ORVO_STATUS ORVO_GetDeviceConnectionInfo(ORVO_DEVICE device, char* text, uint32_t size);
ORVO_STATUS ORVO_DeviceOpen(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceClose(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceOpenConnection(ORVO_DEVICE device, uint32_t option1, uint32_t option2, uint32_t option3);
ORVO_STATUS ORVO_DeviceOpenConnectionEx(ORVO_DEVICE device, const uint8_t* options14);
ORVO_STATUS ORVO_DeviceCloseConnection(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceStartStreaming(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceStopStreaming(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceFlush(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceEnableChannel(ORVO_DEVICE device, uint32_t channel, bool on);
ORVO_STATUS ORVO_DeviceEnableHeartBeat(ORVO_DEVICE device, bool on);
ORVO_STATUS ORVO_DevicePauseSession(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceGetChannelStatus(ORVO_DEVICE device, uint32_t channel, OrvoChannelStatus* status, bool flag);
ORVO_STATUS ORVO_DeviceGetBatteryStatus(ORVO_DEVICE device, float* percent);
ORVO_STATUS ORVO_DeviceAvailableSamples(ORVO_DEVICE device, uint8_t* state, uint32_t counts[2]);
// count: in the buffer's room, out the samples copied.
ORVO_STATUS ORVO_DeviceChannelData(ORVO_DEVICE device, uint32_t channel, uint32_t* count, float* buffer);
ORVO_STATUS ORVO_DeviceGetStoredSessionCount(ORVO_DEVICE device, uint32_t* count);
ORVO_STATUS ORVO_DeviceGetStoredSessionInfo(ORVO_DEVICE device, uint16_t index, OrvoStoredSessionInfo* info);
ORVO_STATUS ORVO_DeviceDownloadStoredSession(ORVO_DEVICE device, uint16_t index, int32_t value, const char16_t* file);
ORVO_STATUS ORVO_DeviceDownloadStoredSessionEnd(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceDownloadSetCallback(ORVO_DEVICE device, OrvoDownloadCallback callback, void* user);
ORVO_STATUS ORVO_GetSessionFileInfo(const char16_t* file, OrvoSessionHeader* header);
ORVO_STATUS ORVO_ExportRecordedSession(const char16_t* sessionFile, const char16_t* recording, uint8_t option,
                                       int32_t* exported, OrvoExportCallback callback, void* user,
                                       int32_t sensorCodeA, int32_t sensorCodeB);
}

inline constexpr const char16_t* kOrvoLibrary = u"Orvo.dll";

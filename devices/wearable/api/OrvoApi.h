// The exports of the wearable link library (Orvo), bound by name by its
// callers. Every device export answers a 64-bit status: 0 success, otherwise
// the high 32 bits hold a class (ORVO_CLASS_...) and the low bits a result.
// A device is named by its handle, which the scan gives out 0, 1, 2, ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

using ORVO_STATUS = uint64_t;
using ORVO_DEVICE = uint64_t;

inline constexpr uint32_t ORVO_CLASS_NO_ANSWER = 0x65;
inline constexpr uint32_t ORVO_CLASS_DEVICE_ERROR = 0x66;  // the device's code in the low word
inline constexpr uint32_t ORVO_CLASS_NO_TRANSPORT = 0x67;
inline constexpr uint32_t ORVO_CLASS_UNKNOWN_DEVICE = 0x68;
inline constexpr uint32_t ORVO_CLASS_NOT_CONNECTED = 0x76;
// ORVO_DeviceOpen's low-word result when the transport does not open.
inline constexpr uint32_t ORVO_TRANSPORT_FAILED = 10;

inline constexpr ORVO_STATUS OrvoStatus(uint32_t errorClass, uint32_t code) {
  return (static_cast<uint64_t>(errorClass) << 32) | code;
}
inline constexpr uint32_t OrvoErrorClass(ORVO_STATUS status) { return static_cast<uint32_t>(status >> 32); }

// Monitoring codes: a device was added by the scan; its link opened (1) or
// closed or was lost (0).
inline constexpr int32_t ORVO_EVENT_ANNOUNCED = 3;
inline constexpr int32_t ORVO_EVENT_CONNECTION = 120;
// Download event carrying the progress in percent.
inline constexpr int32_t ORVO_DOWNLOAD_PROGRESS = 3;

// Sensor ids of the recorder's own sensors.
inline constexpr int32_t ORVO_SENSOR_OWN_A = 1000;
inline constexpr int32_t ORVO_SENSOR_OWN_B = 1001;

// The parameter is an integer or a pointer to a record living during the
// call, as the code tells.
using OrvoMonitoringCallback = void (*)(ORVO_DEVICE device, int32_t code, intptr_t parameter, void* user);
using OrvoLogCallback = void (*)(int32_t kind, const char* text);
using OrvoDownloadCallback = void (*)(int32_t type, float value, void* user);
using OrvoExportCallback = void (*)(int32_t position, void* user);

#pragma pack(push, 1)
struct OrvoDeviceInfo {
  char productNumber[32];
  char serialNumber[32];
  uint8_t productType;
  uint8_t hwChannels;
  char fwPartNumber[32];
  char fwMainVersion[32];
  char hwVersion[32];
  char protocolVersion[32];
  char fwSubVersion[32];
};
static_assert(sizeof(OrvoDeviceInfo) == 226);
static_assert(offsetof(OrvoDeviceInfo, serialNumber) == 32 && offsetof(OrvoDeviceInfo, productType) == 64 &&
              offsetof(OrvoDeviceInfo, fwPartNumber) == 66 && offsetof(OrvoDeviceInfo, fwSubVersion) == 194);

// kind: 0 Bluetooth, 1 network emulator, 2 USB.
struct OrvoConnectionInfo {
  char name[248];
  uint8_t kind;
  uint8_t reserved[3];
};
static_assert(sizeof(OrvoConnectionInfo) == 252 && offsetof(OrvoConnectionInfo, kind) == 248);

struct OrvoConnectionConfig {
  int32_t operationMode;  // 0 computerized, 1 remote control, 2 autonomous
  int32_t emgType;        // 0 raw, 1 RMS
  int32_t notchFrequency; // 0, 50 or 60 Hz
  uint8_t bandpass;
  uint8_t harmonics;
  uint8_t reserved[2];
};
static_assert(sizeof(OrvoConnectionConfig) == 16 && offsetof(OrvoConnectionConfig, bandpass) == 12 &&
              offsetof(OrvoConnectionConfig, harmonics) == 13);

struct OrvoFatSystemNotify {
  uint8_t notifyType;
  uint8_t reserved[3];
  uint32_t objId;
  uint32_t parentId;
  char name[16];
};
static_assert(sizeof(OrvoFatSystemNotify) == 28 && offsetof(OrvoFatSystemNotify, objId) == 4 &&
              offsetof(OrvoFatSystemNotify, name) == 12);

// channel: 0 A, 1 B, 2 C, 3 D; sensorId: 1000 EMG, 1001 pressure.
struct OrvoChannelStatus {
  int32_t channel;
  uint8_t sensorConnected;
  uint8_t reserved;
  uint16_t sensorId;
  int32_t status;
};
static_assert(sizeof(OrvoChannelStatus) == 12 && offsetof(OrvoChannelStatus, sensorConnected) == 4 &&
              offsetof(OrvoChannelStatus, sensorId) == 6 && offsetof(OrvoChannelStatus, status) == 8);

// The narrow form of a channel status.
struct OrvoChannelStatus2 {
  uint8_t channel;
  uint8_t sensorConnected;
  uint8_t reserved[2];
  uint32_t sensorId;
  uint8_t status;
  uint8_t reserved2[3];
};
static_assert(sizeof(OrvoChannelStatus2) == 12 && offsetof(OrvoChannelStatus2, sensorId) == 4 &&
              offsetof(OrvoChannelStatus2, status) == 8);

// The record of monitoring code 8: session states (0 Idle .. 6 End) and the
// cause (0 User, 1 SessionEnd, 2 PatientDetected, 3 CurrentTrip, 4 Error).
struct OrvoSessionStatusChange {
  int32_t status;
  int32_t previousStatus;
  int32_t cause;
};
static_assert(sizeof(OrvoSessionStatusChange) == 12 && offsetof(OrvoSessionStatusChange, cause) == 8);

// The record of monitoring code 9.
struct OrvoCanStartSessionEvent {
  uint8_t canStart;
  uint8_t reserved[3];
  int32_t reason;
  int32_t session;
};
static_assert(sizeof(OrvoCanStartSessionEvent) == 12 && offsetof(OrvoCanStartSessionEvent, reason) == 4 &&
              offsetof(OrvoCanStartSessionEvent, session) == 8);

struct OrvoDateTime {
  uint16_t year, month, day, hour, minute, second;
};
static_assert(sizeof(OrvoDateTime) == 12 && offsetof(OrvoDateTime, hour) == 6 && offsetof(OrvoDateTime, second) == 10);

// soundType: 0 the feedback volume, any other the prompt volume.
struct OrvoSoundVolume {
  int32_t soundType;
  uint8_t volume;
  uint8_t reserved[3];
};
static_assert(sizeof(OrvoSoundVolume) == 8 && offsetof(OrvoSoundVolume, volume) == 4);

struct OrvoBatteryStatus {
  uint8_t stateOfCharge;
  uint8_t reserved;
  uint16_t voltage;
  uint8_t charging;
  uint8_t reserved2;
};
static_assert(sizeof(OrvoBatteryStatus) == 6 && offsetof(OrvoBatteryStatus, voltage) == 2 &&
              offsetof(OrvoBatteryStatus, charging) == 4);

// sessionType: 1 STIM, 2 Biofeedback, 3 ETS, 4 RETS.
struct OrvoStartSessionSettings {
  int32_t sessionType;
  uint8_t recording;
  uint8_t reserved;
  uint16_t mvc;
};
static_assert(sizeof(OrvoStartSessionSettings) == 8 && offsetof(OrvoStartSessionSettings, mvc) == 6);

struct OrvoSessionInformation {
  uint8_t reserved[12];
  uint16_t duration;
  char patientId[128];
  uint8_t padding[2];
  int32_t sessionType;
};
static_assert(sizeof(OrvoSessionInformation) == 148 && offsetof(OrvoSessionInformation, patientId) == 14 &&
              offsetof(OrvoSessionInformation, sessionType) == 144);

struct OrvoSessionMemoryStatus {
  uint32_t storageSize;
  uint32_t freeSpace;
  uint32_t sessions;
};
static_assert(sizeof(OrvoSessionMemoryStatus) == 12);

struct OrvoCanStartSession {
  uint8_t canStart;
  uint8_t reserved[3];
  int32_t reason;
  int32_t reserved2;
};
static_assert(sizeof(OrvoCanStartSession) == 12 && offsetof(OrvoCanStartSession, reason) == 4);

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
// Lifecycle and settings.
ORVO_STATUS ORVO_Init();
bool ORVO_Init2();
ORVO_STATUS ORVO_End();
bool ORVO_End2();
ORVO_STATUS ORVO_SetFlags(uint32_t flags);
ORVO_STATUS ORVO_GetFlags(uint32_t* flags);
ORVO_STATUS ORVO_SetLogCallback(OrvoLogCallback callback);
void ORVO_SetCallBack(OrvoMonitoringCallback callback, void* user);
ORVO_STATUS ORVO_EnableServiceMode();
bool ORVO_IsInServiceMode();

// Scan and device table.
ORVO_STATUS ORVO_SetScanFilter(const char* filter);
ORVO_STATUS ORVO_SetScanMode(int32_t mode);
ORVO_STATUS ORVO_GetAvailableDevicesCount(int32_t* count);
bool ORVO_GetAvailableDevicesCount2(int32_t* count);
ORVO_STATUS ORVO_ResumeScan();
bool ORVO_ResumeScan2();
ORVO_STATUS ORVO_PauseScan();
bool ORVO_PauseScan2();
ORVO_STATUS ORVO_ResetScan();
// 104 in the low word (not the high word) for an unknown handle.
ORVO_STATUS ORVO_GetDeviceConnectionInfo(ORVO_DEVICE device, OrvoConnectionInfo* info);
ORVO_STATUS ORVO_GetDeviceInfo(ORVO_DEVICE device, OrvoDeviceInfo* info);
ORVO_STATUS ORVO_GetDeviceInfo2(int32_t index, OrvoDeviceInfo* info);
ORVO_STATUS ORVO_DeviceOpen(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceClose(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceIsOnline(ORVO_DEVICE device, int32_t unused);

// Connection and device status.
ORVO_STATUS ORVO_DeviceOpenConnection(ORVO_DEVICE device, int32_t operationMode, int32_t emgType,
                                      int32_t notchFrequency);
ORVO_STATUS ORVO_DeviceOpenConnectionEx(ORVO_DEVICE device, const OrvoConnectionConfig* config);
ORVO_STATUS ORVO_DeviceCloseConnection(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceGetStatus(ORVO_DEVICE device, int32_t* status);
ORVO_STATUS ORVO_DeviceGetConnectionConfig(ORVO_DEVICE device, OrvoConnectionConfig* config);
ORVO_STATUS ORVO_DeviceEnableHeartBeat(ORVO_DEVICE device, bool on);
ORVO_STATUS ORVO_DeviceSendCustomCommand(ORVO_DEVICE device, const char* json);
ORVO_STATUS ORVO_BT_GetTransferRate(ORVO_DEVICE device, float* received, float* sent);

// Live channels. Samples are polled: how many wait (a bit per active
// channel in the mask), then a copy of up to count of them.
ORVO_STATUS ORVO_DeviceStartStreaming(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceStopStreaming(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceFlush(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceEnableChannel(ORVO_DEVICE device, uint32_t channel, bool on);
ORVO_STATUS ORVO_DeviceSetBufferSpaceEvent(ORVO_DEVICE device, uint32_t active);
// 1 while the device's link setup has not completed.
ORVO_STATUS ORVO_GetChannelStatus(ORVO_DEVICE device, int32_t channel, OrvoChannelStatus* status);
// false when the record was written.
bool ORVO_GetChannelStatus2(uint32_t device, uint32_t channel, OrvoChannelStatus2* status);
// refresh asks the recorder; otherwise the status kept from the last answer.
ORVO_STATUS ORVO_DeviceGetChannelStatus(ORVO_DEVICE device, uint32_t channel, OrvoChannelStatus* status, bool refresh);
ORVO_STATUS ORVO_DeviceAvailableSamples(ORVO_DEVICE device, uint8_t* mask, uint32_t counts[2]);
// count: in the buffer's room, out the samples copied (0 while not streaming).
ORVO_STATUS ORVO_DeviceChannelData(ORVO_DEVICE device, uint32_t channel, uint32_t* count, float* buffer);

// Device information and settings. Getters write whenever the recorder
// answered, its defaults (0) with a non-zero device status.
ORVO_STATUS ORVO_DeviceGetInfo(ORVO_DEVICE device, OrvoDeviceInfo* info, uint32_t askDevice);
ORVO_STATUS ORVO_DeviceSetDateTime(ORVO_DEVICE device, const OrvoDateTime* time);
ORVO_STATUS ORVO_DeviceGetDateTime(ORVO_DEVICE device, OrvoDateTime* time);
ORVO_STATUS ORVO_DeviceSetContrast(ORVO_DEVICE device, uint32_t contrast);
ORVO_STATUS ORVO_DeviceGetContrast(ORVO_DEVICE device, uint8_t* contrast);
ORVO_STATUS ORVO_DeviceSetBrightness(ORVO_DEVICE device, uint32_t brightness);
ORVO_STATUS ORVO_DeviceGetBrightness(ORVO_DEVICE device, uint8_t* brightness);
ORVO_STATUS ORVO_DeviceSetRecordingFlag(ORVO_DEVICE device, uint32_t setting);
ORVO_STATUS ORVO_DeviceGetRecordingFlag(ORVO_DEVICE device, uint8_t* setting);
ORVO_STATUS ORVO_DeviceSetSoundVolume(ORVO_DEVICE device, int32_t soundType, uint32_t volume);
ORVO_STATUS ORVO_DeviceGetSoundVolume(ORVO_DEVICE device, OrvoSoundVolume* volume);
ORVO_STATUS ORVO_DeviceGetLanguage(ORVO_DEVICE device, int32_t* language);
ORVO_STATUS ORVO_DeviceSetLanguage(ORVO_DEVICE device, int32_t language);
ORVO_STATUS ORVO_DeviceGetTemperature(ORVO_DEVICE device, uint16_t* temperature);
ORVO_STATUS ORVO_DeviceGetBatteryStatus(ORVO_DEVICE device, OrvoBatteryStatus* battery);
ORVO_STATUS ORVO_DeviceSetVariable(ORVO_DEVICE device, const char* name, int32_t value);
ORVO_STATUS ORVO_DeviceRestoreDefaultPrograms(ORVO_DEVICE device);
// 0 once the handle is known, whatever came of the command.
ORVO_STATUS ORVO_DeviceDismissMessage(ORVO_DEVICE device);

// Session control and live adjustment. Pause, resume and stop wait 100 ms
// after success.
ORVO_STATUS ORVO_DeviceStartSession(ORVO_DEVICE device, const OrvoStartSessionSettings* settings);
ORVO_STATUS ORVO_DevicePauseSession(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceResumeSession(ORVO_DEVICE device, uint16_t* error);
ORVO_STATUS ORVO_DeviceStopSession(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceGetSessionType(ORVO_DEVICE device, int32_t* type);
ORVO_STATUS ORVO_DeviceGetSessionStatus(ORVO_DEVICE device, int32_t* state);
ORVO_STATUS ORVO_DeviceGetSessionInformation(ORVO_DEVICE device, uint32_t index, OrvoSessionInformation* info);
ORVO_STATUS ORVO_DeviceGetSessionMemoryStatus(ORVO_DEVICE device, OrvoSessionMemoryStatus* status);
ORVO_STATUS ORVO_DeviceCanStartSession(ORVO_DEVICE device, OrvoCanStartSession* status);
ORVO_STATUS ORVO_DeviceSetAutoThreshold(ORVO_DEVICE device, int32_t channel, uint32_t automatic);
ORVO_STATUS ORVO_DeviceGetAutoThreshold(ORVO_DEVICE device, int32_t channel, bool* automatic);
ORVO_STATUS ORVO_DeviceSetThresholdValue(ORVO_DEVICE device, int32_t channel, uint32_t threshold);
ORVO_STATUS ORVO_DeviceGetThresholdValue(ORVO_DEVICE device, int32_t channel, float* threshold);
ORVO_STATUS ORVO_DeviceSetAudioFeedBackType(ORVO_DEVICE device, const int32_t* type);
ORVO_STATUS ORVO_DeviceGetAudioFeedBackType(ORVO_DEVICE device, int32_t* type);
ORVO_STATUS ORVO_IncrementAmplitude(ORVO_DEVICE device, uint32_t channel);
ORVO_STATUS ORVO_DecrementAmplitude(ORVO_DEVICE device, uint32_t channel);
ORVO_STATUS ORVO_DeviceGetStimLiveAmplitudes(ORVO_DEVICE device, uint16_t amplitudes[4]);
ORVO_STATUS ORVO_DeviceStartSessionRecording(ORVO_DEVICE device, const char* patientId);
ORVO_STATUS ORVO_DeviceStopSessionRecording(ORVO_DEVICE device);

// Stored sessions and session files: the declarations the device bridge
// binds today.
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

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
// Download callback codes: the first batch came; a batch out of order; the
// download is complete; a batch was written (value: percent done).
inline constexpr int32_t ORVO_DOWNLOAD_STARTED = 0;
inline constexpr int32_t ORVO_DOWNLOAD_GAP = 1;
inline constexpr int32_t ORVO_DOWNLOAD_COMPLETE = 2;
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
// Firmware update and file upload notifications, on the worker thread:
// 0 started, 1 progress (data: a float percentage), 2 a failed batch or
// source, 3 finished, 4 cancelled.
using OrvoUpdateCallback = void (*)(int32_t code, void* data, void* user);
using OrvoUploadCallback = void (*)(int32_t code, void* data, void* user);
inline constexpr int32_t ORVO_TRANSFER_STARTED = 0;
inline constexpr int32_t ORVO_TRANSFER_PROGRESS = 1;
inline constexpr int32_t ORVO_TRANSFER_ERROR = 2;
inline constexpr int32_t ORVO_TRANSFER_FINISHED = 3;
inline constexpr int32_t ORVO_TRANSFER_CANCELLED = 4;
inline constexpr uint64_t ORVO_UPDATE_RUNNING = 123;
inline constexpr uint64_t ORVO_UPLOAD_RUNNING = 122;
inline constexpr uint32_t ORVO_CLASS_NO_CALLBACK = 0x7C;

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

// The header of a wearable session file (".zsw" raw, ".zss" RMS), and of a
// stored session as the recorder describes it. sessionType 1 is
// biofeedback; a channel's sensor code 0 or below means no sensor.
struct OrvoSessionHeader {
  int32_t sampleRate;
  uint32_t samplesCountRaw;
  uint32_t samplesCountRms;
  uint32_t eventsCount;
  int32_t sessionType;
  int32_t channels[4];
  char patientId[129];
  uint8_t reserved1[3];
  int32_t dateTime;  // seconds since 1970
  uint8_t reserved2;
  char serialNumber[27];
  int32_t bfbReps;
  int32_t bfbRest;
  int32_t bfbWork;
  uint8_t reserved3[80];

  int32_t Word(size_t offset) const {
    int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(this) + offset, sizeof value);
    return value;
  }
};
static_assert(sizeof(OrvoSessionHeader) == 292 && offsetof(OrvoSessionHeader, sessionType) == 16 &&
              offsetof(OrvoSessionHeader, channels) == 20 && offsetof(OrvoSessionHeader, patientId) == 36 &&
              offsetof(OrvoSessionHeader, dateTime) == 168 && offsetof(OrvoSessionHeader, serialNumber) == 173 &&
              offsetof(OrvoSessionHeader, bfbReps) == 200 && offsetof(OrvoSessionHeader, bfbRest) == 204 &&
              offsetof(OrvoSessionHeader, bfbWork) == 208);

struct OrvoStoredSessionInfo {
  uint16_t index;
  uint16_t reserved;
  uint32_t size;
  OrvoSessionHeader header;
  uint8_t deleted;
  uint8_t reserved2[3];
};
static_assert(sizeof(OrvoStoredSessionInfo) == 304 && offsetof(OrvoStoredSessionInfo, header) == 8 &&
              offsetof(OrvoStoredSessionInfo, deleted) == 300);

// One file of the recorded-session list: its header and its name.
struct OrvoRecordedSessionEntry {
  OrvoSessionHeader header;
  char16_t name[256];
};
static_assert(sizeof(OrvoRecordedSessionEntry) == 292 + 512);

// A channel of an export file.
struct OrvoExportChannel {
  int32_t number;
  int32_t sampleRate;
  int32_t zero;
  int32_t sensorCode;
  int32_t source;  // 0 channel A, 1 channel B
};
static_assert(sizeof(OrvoExportChannel) == 20 && offsetof(OrvoExportChannel, source) == 16);

// The stimulation of one output channel in a stimulation parameter block.
struct OrvoStimChannel {
  int32_t modality;  // Modality
  int32_t pattern;   // StimPattern
  uint16_t rampUp;
  uint16_t rampDown;
  uint16_t pulseRate;
  uint16_t pulseWidth;
  int32_t altPos;  // AltPos
};
static_assert(sizeof(OrvoStimChannel) == 20 && offsetof(OrvoStimChannel, rampUp) == 8 &&
              offsetof(OrvoStimChannel, pulseWidth) == 14 && offsetof(OrvoStimChannel, altPos) == 16);

// One stimulation session: the pairs AB and CD, then channels A to D.
struct OrvoStimSessionParameters {
  uint16_t repNumAB;
  uint16_t padding0;
  int32_t stimModeAB;  // StimMode
  uint16_t workAB;
  uint16_t restAB;
  uint16_t repNumCD;
  uint16_t padding1;
  int32_t stimModeCD;
  uint16_t workCD;
  uint16_t restCD;
  OrvoStimChannel channels[4];
};
static_assert(sizeof(OrvoStimSessionParameters) == 104 && offsetof(OrvoStimSessionParameters, stimModeAB) == 4 &&
              offsetof(OrvoStimSessionParameters, restAB) == 10 && offsetof(OrvoStimSessionParameters, repNumCD) == 12 &&
              offsetof(OrvoStimSessionParameters, stimModeCD) == 16 && offsetof(OrvoStimSessionParameters, restCD) == 22 &&
              offsetof(OrvoStimSessionParameters, channels) == 24);

// A stimulation program stored in a program position of the recorder.
struct OrvoStimProgram {
  uint16_t programPos;
  char name[129];  // NUL-terminated, at most 128 characters
  uint8_t padding;
  OrvoStimSessionParameters parameters;
};
static_assert(sizeof(OrvoStimProgram) == 236 && offsetof(OrvoStimProgram, name) == 2 &&
              offsetof(OrvoStimProgram, parameters) == 132);

struct OrvoBiofeedbackSessionParameters {
  uint16_t repNum;
  uint16_t work;
  uint16_t rest;
};
static_assert(sizeof(OrvoBiofeedbackSessionParameters) == 6 && offsetof(OrvoBiofeedbackSessionParameters, rest) == 4);

// EMG-triggered stimulation on channels A and B. The work duration of B
// lies among the fields of A, as the recorder's layout has it.
struct OrvoETSSessionParameters {
  int32_t chSequence;  // 1 synchronous, other alternating
  int32_t etsChannel;  // 1 A, 2 B, other both
  int32_t etsType;
  uint16_t nbRepsA;
  uint16_t nbRepsB;
  uint16_t durationA;
  uint16_t durationB;
  uint16_t restDurationA;
  uint16_t stimDurationA;
  uint16_t workDurationA;
  uint16_t workDurationB;
  uint16_t rampUpA;
  uint16_t rampDownA;
  uint16_t pulseRateA;
  uint16_t pulseWidthA;
  uint16_t restDurationB;
  uint16_t stimDurationB;
  uint16_t rampUpB;
  uint16_t rampDownB;
  uint16_t pulseRateB;
  uint16_t pulseWidthB;
};
static_assert(sizeof(OrvoETSSessionParameters) == 48 && offsetof(OrvoETSSessionParameters, nbRepsA) == 12 &&
              offsetof(OrvoETSSessionParameters, workDurationB) == 26 &&
              offsetof(OrvoETSSessionParameters, restDurationB) == 36 &&
              offsetof(OrvoETSSessionParameters, pulseWidthB) == 46);

// EMG-triggered stimulation with one EMG and one stimulation channel.
struct OrvoRETSSessionParameters {
  int32_t chEMG;   // ChannelLetter
  int32_t chSTIM;  // ChannelLetter
  uint16_t duration;
  uint16_t restDuration;
  uint16_t stimDuration;
  uint16_t rampUp;
  uint16_t rampDown;
  uint16_t pulseRate;
  uint16_t pulseWidth;
  uint16_t padding;
};
static_assert(sizeof(OrvoRETSSessionParameters) == 24 && offsetof(OrvoRETSSessionParameters, duration) == 8 &&
              offsetof(OrvoRETSSessionParameters, pulseWidth) == 20);

// The EMG filter settings an "Ex" upload sends when sendFilter is not 0.
struct OrvoFilterSettings {
  uint8_t sendFilter;
  uint8_t bandpass;
  uint8_t harmonics;
  uint8_t reserved;
  int32_t notchFrequency;  // 0, 50 or 60; any other value is not sent
};
static_assert(sizeof(OrvoFilterSettings) == 8 && offsetof(OrvoFilterSettings, notchFrequency) == 4);

// A firmware batch's acknowledgement: the offset the recorder wants next,
// and its status bytes (byte 1 in bits 0-7, byte 0 in bits 8-15).
struct OrvoUpdateAck {
  uint32_t nextOffset;
  uint32_t status;
};
static_assert(sizeof(OrvoUpdateAck) == 8);

// The recorder's error log: entries the answer does not fill are 0.
struct OrvoErrorLog {
  uint16_t entries[32];
};
static_assert(sizeof(OrvoErrorLog) == 64);

struct OrvoErrorStatus {
  uint16_t reason;
  uint16_t severity;
};
static_assert(sizeof(OrvoErrorStatus) == 4 && offsetof(OrvoErrorStatus, severity) == 2);

// One step of the production test fixture; the result comes back.
struct OrvoTestJig {
  uint8_t testNumber;
  char testItems[32];  // NUL-terminated
  uint8_t testValue;
  uint16_t resultValue;
};
static_assert(sizeof(OrvoTestJig) == 36 && offsetof(OrvoTestJig, testValue) == 33 &&
              offsetof(OrvoTestJig, resultValue) == 34);

// The variables of the running session.
struct OrvoSessionVariables {
  int32_t sessionTimeAB;
  int32_t sessionTimeCD;
  int32_t phaseTime[4];
  int32_t phaseStatus[4];  // PhaseStatus
  uint16_t threshold[2];
  uint16_t stimAmpMax[4];
  uint16_t stimAmpLive[4];
  uint8_t patientDetect[4];
  int32_t totalTrialsA;
  int32_t currentTrialA;
  int32_t successfulTrialsA;
  int32_t totalTrialsB;
  int32_t currentTrialB;
  int32_t successfulTrialsB;
};
static_assert(sizeof(OrvoSessionVariables) == 88 && offsetof(OrvoSessionVariables, phaseStatus) == 24 &&
              offsetof(OrvoSessionVariables, threshold) == 40 && offsetof(OrvoSessionVariables, stimAmpLive) == 52 &&
              offsetof(OrvoSessionVariables, patientDetect) == 60 &&
              offsetof(OrvoSessionVariables, totalTrialsA) == 64 && offsetof(OrvoSessionVariables, totalTrialsB) == 76);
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

// Stored sessions on the recorder. A download writes the recorder's batches
// into the file as they come, reporting progress through the callback
// (ORVO_DOWNLOAD_...); the callback is set before the download starts.
ORVO_STATUS ORVO_DeviceGetStoredSessionCount(ORVO_DEVICE device, uint16_t* count);
ORVO_STATUS ORVO_DeviceGetStoredSessionInfo(ORVO_DEVICE device, int32_t index, OrvoStoredSessionInfo* info);
ORVO_STATUS ORVO_DeviceDeleteStoredSession(ORVO_DEVICE device, int32_t index);
ORVO_STATUS ORVO_DeviceDeleteAllStoredSessions(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceDownloadSetCallback(ORVO_DEVICE device, OrvoDownloadCallback callback, void* user);
// format: 0 raw samples, 1 RMS values. 9 while a download runs or when the
// file cannot be created.
ORVO_STATUS ORVO_DeviceDownloadStoredSession(ORVO_DEVICE device, int32_t index, int32_t format, const char16_t* file);
ORVO_STATUS ORVO_DeviceDownloadStoredSessionError(ORVO_DEVICE device, uint32_t batch);
// Ends or cancels the download; a file not yet complete is removed.
ORVO_STATUS ORVO_DeviceDownloadStoredSessionEnd(ORVO_DEVICE device);

// Stimulation parameters and programs. Readbacks write the whole record
// whenever the recorder answered (zeros where nothing was read); uploads
// pause 100 ms after success. A null record answers 3 and sends nothing.
ORVO_STATUS ORVO_DeviceUploadStimSessionParameters(ORVO_DEVICE device, const OrvoStimSessionParameters* parameters);
ORVO_STATUS ORVO_DeviceGetStimSessionParameters(ORVO_DEVICE device, OrvoStimSessionParameters* parameters);
ORVO_STATUS ORVO_DeviceUploadCustomStimProgram(ORVO_DEVICE device, const OrvoStimProgram* program);
// The position (low 8 bits) goes into the record before anything is asked.
ORVO_STATUS ORVO_DeviceGetStimProgramParameters(ORVO_DEVICE device, uint32_t position, OrvoStimProgram* program);

// Biofeedback, ETS and RETS session parameters, sent with the host's local
// "Date" and "Time" and the patient identifier; the "Ex" uploads add the
// filter settings. The flag changes nothing that is sent. Readbacks and the
// pause after an upload are as for the stimulation parameters; a null
// record or identifier answers 3 and sends nothing.
ORVO_STATUS ORVO_DeviceUploadBioFeedBackSessionParameters(ORVO_DEVICE device,
                                                          const OrvoBiofeedbackSessionParameters* parameters,
                                                          const char* patientId, uint32_t flag);
ORVO_STATUS ORVO_DeviceUploadBioFeedBackSessionParametersEx(ORVO_DEVICE device,
                                                            const OrvoBiofeedbackSessionParameters* parameters,
                                                            const char* patientId, uint32_t flag,
                                                            OrvoFilterSettings filter);
ORVO_STATUS ORVO_DeviceUploadETSSessionParameters(ORVO_DEVICE device, const OrvoETSSessionParameters* parameters,
                                                  const char* patientId, uint32_t flag);
ORVO_STATUS ORVO_DeviceUploadETSSessionParametersEx(ORVO_DEVICE device, const OrvoETSSessionParameters* parameters,
                                                    const char* patientId, uint32_t flag, OrvoFilterSettings filter);
ORVO_STATUS ORVO_DeviceUploadRETSSessionParameters(ORVO_DEVICE device, const OrvoRETSSessionParameters* parameters,
                                                   const char* patientId, uint32_t flag);
ORVO_STATUS ORVO_DeviceUploadRETSSessionParametersEx(ORVO_DEVICE device, const OrvoRETSSessionParameters* parameters,
                                                     const char* patientId, uint32_t flag, OrvoFilterSettings filter);
ORVO_STATUS ORVO_DeviceGetBioFeedBackSessionParameters(ORVO_DEVICE device, OrvoBiofeedbackSessionParameters* parameters);
ORVO_STATUS ORVO_DeviceGetETSSessionParameters(ORVO_DEVICE device, OrvoETSSessionParameters* parameters);
ORVO_STATUS ORVO_DeviceGetRETSSessionParameters(ORVO_DEVICE device, OrvoRETSSessionParameters* parameters);
ORVO_STATUS ORVO_DeviceGetSessionVariables(ORVO_DEVICE device, OrvoSessionVariables* variables);

// Diagnostics, maintenance and service. The error log and the self-test
// date are written only on success; the other getters write whenever the
// recorder answered. A null record or access code answers 3 and sends
// nothing; the access code never reaches a trace.
ORVO_STATUS ORVO_DeviceGetErrorLog(ORVO_DEVICE device, OrvoErrorLog* log);
ORVO_STATUS ORVO_DeviceGetErrorStatus(ORVO_DEVICE device, OrvoErrorStatus* status);
ORVO_STATUS ORVO_DeviceGetLastSelftestDate(ORVO_DEVICE device, OrvoDateTime* date);
ORVO_STATUS ORVO_DeviceLaunchSelfTest(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceRebootIntoBootLoader(ORVO_DEVICE device);
ORVO_STATUS ORVO_DeviceShutdown(ORVO_DEVICE device, uint32_t reboot);
ORVO_STATUS ORVO_DeviceUnlockRestrictedCommands(ORVO_DEVICE device, const char* accessCode);
// Sends the product and serial numbers, the product type, the hardware
// configuration (the byte of hwChannels) and the cable key (the text in
// fwPartNumber's place).
ORVO_STATUS ORVO_DeviceRestrictedSetDeviceInfo(ORVO_DEVICE device, const OrvoDeviceInfo* info);
ORVO_STATUS ORVO_DeviceRestrictedGetMultiCharacter(ORVO_DEVICE device, uint8_t* enabled);
ORVO_STATUS ORVO_DeviceRestrictedSetMultiCharacter(ORVO_DEVICE device, uint32_t enable);
ORVO_STATUS ORVO_DeviceTestJIG(ORVO_DEVICE device, OrvoTestJig* jig);
ORVO_STATUS ORVO_DeviceSetDaisyChainOutput(ORVO_DEVICE device, uint32_t value);
ORVO_STATUS ORVO_DeviceGetDaisyChainInputs(ORVO_DEVICE device, uint8_t* value);

// Firmware update and file upload. One update and one upload run at a time
// in the process (123 and 122 otherwise); a null callback gives 0x7C << 32,
// null names or paths 3 with nothing sent, and an upload of more than 65535
// batches is refused with 3 before anything is sent. Names and paths go as
// at most 32 bytes up to their NUL, zero-padded to 32.
ORVO_STATUS ORVO_Update(ORVO_DEVICE device, const uint8_t* image, uint32_t length, OrvoUpdateCallback callback,
                        void* user);
ORVO_STATUS ORVO_UpdateCancel(ORVO_DEVICE device);
ORVO_STATUS ORVO_WriteUpdateBatch(ORVO_DEVICE device, uint32_t offset, const uint8_t* data, uint32_t length,
                                  OrvoUpdateAck* ack, uint32_t timeoutMs);
ORVO_STATUS ORVO_UploadFile(ORVO_DEVICE device, uint8_t fileId, const char* localPath, const char* fileName,
                            const char* path, OrvoUploadCallback callback, void* user);
ORVO_STATUS ORVO_UploadFilePtr(ORVO_DEVICE device, uint8_t fileId, const uint8_t* data, uint32_t size,
                               const char* fileName, const char* path, OrvoUploadCallback callback, void* user);
ORVO_STATUS ORVO_UploadFileStart(ORVO_DEVICE device, uint8_t fileId, const char* fileName, const char* path,
                                 uint32_t fileSize, uint16_t batchCount, uint32_t checksum);
ORVO_STATUS ORVO_UploadFileWriteBatch(ORVO_DEVICE device, uint8_t fileId, uint16_t batchNumber, const uint8_t* data,
                                      uint32_t length, uint8_t* result);
ORVO_STATUS ORVO_UploadFileCancel(ORVO_DEVICE device, uint8_t fileId);
ORVO_STATUS ORVO_DeleteFile(ORVO_DEVICE device, const char* file);
ORVO_STATUS ORVO_StartFileEnum(ORVO_DEVICE device);

// Wearable session files.
ORVO_STATUS ORVO_BeginRecordedSessionsEnum(const char16_t* folder);
ORVO_STATUS ORVO_GetRecordedSessionsCount(uint32_t* count);
ORVO_STATUS ORVO_GetRecordedSessionInfo(uint32_t index, const OrvoSessionHeader** header, const char16_t** name);
ORVO_STATUS ORVO_EndRecordedSessionsEnum();
// 9 when the file cannot be opened or is shorter than a header.
ORVO_STATUS ORVO_GetSessionFileInfo(const char16_t* file, OrvoSessionHeader* header);
// A biofeedback session file as float channel data: 5 on a refusal or a
// read or write failure, the C library's error number when a file cannot
// be opened. typeA/typeB: the sensor code written for a channel the file
// has no sensor on (0 leaves that channel out).
ORVO_STATUS ORVO_ExportRecordedSession(const char16_t* sessionFile, const char16_t* exportFile, bool option,
                                       uint32_t* sampleCount, OrvoExportCallback callback, void* user,
                                       int32_t typeA, int32_t typeB);
}

inline constexpr const char16_t* kOrvoLibrary = u"Orvo.dll";

// The device bridge as its clients see it: the library name, the export
// APIFunction with its direct command codes and parameter blocks, and the
// device function table that code 13 fills.
//
// The bridge is a shared library loaded by name ("Devbridge.dll" through
// LoadLibrary) whose one export is APIFunction:
//
//   int APIFunction(int deviceSlot, unsigned code, void* params);
//
// deviceSlot is the slot code 12 handed out (0 to 3 encoders, 4 the balance
// platform). params points at
//   - code 12: a BridgeOpenSlotBlock,
//   - code 13: a DeviceFunctionTable,
//   - every other code: an array of at least kBridgeWordCount BridgeWords.
// Words are pointer-sized, so a buffer pointer fits in one word; a float
// travels as its 32-bit pattern in the low half of a word (BridgeFloatWord,
// BridgeWordFloat). Unknown codes and the codes that are not handled answer
// -1 and change nothing.
//
// Entries that the comments mark "raises" let a failing call of a COM back
// end leave as _com_error (com/ComError.h); callers catch it.
#pragma once

#include <cstdint>
#include <cstring>

#include "win32/WinTypes.h"

// The opaque window handle type of the user half.
struct HWND__;
using HWND = HWND__*;

inline constexpr const char16_t* kDevbridgeLibrary = u"Devbridge.dll";
inline constexpr const char* kAPIFunctionExport = "APIFunction";

using BridgeWord = intptr_t;
inline constexpr int kBridgeWordCount = 6;

using APIFUNCTION = int (*)(int deviceSlot, unsigned code, void* params);

// Direct command codes of APIFunction; the words each reads (r) and writes
// (w) are given as p[n].
enum BridgeCode : uint32_t {
  // r p[1] channel handle, p[2] float buffer, p[3] wanted count;
  // w p[3] samples delivered. Result 0.
  kBridgeReadChannelSamples = 0,
  // w p[0] battery percent (float). Result 0 read, 1 not.
  kBridgeGetSlotBatteryLevel = 1,
  // r p[0] channel number (1-based), p[3] sensor code, p[5] sample-delay
  // flag; w p[1] samples per second, p[4] channel handle. Result 0 connected,
  // 1 sensor not connected, 2 wrong sensor type, 111 inconsistent state,
  // -1 failure.
  kBridgeConnectChannel = 2,
  // r p[0] non-zero: open the connections again. Result 0; 1 when the
  // reopen failed.
  kBridgeCloseLiveConnections = 4,
  // r p[0] 0 start, 1 stop, 2 pause, 3 resume. Result 0, -1 on failure.
  kBridgeControlAcquisition = 9,
  // BridgeOpenSlotBlock. Result 0; 3 encoder not detected; -1, 1, 2 other
  // failures.
  kBridgeOpenEncoderSlot = 12,
  // DeviceFunctionTable. Result 0.
  kBridgeFillFunctionTable = 13,
  // r p[0] switch state. Result 0 when it was set, -1 otherwise.
  kBridgeSetSwitchState = 14,
  // Result: sensor bit mask, -1 on error (slot 4: 3).
  kBridgeGetSlotSensorStatus = 15,
  // Playback speed -1.0. Result 0 when it was set, -1 otherwise.
  kBridgeSetPlaybackSpeed = 16,
  // r p[0] channel handle. Result: samples available (slot 4: 16).
  kBridgeGetSamplesAvailable = 17,
  // Result: playback position, start, end in ticks; -1 on error.
  kBridgeGetPlaybackPosition = 18,
  kBridgeGetPlaybackStart = 19,
  kBridgeGetPlaybackEnd = 20,
  // Corvix3 channels: r p[0] channel number, p[1] channel handle (and for
  // the read p[2] buffer, p[3] wanted count; w p[3] delivered).
  kBridgeGetSamplesAvailableRated = 21,
  kBridgeReadChannelSamplesRated = 22,
  // Zentr sensors, same words as 21 and 22.
  kBridgeGetWirelessSamplesAvailable = 23,
  kBridgeReadWirelessSamples = 24,
  // Balance platform: r p[0] channel letter code (41 X, 42 Y) (and for the
  // read p[2] buffer, p[3] wanted count; w p[3] delivered).
  kBridgeGetBalanceSamplesAvailable = 25,
  kBridgeReadBalanceSamples = 26,
  // Result 0, -1 on error.
  kBridgeSetMasterEncoder = 27,
  // Result 1 when the event input is set, else 0; -1 on error.
  kBridgeGetEventInputState = 28,
  // r p[0]. Result 0, -1 on error.
  kBridgeSetEventOutputState = 29,
  kBridgeSetSyncSendTrigger = 30,
  kBridgeSetSyncWaitTrigger = 31,
  kBridgeSetSyncProcessPeriodic = 32,
  kBridgeSetSyncSendPeriodic = 33,
  kBridgeSetSyncSendPeriodicInterval = 34,
  // Result: global tick rate, -1 on error.
  kBridgeGetGlobalTickRate = 35,
  // w p[0] ticks ahead (int). Result 1 when valid, else 0.
  kBridgeGetEncoderTicksAhead = 36,
  // Forgets the channel handles of slots 0 to 3. Result 0.
  kBridgeResetChannelMap = 37,
  // Playback position back to the start. Result 0 when set, -1 otherwise.
  kBridgeRewindPlayback = 38,
  // Result 1 when the encoders synchronised, else 0.
  kBridgeWaitForSync = 39,
};

inline BridgeWord BridgeFloatWord(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return static_cast<BridgeWord>(bits);
}

inline float BridgeWordFloat(BridgeWord word) {
  const auto bits = static_cast<uint32_t>(word);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

template <class T>
BridgeWord BridgePointerWord(T* pointer) {
  return reinterpret_cast<BridgeWord>(pointer);
}

template <class T>
T* BridgeWordPointer(BridgeWord word) {
  return reinterpret_cast<T*>(word);
}

// Parameter block of code 12: the slot to bind and the units its channels
// report in. The encoder object passes the head of its own record.
struct BridgeOpenSlotBlock {
  int32_t encoderNumber;      // 1 to 4 an encoder, 5 the balance platform
  int32_t deviceSlot;         // written: the slot for every later call
  uint16_t channelMask;       // inputs to open (not read by the bridge)
  uint8_t temperatureCelsius;  // non-zero: temperatures in degrees Celsius
  uint8_t reserved;
  int32_t currentInMilliamps;  // non-zero: current sensors in milliamperes
  int32_t weightUnit;          // 0 kilograms, 1 pounds, other: none
  const char16_t* deviceName;  // a device opened by name, or null
};

// Device families of OpenDevices.
enum BridgeFamily : int32_t {
  kBridgeFamilyAutodetect = -1,
  kBridgeFamilyCorvix3 = 5,
  kBridgeFamilyZentr = 10,
  kBridgeFamilyWearable = 12,
};

// The balance platform's device kind (SetDeviceKind) and slot.
inline constexpr int32_t kBridgeBalanceKind = 100;
inline constexpr int kBridgeBalanceSlot = 4;

// A stored session of the wearable recorder as the main program reads it,
// made from the recorder's 292-byte session header (the offsets below are
// the header's).
struct WearableSessionRecord {
  int32_t headerWord16;
  float durationSeconds;       // word 4 / word 0, in whole 1/16 s
  int32_t headerWord12;
  uint8_t noTime;              // 1 when header word 200 is 0
  uint8_t flagged;             // the recorder's flag of the stored session
  uint16_t ownSensorBits;      // bit 0 sensor A, bit 1 sensor B is the recorder's own
  int32_t sensorA;             // sensor id (word 20), 255 none
  int32_t sensorB;             // sensor id (word 24), 255 none
  int32_t headerWord168;
  uint8_t headerByte172;
  uint8_t reserved[3];
  int32_t timeWords[3];        // words 200, 204 and 208, only when noTime is 0
  char16_t text173[10];
  char16_t text36[32];
};
static_assert(sizeof(WearableSessionRecord) == 128);

// Progress of ExportWearableSession: (position, user value).
using WearableExportProgress = void (*)(int32_t position, void* user);

// The caller-owned table of 99 entries that code 13 fills. A null
// OpenDevices after the call means the bridge failed. Entry 28 stays empty;
// entries 85 to 87 repeat 82 to 84.
struct DeviceFunctionTable {
  bool (*OpenDevices)(int32_t family);                                          // 0
  void (*CloseDevices)();                                                       // 1
  bool (*ReopenDevices)(int32_t family, int32_t encoderHandle, const char16_t* serial);  // 2
  int32_t (*GetLiveVersion)();                                                  // 3 raises
  bool (*CreateSessionManager)();                                               // 4 raises
  void (*ReleaseSessionManager)();                                              // 5
  int32_t (*GetDeviceCount)();                                                  // 6 raises
  void (*ListDevices)(int32_t max, int32_t family, int32_t* matchCount, int32_t* otherCount,
                      int32_t* matchIndexes, char16_t** matchNames, int32_t nameSize,
                      char16_t** otherNames);                                   // 7 raises
  bool (*IsWirelessSessionOpen)();                                              // 8
  int32_t (*AssignDeviceHandle)(const char16_t* serial, int32_t handle);        // 9
  int32_t (*GetSensorStatus)(int32_t encoderHandle);                            // 10 raises
  int32_t (*GetProtocolType)(int32_t encoderHandle);                            // 11 raises
  int32_t (*GetEncoderId)(int32_t encoderHandle);                               // 12 raises
  float (*GetBatteryLevel)(int32_t handle);                                     // 13
  bool (*AutoSetupChannels)();                                                  // 14
  void (*StartChannels)();                                                      // 15 raises
  int32_t (*StopChannels)();                                                    // 16 raises
  int32_t (*ActivateChannel)(int32_t channelHandle);                            // 17 raises
  int32_t (*SetAutoZero)(int32_t channelHandle, float seconds);                 // 18 raises
  int32_t (*GetSensorCode)(int32_t channel);                                    // 19 raises
  int32_t (*GetRawSensorId)(int32_t channelHandle);                             // 20 raises
  int32_t (*SetChannelOffset)(int32_t channelHandle, float offset);             // 21 raises
  float (*GetChannelOffset)(int32_t channelHandle);                             // 22 raises
  int32_t (*SetImpedanceCheckType)(int32_t type);                               // 23 raises
  float (*GetImpedanceCheckAge)(int32_t channelHandle);                         // 24 raises
  float (*GetImpedanceCheckResult)(int32_t channelHandle, int32_t resultIndex);  // 25
  bool (*DropChannels)();                                                       // 26
  bool (*SetEncoderModelType)(int32_t encoderHandle, int32_t model);            // 27
  void (*Unused28)();                                                           // 28 empty
  int32_t (*SetChannelSensorType)(int32_t channelHandle, int32_t sensorType);   // 29 raises
  bool (*AlwaysTrue)();                                                         // 30
  bool (*SetRecordedSessionRoot)(const char16_t* path);                         // 31
  int32_t (*GetRecordedSessionCount)();                                         // 32 raises
  bool (*SelectRecordedSession)(int32_t index);                                 // 33 raises
  double (*GetRecordedSessionDateTime)();                                       // 34 raises
  float (*GetRecordedSessionDuration)();                                        // 35 raises
  int32_t (*GetRecordedSensorStatusChanged)();                                  // 36
  int32_t (*GetRecordedChannelCount)();                                         // 37 raises
  int32_t (*GetRecordedSensorConnected)(int32_t physicalChannel);               // 38 raises
  int32_t (*GetRecordedSensorCode)(int32_t physicalChannel);                    // 39 raises
  void (*GetRecordedSerialNumber)(char16_t* buffer, int32_t size);              // 40 raises
  int32_t (*GetRecordedEncoderModelType)();                                     // 41 raises
  int32_t (*GetRecordedProtocolType)();                                         // 42 raises
  int32_t (*GetRecordedSensorStatus)();                                         // 43 raises
  bool (*TranscribeRecordedSession)(const char16_t* destination);               // 44
  int32_t (*DeleteRecordedSessions)();                                          // 45 raises
  int32_t (*RebuildMasterSessionFile)(const char16_t* file, int32_t mode);      // 46 raises
  int32_t (*SetRtcSettingState)(int32_t state);                                 // 47 raises
  int32_t (*SetRtcSettingValue)(double value);                                  // 48 raises
  double (*GetRtcSettingValue)();                                               // 49 raises
  int32_t (*GetRecordedTupleLong)(int32_t item, int32_t index);                 // 50
  bool (*GetRecordedTupleText)(int32_t item, int32_t index, char16_t* buffer, int32_t size);  // 51
  float (*GetRecordedTupleFloat)(int32_t item, int32_t index);                  // 52
  bool (*ReopenConnections)();                                                  // 53 raises
  int32_t (*GetSessionManagerVersion)();                                        // 54 raises
  bool (*CreateSensorCalibration)();                                            // 55 raises
  void (*ReleaseSensorCalibration)();                                           // 56
  bool (*SetCalibrationFolders)(const char16_t* userFolder, const char16_t* schemesFolder);  // 57
  int32_t (*QuerySensorCalibration)();                                          // 58
  bool (*ApplySensorCalibration)();                                             // 59
  bool (*ShowCalibrationDialog)();                                              // 60
  int32_t (*GetCalibrationSchemeCount)();                                       // 61
  int32_t (*GetCalibrationSchemeType)(int32_t index);                           // 62
  int32_t (*GetCalibrationSchemeSensorType)(int32_t index);                     // 63
  int32_t (*GetCalibrationSchemeUnitType)(int32_t index);                       // 64
  int32_t (*GetCalibrationFreeEditMode)();                                      // 65
  bool (*SetCalibrationFreeEditMode)(int32_t on);                               // 66
  int32_t (*SetSampleDelaySyncMode)(int32_t mode);                              // 67 raises
  int32_t (*GetEncoderModelType)(int32_t encoderHandle);                        // 68 raises
  void (*SetDeviceKind)(int32_t count, int32_t index, int32_t kind);            // 69
  bool (*CreateBalancePlatform)();                                              // 70
  void (*DestroyBalancePlatform)();                                             // 71
  int32_t (*ConnectBalancePlatform)();                                          // 72
  bool (*IsBalancePlatformPresent)();                                           // 73
  bool (*StartBalanceCalibration)();                                            // 74
  double (*GetBalanceCalibrationPercent)();                                     // 75
  int32_t (*GetBalanceCalibrationState)();                                      // 76
  bool (*ReconnectBalancePlatform)();                                           // 77
  void (*SetBalanceWindow)(HWND window, int32_t value);                         // 78
  void (*ForgetBalancePlatform)();                                              // 79
  bool (*HasBalancePlatform)();                                                 // 80
  bool (*ForwardBalanceMessage)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);  // 81
  void (*GetWearableSessionFileInfo)(const char16_t* file, WearableSessionRecord* out);    // 82
  bool (*ExportWearableSession)(const char16_t* sessionFile, const char16_t* recording, int32_t option,
                                WearableExportProgress progress, void* progressUser, int32_t sensorCodeA,
                                int32_t sensorCodeB, int32_t* exported);        // 83
  bool (*IsWearableDeviceOnline)(const char16_t* deviceName);                   // 84
  void (*GetWearableSessionFileInfo2)(const char16_t* file, WearableSessionRecord* out);   // 85 = 82
  bool (*ExportWearableSession2)(const char16_t* sessionFile, const char16_t* recording, int32_t option,
                                 WearableExportProgress progress, void* progressUser, int32_t sensorCodeA,
                                 int32_t sensorCodeB, int32_t* exported);       // 86 = 83
  bool (*IsWearableDeviceOnline2)(const char16_t* deviceName);                  // 87 = 84
  int32_t (*InitWearableLink)();                                                // 88
  void (*EndWearableLink)();                                                    // 89
  int32_t (*ScanWearableDevices)();                                             // 90
  int32_t (*GetWearableDeviceName)(int32_t index, char* buffer, int32_t size);  // 91
  int32_t (*OpenWearableDevice)(int32_t index);                                 // 92
  int32_t (*CloseWearableDevice)();                                             // 93
  int32_t (*GetWearableStoredSessionCount)();                                   // 94
  int32_t (*GetWearableStoredSessionInfo)(int32_t index, WearableSessionRecord* out);  // 95
  int32_t (*DownloadWearableStoredSession)(int32_t index, int32_t value, const char16_t* file);  // 96
  int32_t (*SetWearableDownloadNotify)(HWND window, UINT baseMessage, WPARAM tag);  // 97
  void (*CancelWearableDownload)();                                             // 98
};
inline constexpr int kDeviceFunctionCount = 99;
static_assert(sizeof(DeviceFunctionTable) == kDeviceFunctionCount * sizeof(void (*)()));

// The table as the 99 raw slots it is in memory.
inline void (**DeviceFunctionSlots(DeviceFunctionTable& table))() {
  return reinterpret_cast<void (**)()>(&table);
}

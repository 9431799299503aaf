// The program-wide values only the channel model reads: options of the
// settings row, the session start's choices and the session window's flags.
// They live in the acquisition's program-wide objects (Acquisition(),
// below, beside the device bridge's function table); their owners (application shell, session
// start, session window) set them, and the channel model only reads them,
// apart from the last acquisition error and the clearing of the flags it
// acknowledges.
//
// Values that the session helpers share with the channel model have one
// home each: the current client and session (datafiles/ProgramTexts.h), the
// current encoder protocol and the temperature unit
// (datafiles/SessionValues.h), the Z-score form (acquisition/ChannelLabels.h)
// and the device bridge's function table (Acquisition().m_deviceFunctions).
#pragma once

#include "devices/bridge/Devbridge.h"
#include "mfc/CString.h"

#include <array>
#include <atomic>

namespace acq {

struct AcquisitionValues {
  // Session start.
  HMODULE bridgeModule = nullptr;  // the loaded device bridge, or none
  // Used in place of the bridge's export when set (tests and benchmarks
  // that stand in for the bridge).
  APIFUNCTION apiFunctionOverride = nullptr;
  std::array<int, 4> encoderModelIds{};  // [EncoderID1] to [EncoderID4], as the encoder type check confirmed them
  // The session's encoders as the session start chose them (their protocol
  // and the model their channel set was made for are the session's device
  // configuration, datafiles/SessionValues.h).
  uint8_t sessionEncoderCount = 1;  // 1 to 4
  std::array<CString, 4> connectedEncoderNames;  // names or serial numbers, in handle order
  // The preference to confirm the encoder types at a session start.
  bool confirmEncoderTypes = true;
  bool applyRecordedChanges = false;
  bool settingsFrozen = false;

  // Options of the settings row and the preferences.
  bool notch60Hz = false;
  bool notchEEG = false;
  bool notchEKG = false;
  bool notchEMG = false;
  bool emgAutoZeroOff = false;       // no auto-zero of raw EMG inputs at a stream start
  bool rmsEmgClampNegative = false;  // negative RMS EMG samples read as 0
  bool wirelessNoDataWatchOff = false;

  // Flags of the session window.
  std::atomic<bool> sensorWarningsSuppressed{false};
  std::atomic<bool> restartRequested{false};
  bool multiEEG = false;
  // The replay plays the session's camera videos along with its data.
  bool cameraReplayActive = false;

  // Review duration of the reviewed session, seconds.
  float reviewDuration = 0.0f;

  // Set when a step or a set-up fails (3001: a virtual channel's block
  // length could not be had).
  std::atomic<int> lastAcquisitionError{0};
};

// The acquisition's program-wide objects, made on first use (the program's
// entry makes them before the application's start-up) and destroyed at exit.
struct ProgramAcquisition {
  // The device bridge's function table, which the session start has the
  // loaded bridge fill (code 13); every entry is empty while no bridge is
  // loaded. The channel model and the session checks call through it.
  DeviceFunctionTable m_deviceFunctions{};
  // The values that only the channel model reads.
  AcquisitionValues m_values;
};

ProgramAcquisition& Acquisition();

// The acquisition's values follow the program's options (the notch
// filters, the encoder type check), after datafiles' PublishOptions.
void PublishAcquisitionOptions();

// The number of encoders of the session's channel set, in both places the
// program keeps it: the session helpers' and the channel model's.
void SetSessionEncoderCount(uint8_t count);

}  // namespace acq

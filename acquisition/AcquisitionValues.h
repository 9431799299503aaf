// The program-wide values the channel model reads: options of the settings
// row, the session start's choices and the session window's flags. Their
// owners (application shell, session start, session window) set them; the
// channel model only reads them, apart from the last acquisition error and
// the clearing of the flags it acknowledges.
#pragma once

#include "acquisition/BridgeApi.h"
#include "win32/WinTypes.h"

#include <array>
#include <atomic>

namespace acq {

struct AcquisitionProgram {
  // Session start.
  HMODULE bridgeModule = nullptr;  // the loaded device bridge, or none
  // Used in place of the bridge's export when set (tests and benchmarks
  // that stand in for the bridge).
  APIFUNCTION apiFunctionOverride = nullptr;
  DeviceFunctionTable* deviceTable = nullptr;  // the 99 entries the bridge filled
  int deviceFamily = -1;
  std::array<int, 4> encoderModelIds{};  // [EncoderID1] to [EncoderID4]
  int clientId = 0;
  int sessionNumber = 0;
  bool applyRecordedChanges = false;
  bool settingsFrozen = false;

  // Options of the settings row and the preferences.
  bool temperatureFahrenheit = false;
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

  // Review duration of the reviewed session, seconds.
  float reviewDuration = 0.0f;

  // Set when a step or a set-up fails (3001: a virtual channel's block
  // length could not be had).
  std::atomic<int> lastAcquisitionError{0};
};

AcquisitionProgram& Program();

// The mains frequency of the notch filters.
inline double MainsFrequency() { return Program().notch60Hz ? 60.0 : 50.0; }

}  // namespace acq

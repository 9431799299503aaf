// Program-wide values of the script run time: one set for the whole
// program, user-interface thread only.
#pragma once

#include <cstdint>

#include "mfc/CString.h"
#include "win32/UserTypes.h"

class CProtocol;

struct ScriptRunValues {
  // The object the keyboard hook and the script timers act on.
  CProtocol* currentProtocol = nullptr;
  // A key ended the step and its advance is pending.
  bool keyContinue = false;
  HHOOK keyboardHook = nullptr;
  UINT_PTR keyTimer = 0;
  // The phase window the session window reads for its clock and screens.
  bool sequenceStep = false;
  double stepDuration = 0.0;
  double stepStart = 0.0;
  double phaseStartInStep = 0.0;
  double phaseDuration = 0.0;
  double activityDuration = 0.0;
  double activityStart = 0.0;
  // Protocol.ChannelSet of the script loaded last.
  CString channelSetName;
  // The seed the stimulus screen's instrument hands to its stimulation.
  int32_t stimulusScreenSeed = 0;
};

ScriptRunValues& TheScriptRunValues();
// The channel set named by the script loaded last.
const CString& GetScriptChannelSetName();

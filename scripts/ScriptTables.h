// The in-memory form of a loaded script: one entry per phase, per step and
// per activity, as the loader builds them from the script file and the
// session copy. Durations are seconds; the planned value is what the script
// and the session copy ask for, the actual value what the run really spent.
#pragma once

#include <cstdint>

#include "mfc/CString.h"

// One screen shown for a time within a step: a phase of a sequence step, or
// the single phase of any other step.
struct TProtocolPhase {
  int32_t activity = -1;
  int32_t step = -1;
  int32_t phase = 0;
  double actualDuration = 0.0;
  double plannedDuration = 0.0;
  CString voice;       // sound file in the data root's Prompts folder
  CString promptText;  // text for the screen's text instruments
  CString screen;      // screen file name
};

// Screen types of a step.
enum ScriptScreenType : uint8_t { kInstrumentStep = 0, kSequenceStep = 1, kInstructionStep = 2 };
// Operators that join a step's conditions.
enum ConditionOperator : int32_t { kOpNone = 0, kOpAnd = 1, kOpOr = 2, kOpAndNot = 3, kOpOrNot = 4, kOpNot = 5 };
// What ends an early-ending step: the boolean channel, the End key, or
// (any other positive value) either.
enum StepEndEvent : int32_t { kEndByChannel = 0, kEndByKey = 1 };
// A jump target that ends the script.
inline constexpr int kJumpToEnd = 100;
inline constexpr int kMaxConditions = 3;

struct TProtocolStep {
  int32_t activity = -1;
  int32_t step = 0;
  CString description;
  uint8_t screenType = kInstrumentStep;
  double actualDuration = 0.0;
  double plannedDuration = 0.0;
  int32_t phaseCount = 0;
  int32_t conditional = 0;
  int32_t checkBloodPressure = 0;
  int32_t earlyEnding = 0;
  int32_t endEventType = -1;
  int32_t booleanChannel = 0;
  int32_t conditionCount = 0;
  int32_t operators[kMaxConditions] = {};
  int32_t channels[kMaxConditions] = {};
  int32_t comparisons[kMaxConditions] = {};
  double thresholds[kMaxConditions] = {};
  int16_t jumpTo = -1;
};

struct TProtocolActivity {
  int32_t activity = -1;
  double actualDuration = 0.0;  // one pass over all its cycles
  double plannedDuration = 0.0;
  int32_t stepCount = 0;
  int32_t cycleCount = 0;
  CString description;
  int32_t continueRepeat = 0;  // ask at its end whether to repeat it
  uint8_t started = 0;
  uint8_t accepted = 0;  // ended and not repeated
  double startOffset = 0.0;
  int16_t jumpTarget = -1;  // slot jumped to from here; 100 the end of the script
  uint8_t skipped = 0;
};

// The arithmetic behind the script editor's duration and cycle commands:
// what a change does to the selected phase, step and activity and to the
// script's total, and when it is refused. The editor writes the results
// into the working copy and its lists; nothing here touches a file.
#pragma once

#include <vector>

// Durations are seconds. The activity duration covers all its cycles.
struct TScriptEditTimes {
  int activityNumber = 1;  // activity 0 is the test activity, outside the total
  double total = 0.0;
  double activity = 0.0;
  int cycles = 1;
  double step = 0.0;
  double phase = 0.0;
};

struct TScriptEditResult {
  int refusalText = 0;  // 0 when the change is accepted
  TScriptEditTimes times;
  bool Accepted() const { return refusalText == 0; }
};

inline constexpr double kLongestScript = 28800.0;
inline constexpr int kMostCycles = 999;
inline constexpr int kTextScriptTooLong = 568;
inline constexpr int kTextCyclesOutOfRange = 569;
inline constexpr int kTextZeroDuration = 570;

// The activity repeated the given number of times, each cycle as long as
// before.
TScriptEditResult ChangeCycles(const TScriptEditTimes& times, int cycles);
// The selected instrument step given a new duration.
TScriptEditResult ChangeStepDuration(const TScriptEditTimes& times, double duration);
// The selected phase given a new duration; its step lengthens with it.
TScriptEditResult ChangePhaseDuration(const TScriptEditTimes& times, double duration);
// Every instrument step of the activity (their current durations given)
// made as long as the selected one.
TScriptEditResult SameStepDuration(const TScriptEditTimes& times, const std::vector<double>& instrumentSteps);
// Every one of the step's phases made as long as the selected one.
TScriptEditResult SamePhaseDuration(const TScriptEditTimes& times, int phases);

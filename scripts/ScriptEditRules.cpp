/*
 * Works out the times that follow from an edit of cycles or durations and hands back either the
 * changed set or a refusal text with the times as they were. The figures are built in a copy, so a
 * refused edit leaves nothing to undo. The duration commands go through Lengthened, which spreads
 * growth per cycle over the activity and checks the limit; the cycle command does its own sum.
 */
#include "scripts/ScriptEditRules.h"

#include <numeric>

namespace {

TScriptEditResult Refused(const TScriptEditTimes& times, int text) { return {text, times}; }

// The activity lengthened by perCycle in each of its cycles; the total
// follows unless the activity is the test activity, which it leaves out.
TScriptEditResult Lengthened(TScriptEditTimes times, double perCycle) {
  // Negative when the activity shrinks: a step cut from 30 to 20 seconds in 3 cycles takes 30
  // seconds off.
  const double growth = perCycle * times.cycles;
  const double total = times.activityNumber >= 1 ? times.total + growth : times.total;
  if (total > kLongestScript) return Refused(times, kTextScriptTooLong);
  times.activity += growth;
  times.total = total;
  return {0, times};
}

}  // namespace

TScriptEditResult ChangeCycles(const TScriptEditTimes& times, int cycles) {
  if (cycles < 1 || cycles > kMostCycles) return Refused(times, kTextCyclesOutOfRange);
  // 600 seconds in 3 cycles give 200 per cycle, so 5 cycles make 1000.
  const double perCycle = times.cycles > 0 ? times.activity / times.cycles : 0.0;
  TScriptEditTimes changed = times;
  changed.activity = perCycle * cycles;
  changed.cycles = cycles;
  // A test activity's cycles never counted in the total.
  if (times.activityNumber >= 1) changed.total = times.total + changed.activity - times.activity;
  if (changed.total > kLongestScript) return Refused(times, kTextScriptTooLong);
  return {0, changed};
}

TScriptEditResult ChangeStepDuration(const TScriptEditTimes& times, double duration) {
  // The negated comparison refuses NaN as well as zero and negative values.
  if (!(duration > 0.0)) return Refused(times, kTextZeroDuration);
  TScriptEditResult result = Lengthened(times, duration - times.step);
  if (result.Accepted()) result.times.step = duration;
  return result;
}

TScriptEditResult ChangePhaseDuration(const TScriptEditTimes& times, double duration) {
  if (!(duration > 0.0)) return Refused(times, kTextZeroDuration);
  const double growth = duration - times.phase;
  TScriptEditResult result = Lengthened(times, growth);
  if (!result.Accepted()) return result;
  result.times.step += growth;
  result.times.phase = duration;
  return result;
}

TScriptEditResult SameStepDuration(const TScriptEditTimes& times, const std::vector<double>& instrumentSteps) {
  const double before = std::accumulate(instrumentSteps.begin(), instrumentSteps.end(), 0.0);
  // Steps of 10, 20 and 30 with the last selected: 3 * 30 - 60 adds 30 per cycle.
  return Lengthened(times, double(instrumentSteps.size()) * times.step - before);
}

TScriptEditResult SamePhaseDuration(const TScriptEditTimes& times, int phases) {
  // 4 phases of 15 in a step of 50 add 10 per cycle.
  TScriptEditResult result = Lengthened(times, phases * times.phase - times.step);
  if (result.Accepted()) result.times.step = phases * times.phase;
  return result;
}

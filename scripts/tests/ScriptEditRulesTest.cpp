// The script editor's limits (cycles 1 to 999, durations above 0, a total
// of at most 8 hours outside the test activity) and how a changed phase,
// step or cycle count carries into its step, activity and total.
#include "scripts/ScriptEditRules.h"

#include <gtest/gtest.h>

namespace {

// Activity 1 of 3 cycles over 90 s, in a script of 28,700 s; a 30 s step
// made of a 10 s and a 20 s phase, the 20 s one selected.
TScriptEditTimes EditorTimes(int activityNumber = 1) { return {activityNumber, 28700.0, 90.0, 3, 30.0, 20.0}; }

void ExpectTimes(const TScriptEditResult& result, int refusal, double total, double activity, int cycles, double step,
                 double phase, const char* what) {
  EXPECT_EQ(result.refusalText, refusal) << what;
  EXPECT_DOUBLE_EQ(result.times.total, total) << what;
  EXPECT_DOUBLE_EQ(result.times.activity, activity) << what;
  EXPECT_EQ(result.times.cycles, cycles) << what;
  EXPECT_DOUBLE_EQ(result.times.step, step) << what;
  EXPECT_DOUBLE_EQ(result.times.phase, phase) << what;
}

TEST(ScriptEditRules, CyclesAndDurationsWithinTheirLimits) {
  struct Case {
    const char* what;
    TScriptEditResult result;
    int refusal;
    double total, activity;
    int cycles;
    double step, phase;
  };
  const TScriptEditTimes t = EditorTimes();
  const TScriptEditTimes test = EditorTimes(0);
  const Case cases[] = {
      {"one cycle", ChangeCycles(t, 1), 0, 28640, 30, 1, 30, 20},
      {"999 cycles of 28 s", ChangeCycles({1, 84, 84, 3, 28, 20}, 999), 0, 27972, 27972, 999, 28, 20},
      {"no cycle", ChangeCycles(t, 0), 569, 28700, 90, 3, 30, 20},
      {"1000 cycles", ChangeCycles(t, 1000), 569, 28700, 90, 3, 30, 20},
      {"cycles past eight hours", ChangeCycles(t, 7), 568, 28700, 90, 3, 30, 20},
      {"step to 0 s", ChangeStepDuration(t, 0), 570, 28700, 90, 3, 30, 20},
      {"step to -1 s", ChangeStepDuration(t, -1), 570, 28700, 90, 3, 30, 20},
      // 3 cycles of 3.333.. s more reach 28,800 exactly: kept.
      {"step up to exactly eight hours", ChangeStepDuration(t, 30 + 100.0 / 3), 0, 28800, 190, 3, 30 + 100.0 / 3, 20},
      {"step a second past eight hours", ChangeStepDuration({1, 28799, 90, 1, 30, 20}, 32), 568, 28799, 90, 1, 30, 20},
      {"phase lengthened by 5 s", ChangePhaseDuration(t, 25), 0, 28715, 105, 3, 35, 25},
      {"phase to 0 s", ChangePhaseDuration(t, 0), 570, 28700, 90, 3, 30, 20},
      {"test activity's phase past the limit", ChangePhaseDuration(test, 500), 0, 28700, 1530, 3, 510, 500},
      {"test activity's cycles", ChangeCycles(test, 100), 0, 28700, 3000, 100, 30, 20},
  };
  for (const Case& c : cases) ExpectTimes(c.result, c.refusal, c.total, c.activity, c.cycles, c.step, c.phase, c.what);
}

TEST(ScriptEditRules, SameDurationKeepsOrChangesTheTotal) {
  // Steps of 10, 20 and 30 s in one cycle, the 20 s one selected: three
  // times 20 s is as long as before.
  const TScriptEditTimes steps{1, 600, 60, 1, 20, 0};
  ExpectTimes(SameStepDuration(steps, {10, 20, 30}), 0, 600, 60, 1, 20, 0, "steps 10, 20, 30");
  ExpectTimes(SameStepDuration({1, 600, 120, 2, 30, 0}, {10, 20, 30}), 0, 660, 180, 2, 30, 0, "30 s over two cycles");
  ExpectTimes(SameStepDuration({1, 28790, 60, 1, 30, 0}, {10, 20, 30}), 568, 28790, 60, 1, 30, 0, "past the limit");
  // Phases of 10 and 20 s, the 20 s one selected: the step becomes 40 s.
  ExpectTimes(SamePhaseDuration(EditorTimes(), 2), 0, 28730, 120, 3, 40, 20, "two phases of 20 s");
  ExpectTimes(SamePhaseDuration(EditorTimes(0), 2), 0, 28700, 120, 3, 40, 20, "in the test activity");
}

}  // namespace

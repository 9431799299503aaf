/*
 * Checks channels that accumulate a statistic sample by sample against small hand-worked inputs.
 * The table covers single runs, with the second input acting as a gate, while the separate tests
 * call Run repeatedly on one Channel, because what it has accumulated carries over from call to
 * call until a reset or a settings change.
 */
#include "ChannelHarness.h"

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

auto Gating(uint8_t option) {
  return [option](S& s) { s.Option = option; };
}
// The mode comes out as the centre of a bin: with width 1, both 0.2 and 0.7 count towards 0.5, and
// -0.4 counts towards -0.5.
auto BinWidth(float width) {
  return [width](S& s) { s.Coefficient1 = width; };
}

// The variance row takes each deviation from the mean as it stood at that sample: 0, then (4-3)² /
// 2 = 0.5, then (1 + (6-4)²) / 3 = 5/3, not the 8/3 that the final mean would give.
TEST(RunningStatisticsTest, WorkedExamples) {
  RunCases({
      {"mean", 25, nullptr, {1, 2, H, 3}, {}, {1, 1.5f, H, 2}},
      {"minimum at an open gate only", 23, Gating(1), {5, 3, 4, 6}, {0, 0, 100, 0}, {N, N, 3, H}},
      {"maximum of each gate segment", 24, Gating(2), {1, 5, 2, H, 3, 4}, {0, 0, 100, 0, 0, 100},
       {N, N, 5, H, H, 4}},
      {"a missing gate value", 23, nullptr, {5, 4}, {0, N}, {5, N}},
      {"standard deviation needs two values", 26, nullptr, {2, 4, H}, {}, {N, std::sqrt(2.0f), H}},
      {"variance from running means", 27, nullptr, {2, 4, 6}, {}, {0, 0.5f, 5.0f / 3.0f}},
      {"variability", 46, nullptr, {2, 4}, {}, {N, std::sqrt(2.0f) / 3.0f}},
      {"variability of a zero mean", 46, nullptr, {-1, 1}, {}, {N, N}},
      {"mean keeps coming once the gate opened", 25, Gating(1), {4, 6, 8}, {100, 0, 0}, {4, 5, 6}},
      {"mode", 89, BinWidth(1), {0.2f, 0.7f, -0.4f}, {}, {0.5f, 0.5f, 0.5f}},
      {"mode in the negative bins", 89, BinWidth(1), {-0.4f, -0.3f, 0.2f, 0.3f}, {}, {-0.5f, -0.5f, -0.5f, -0.5f}},
      {"mode beyond the histogram", 89, BinWidth(0.1f), {250}, {}, {kUntouched}, 3},
      {"mode without a bin width", 89, BinWidth(0), {1}, {}, {kUntouched}, 3},
  });
}

TEST(RunningStatisticsTest, ResetAllRestartsTheStatistic) {
  Channel maximum(24);
  maximum.Run({9, 3});
  ExpectSamples(maximum.Run({4}), {9}, "continued");
  maximum.state()->resetAll = 1;
  ExpectSamples(maximum.Run({4}), {4}, "restarted");
}

// Without the restart the two values in the bin from 3 to 4 would outvote the single 7.1, and the
// answer would stay 3.5.
TEST(RunningStatisticsTest, ModeRestartsOnASettingsChange) {
  Channel mode(89);
  mode.settings.Coefficient1 = 1;
  mode.Run({3.2f, 3.5f});
  mode.settings.SettingsChanged = 1;
  ExpectSamples(mode.Run({7.1f}), {7.5f}, "mode");
}

// The host copies the beat index of the detector channel into the object
// before each call; a value counts as a new interval only with a new index.
TEST(RunningStatisticsTest, NnIntervalsCountQualifyingDifferences) {
  Channel intervals(78);
  intervals.settings.TimePeriod = 0.05f;
  intervals.settings.AveragingFactor = 2;
  ExpectSamples(intervals.Run({800}), {N}, "no beat yet");
  EXPECT_EQ(intervals.result(), 2);
  struct Step {
    int beat;
    float interval;
    float expected;
  };
  // Against a limit of 50 ms, 60 counts, 10 does not, and 250 (850 to 600) does. The 700 repeats
  // beat 3, so it must neither count nor become the value that 600 is compared with.
  for (const Step step : {Step{1, 800, 0}, Step{2, 860, 1}, Step{3, 850, 1}, Step{3, 700, 1}, Step{4, 600, 2}}) {
    intervals.state()->lastEventSample = step.beat;
    ExpectSamples(intervals.Run({step.interval}), {step.expected}, "beat " + std::to_string(step.beat));
    EXPECT_EQ(intervals.result(), 0);
  }
  // The two counted differences are divided by the five intervals seen, not by the four
  // differences between them.
  intervals.settings.Type = 1;
  intervals.state()->lastEventSample = 5;
  ExpectSamples(intervals.Run({610}), {2.0f / 5.0f}, "as a share of the intervals");
}

}  // namespace
}  // namespace vcl_test

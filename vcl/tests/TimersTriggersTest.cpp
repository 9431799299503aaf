/*
 * Checks the channels driven by time and events: pulses, percentage of time, timer, target counter
 * and trigger. Behaviour that fits in one call is listed as a table for RunCases, while the other
 * tests keep a Channel object and run it again where state carried between calls matters. The two
 * tests that involve pulses set the previous time to 0 before anything runs.
 */
#include "ChannelHarness.h"

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

std::vector<float> Repeat(float value, size_t n) { return std::vector<float>(n, value); }

TEST(TimersTriggersTest, WorkedExamples) {
  SetPrevTime(0.0);
  // In the first percentage row the values above 2 are counted against the samples so far: 0 of 1,
  // 1 of 2, 1 of 3, 2 of 4. In the counter row with held and missing samples, neither kind counts
  // towards the target of 2, but the count survives them, so the last sample completes it.
  RunCases({
      {"edge pulse", 9, nullptr, {0, 100, 100, 0, 100}, {}, {0, 100, 0, 0, 100}},
      {"edge pulse re-armed by a missing sample", 9, nullptr, {100, N, N, 100}, {}, {100, 0, N, 100}},
      {"percentage of time", 12, nullptr, {1, 3, 1, 3}, {2}, {0, 50, 100 / 3.0f, 50}},
      {"percentage of time inside a band", 12, [](S& s) { s.Type = 1; }, {5, 15, N}, {10}, {100, 50, N}},
      {"target counter", 53, [](S& s) { s.AveragingFactor = 3; }, Repeat(100, 7), {}, {0, 0, 100, 0, 0, 100, 0}},
      {"target counter with held and missing samples", 53, [](S& s) { s.AveragingFactor = 2; }, {100, H, N, 100},
       {}, {0, 0, N, 100}},
      {"target counter without a target", 53, nullptr, {100}, {}, {kUntouched}, 3},
      {"trigger holding the sampled value", 76, nullptr, {1, 2, 3, 4}, {0, 100, 0, 0}, {0, 2, 2, 2}},
      {"trigger marking where it sampled", 76, [](S& s) { s.Option = 1; }, {1, 2, 3, 4}, {0, 100, 0, 0},
       {H, 2, H, H}},
      {"trigger tracking once triggered", 76, [](S& s) { s.Option = 2; }, {1, 2, 3, 4}, {0, 0, 100, 0},
       {N, N, 3, 4}},
      {"trigger with missing and held inputs", 76, nullptr, {N, H}, {0, H}, {N, H}},
  });
}

// At 10 samples per second a period of one second is ten positions, from
// the last pulse or from the last position that was false.
TEST(TimersTriggersTest, PeriodicImpulseEverySecond) {
  SetPrevTime(0.0);
  struct Example {
    const char* name;
    size_t falseAt;  // 0: always true
    std::vector<size_t> pulses;
  };
  // A false sample at 13 moves the following pulses to 13 + 10 = 23 and 33. The next one would
  // fall beyond the 36 samples.
  for (const Example& e : {Example{"always true", 0, {10, 20, 30}},
                           Example{"false at 13 restarts the period there", 13, {10, 23, 33}}}) {
    Channel pulse(9, 10);
    pulse.settings.TimePeriod = 1.0f;
    std::vector<float> x = Repeat(100, 36);
    if (e.falseAt) x[e.falseAt] = 0;
    const std::vector<float> out = pulse.Run(x);
    std::vector<size_t> pulses;
    for (size_t i = 0; i < out.size(); ++i) {
      if (out[i] == 100.0f) pulses.push_back(i);
      else EXPECT_EQ(out[i], 0.0f) << e.name << " at " << i;
    }
    EXPECT_EQ(pulses, e.pulses) << e.name;
  }
}

TEST(TimersTriggersTest, TimerRunsFromStartToStop) {
  std::vector<float> start(40, 0), stop(40, 0);
  for (size_t i = 10; i < 40; ++i) start[i] = 100;
  stop[35] = 100;
  Channel timer(14, 10);
  const std::vector<float> out = timer.Run(start, stop);
  for (size_t i = 0; i < 40; ++i) {
    // The starting position itself counts as 0. The stop at 35 freezes the time at (35 - 10) / 10
    // = 2.5 s.
    const float expected = i <= 10 ? 0.0f : i >= 35 ? 2.5f : float(i - 10) / 10.0f;
    EXPECT_NEAR(out[i], expected, 1e-6) << i;
  }
  ExpectSamples(timer.Run({0, N}, {0, 0}), {2.5f, 2.5f}, "a stopped timer keeps its time");
}

TEST(TimersTriggersTest, TimerStopsOnAMissingSample) {
  Channel timer(14, 10);
  // The missing position adds no time, and the next valid one goes on to 0.2 instead of starting
  // again from 0.
  ExpectSamples(timer.Run({100, 100, N, 100}, {0, 0, N, 0}), {0, 0.1f, N, 0.2f}, "stopped at the gap");
  Channel notStarted(14, 10);
  // A held sample with no valid one before it is treated as missing.
  ExpectSamples(notStarted.Run({H, 0}, {H, 0}), {N, 0}, "nothing held yet");
}

TEST(TimersTriggersTest, TriggerOnlyTracksInTheCallItWasTriggered) {
  Channel trigger(76);
  trigger.settings.Option = 2;
  trigger.Run({1, 2}, {0, 100});
  ExpectSamples(trigger.Run({5}, {0}), {H}, "the next call waits for a new trigger");
  // The flag describes the latest call alone: it is 0 after a call that sampled nothing, although
  // the call before had triggered.
  EXPECT_EQ(trigger.state()->restartFlag, 0);
  trigger.Run({6}, {100});
  EXPECT_EQ(trigger.state()->restartFlag, 1) << "a sampling call asks coupled statistics to restart";
}

}  // namespace
}  // namespace vcl_test

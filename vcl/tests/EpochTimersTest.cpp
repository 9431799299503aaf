/*
 * Checks the timers and pacers (algorithms 61, 92 and 94) and two channels that wait for a flagged
 * result (86 and 100). The pacer follows the global clock, so its test sets the current time
 * before every call, while the worked examples count samples at 10 per second. For 86 and 100 a
 * first call creates the state object, after which the test sets `resultReady` itself, as the
 * signal that a new average exists.
 */
#include "ChannelHarness.h"

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

TEST(EpochTimersTest, WorkedExamples) {
  SetPrevTime(0.0);
  // At 10 per second a sample lasts 0.1 s. The boolean timer gives 0 on the first true sample, so
  // three true samples reach 0.2. A period of 0.3 s is three samples and fires at indices 2 and 5.
  RunCases({
      {"boolean timer per interval", 92, nullptr, {0, 100, 100, 100, 0, 100, 100}, {}, {0, 0, 0.1f, 0.2f, 0, 0, 0.1f},
       0, 10},
      {"boolean timer adding intervals", 92, [](S& s) { s.Option = 1; }, {0, 100, 100, 100, 0, 100, 100}, {},
       {0, 0, 0.1f, 0.2f, 0.2f, 0.2f, 0.3f}, 0, 10},
      {"boolean timer above 150 and missing", 92, nullptr, {160, H, 100, N}, {}, {N, N, 0, N}, 0, 10},
      {"epoch timer", 61, [](S& s) { s.TimePeriod = 0.3f; }, std::vector<float>(7, 0), {}, {0, 0, 100, 0, 0, 100, 0}, 0,
       10},
      {"single shot after a delay", 61, [](S& s) { s.TimePeriod = 0.2f; s.Type = 1; s.Coefficient1 = 0.2f; },
       std::vector<float>(6, 0), {}, {N, N, 0, 100, 0, 0}, 0, 10},
      {"epoch timer without a period", 61, [](S& s) { s.TimePeriod = 0; }, {0}, {}, {0}, 0, 10},
      {"epoch pacer without a period", 94, [](S& s) { s.TimePeriod = 0; }, {0}, {}, {kUntouched}, 3},
  });
}

TEST(EpochTimersTest, PacerKeepsToWholePeriodsWhenCallsComeLate) {
  SetChannelProcessingMode(0);
  SetPrevTime(0.0);
  Channel pacer(94);
  pacer.settings.TimePeriod = 10;
  std::vector<double> fired;
  // The calls that fire are at 10.1, 20.6 and 30.4 s. Counting the period from the call at 20.6
  // would delay the third to 31.1, outside the 0.7 s allowed below.
  for (double now = 0.3; now < 35.0; now += 0.7) {  // calls every 0.7 s, never on the grid
    SetCurrentTime(now);
    if (pacer.Run({0})[0] == 100.0f) fired.push_back(now);
  }
  ASSERT_EQ(fired.size(), 3u);
  for (size_t k = 0; k < fired.size(); ++k) {
    EXPECT_GE(fired[k], 10.0 * double(k + 1));
    EXPECT_LT(fired[k], 10.0 * double(k + 1) + 0.7);
  }
  SetCurrentTime(0.0);
}

TEST(EpochTimersTest, EventAverageResults) {
  // An average from -0.1 to 0.5 s at 10 per second: 7 values after the
  // time stamp; the window 0 to 0.3 s covers values 1 to 3.
  const std::vector<float> average = {12.5f, 4, 5, 1, 3, 8, 2, 6};
  Channel processing(86, 10);
  S& s = processing.settings;
  s.LowCutoffFrequency = -0.1f;
  s.HighCutoffFrequency = 0.5f;
  s.Coefficient1 = 0;
  s.Coefficient2 = 0.3f;
  processing.Run(average, {}, 5);
  EXPECT_EQ(processing.result(), 2) << "no new result yet";
  processing.state()->resultReady = 1;
  // The window holds 5, 1 and 3 at 0, 0.1 and 0.2 s, hence minimum 1 at 0.1 and maximum 5 at 0.
  ExpectSamples(processing.Run(average, {}, 5), {1, 5, 3, 0.1f, 0}, "minimum, maximum, mean and their times");
  // Of two equal extremes the earlier one's time is given.
  const std::vector<float> ties = {12.5f, 4, 5, 1, 5, 8, 2, 6};
  processing.state()->resultReady = 1;
  ExpectSamples(processing.Run(ties, {}, 5), {1, 5, 11.0f / 3, 0.1f, 0}, "ties");
  s.Coefficient1 = 0.6f;
  s.Coefficient2 = 0.9f;
  processing.state()->resultReady = 1;
  processing.Run(average, {}, 5);
  EXPECT_EQ(processing.result(), 3) << "a window outside the averaged span";

  Channel counter(100);
  counter.Run({0}, {}, 1);
  for (float expected : {1.0f, 2.0f}) {
    counter.state()->resultReady = 1;
    EXPECT_EQ(counter.Run({0}, {}, 1)[0], expected);
  }
}

}  // namespace
}  // namespace vcl_test

/*
 * Checks channels that convert samples one at a time, such as percentages, scaling, logarithms and
 * rates of change, against hand-worked values. Most are table rows; the derivatives also get a
 * test over several calls, because they depend on earlier samples.
 */
#include "ChannelHarness.h"

#include <numbers>

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

// Maps the input range linearly onto the output range, with values outside it pinned to the ends:
// for 0..10 onto 100..200, 5 gives 150 and 12 gives 200. Equal input limits leave no slope, so
// that row expects result 3 and untouched output.
auto Ranges(float inMin, float inMax, float outMin, float outMax) {
  return [=](S& s) {
    s.InputMin = inMin;
    s.InputMax = inMax;
    s.OutputMin = outMin;
    s.OutputMax = outMax;
  };
}

auto LogType(uint8_t type) {
  return [type](S& s) { s.Type = type; };
}

// Speed is the difference times the sampling rate, 0.5 * 256 = 128. After a gap it is taken from
// the last real value, so 1 to 2 gives 256.
TEST(SampleTransformsTest, WorkedExamples) {
  RunCases({
      {"percentage of a constant", 11, nullptr, {25, H}, {50}, {50, H}},
      {"percentage of zero", 11, nullptr, {25}, {0}, {N}},
      {"percentage with held inputs", 11, nullptr, {H, 30, 20}, {H, 60, H}, {N, 50, 100 / 3.0f}},
      {"speed", 16, nullptr, {1.0f, 1.5f}, {}, {0, 128}},
      {"speed through a held and a missing sample", 16, nullptr, {1, H, N, 2}, {}, {0, 0, N, 256}},
      {"acceleration", 17, nullptr, {0, 1, 3}, {}, {0, 1, 1}, 0, 1},
      {"linear transformer", 18, Ranges(0, 10, 100, 200), {5, -1, 12, H, N}, {}, {150, 100, 200, H, N}},
      {"linear transformer with equal input limits", 18, Ranges(3, 3, 0, 1), {5}, {}, {kUntouched}, 3},
      {"rate from a period", 39, nullptr, {1000, 0, H, 500}, {}, {60, N, H, 120}, 2},
      {"resistance", 43, nullptr, {4, 0, N, H}, {}, {0.25f, N, N, H}},
      {"natural logarithm", 111, LogType(0), {std::numbers::e_v<float>}, {}, {1}},
      {"base-10 logarithm", 111, LogType(1), {100}, {}, {2}},
      {"base-2 logarithm", 111, LogType(7), {H, 8, H, N}, {}, {N, 3, H, N}},
  });
}

// Acceleration needs two earlier samples: the speeds are 1 and then 2, so their change is 1.
TEST(SampleTransformsTest, SpeedRemembersTheLastSampleAcrossCalls) {
  Channel speed(16, 10);
  speed.Run({1});
  ExpectSamples(speed.Run({3}), {20}, "speed");
  Channel acceleration(17, 1);
  acceleration.Run({0, 1});
  ExpectSamples(acceleration.Run({3}), {1}, "acceleration");
}

}  // namespace
}  // namespace vcl_test

/*
 * Checks the arithmetic, comparison, boolean and counting channels against small hand-computed
 * inputs. A table covers what a single call gives, including missing and held samples. The other
 * tests run one Channel several times, because held inputs, sums and counts live in its state
 * object, and set request fields there between runs to make it start over.
 */
#include "ChannelHarness.h"

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

TEST(ArithmeticLogicTest, WorkedExamples) {
  // A closing 2 or 3 in a row is the expected result code, kNoNewResult or kInvalidSettings. Some
  // rows turn on a detail: the swapped division gives 3 x 10 / 2 = 15, the window comparator
  // accepts values between 10 and 20 but not 10 itself, and item selection counts from 0, so
  // option 4 of four items is refused. Artifact rejection still gives no data at its last sample,
  // since the held input 2 keeps the 100 before it.
  RunCases({
      {"addition with coefficients", 1, [](S& s) { s.Coefficient1 = 2; s.Coefficient2 = 3; }, {1, 2}, {10, 20},
       {32, 64}},
      {"addition: held input 1 with a constant gives the hold value only after a value", 1, nullptr, {H, 1, H}, {5},
       {N, 6, H}},
      {"addition: a missing sample on either input", 1, nullptr, {1, N, 3}, {1, 1, N}, {2, N, N}},
      {"addition: a held input uses its last valid sample", 1, nullptr, {1, 2, H}, {10, H, 20}, {11, 12, 22}},
      {"subtraction", 2, nullptr, {5, 3}, {1, 1}, {4, 2}},
      {"multiplication", 3, [](S& s) { s.Coefficient1 = 2; s.Coefficient2 = 0.5f; }, {3}, {4}, {12}},
      {"division by a tiny value spoils that sample only", 4, nullptr, {10, 10, 10}, {2, 5e-8f, 4}, {5, N, 2.5f}},
      {"division the other way round", 4, [](S& s) { s.Option = 1; s.Coefficient2 = 3; }, {2}, {10}, {15}},
      {"division with a zero divisor coefficient", 4, [](S& s) { s.Coefficient2 = 0; }, {1, 2, H}, {1, 2, H}, {N, N, N}},
      {"comparator greater", 5, nullptr, {1, 3}, {2}, {0, 100}},
      {"comparator less", 5, [](S& s) { s.Option = 1; }, {1, 3}, {2}, {100, 0}},
      {"comparator equal", 5, [](S& s) { s.Option = 2; }, {2, 3}, {2, 2}, {100, 0}},
      {"comparator inside a window", 5, [](S& s) { s.Type = 1; s.TimePeriod = 10; }, {15, 10, 25}, {20},
       {100, 0, 0}},
      {"comparator outside a window", 5, [](S& s) { s.Type = 1; s.TimePeriod = 10; s.Option = 1; }, {15, 5, 25},
       {20}, {0, 100, 100}},
      {"AND, then both inputs held", 6, nullptr, {100, 100, 0, H}, {100, 0, 100, H}, {100, 0, 0, H}},
      {"AND held before any value", 6, nullptr, {H}, {H}, {N}},
      {"OR", 7, nullptr, {0, 0, 60}, {0, 60, 0}, {0, 100, 100}},
      {"exclusive OR: exactly 50 is neither", 60, nullptr, {50, 60, 60}, {60, 40, 60}, {0, 100, 0}},
      {"NOT", 8, nullptr, {10, 60, 50, N, H}, {}, {100, 0, 0, N, H}},
      {"boolean to float", 48, nullptr, {51, 50}, {}, {1, 0}},
      {"absolute value", 88, nullptr, {-3, 2}, {}, {3, 2}},
      {"force sensor gradation", 44, [](S& s) { s.OutputMax = 500; }, {200}, {}, {100}},
      {"item selection", 63, [](S& s) { s.NumberOfFilterCoefficients = 4; s.Option = 2; }, {1, 2, H, 4}, {}, {H}},
      {"item selection beyond the last item", 63, [](S& s) { s.NumberOfFilterCoefficients = 4; s.Option = 4; },
       {1, 2, 3, 4}, {}, {kUntouched}, 3},
      {"counter counts every true sample", 10, nullptr, {100, 0, 60, N, H, 70}, {}, {1, 1, 2, N, H, 3}},
      {"discrete summation while input 2 is true", 13, nullptr, {5, 7, 2, N}, {100, 0, 100, 100}, {5, 5, 7, N}},
      {"feedback comparator follows new maxima", 77, nullptr, {1, 2, 2, 3, 1}, {}, {0, 100, 0, 100, 0}},
      {"feedback comparator follows new minima", 77, [](S& s) { s.Option = 1; }, {5, 4, 4.5f, 3}, {},
       {0, 100, 0, 100}},
      {"feedback comparator with hysteresis", 77, [](S& s) { s.Type = 1; s.TimePeriod = 1; },
       {5, 5.5f, 7, 6.5f, 5.5f, 5.8f}, {}, {0, 0, 100, 100, 0, 0}},
      {"feedback comparator without a usable value", 77, nullptr, {N, H}, {}, {N, N}, 2},
      {"artifact rejection", 101, nullptr, {1, 2, H, 4, 5}, {0, 0, 0, 100, H}, {1, 2, H, N, N}},
  });
}

// The first call leaves 2 and 3 as the held inputs. In the second call both inputs are held at the
// first position, which gives the hold value, and the next position adds the new 4 to the 3 kept
// from before: 7.
TEST(ArithmeticLogicTest, HeldInputsCarryAcrossCalls) {
  Channel channel(1);
  channel.Run({1, 2}, {2, 3});
  ExpectSamples(channel.Run({H, 4}, {H, H}), {H, 7}, "held values from the call before");
  // With the held inputs cleared, two held samples give no data instead of the hold value, as on a
  // channel that has produced nothing.
  channel.state()->resetRequest = 1;
  ExpectSamples(channel.Run({H}, {H}), {N}, "after a reset nothing is held");
}

TEST(ArithmeticLogicTest, SummationAndCounterRestartWhenEverythingIsReset) {
  Channel sum(13);
  sum.Run({5, 5}, {100, 100});
  // The sum stands at 10 here, so without the restart the next sample would give 11.
  sum.state()->resetAll = 1;
  ExpectSamples(sum.Run({1}, {100}), {1}, "summation");
  Channel counter(10);
  counter.Run({100, 100});
  // Two true samples were counted in the call before, so 3 proves that the count survives between
  // calls.
  ExpectSamples(counter.Run({100}), {3}, "counter continues");
  counter.state()->resetAll = 1;
  ExpectSamples(counter.Run({100}), {1}, "counter restarts");
}

}  // namespace
}  // namespace vcl_test

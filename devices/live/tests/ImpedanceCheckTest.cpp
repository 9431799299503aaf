#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "devices/live/CImpedanceCalc.h"
#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZRImpCheck.h"
#include "devices/live/tests/TestSupport.h"

namespace {

using Complex = std::complex<double>;
using Impedances = std::array<Complex, 4>;

constexpr double kQuarterPi = std::numbers::pi / 4;
constexpr double kReference = 27.183406829833984;
constexpr int64_t kScale = 1626894;
constexpr std::array<int64_t, 4> kSegments = {299986, 599972, 899958, 1199940};
constexpr int32_t kLength = 330;  // samples from the start step to the end step
constexpr double kAmplitude = 400;

// Fills [from, to) with a burst at an eighth of the rate whose one-bin
// transform at `from` has the given phase.
void Burst(std::vector<float>& out, int32_t from, int32_t to, double amplitude, double transformPhase) {
  const double psi = -std::numbers::pi / 2 - transformPhase;
  for (int32_t n = from; n < to; ++n) out[n] = static_cast<float>(amplitude * std::cos((n - from) * kQuarterPi + psi));
}

// A sensor's test pattern at 256 samples per second for the four measured
// impedances (plus, minus and reference electrodes in turn, then the
// sensor's own reference), between quiet stretches. The segment phases
// undo the sensor's phase correction, so the calculator must find `z`.
std::vector<float> PatternStream(const Impedances& z, double endAmplitudeFactor = 1.0, int32_t quiet = 600) {
  std::vector<float> pattern(kLength + 80, 0.0f);
  // The calculator measures against the negated start transform.
  const double startPhase = std::numbers::pi / 2;
  Burst(pattern, 0, kLength, kAmplitude, startPhase - std::numbers::pi);
  for (size_t k = 0; k < z.size(); ++k) {
    const int32_t position = static_cast<int32_t>(kLength * kSegments[k] / kScale);
    const int32_t next = k + 1 < z.size() ? static_cast<int32_t>(kLength * kSegments[k + 1] / kScale) : kLength;
    const Complex x = z[k] / (kReference + z[k]);
    const double fraction = static_cast<double>(kSegments[k]) / kScale;
    const double phase = startPhase - std::arg(x) / 1.04 - (position - kLength * fraction) * kQuarterPi;
    Burst(pattern, position, next, kAmplitude * std::abs(x), phase);
  }
  Burst(pattern, kLength, kLength + 48, kAmplitude * endAmplitudeFactor, startPhase - std::numbers::pi);
  // The start and end steps sit in the first period of their transforms,
  // which the window leaves out.
  for (int32_t n = 1; n <= 4; ++n) pattern[n] = pattern[kLength + 1 + n] = -2000;
  std::vector<float> stream(quiet, 0.0f);
  stream.insert(stream.end(), pattern.begin(), pattern.end());
  stream.insert(stream.end(), quiet, 0.0f);
  return stream;
}

void Feed(CQZRImpCheck& check, const std::vector<float>& stream, int32_t decimation, int& resultSets) {
  for (float value : stream)
    for (int32_t i = 0; i < decimation; ++i) resultSets += check.AddSample(value);
}

struct CalculatorCase {
  const char* name;
  float rate;
  int32_t type;
  Impedances z;
  double endAmplitudeFactor;
  // Published order: electrode plus, minus, reference, pair plus-reference,
  // minus-reference, plus-minus. Empty when no result is expected.
  std::vector<float> expected;
};

TEST(ImpedanceCheck, CalculatorFindsKnownImpedancesInTheTestPattern) {
  const CalculatorCase cases[] = {
      {"resistive pairs 10 20 24", 256, 0, {Complex(15), Complex(25), Complex(29), Complex(5)}, 1.0,
       {7, 17, 3, 10, 20, 24}},
      {"decimated from 2048 per second", 2048, 0, {Complex(15), Complex(25), Complex(29), Complex(5)}, 1.0,
       {7, 17, 3, 10, 20, 24}},
      {"total impedance of reactive electrodes", 256, 1,
       {Complex(8, -2), Complex(12, -4), Complex(20, -3), Complex(3, -1)}, 1.0,
       {6.3647f, 10.7525f, -1.2657f, 5.0990f, 9.4868f, 17.1172f}},
      {"resistive part of reactive electrodes", 256, 0,
       {Complex(8, -2), Complex(12, -4), Complex(20, -3), Complex(3, -1)}, 1.0, {6.5f, 10.5f, -1.5f, 5, 9, 17}},
      {"a pair out of range", 256, 0, {Complex(255), Complex(25), Complex(29), Complex(5)}, 1.0,
       {1000, 1000, 1000, 1000, 20, 24}},
      {"pairs below 0.05 are 0", 256, 0, {Complex(5.01), Complex(25), Complex(25), Complex(5)}, 1.0,
       {0, 20, 0, 0, 20, 20}},
      {"end burst 10% stronger", 256, 0, {Complex(15), Complex(25), Complex(29), Complex(5)}, 1.10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CQZRImpCheck check;
    check.SetSampleRate(c.rate);
    check.SetCalculationType(c.type);
    check.StartMeasuring();
    int resultSets = 0;
    Feed(check, PatternStream(c.z, c.endAmplitudeFactor), static_cast<int32_t>(c.rate / 256), resultSets);
    ASSERT_EQ(resultSets, c.expected.empty() ? 0 : 1);
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(check.GetResult(static_cast<int32_t>(i)), c.expected[i], 0.02) << "result " << i;
  }
}

TEST(ImpedanceCheck, SteadySignalWaitsWithoutResult) {
  CImpedanceCalc calc;
  EXPECT_FALSE(calc.SetRate(250));
  EXPECT_TRUE(calc.SetRate(256));
  calc.Reset();
  const std::vector<float> steady(256 * 20, 100.0f);
  calc.AddSamples(steady.data(), static_cast<int32_t>(steady.size()));
  EXPECT_FALSE(calc.IsResultReady());
  EXPECT_EQ(calc.GetState(), 2) << "quiet signal, no start step";
}

TEST(ImpedanceCheck, DivisionByZeroIsPublishedOutOfRange) {
  const Complex z = CImpedanceCalc::SeriesImpedance(kReference, Complex(1, 0));
  EXPECT_TRUE(std::isnan(z.real()) && std::isnan(z.imag()));
  EXPECT_EQ(CQZRImpCheck::Published(std::numeric_limits<float>::quiet_NaN()), 1000.0f);
  EXPECT_EQ(CQZRImpCheck::Published(7.5f), 7.5f);
  CQZRImpCheck check;
  EXPECT_EQ(check.GetResult(6), -1.0f);
  EXPECT_EQ(check.GetResult(-1), -1.0f);
  EXPECT_EQ(check.GetAge(), 0.0f) << "no result yet";
}

TEST(ImpedanceCheck, OnlyCalculationTypesZeroAndOneAreTaken) {
  const Impedances z = {Complex(8, -2), Complex(12, -4), Complex(20, -3), Complex(3, -1)};
  CQZRImpCheck check;
  check.SetCalculationType(1);
  check.SetCalculationType(2);  // ignored: the check stays on total impedance
  check.StartMeasuring();
  int resultSets = 0;
  Feed(check, PatternStream(z), 1, resultSets);
  ASSERT_EQ(resultSets, 1);
  EXPECT_NEAR(check.GetResult(CQZRImpCheck::kPairPlusReference), 5.0990f, 0.02);
}

// A channel's sensor state drives its check: state 3 measures, others stop.
TEST(ImpedanceCheck, ChannelInSensorState3NotifiesResults) {
  live_test::RecordingLive live;
  live.running = true;
  CQZRChannel channel;
  ASSERT_TRUE(channel.Init(256, 0, nullptr, &live));
  channel.SetHandle(4);
  const std::vector<float> stream = PatternStream({Complex(15), Complex(25), Complex(29), Complex(5)});

  channel.SetSensorState(1);
  for (float value : stream) channel.AddSample(value);
  EXPECT_EQ(live.impCheckResults, 0) << "no check outside states 3 and 4";

  channel.SetSensorState(3);
  EXPECT_TRUE(channel.ImpCheck().IsMeasuring());
  for (float value : stream) channel.AddSample(value);
  EXPECT_EQ(live.impCheckResults, 1);
  EXPECT_NEAR(channel.ImpCheck().GetResult(CQZRImpCheck::kElectrodeMinus), 17.0f, 0.02);
  EXPECT_GE(channel.ImpCheck().GetAge(), 0.0f);

  channel.SetSensorState(1);
  EXPECT_FALSE(channel.ImpCheck().IsMeasuring());
  const float frozen = channel.ImpCheck().GetMeasuringTime();
  EXPECT_EQ(channel.ImpCheck().GetMeasuringTime(), frozen) << "stopped watch";
}

// Sensor state 4: one pattern shortly after the trigger gives one result
// set, then the check ends until it is started again.
TEST(ImpedanceCheck, TriggeredCheckMeasuresOnceAndEnds) {
  const std::vector<float> stream = PatternStream({Complex(15), Complex(25), Complex(29), Complex(5)}, 1.0, 40);
  CQZRImpCheck check;
  check.Trigger();
  int resultSets = 0;
  Feed(check, stream, 1, resultSets);
  EXPECT_EQ(resultSets, 1);
  EXPECT_NEAR(check.GetResult(CQZRImpCheck::kPairPlusMinus), 24.0f, 0.02);
  Feed(check, stream, 1, resultSets);
  EXPECT_EQ(resultSets, 1) << "a triggered check has ended";
  check.StartOrTakeTrigger();  // takes the pending trigger only
  Feed(check, stream, 1, resultSets);
  EXPECT_EQ(resultSets, 1);
  check.StartOrTakeTrigger();  // a continuous check now
  Feed(check, PatternStream({Complex(15), Complex(25), Complex(29), Complex(5)}), 1, resultSets);
  EXPECT_EQ(resultSets, 2);
}

// The encoder ends sensor state 3 once the check has measured for 15 s.
TEST(ImpedanceCheck, MeasuringTimeRunsFromStartUntilStop) {
  live_test::SteppedClockScope time;
  CQZRImpCheck check;
  check.StartMeasuring();
  time.clock.Advance(std::chrono::seconds(16));
  EXPECT_NEAR(check.GetMeasuringTime(), 16.0f, 1e-3);
  check.StopMeasuring();
  time.clock.Advance(std::chrono::seconds(5));
  EXPECT_NEAR(check.GetMeasuringTime(), 16.0f, 1e-3);
  check.StartMeasuring();
  EXPECT_NEAR(check.GetMeasuringTime(), 0.0f, 1e-3);
}

}  // namespace

/*
 * Feeds generated electrode test patterns through the impedance check and compares the published
 * values with ones worked out by hand. The first tests drive the calculator and the check
 * directly, the next ones go through a channel, whose sensor state or explicit start switches the
 * check on and whose results reach a recording live object. The last ones cover the one-shot
 * trigger and the measuring clock, which is stepped by hand. A result set appears only after a
 * whole pattern has passed, so the tests feed complete streams and count the sets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "devices/live/CImpedanceCalc.h"
#include "devices/live/CQZRChannel.h"
#include "devices/live/CQZRImpCheck.h"
#include "devices/live/tests/TestSupport.h"
#include "devices/simulators/ImpedancePattern.h"

namespace {

using Complex = std::complex<double>;
using Impedances = sim::SegmentImpedances;

constexpr double kReference = sim::kImpedanceReference;

// Repeats each value `decimation` times to imitate a faster channel: at 2048 samples per second
// every value of the 256 per second pattern goes in 8 times. The count adds up over calls, so a
// caller can check that a later stream brought nothing new.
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
  // The pairs are the first three impedances less the fourth: 15 - 5 = 10, 25 - 5 = 20 and 29 - 5
  // = 24. An electrode is half of its two pairs less the third: plus is (10 + 24 - 20) / 2 = 7,
  // minus (20 + 24 - 10) / 2 = 17, reference (10 + 20 - 24) / 2 = 3. Type 1 takes the magnitude of
  // each pair first, so 5 - 1i counts as 5.0990, and a reference may come out negative. One pair
  // out of range spoils all three electrodes, but the other pairs keep their values.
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
      {"end burst 6% weaker", 256, 0, {Complex(15), Complex(25), Complex(29), Complex(5)}, 0.94, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CQZRImpCheck check;
    check.SetSampleRate(c.rate);
    check.SetCalculationType(c.type);
    check.StartMeasuring();
    int resultSets = 0;
    Feed(check, sim::ImpedancePattern(c.z, c.endAmplitudeFactor), static_cast<int32_t>(c.rate / 256), resultSets);
    // Must stop the case here: without a result set the values below would mean nothing.
    ASSERT_EQ(resultSets, c.expected.empty() ? 0 : 1);
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(check.GetResult(static_cast<int32_t>(i)), c.expected[i], 0.02) << "result " << i;
  }
}

TEST(ImpedanceCheck, SteadySignalWaitsWithoutResult) {
  CImpedanceCalc calc;
  // 250 is refused and 256 taken, so the calculator runs at 256 and the stream below lasts 20
  // seconds.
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
  // NaN makes every ordered comparison false, so a plain upper limit would not catch it; it has to
  // come out as 1000 like any other value out of range.
  EXPECT_EQ(CQZRImpCheck::Published(std::numeric_limits<float>::quiet_NaN()), 1000.0f);
  EXPECT_EQ(CQZRImpCheck::Published(7.5f), 7.5f);
  CQZRImpCheck check;
  // Results have indexes 0 to 5; an index just outside either end gives -1 and no read past the
  // values.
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
  Feed(check, sim::ImpedancePattern(z), 1, resultSets);
  ASSERT_EQ(resultSets, 1);
  // The resistive part of this pair is 5 and its total 5.0990. The tolerance of 0.02 tells them
  // apart, so a check that had fallen back to type 0 would fail here.
  EXPECT_NEAR(check.GetResult(CQZRImpCheck::kPairPlusReference), 5.0990f, 0.02);
}

// A channel's sensor state drives its check: state 3 measures, others stop.
TEST(ImpedanceCheck, ChannelInSensorState3NotifiesResults) {
  live_test::RecordingLive live;
  live.running = true;
  CQZRChannel channel;
  ASSERT_TRUE(channel.Init(256, 0, nullptr, &live));
  channel.SetHandle(4);
  const std::vector<float> stream = sim::ImpedancePattern({Complex(15), Complex(25), Complex(29), Complex(5)});

  channel.SetSensorState(1);
  // The same stream is used again below, where it does give a result, so the zero here comes from
  // the sensor state and not from the signal.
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
  // Two reads in a row agree only if the time stands still after the stop.
  const float frozen = channel.ImpCheck().GetMeasuringTime();
  EXPECT_EQ(channel.ImpCheck().GetMeasuringTime(), frozen) << "stopped watch";
}

// Electrodes are checked before the channels are started as well as while
// they run: the result notice and its values come in both.
TEST(ImpedanceCheck, ResultsComeBeforeAndAfterStart) {
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "before start");
    live_test::RecordingLive live;
    live.running = running;
    CQZRChannel channel;
    ASSERT_TRUE(channel.Init(256, 0, nullptr, &live));
    channel.SetHandle(2);
    channel.StartImpedanceCheck();
    for (float value : sim::ImpedancePattern({Complex(15), Complex(25), Complex(29), Complex(5)}))
      channel.AddSample(value);
    EXPECT_EQ(live.impCheckResults, 1);
    EXPECT_NEAR(channel.ImpCheck().GetResult(CQZRImpCheck::kElectrodeMinus), 17.0f, 0.02);
  }
}

// Sensor state 4: one pattern shortly after the trigger gives one result
// set, then the check ends until it is started again.
TEST(ImpedanceCheck, TriggeredCheckMeasuresOnceAndEnds) {
  const std::vector<float> stream = sim::ImpedancePattern({Complex(15), Complex(25), Complex(29), Complex(5)}, 1.0, 40);
  CQZRImpCheck check;
  check.Trigger();
  int resultSets = 0;
  Feed(check, stream, 1, resultSets);
  EXPECT_EQ(resultSets, 1);
  EXPECT_NEAR(check.GetResult(CQZRImpCheck::kPairPlusMinus), 24.0f, 0.02);
  Feed(check, stream, 1, resultSets);
  EXPECT_EQ(resultSets, 1) << "a triggered check has ended";
  // The trigger's measurement is over but its mark is still pending. This call uses up the mark
  // and starts nothing, which the stream fed next proves; only the call after it starts a
  // continuous check.
  check.StartOrTakeTrigger();  // takes the pending trigger only
  Feed(check, stream, 1, resultSets);
  EXPECT_EQ(resultSets, 1);
  check.StartOrTakeTrigger();  // a continuous check now
  Feed(check, sim::ImpedancePattern({Complex(15), Complex(25), Complex(29), Complex(5)}), 1, resultSets);
  EXPECT_EQ(resultSets, 2);
}

// The encoder ends sensor state 3 once the check has measured for 15 s.
TEST(ImpedanceCheck, MeasuringTimeRunsFromStartUntilStop) {
  // Declared before the check, so the stepped clock is still in place when the check is destroyed.
  live_test::SteppedClockScope time;
  CQZRImpCheck check;
  check.StartMeasuring();
  time.clock.Advance(std::chrono::seconds(16));
  EXPECT_NEAR(check.GetMeasuringTime(), 16.0f, 1e-3);
  check.StopMeasuring();
  time.clock.Advance(std::chrono::seconds(5));
  // The 5 seconds after the stop must not count: a watch still running would show 21.
  EXPECT_NEAR(check.GetMeasuringTime(), 16.0f, 1e-3);
  // A new start measures from zero and does not add to the 16 seconds already shown.
  check.StartMeasuring();
  EXPECT_NEAR(check.GetMeasuringTime(), 0.0f, 1e-3);
}

}  // namespace

// The simulated encoder's signals look like the physiology of their inputs:
// measured here as a clinician's eye would judge them, by rhythm, bursts
// and beats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "devices/simulators/PhysiologySignals.h"

namespace {

constexpr double kRate = 2048.0;

std::vector<double> Seconds(int channel, double from, double length) {
  std::vector<double> samples;
  const auto first = static_cast<uint32_t>(from * kRate);
  for (uint32_t k = 0; k < static_cast<uint32_t>(length * kRate); ++k)
    samples.push_back(sim::PhysiologySample(channel, first + k));
  return samples;
}

// The amplitude of one frequency in the samples (a single-bin transform).
double Amplitude(const std::vector<double>& samples, double hertz) {
  double re = 0, im = 0;
  for (size_t k = 0; k < samples.size(); ++k) {
    const double phase = 2.0 * std::numbers::pi * hertz * static_cast<double>(k) / kRate;
    re += samples[k] * std::cos(phase);
    im += samples[k] * std::sin(phase);
  }
  return 2.0 * std::hypot(re, im) / static_cast<double>(samples.size());
}

double Rms(const std::vector<double>& samples) {
  double sum = 0;
  for (double v : samples) sum += v * v;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(PhysiologySignals, EegCarriesAnAlphaRhythmThatWaxesAndWanes) {
  for (int channel : {0, 1}) {
    SCOPED_TRACE(channel);
    std::vector<double> alpha;
    for (double second = 0; second < 12; second += 1) alpha.push_back(Amplitude(Seconds(channel, second, 1), 10.0));
    const auto [weakest, strongest] = std::minmax_element(alpha.begin(), alpha.end());
    EXPECT_GT(*strongest, 3.0 * *weakest) << "alpha comes and goes";
    const std::vector<double> strong = Seconds(channel, double(strongest - alpha.begin()), 1);
    for (double other : {4.0, 14.0, 30.0, 50.0}) EXPECT_GT(Amplitude(strong, 10.0), 4.0 * Amplitude(strong, other)) << other;
  }
}

TEST(PhysiologySignals, EmgComesInBurstsOfEffort) {
  const double effort = Rms(Seconds(2, 0.75, 0.5));
  const double rest = Rms(Seconds(2, 3.0, 1.5));
  EXPECT_GT(effort, 10.0 * rest);
  EXPECT_GT(Rms(Seconds(2, 5.75, 0.5)), 10.0 * rest) << "the next burst five seconds later";
}

// R waves of the ECG and the pulse's peaks both come 68 times a minute.
TEST(PhysiologySignals, EcgAndPulseBeatAtTheHeartRate) {
  for (int channel : {5, 7}) {
    SCOPED_TRACE(channel);
    const std::vector<double> samples = Seconds(channel, 0, 10);
    const double top = *std::max_element(samples.begin(), samples.end());
    std::vector<double> beats;
    // A peak is the highest sample a tenth of a second around it (the
    // first of equal ones: a wave's top spans several equal counts).
    const size_t near = static_cast<size_t>(0.1 * kRate);
    for (size_t k = near; k + near < samples.size(); ++k) {
      const auto around = samples.begin() + static_cast<long>(k - near);
      if (samples[k] > 0.7 * top && std::max_element(around, around + static_cast<long>(2 * near)) == samples.begin() + static_cast<long>(k))
        beats.push_back(static_cast<double>(k) / kRate);
    }
    ASSERT_GE(beats.size(), 10u);
    for (size_t b = 1; b < beats.size(); ++b) EXPECT_NEAR(beats[b] - beats[b - 1], 60.0 / 68.0, 0.01);
  }
}

TEST(PhysiologySignals, BreathingIsSlowAndEverySampleFitsTheRawRange) {
  const std::vector<double> breath = Seconds(6, 0, 8.4);
  EXPECT_GT(Amplitude(breath, 1.0 / 4.2), 5.0 * Amplitude(breath, 2.0));
  for (int channel = 0; channel < 10; ++channel)
    for (double v : Seconds(channel, 100, 2)) EXPECT_LT(std::abs(v), 32767.5) << channel;
}

// The older encoders carry the same signals on their own time base: the
// EEG's alpha in their A input, bursts on B, both in the current encoders'
// counts, and every input in their 13-bit range.
TEST(PhysiologySignals, OlderEncodersCarryTheSameSignalsOnTheirTimeBase) {
  for (double ticks : {200.0, 256.0}) {
    SCOPED_TRACE(ticks);
    const sim::LegacySource source = sim::PhysiologyLegacySource(ticks);
    for (uint32_t tick = 0; tick < 4000; tick += 37) {
      const uint32_t frame = static_cast<uint32_t>(tick * (kRate / ticks));
      EXPECT_EQ(source(0, tick), sim::PhysiologySample(0, frame));
      EXPECT_EQ(source(1, tick), sim::PhysiologySample(2, frame)) << "B carries the EMG";
      for (int input = 0; input < 8; ++input) EXPECT_LE(std::abs(source(input, tick)), 4095) << input;
    }
  }
  const sim::LegacySource trainer = sim::PhysiologyLegacySource(20, true);
  for (uint32_t tick = 0; tick < 400; ++tick) EXPECT_GE(trainer(tick % 2, tick), 0) << "a level, never below 0";
}

// The Zentr's frames carry the same pulse in its 12 bits, and its skin
// registers stay inside what the device measures, over minutes.
TEST(PhysiologySignals, TheZentrCarriesThePulseAndItsSkinRegistersInTheDevicesRanges) {
  constexpr uint32_t kZentrRate = 300;
  EXPECT_EQ(sim::PhysiologyZentrSample(0, 3 * kZentrRate), 2048 + sim::PhysiologyPulseWave(3 * 2048) / 4);
  struct Register {
    int channel;
    int32_t low, high;
  };
  for (const Register& r : {Register{0, 0, 4095}, Register{1, 1, 4018}, Register{2, 1773, 3127}}) {
    SCOPED_TRACE(r.channel);
    int32_t least = r.high, most = r.low;
    for (uint32_t sequence = 0; sequence < 400 * kZentrRate; sequence += 7) {
      least = std::min(least, sim::PhysiologyZentrSample(r.channel, sequence));
      most = std::max(most, sim::PhysiologyZentrSample(r.channel, sequence));
    }
    EXPECT_GE(least, r.low);
    EXPECT_LE(most, r.high);
    EXPECT_GT(most, least) << "a signal that moves";
  }
}

}  // namespace

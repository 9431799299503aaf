#include "ChannelHarness.h"
#include "data/QrsBandPassReference.h"
#include "signal/IIRFilter.h"
#include "vcl/TPrivateData.h"
#include "vcl/TPrivateData5.h"

#include <cmath>

namespace vcl_test {
namespace {

float Gaussian(double t, double centre, double width) { return float(std::exp(-0.5 * std::pow((t - centre) / width, 2))); }

// A pulse wave of `amplitude` peaking 0.2 s into every second.
std::vector<float> Pulse(uint32_t rate, double seconds, float amplitude) {
  std::vector<float> x;
  for (size_t n = 0; n < size_t(seconds * rate); ++n) x.push_back(amplitude * Gaussian(std::fmod(double(n) / rate, 1.0), 0.2, 0.05));
  return x;
}

// Runs the channel over the signal in blocks of 16 samples.
std::vector<float> InBlocks(Channel& channel, const std::vector<float>& x, size_t block = 16) {
  std::vector<float> out;
  for (size_t start = 0; start < x.size(); start += block) {
    const std::vector<float> part(x.begin() + long(start), x.begin() + long(std::min(x.size(), start + block)));
    const std::vector<float> y = channel.Run(part);
    out.insert(out.end(), y.begin(), y.end());
  }
  return out;
}

std::vector<size_t> ValuePositions(const std::vector<float>& out) {
  std::vector<size_t> positions;
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] != N && out[i] != H) positions.push_back(i);
  return positions;
}

void BeatSettings(TVirtChannelSettings& s) {
  s.Coefficient1 = 300;
  s.Coefficient2 = 2000;
}

TEST(HeartBeatsTest, CleanPulseGivesItsIntervalAndAmplitude) {
  SetPrevTime(0.0);
  struct Example {
    uint32_t algorithm;
    float value, tolerance;
  };
  // 102 and 105 with Type 0 are 35 and 36 on an inner state.
  for (const Example& e : {Example{35, 1000, 0}, Example{36, 10, 0.01f}, Example{102, 1000, 0}, Example{105, 10, 0.01f}}) {
    Channel channel(e.algorithm);
    BeatSettings(channel.settings);
    const std::vector<float> out = InBlocks(channel, Pulse(256, 6.0, 10.0f));
    const std::vector<size_t> beats = ValuePositions(out);
    // The first peak is too close to the start, the second is the first
    // accepted beat, values begin with the third, 20 ms after its peak.
    ASSERT_EQ(beats.size(), 4u) << e.algorithm;
    EXPECT_EQ(beats[0], 2 * 256 + 51 + 5) << e.algorithm;
    for (size_t i = 0; i < beats[0]; ++i) ASSERT_EQ(out[i], N) << e.algorithm << " at " << i;
    for (size_t b = 0; b < beats.size(); ++b) {
      EXPECT_NEAR(out[beats[b]], e.value, e.tolerance) << e.algorithm;
      if (b > 0) EXPECT_EQ(beats[b] - beats[b - 1], 256u) << e.algorithm;
    }
    EXPECT_EQ(out[beats[0] + 1], H) << e.algorithm;
    EXPECT_EQ(channel.result(), 0) << e.algorithm;
    EXPECT_EQ(channel.state()->lastEventSample, int32_t(5 * 256 + 51)) << e.algorithm;
  }
}

// The pulse detector finds onsets in a coarse copy of the pulse (a 90-unit
// pulse over 5 scales to 0 and 1) and dates each beat by the input's peak.
TEST(HeartBeatsTest, PulseDetectorGivesEachBeatsIntervalAndAmplitude) {
  SetPrevTime(0.0);
  std::vector<float> x = Pulse(256, 8.0, 90.0f);
  for (float& v : x) v += 5.0f;
  struct Example {
    uint32_t algorithm;
    float value;
  };
  for (const Example& e : {Example{103, 1000}, Example{104, 90}, Example{102, 1000}, Example{105, 90}}) {
    Channel channel(e.algorithm);
    BeatSettings(channel.settings);
    channel.settings.Type = 1;  // 102 and 105 run the pulse detector
    const std::vector<float> out = InBlocks(channel, x);
    const std::vector<size_t> beats = ValuePositions(out);
    ASSERT_GE(beats.size(), 5u) << e.algorithm;
    for (size_t i = 0; i < beats[0]; ++i) ASSERT_EQ(out[i], N) << e.algorithm << " at " << i;
    for (size_t b = 0; b < beats.size(); ++b) {
      EXPECT_EQ(beats[b] % 256, 51u + 5) << "20 ms after the peak; " << e.algorithm;
      EXPECT_NEAR(out[beats[b]], e.value, 0.05f) << "the pulse tail stays a little above 5; " << e.algorithm;
    }
    EXPECT_EQ(out[beats[0] + 1], H) << e.algorithm;
    EXPECT_EQ(channel.result(), 0) << e.algorithm;
  }

  Channel narrow(103);
  narrow.settings.Coefficient1 = 300;
  narrow.settings.Coefficient2 = 900;
  narrow.settings.Option = 1;
  EXPECT_EQ(ValuePositions(InBlocks(narrow, x)).size(), 0u) << "1000 ms lies outside";
  EXPECT_EQ(narrow.result(), 2);

  Channel gap(103);
  BeatSettings(gap.settings);
  std::vector<float> broken = x;
  broken[4 * 256] = N;
  const std::vector<float> out = InBlocks(gap, broken);
  EXPECT_EQ(out[4 * 256], N);
  for (size_t beat : ValuePositions(out)) EXPECT_TRUE(beat < 4 * 256 || beat > 6 * 256) << "a gap forgets the previous peak";
}

// The second BVP detectors with Type 0 are the first ones, through a reset
// of the whole channel set as well.
TEST(HeartBeatsTest, SecondBvpDetectorsFollowTheFirstThroughAResetOfTheSet) {
  SetPrevTime(0.0);
  const std::vector<float> x = Pulse(256, 8.0, 10.0f);
  for (const auto [first, second] : {std::pair{35u, 102u}, std::pair{36u, 105u}}) {
    Channel plain(first), inner(second);
    BeatSettings(plain.settings);
    BeatSettings(inner.settings);
    const std::vector<float> start(x.begin(), x.begin() + 2 * 256), rest(x.begin() + 2 * 256, x.end());
    InBlocks(plain, start);
    InBlocks(inner, start);
    plain.state()->resetAll = 1;
    inner.state()->resetAll = 1;
    const std::vector<float> expected = InBlocks(plain, rest);
    ASSERT_GE(ValuePositions(expected).size(), 3u) << first;
    ExpectSamples(InBlocks(inner, rest), expected, std::to_string(second));
  }
}

// What the host hands on after a call of the second detectors: the beat
// index and the counts of this call, also on a call that gives no value
// (here one whose gap restarts the search right after a beat).
TEST(HeartBeatsTest, SecondBvpDetectorsReportTheBeatIndexOfEachCall) {
  SetPrevTime(0.0);
  const std::vector<float> x = Pulse(256, 3.0, 10.0f);
  constexpr size_t kThroughFirstValue = 2 * 256 + 64;  // the last block holds the beat at 568
  const std::vector<float> start(x.begin(), x.begin() + kThroughFirstValue);
  std::vector<float> next(x.begin() + kThroughFirstValue, x.begin() + kThroughFirstValue + 16);
  next[0] = N;
  for (const auto& [first, second] : {std::pair{35u, 102u}, std::pair{36u, 105u}}) {
    Channel plain(first), inner(second);
    BeatSettings(plain.settings);
    BeatSettings(inner.settings);
    InBlocks(plain, start);
    InBlocks(inner, start);
    ASSERT_EQ(inner.state()->eventIndex, 8) << second;
    plain.Run(next);
    inner.Run(next);
    EXPECT_EQ(inner.result(), 2) << second;
    EXPECT_EQ(inner.state()->eventIndex, plain.state()->eventIndex) << second;
    EXPECT_EQ(inner.state()->sampleCount, plain.state()->sampleCount) << second;
    EXPECT_EQ(inner.state()->lastEventSample, plain.state()->lastEventSample) << second;
  }
}

TEST(HeartBeatsTest, GapRestartsTheBeatSearch) {
  Channel channel(35);
  BeatSettings(channel.settings);
  std::vector<float> x = Pulse(256, 8.0, 10.0f);
  std::fill(x.begin() + 3 * 256 + 100, x.begin() + 4 * 256 + 100, N);  // after the beat at 3.2 s
  const std::vector<float> out = InBlocks(channel, x);
  const std::vector<size_t> beats = ValuePositions(out);
  ASSERT_GE(beats.size(), 2u);
  EXPECT_EQ(beats[1], 3 * 256 + 56);
  // Two beats after the gap are needed: 5.2 s and 6.2 s.
  ASSERT_GE(beats.size(), 3u);
  EXPECT_EQ(beats[2], 6 * 256 + 56);
  for (size_t i = 3 * 256 + 100; i < beats[2]; ++i) ASSERT_EQ(out[i], N) << i;
}

TEST(HeartBeatsTest, IntervalDifference) {
  RunCases({
      {"800 then 850 ms", 93, nullptr, {800, H, 850, H, N, 900}, {}, {N, N, -50, H, N, -50}},
      {"a held sample before two intervals", 93, nullptr, {H, 800, H}, {}, {N, N, N}},
  });
}

TEST(HeartBeatsTest, QrsBandPassMatchesTheReferenceDesign) {
  IIRFilter filter(BANDPASS, 4);
  ASSERT_EQ(Bw_CascadeCoef(256.0, 5.0, 15.0, &filter), 0);
  std::vector<double> impulse(64, 0.0), response(64);
  impulse[0] = 1.0;
  ASSERT_EQ(IIRCascadeFiltering(impulse.data(), 64, &filter, response.data()), 0);
  for (size_t i = 0; i < 64; ++i) EXPECT_NEAR(response[i], kQrsBandPassImpulse[i], 1e-9) << i;
  EXPECT_EQ(std::max_element(response.begin(), response.end()) - response.begin(), kQrsBandPassPeak);
}

// An EKG in mV at 256 per second: P, QRS and T waves around R peaks at the
// given samples.
std::vector<float> Ekg(size_t length, const std::vector<size_t>& peaks) {
  std::vector<float> x(length, 0.0f);
  for (size_t r : peaks)
    for (size_t n = (r > 64 ? r - 64 : 0); n < std::min(length, r + 128); ++n) {
      const double t = (double(n) - double(r)) / 256.0;
      x[n] += 0.15f * Gaussian(t, -0.16, 0.02) - 0.1f * Gaussian(t, -0.03, 0.008) + 1.2f * Gaussian(t, 0.0, 0.009) -
              0.2f * Gaussian(t, 0.03, 0.008) + 0.3f * Gaussian(t, 0.28, 0.04);
    }
  return x;
}

// R peaks every `spacing` samples from `first` on.
std::vector<float> Ekg(size_t length, size_t first, size_t spacing) {
  std::vector<size_t> peaks;
  for (size_t r = first; r < length; r += spacing) peaks.push_back(r);
  return Ekg(length, peaks);
}

constexpr float kEkgInterval = 205000.0f / 256.0f;

void QrsSettings(TVirtChannelSettings& s) { s.Type = 1; }

TEST(HeartBeatsTest, QrsDetectorLocksAndMeasuresEveryInterval) {
  SetProcessingPollRate(16);
  const size_t first = 100, spacing = 205;
  // A block refused for a missing sample must not shift the beats after it
  // nor shorten the interval across it: in the quiet part between the
  // ninth R wave's T wave and the next P wave, or right after the tenth R
  // wave, which the detector has seen but not yet judged.
  constexpr size_t kNone = SIZE_MAX;
  for (const size_t refused : {kNone, size_t(1856), size_t(2000)}) {
    Channel channel(84);
    QrsSettings(channel.settings);
    std::vector<float> out;
    std::vector<int32_t> beatSamples;
    const std::vector<float> x = Ekg(256 * 20, first, spacing);
    for (size_t start = 0; start < x.size(); start += 16) {
      std::vector<float> block(x.begin() + long(start), x.begin() + long(start + 16));
      if (start == refused) {
        block[5] = N;
        channel.Run(block);
        ASSERT_EQ(channel.result(), 3);
        out.insert(out.end(), block.size(), N);
        continue;
      }
      const std::vector<float> y = channel.Run(block);
      out.insert(out.end(), y.begin(), y.end());
      if (channel.result() == 0 && channel.state()->eventIndex >= 0)
        beatSamples.push_back(channel.state()->lastEventSample);
    }
    const std::vector<size_t> beats = ValuePositions(out);
    ASSERT_GE(beats.size(), 15u) << refused;
    // Locked at the third interval, the fourth R wave, plus the search delay.
    EXPECT_GT(beats[0], first + 3 * spacing);
    EXPECT_LT(beats[0], first + 4 * spacing + 256 / 2);
    for (size_t i = 0; i < beats[0]; ++i) ASSERT_EQ(out[i], N) << i;
    for (size_t b : beats) EXPECT_NEAR(out[b], kEkgInterval, 1000.0f / 256) << b << " refused " << refused;
    ASSERT_EQ(beatSamples.size(), beats.size());
    for (int32_t sample : beatSamples) {
      const long offset = (long(sample) - long(first)) % long(spacing);
      EXPECT_LE(std::min(offset, long(spacing) - offset), 1) << "R peak at " << sample << " refused " << refused;
    }
  }
}

TEST(HeartBeatsTest, QrsDetectorRefusesAMissingSample) {
  Channel channel(84);
  QrsSettings(channel.settings);
  ExpectSamples(channel.Run({0.1f, N, 0.2f}), {kUntouched, kUntouched, kUntouched}, "nothing written");
  EXPECT_EQ(channel.result(), 3);
  channel.Run(Ekg(256, 100, 205));
  EXPECT_EQ(channel.result(), 2);
}

TEST(HeartBeatsTest, QrsDetectorHoldsBackArtifactIntervals) {
  SetProcessingPollRate(16);
  struct Example {
    uint8_t option;
  };
  for (const Example& e : {Example{0}, Example{1}}) {
    Channel channel(84);
    QrsSettings(channel.settings);
    channel.settings.Order = 1;
    channel.settings.TimePeriod = 1.2f;
    channel.settings.Option = e.option;
    // Twelve regular beats, then one 1.3 times as far, then regular ones.
    std::vector<size_t> peaks;
    for (size_t r = 100; peaks.size() < 12; r += 205) peaks.push_back(r);
    const size_t lateBeat = peaks.back() + 266;
    for (size_t r = lateBeat; r < lateBeat + 3 * 205; r += 205) peaks.push_back(r);
    const std::vector<float> x = Ekg(lateBeat + 4 * 205, peaks);
    const std::vector<float> out = InBlocks(channel, x);
    const std::vector<size_t> beats = ValuePositions(out);
    ASSERT_GE(beats.size(), 6u);
    for (size_t b : beats) EXPECT_NEAR(out[b], kEkgInterval, 1000.0f / 256) << "only regular intervals " << b;
    // The late interval gives no value; the next regular one does.
    std::vector<size_t> gaps;
    for (size_t i = beats[0]; i < out.size(); ++i)
      if (out[i] == N) gaps.push_back(i);
    if (e.option) {
      ASSERT_EQ(gaps.size(), 1u);
      EXPECT_GT(gaps[0], lateBeat);
      EXPECT_LT(gaps[0], lateBeat + 128);
    } else {
      EXPECT_TRUE(gaps.empty());
    }
    EXPECT_GT(beats.back(), lateBeat + 205);
  }
}

TEST(HeartBeatsTest, SimpleEkgDetectorMeasuresRWaveSpacing) {
  Channel channel(84);
  BeatSettings(channel.settings);
  const std::vector<float> out = InBlocks(channel, Ekg(256 * 8, 100, 205));
  const std::vector<size_t> beats = ValuePositions(out);
  ASSERT_GE(beats.size(), 5u);
  for (size_t b : beats) EXPECT_EQ(out[b], kEkgInterval) << b;
  EXPECT_EQ(channel.result(), 0);
}

// A wave confirmed after the last interval that gives none (too close to its
// predecessor, or too far from it) leaves the interval pending: with Option
// set the samples after it have no data until the next interval.
TEST(HeartBeatsTest, SimpleEkgDetectorMarksAWaveWithoutAnInterval) {
  struct Example {
    const char* name;
    size_t extra;  // R peak between the third and the fourth regular one
    uint8_t option;
    float between;  // output between the extra wave and the next interval
  };
  const size_t first = 100, spacing = 205, third = first + 2 * spacing, fourth = third + spacing;
  for (const Example& e : {Example{"too close, Option set", third + 60, 1, N},
                           Example{"too close, Option clear", third + 60, 0, H},
                           Example{"no extra wave", 0, 1, H}}) {
    Channel channel(84);
    BeatSettings(channel.settings);
    channel.settings.Option = e.option;
    std::vector<size_t> peaks{first, first + spacing, third, fourth, fourth + spacing};
    if (e.extra) peaks.push_back(e.extra);
    const std::vector<float> out = InBlocks(channel, Ekg(fourth + spacing + 64, peaks));
    const std::vector<size_t> beats = ValuePositions(out);
    ASSERT_EQ(beats.size(), 4u) << e.name;
    EXPECT_EQ(out[beats[1] + 1], H) << e.name;
    EXPECT_EQ(out[beats[2] - 1], e.between) << e.name;
    EXPECT_EQ(out[beats[2]], kEkgInterval) << e.name;
  }
}

}  // namespace
}  // namespace vcl_test

namespace vcl_test {
namespace {

// Breathing with peaks every 4 s (at 2, 6, 10 ... s) and a heart rate
// highest 1 s after each peak: the maximum lies a quarter into the breath.
TEST(RespirationHeartPhaseTest, PhaseOfTheHeartRateMaximum) {
  SetPrevTime(0.0);
  std::vector<float> breathing, rate;
  for (int n = 0; n < 160; ++n) {
    breathing.push_back(float(n % 40 <= 20 ? n % 40 : 40 - n % 40));
    rate.push_back(float(60.0 + 10.0 * std::cos(2.0 * M_PI * (n / 10.0 - 3.0) / 4.0)));
  }
  Channel phase(91, 10);
  const std::vector<float> out = phase.Run(breathing, rate);
  const std::vector<size_t> events = ValuePositions(out);
  // Peaks are confirmed at the fourth lower sample; the first breath ends
  // at the second peak.
  ASSERT_EQ(events, (std::vector<size_t>{64, 104, 144}));
  for (size_t e : events) EXPECT_NEAR(out[e], 90.0f, 1e-3) << e;
  for (size_t i = 0; i < 64; ++i) ASSERT_EQ(out[i], N) << i;
  EXPECT_EQ(out[65], H);
  EXPECT_EQ(phase.result(), 0);
}

TEST(RespirationHeartPhaseTest, HeartRateTableKeepsTheNewest256) {
  Channel phase(91, 10);
  const std::vector<float> out = phase.Run(std::vector<float>(600, 5.0f), std::vector<float>(600, 70.0f));
  EXPECT_EQ(phase.result(), 2);
  auto* state = dynamic_cast<TPrivateData5*>(phase.state());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->historyCount, 256);
  EXPECT_FLOAT_EQ(state->history[2 * 255 + 1], 59.9f) << "the newest sample's time";
}

}  // namespace
}  // namespace vcl_test

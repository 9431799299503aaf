// Channels over a real recording: the EEG of a polysomnography sample (EDF,
// 100 samples per second), read through the simulators' EDF reader. Skipped
// when the shared test data are absent, and failed then under CI.
#include "ChannelHarness.h"
#include "SharedData.h"
#include "devices/simulators/EdfSignals.h"
#include "signal/Analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace vcl_test {
namespace {

const std::string kRecording = std::string(AURELON_TEST_DATA_DIR) + "/Osas2002.edf";

int SignalNamed(const sim::EdfSignals& edf, const std::string& label) {
  for (int s = 0; s < edf.SignalCount(); ++s)
    if (edf.Label(s) == label) return s;
  return -1;
}

// From 100 to 256 samples per second as an encoder delivers it: up by 64,
// a windowed-sinc low-pass of the kit below the old Nyquist frequency, down
// by 25, in one polyphase pass.
std::vector<float> ResampleTo256(const std::vector<double>& x) {
  constexpr size_t up = 64, down = 25, taps = up * 24;
  std::vector<double> h(taps);
  EXPECT_EQ(Wind_LPF(100.0 * up, 45.0, ptrdiff_t(taps), h.data(), 4), 0);
  std::vector<float> y;
  y.reserve(x.size() * up / down);
  for (size_t n = 0; n / up < x.size(); n += down) {
    double sum = 0.0;
    for (size_t i = n / up, j = n % up; j < taps; j += up, --i) {
      sum += x[i] * h[j];
      if (i == 0) break;
    }
    y.push_back(float(sum * up));
  }
  return y;
}

class RecordedSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AURELON_REQUIRE_SHARED_DATA(edf_.Load(kRecording), std::string("the test recording ") + kRecording);
    const std::vector<double> first = edf_.Physical(0);
    ASSERT_EQ(edf_.SampleRate(0), 100.0);
    ASSERT_GE(first.size(), 6000u);
    eeg_.assign(first.begin(), first.begin() + 6000);  // one minute
    const auto [low, high] = std::minmax_element(eeg_.begin(), eeg_.end());
    ASSERT_LT(*low, *high) << "a real signal, not a constant";
  }
  sim::EdfSignals edf_;
  std::vector<float> eeg_;
};

// The signal through a channel in blocks of 62.5 ms (rounded), as live.
std::vector<float> RunInLiveBlocks(Channel& channel, const std::vector<float>& signal) {
  std::vector<float> out;
  for (size_t start = 0; start < signal.size(); start += 6) {
    const size_t end = std::min(signal.size(), start + 6);
    const std::vector<float> block =
        channel.Run(std::vector<float>(signal.begin() + long(start), signal.begin() + long(end)));
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

TEST_F(RecordedSignalTest, SlidingRmsMatchesADirectComputation) {
  const int width = 100;
  Channel rms(45, 100);
  rms.settings.AveragingFactor = width;
  const std::vector<float> out = RunInLiveBlocks(rms, eeg_);
  for (size_t i = width - 1; i < eeg_.size(); i += 97) {
    double squares = 0.0;
    for (size_t k = i + 1 - width; k <= i; ++k) squares += double(eeg_[k]) * eeg_[k];
    EXPECT_NEAR(out[i], std::sqrt(squares / width), 1e-3 * (1.0 + std::sqrt(squares / width))) << i;
  }
}

// The moving average's running sum, carried from slide to slide, still
// gives the mean of the newest W samples at the end of the minute.
TEST_F(RecordedSignalTest, MovingAverageMatchesADirectComputation) {
  const int width = 256;
  Channel average(15, 100);
  average.settings.AveragingFactor = width;
  const std::vector<float> out = RunInLiveBlocks(average, eeg_);
  for (size_t i = 0; i + 1 < width; ++i) ASSERT_EQ(out[i], N) << "still filling at " << i;
  for (size_t i = width - 1; i < eeg_.size(); i += 89) {
    double sum = 0.0;
    for (size_t k = i + 1 - width; k <= i; ++k) sum += eeg_[k];
    EXPECT_NEAR(out[i], sum / width, 1e-4 * (1.0 + std::fabs(sum / width))) << i;
  }
}

TEST_F(RecordedSignalTest, MeanAndDeviationMatchTheWholeSignal) {
  Channel mean(25), deviation(26);
  const std::vector<float> means = mean.Run(eeg_), deviations = deviation.Run(eeg_);
  double sum = 0.0, squares = 0.0;
  for (float x : eeg_) sum += x;
  const double expectedMean = sum / double(eeg_.size());
  for (float x : eeg_) squares += (x - expectedMean) * (x - expectedMean);
  const double expectedDeviation = std::sqrt(squares / double(eeg_.size() - 1));
  EXPECT_NEAR(means.back(), expectedMean, 1e-4 * (1.0 + std::fabs(expectedMean)));
  EXPECT_NEAR(deviations.back(), expectedDeviation, 1e-4 * expectedDeviation);
}

struct EegBand {
  const char* name;
  float low, high;  // disjoint bins of 1 Hz covering 1 to 30 Hz
};
constexpr std::array<EegBand, 4> kBands{{{"delta", 1, 3}, {"theta", 4, 7}, {"alpha", 8, 12}, {"beta", 13, 30}}};

// The whole recording's C3 EEG at 256 per second, 16 samples per call,
// through the power and magnitude spectra and the band measures.
TEST_F(RecordedSignalTest, BandsOfTheWholeRecordingFromItsSpectra) {
  const int c3 = SignalNamed(edf_, "EEG C3-M2");
  ASSERT_GE(c3, 0);
  const std::vector<float> eeg = ResampleTo256(edf_.Physical(c3));
  ASSERT_NEAR(double(eeg.size()), edf_.Duration() * 256, 256);
  Channel power(28), magnitude(29);
  power.settings.Order = magnitude.settings.Order = 2;  // scaled Hanning
  power.settings.Type = 1;
  std::array<Channel*, 8> measures{};
  std::vector<std::unique_ptr<Channel>> owned;
  for (size_t b = 0; b < kBands.size(); ++b) {
    for (uint32_t algorithm : {30u, 50u}) {
      owned.push_back(std::make_unique<Channel>(algorithm));
      TVirtChannelSettings& s = owned.back()->settings;
      s.TimePeriod = 1;
      s.LowCutoffFrequency = kBands[b].low;
      s.HighCutoffFrequency = kBands[b].high;
      s.Ripple = 1;  // the total of the percentages: 1 to 30 Hz
      s.Damping = 30;
      measures[b * 2 + (algorithm == 50)] = owned.back().get();
    }
  }
  std::array<double, 4> amplitude{}, percentage{};
  size_t spectra = 0;
  for (size_t start = 0; start + 16 <= eeg.size(); start += 16) {
    const std::vector<float> block(eeg.begin() + long(start), eeg.begin() + long(start + 16));
    const std::vector<float> powers = power.Run(block, {}, 64), magnitudes = magnitude.Run(block, {}, 64);
    ASSERT_EQ(power.result(), magnitude.result());
    if (power.result() == 2) {
      ASSERT_LT(start, 256u) << "spectra come from the first second on";
      continue;
    }
    ASSERT_EQ(power.result(), 0);
    ASSERT_EQ(powers[0], 0.0f);
    ++spectra;
    double total = 0.0;
    for (size_t b = 0; b < kBands.size(); ++b) {
      const float a = measures[b * 2]->Run(magnitudes, {}, 1)[0], p = measures[b * 2 + 1]->Run(powers, {}, 1)[0];
      ASSERT_GE(a, 0.0f);
      ASSERT_GE(p, 0.0f);
      amplitude[b] += a;
      percentage[b] += p;
      total += p;
    }
    ASSERT_NEAR(total, 100.0, 1e-3) << "the bands share the total range";
  }
  ASSERT_EQ(spectra, eeg.size() / 16 - 15);
  std::cout << "C3-M2 EEG over " << edf_.Duration() / 60 << " min, " << spectra << " spectra:\n";
  for (size_t b = 0; b < kBands.size(); ++b) {
    std::cout << "  " << kBands[b].name << ": mean amplitude " << amplitude[b] / double(spectra) << " (recording units), "
              << percentage[b] / double(spectra) << " % of 1-30 Hz power\n";
    RecordProperty(std::string(kBands[b].name) + "_percent", std::to_string(percentage[b] / double(spectra)));
  }
}

// The whole recording's ECG (in µV) as mV at 256 per second through the EKG
// interval channel's QRS detector, 16 samples per call.
TEST_F(RecordedSignalTest, HeartBeatsOfTheWholeRecording) {
  const int ecgSignal = SignalNamed(edf_, "ECG");
  ASSERT_GE(ecgSignal, 0);
  std::vector<float> ecg = ResampleTo256(edf_.Physical(ecgSignal));
  for (float& x : ecg) x /= 1000.0f;
  SetProcessingPollRate(16);
  Channel interval(84);
  interval.settings.Type = 1;
  std::vector<float> intervals;
  for (size_t start = 0; start + 16 <= ecg.size(); start += 16) {
    const std::vector<float> out = interval.Run(std::vector<float>(ecg.begin() + long(start), ecg.begin() + long(start + 16)));
    ASSERT_NE(interval.result(), 3);
    for (float v : out) {
      if (v == N || v == H) continue;
      // Whole ms, and no beat inside the refractory time.
      ASSERT_EQ(v, std::trunc(v));
      ASSERT_GE(v, 199.0f);
      intervals.push_back(v);
    }
  }
  ASSERT_FALSE(intervals.empty());
  std::nth_element(intervals.begin(), intervals.begin() + long(intervals.size() / 2), intervals.end());
  const double medianRate = 60000.0 / intervals[intervals.size() / 2];
  std::cout << "ECG over " << edf_.Duration() / 60 << " min: " << intervals.size() << " beats with an interval, median "
            << medianRate << " beats per minute\n";
  RecordProperty("beats", std::to_string(intervals.size()));
  RecordProperty("median_heart_rate", std::to_string(medianRate));
}

// The chest respiration at its own 100 per second through the respiration
// period, a peak confirmed after 1.5 s below it.
TEST_F(RecordedSignalTest, BreathsOfTheWholeRecording) {
  const int chest = SignalNamed(edf_, "Resp chest");
  ASSERT_GE(chest, 0);
  const std::vector<double> resp = edf_.Physical(chest);
  SetPrevTime(0.0);
  Channel period(37, 100);
  period.settings.Option = 1;
  std::vector<float> periods;
  for (size_t start = 0; start + 6 <= resp.size(); start += 6) {
    std::vector<float> block;
    for (size_t i = start; i < start + 6; ++i) block.push_back(float(resp[i]));
    for (float v : period.Run(block)) {
      if (v == N || v == H) continue;
      // Falling and rising each take more than the 1.5 s lockout.
      ASSERT_GT(v, 1500.0f);
      periods.push_back(v);
    }
  }
  ASSERT_FALSE(periods.empty());
  double total = 0.0;
  for (float p : periods) total += p;
  const double perMinute = 60000.0 / (total / double(periods.size()));
  std::cout << "Chest respiration: " << periods.size() << " breaths, " << perMinute << " breaths per minute\n";
  RecordProperty("breaths_per_minute", std::to_string(perMinute));
}

}  // namespace
}  // namespace vcl_test

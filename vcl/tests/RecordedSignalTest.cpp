// Channels over a real recording: the EEG of a polysomnography sample (EDF,
// 100 samples per second). Skipped when the shared test data are absent.
#include "ChannelHarness.h"
#include "SharedData.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace vcl_test {
namespace {

const std::string kRecording = std::string(AURELON_TEST_DATA_DIR) + "/Osas2002.edf";

int Field(const std::string& header, size_t offset, size_t width) {
  return std::atoi(header.substr(offset, width).c_str());
}

// The first signal of the recording in physical units, from the first
// `records` data records.
std::vector<float> FirstSignal(int records) {
  std::ifstream file(kRecording, std::ios::binary);
  if (!file) return {};
  std::string fixed(256, '\0');
  file.read(fixed.data(), 256);
  const int headerBytes = Field(fixed, 184, 8), signals = Field(fixed, 252, 4);
  std::string header(size_t(headerBytes), '\0');
  file.seekg(0);
  file.read(header.data(), headerBytes);
  const size_t base = 256;
  auto signalField = [&](size_t fieldOffset, size_t width) {
    return header.substr(base + fieldOffset * size_t(signals), width);
  };
  const double physicalMin = std::atof(signalField(104, 8).c_str());
  const double physicalMax = std::atof(signalField(112, 8).c_str());
  const double digitalMin = std::atof(signalField(120, 8).c_str());
  const double digitalMax = std::atof(signalField(128, 8).c_str());
  int perRecord = 0, recordSamples = 0;
  for (int s = 0; s < signals; ++s) {
    const int n = Field(header, base + 216 * size_t(signals) + 8 * size_t(s), 8);
    if (s == 0) perRecord = n;
    recordSamples += n;
  }
  const double gain = (physicalMax - physicalMin) / (digitalMax - digitalMin);
  std::vector<float> samples;
  std::vector<int16_t> record(static_cast<size_t>(recordSamples));
  for (int r = 0; r < records && file.read(reinterpret_cast<char*>(record.data()), recordSamples * 2); ++r)
    for (int i = 0; i < perRecord; ++i)
      samples.push_back(float(physicalMin + (record[size_t(i)] - digitalMin) * gain));
  return samples;
}

class RecordedSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eeg_ = FirstSignal(6);  // records of 10 s
    AURELON_REQUIRE_SHARED_DATA(!eeg_.empty(), std::string("the test recording ") + kRecording);
    ASSERT_EQ(eeg_.size(), 6000u) << "one minute of EEG at 100 samples per second";
    const auto [low, high] = std::minmax_element(eeg_.begin(), eeg_.end());
    ASSERT_LT(*low, *high) << "a real signal, not a constant";
  }
  std::vector<float> eeg_;
};

TEST_F(RecordedSignalTest, SlidingRmsMatchesADirectComputation) {
  const int width = 100;
  Channel rms(45, 100);
  rms.settings.AveragingFactor = width;
  std::vector<float> out;
  for (size_t start = 0; start < eeg_.size(); start += 6) {  // 62.5 ms blocks, rounded
    const size_t end = std::min(eeg_.size(), start + 6);
    const std::vector<float> block = rms.Run(std::vector<float>(eeg_.begin() + long(start), eeg_.begin() + long(end)));
    out.insert(out.end(), block.begin(), block.end());
  }
  for (size_t i = width - 1; i < eeg_.size(); i += 97) {
    double squares = 0.0;
    for (size_t k = i + 1 - width; k <= i; ++k) squares += double(eeg_[k]) * eeg_[k];
    EXPECT_NEAR(out[i], std::sqrt(squares / width), 1e-3 * (1.0 + std::sqrt(squares / width))) << i;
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

}  // namespace
}  // namespace vcl_test

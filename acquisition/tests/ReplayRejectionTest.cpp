// Replaying a recording with rejection segments (statistics and exports
// process with rejection) and with the settings changes recorded in it.
#include "FakeRecording.h"
#include "TestSet.h"
#include "datafiles/SessionEventStore.h"
#include "acquisition/AcquisitionValues.h"

#include <gtest/gtest.h>

#include <cstring>

namespace acqtest {
namespace {

// Replays a seven-second ramp, in which sample j has the value j, and checks what three virtual
// channels make of it under rejection segments and recorded settings changes. The fixture builds,
// connects and starts the set; a test then enters its segments or changes and calls Replay, which
// steps block by block to the end of the data and gathers the outputs. The segment and change
// lists outlive the fixture, so they are cleared before and after each test. Because values equal
// sample numbers, a wrong output also tells which moment it came from.
constexpr int kSeconds = 7;
constexpr int kRate = 256;  // channel 1, 16 samples per block

class ReplayRejectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSessionSegmentList();
    ClearMultiSettingsList();
    recording_ = RampRecording(kRate, kSeconds);
    AddEncoder(set_, 1, {{1, kRate}});
    AddVirtual(set_, {101, FakeComputation::kSum, 1, 0, kRate});  // input plus its settable value
    auto constant = std::make_unique<CGenConstantChannel>(501, u"k", 0.0f);
    ASSERT_TRUE(set_.AddConstantChannel(constant));
    // Takes constant 501 as second input, so a change to 501 shows here and a change to 101's own
    // value shows in 101.
    AddVirtual(set_, {102, FakeComputation::kSum, 1, 501, kRate});
    AddVirtual(set_, {103, FakeComputation::kBlockMean, 1});
    set_.SetDataBuffer(recording_.data(), recording_.size());
    ASSERT_TRUE(set_.ParseRecordingHeader());
    ASSERT_NO_FATAL_FAILURE(ConnectReplay(set_));
    for (int number : {101, 102, 103}) collector_.Add(set_, number, 0);
    ASSERT_TRUE(set_.Start(false));
  }
  void TearDown() override {
    acq::Acquisition().m_values.applyRecordedChanges = false;
    ClearSessionSegmentList();
    ClearMultiSettingsList();
  }
  // A fatal assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop as well.
  void Replay(bool withRejection) {
    while (set_.position < set_.dataSize) {
      ASSERT_EQ(set_.AcquireBlock(withRejection, false), 0);
      set_.SwapConsumers();
      collector_.Take();
    }
  }
  // Consumers are indexed in the order SetUp adds them: 101, 102 and 103 must stay in that order
  // to be found at 0, 1 and 2.
  const std::vector<float>& Samples(int number) const { return collector_.Samples(size_t(number - 101)); }

  FakeDevices fakes_;
  CDBChannelSet set_;
  Collector collector_;
  std::vector<uint8_t> recording_;
};

TEST_F(ReplayRejectionTest, SamplesInsideAChannelSegmentReachTheAlgorithmAsNoData) {
  AddSessionSegment(2.0, 3.0, 1);
  ASSERT_NO_FATAL_FAILURE(Replay(true));
  const std::vector<float>& out = Samples(101);
  // Rejected samples keep their place in the output: 7 * 256 = 1792 values arrive in spite of the
  // segment.
  ASSERT_EQ(out.size(), size_t(kSeconds * kRate));
  // Sample j lies at (j + 1) / 256 s, the end of its sampling interval.
  for (int j = 0; j < int(out.size()); ++j) {
    const double time = (j + 1) / double(kRate);
    // Both ends belong to the segment: j = 511 lies at exactly 2.0 s and j = 767 at 3.0 s, so 257
    // samples are invalid.
    if (time >= 2.0 && time <= 3.0)
      EXPECT_FALSE(acq::IsValid(out[size_t(j)])) << "sample " << j;
    else
      ASSERT_EQ(out[size_t(j)], float(j)) << "sample " << j;
  }
}

TEST_F(ReplayRejectionTest, AnAllChannelSegmentHoldsSamplesAndBlocks) {
  AddSessionSegment(4.0, 4.5, kAllChannels);
  ASSERT_NO_FATAL_FAILURE(Replay(true));
  const std::vector<float>& samples = Samples(101);
  for (int j = 1020; j < 1160; ++j) {
    const double time = j / double(kRate);
    // Time is j / 256 here, without the + 1 of the single-channel case: samples 1024 to 1152
    // repeat 1023, the last value before 4.0 s.
    const float expected = time >= 4.0 && time <= 4.5 ? 1023.0f : float(j);
    ASSERT_EQ(samples[size_t(j)], expected) << "sample " << j;
  }
  // Block means: a block whose end lies in the segment repeats the last one.
  const std::vector<float>& means = Samples(103);
  ASSERT_EQ(means.size(), size_t(kSeconds * 16));
  const auto mean = [](int block) { return float(block * 16) + 7.5f; };
  EXPECT_EQ(means[62], mean(62));
  // Block 63 ends at 64 / 16 = 4.0 s and block 71 at 4.5 s, both held; block 72 ends at 4.5625 s
  // and is computed again. The held mean is 62 * 16 + 7.5 = 999.5.
  for (int block = 63; block <= 71; ++block) EXPECT_EQ(means[size_t(block)], mean(62)) << "block " << block;
  EXPECT_EQ(means[72], mean(72));
}

TEST_F(ReplayRejectionTest, RecordedChangesActFromTheBlockThatHoldsThem) {
  acq::Acquisition().m_values.applyRecordedChanges = true;
  TVirtChannelSettings block = *set_.FindVirtChannel(103)->settings;
  block.Option = 7;
  AddMultiSettingsEntry(5.0, 501, kMultiSettingsValue, block, 10.0f);
  // Two changes within the block that starts at 2 s: both apply.
  AddMultiSettingsEntry(2.0, 103, kMultiSettingsBlock, block, 0.0f);
  // 2.01 s falls inside the block of samples 512 to 527, yet the change acts from its first
  // sample: 512 gives 515.
  AddMultiSettingsEntry(2.01, 101, kMultiSettingsValue, block, 3.0f);
  ASSERT_NO_FATAL_FAILURE(Replay(false));
  const std::vector<float>& withConstant = Samples(102);
  ASSERT_EQ(withConstant.size(), size_t(kSeconds * kRate));
  EXPECT_EQ(withConstant[5 * kRate - 1], float(5 * kRate - 1));          // the block before 5 s
  EXPECT_EQ(withConstant[5 * kRate], float(5 * kRate) + 10.0f);          // the block that starts at 5 s
  EXPECT_EQ(withConstant[6 * kRate], float(6 * kRate) + 10.0f);
  const std::vector<float>& withValue = Samples(101);
  EXPECT_EQ(withValue[2 * kRate - 1], float(2 * kRate - 1));
  EXPECT_EQ(withValue[2 * kRate], float(2 * kRate) + 3.0f);
  EXPECT_EQ(set_.FindVirtChannel(103)->settings->Option, 7);
  EXPECT_EQ(set_.lastAppliedChangeTime, 5.0);
}

TEST_F(ReplayRejectionTest, FrozenSettingsIgnoreRecordedChanges) {
  acq::Acquisition().m_values.applyRecordedChanges = true;
  // Freezing wins although applying changes is switched on: at 3 s, two seconds after the entry,
  // 501 still adds 0.
  acq::Acquisition().m_values.settingsFrozen = true;
  AddMultiSettingsEntry(1.0, 501, kMultiSettingsValue, TVirtChannelSettings{}, 10.0f);
  ASSERT_NO_FATAL_FAILURE(Replay(false));
  acq::Acquisition().m_values.settingsFrozen = false;
  EXPECT_EQ(Samples(102)[3 * kRate], float(3 * kRate));
}

}  // namespace
}  // namespace acqtest

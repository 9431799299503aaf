// The replay that measures a span: the blocks it takes, the statistics it
// reads, when it leaves rejected samples out and when it clears the cursor
// into the recorded setting changes.
#include <gtest/gtest.h>

#include "FakeRecording.h"
#include "TestSet.h"
#include "review/RecomputeAreaStatistics.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"

namespace {

TEST(AreaBlocks, TheSpanIsWidenedToWholeBlocks) {
  struct Case {
    double start, end;
    uint64_t first, last;
    double widenedStart, widenedEnd;
  };
  const Case cases[] = {
      {12.30, 15.01, 196, 241, 12.25, 15.0625},  // range 45
      {0.0, 1.0, 0, 16, 0.0, 1.0},
      {2.0, 2.0, 32, 32, 2.0, 2.0},  // no length: no block
  };
  for (const Case& c : cases) {
    const TAreaBlocks blocks = AreaBlocks(c.start, c.end, 16);
    EXPECT_EQ(blocks.first, c.first) << c.start;
    EXPECT_EQ(blocks.last, c.last) << c.end;
    EXPECT_DOUBLE_EQ(blocks.start, c.widenedStart);
    EXPECT_DOUBLE_EQ(blocks.end, c.widenedEnd);
  }
}

constexpr int kAreaSeconds = 7;
constexpr int kAreaRate = 256;  // 16 samples a block

class RecomputeArea : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSessionSegmentList();
    ClearMultiSettingsList();
    recording_ = acqtest::RampRecording(kAreaRate, kAreaSeconds);
    acqtest::AddEncoder(set_, 1, {{1, kAreaRate}});
    acqtest::AddVirtual(set_, {103, acqtest::FakeComputation::kBlockMean, 1});
    set_.SetDataBuffer(recording_.data(), recording_.size());
    ASSERT_TRUE(set_.ParseRecordingHeader());
    ASSERT_NO_FATAL_FAILURE(acqtest::ConnectReplay(set_));
    ASSERT_TRUE(set_.Start(false));
    SessionLength = kAreaSeconds;
    items_.AddTail(new TStatisticItem{});
    items_.GetHead()->channel = 103;
    items_.AddTail(new TStatisticItem{});
    items_.GetTail()->channel = 104;  // no such channel
    items_.GetTail()->value = 42.0f;
  }
  void TearDown() override {
    DeleteStatisticItemList(&items_);
    ClearSessionSegmentList();
    ClearMultiSettingsList();
  }

  acqtest::FakeDevices fakes_;
  CDBChannelSet set_;
  std::vector<uint8_t> recording_;
  CStatisticItemList items_;
};

TEST_F(RecomputeArea, ReadsEachStatisticAtTheEndOfTheSpan) {
  RecomputeAreaStatistics(set_, &items_, 2.0, 3.0);
  // The last block, samples 752 to 767 of the ramp.
  EXPECT_FLOAT_EQ(items_.GetHead()->value, 759.5f);
  EXPECT_FLOAT_EQ(items_.GetTail()->value, 42.0f);
  EXPECT_DOUBLE_EQ(set_.GetSessionTime(), 3.0);
  // A span past the data stops at its end.
  RecomputeAreaStatistics(set_, &items_, 6.0, 20.0);
  EXPECT_FLOAT_EQ(items_.GetHead()->value, 1783.5f);
}

TEST_F(RecomputeArea, LeavesRejectedSamplesOutOnlyInAReviewedSessionWithSegments) {
  AddSessionSegment(2.5, 3.0, 1);
  RecomputeAreaStatistics(set_, &items_, 2.0, 3.0);
  EXPECT_TRUE(set_.RejectionSegments().empty());  // a replay never rejects
  set_.mode = acq::kModeStored;
  RecomputeAreaStatistics(set_, &items_, 2.0, 3.0);
  EXPECT_EQ(set_.RejectionSegments().size(), 1u);
}

TEST_F(RecomputeArea, ClearsTheSettingChangeCursorOnlyAtTheSessionEnd) {
  AddMultiSettingsEntry(1.0, 103, 1, TVirtChannelSettings{}, 0.0f);
  set_.changeCursor = 1;
  set_.lastAppliedChangeTime = 1.0;
  RecomputeAreaStatistics(set_, &items_, 5.0, 6.5);
  EXPECT_EQ(set_.changeCursor, 1);
  RecomputeAreaStatistics(set_, &items_, 6.5, 7.0);
  EXPECT_EQ(set_.changeCursor, -1);
  EXPECT_DOUBLE_EQ(set_.lastAppliedChangeTime, 0.0);
}

}  // namespace

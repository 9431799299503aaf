// Segment values of one input: the reference figures were computed apart
// (Python's statistics module) on the fixture below, where sample 3 is
// missing and samples 6 and 7 (1.5 s and 1.75 s) lie in a rejected stretch.
#include <gtest/gtest.h>

#include <vector>

#include "review/SegmentValues.h"

namespace {

constexpr float kNoData = 1e38f;
const std::vector<float> kSegmentFixture = {1.5f, -2.0f, 3.0f, kNoData, 4.5f, -1.0f, 7.0f, 8.0f, 2.5f, 0.5f};

TSegmentSamples SegmentFixtureBlock(const std::vector<float>& samples) {
  TSegmentSamples block;
  block.samples = samples.data();
  block.count = static_cast<int>(samples.size());
  block.rate = 4;
  block.secondSampleTime = 0.25;  // the first sample at 0 s
  block.segmentEnd = 10;
  block.sessionLength = 100;
  return block;
}

TSessionSegment Rejection(double start, double end, int channel) { return TSessionSegment{start, end, channel, {}}; }

TEST(SegmentValues, MatchReferenceAcrossAGapAndARejectedStretch) {
  // The stretch is rejected once for the channel and once for all channels,
  // overlapping; a segment of another channel does not count.
  RejectedSpans rejected({Rejection(1.6, 1.8, 5), Rejection(1.4, 1.7, -1), Rejection(0, 0.6, 9)}, 5);
  const auto values = ComputeSegmentValues(SegmentFixtureBlock(kSegmentFixture), rejected);
  ASSERT_TRUE(values);
  EXPECT_DOUBLE_EQ(values->minimum, -2.0);
  EXPECT_DOUBLE_EQ(values->maximum, 4.5);
  EXPECT_DOUBLE_EQ(values->range, 6.5);
  EXPECT_NEAR(values->mean, 1.2857142857142858, 1e-12);
  EXPECT_NEAR(values->deviation, 2.2886885410853175, 1e-12);
  ASSERT_TRUE(values->variability);
  EXPECT_NEAR(*values->variability, 1.7800910875108025, 1e-12);
  EXPECT_NEAR(values->area, 4.4375, 1e-12);
}

TEST(SegmentValues, EdgeCases) {
  RejectedSpans none({}, 5);
  EXPECT_FALSE(ComputeSegmentValues(TSegmentSamples{}, none)) << "no block";

  const std::vector<float> constant = {3, 3, 3};
  const auto flat = ComputeSegmentValues(SegmentFixtureBlock(constant), none);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->deviation, 0);
  EXPECT_EQ(flat->variability, 0.0);

  const std::vector<float> centred = {-1, 1, -1, 1};
  const auto zeroMean = ComputeSegmentValues(SegmentFixtureBlock(centred), none);
  ASSERT_TRUE(zeroMean);
  EXPECT_NEAR(zeroMean->deviation, 1.1547005383792515, 1e-12);
  EXPECT_FALSE(zeroMean->variability) << "the variability of a zero mean is left empty";

  // Far from zero the sum-of-squares formula cancels; Welford's does not.
  const std::vector<float> offset = {16777216, 16777218, 16777220};
  const auto far = ComputeSegmentValues(SegmentFixtureBlock(offset), none);
  ASSERT_TRUE(far);
  EXPECT_NEAR(far->deviation, 2.0, 1e-9);

  // Samples after the segment's end are not read.
  TSegmentSamples cut = SegmentFixtureBlock(kSegmentFixture);
  cut.segmentEnd = 0.5;
  const auto early = ComputeSegmentValues(cut, none);
  ASSERT_TRUE(early);
  EXPECT_DOUBLE_EQ(early->maximum, 3.0);
  EXPECT_DOUBLE_EQ(early->minimum, -2.0);
}

// A segment of only missing samples, with no value before it, shows zero in
// every column, the variability included.
TEST(SegmentValues, OnlyMissingSamplesGiveZeroEverywhere) {
  RejectedSpans none({}, 5);
  const std::vector<float> missing = {kNoData, kNoData, kNoData};
  const auto values = ComputeSegmentValues(SegmentFixtureBlock(missing), none);
  ASSERT_TRUE(values);
  for (const double value : {values->minimum, values->maximum, values->range, values->mean, values->deviation,
                             values->area})
    EXPECT_EQ(value, 0.0);
  EXPECT_EQ(values->variability, 0.0);
}

TEST(SegmentValues, ReadsOneItemOfAnArrayChannel) {
  const std::vector<float> pairs = {1, 10, 2, 20, 3, 30};
  TSegmentSamples block = SegmentFixtureBlock(pairs);
  block.stride = 2;
  block.item = 1;
  RejectedSpans none({}, 5);
  const auto values = ComputeSegmentValues(block, none);
  ASSERT_TRUE(values);
  EXPECT_DOUBLE_EQ(values->mean, 20);
  EXPECT_DOUBLE_EQ(values->range, 20);
}

}  // namespace

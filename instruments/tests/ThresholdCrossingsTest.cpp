/*
 * Feeds hand-made sample blocks to an instrument's threshold scan and checks the crossings it
 * records, then calls the automatic threshold update and the range calculations directly. The
 * fixture's Scan wraps a sample list and a period in a block header, and the instrument keeps its
 * last state between calls, so the blocks of one test act as a continuing signal. The time window
 * and session mode come from a global review state, which is set before a scan and reset around
 * each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ScreenSupport.h"
#include "instruments/ReviewState.h"

namespace {

class CThresholdInstrument : public CTestInstrument {
 public:
  using CTestInstrument::CTestInstrument;
  double lag = 0.0;
  bool band = false;
  double GetLagDistance() override { return lag; }
  bool HasSecondThreshold() override { return band; }
};

// The comparison is strict, so a sample equal to the threshold counts as not above it.
bool AboveThreshold(CInstrument* instrument, float value) { return value > *instrument->m_threshold1Source; }

class ThresholdCrossingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheReviewState() = ReviewState{};
    instrument.m_thresholdType = CInstrument::kFixed;
    instrument.m_crossingTest = AboveThreshold;
  }
  void TearDown() override { TheReviewState() = ReviewState{}; }

  void Scan(const std::vector<float>& samples, double samplePeriod, double start = 0.0) {
    BlockHeader header;
    header.time = start;
    header.period = samplePeriod;
    // Adding 0.5 before the cast rounds to the nearest whole rate: a period of 1/256 gives 256.5,
    // cut to 256.
    header.effectiveRate = static_cast<std::uint32_t>(1 / samplePeriod + 0.5);
    instrument.FindThresholdCrossings(samples.data(), static_cast<int>(samples.size()), header);
  }

  // Declared before the instrument, which holds its address and so must be destroyed first.
  CTestHost host;
  CThresholdInstrument instrument{&host, 1};
};

TEST_F(ThresholdCrossingsTest, TheDecimationStepKeepsAWindowNear640TestedSamples) {
  struct Case {
    double window;
    double period;
    int step;
  } cases[] = {{10, 1.0 / 256, 4}, {2.5, 1.0 / 256, 1}, {25, 1.0 / 256, 8}, {100, 1.0 / 256, 16}};
  // The window's sample count divided by 640, taken down to a power of two: 25 s x 256 = 6400
  // gives 10, so step 8. The 100 s window gives 40 but stays at 16.
  for (const Case& c : cases) {
    TheReviewState().timeWindow = c.window;
    Scan({0}, c.period);
    EXPECT_EQ(instrument.m_decimation, c.step) << c.window;
  }
}

TEST_F(ThresholdCrossingsTest, CrossingsAreInterpolatedAndTheFirstBlockOnlySetsTheState) {
  instrument.m_threshold1 = 10;
  TheReviewState().timeWindow = 2;
  Scan({12}, 0.5);  // the first sample after construction only sets the state
  EXPECT_EQ(instrument.m_crossingCount, 0);
  EXPECT_EQ(instrument.m_lastState, 1);

  Scan({8, 12}, 0.5, 4.0);
  ASSERT_EQ(instrument.m_crossingCount, 2);
  EXPECT_DOUBLE_EQ(instrument.m_crossings[0].threshold, 10);  // 12 -> 8 falls through 10
  // The sample before the block is placed one period ahead of its start, at 4.0 - 0.5, although
  // the earlier block was stamped 0.
  EXPECT_DOUBLE_EQ(instrument.m_crossings[0].time, 3.5 + 0.25);
  EXPECT_DOUBLE_EQ(instrument.m_crossings[1].time, 4.0 + 0.25);  // 8 -> 12 half way
  EXPECT_EQ(instrument.m_crossings[1].sampleIndex, 1);
}

TEST_F(ThresholdCrossingsTest, ALongToggleBlockNeverWritesPastTheCrossingList) {
  instrument.m_threshold1 = 0.5;
  TheReviewState().timeWindow = 0.1;
  std::vector<float> samples(4000);
  // The window spans about 410 samples, so the step is 1 and each change counts: 3999 of them,
  // ending on a 1.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 2);
  Scan({0}, 1.0 / 4096);
  Scan(samples, 1.0 / 4096);
  EXPECT_EQ(instrument.m_crossingCount, CInstrument::kMaxCrossings);
  EXPECT_EQ(instrument.m_lastState, 1);  // the state still follows the whole block
}

TEST_F(ThresholdCrossingsTest, InReviewOnlyTheShownPartOfABlockIsScanned) {
  instrument.m_threshold1 = 0.5;
  TheReviewState().timeWindow = 10;
  TheReviewState().sessionMode = kSessionReview;
  std::vector<float> samples(4096, 0.0f);
  // 3000 is a multiple of the step 4, so only the scan limit can hide this sample, not the
  // decimation.
  samples[3000] = 1.0f;  // beyond step 4 x 640 = 2560
  Scan({0}, 1.0 / 256);
  Scan(samples, 1.0 / 256);
  EXPECT_EQ(instrument.m_crossingCount, 0);
}

TEST_F(ThresholdCrossingsTest, AutomaticThresholdsTrailTheValue) {
  instrument.lag = 5;
  instrument.m_thresholdType = CInstrument::kFollowing;
  std::vector<double> seen;
  // With a lag of 5, the value 3 leaves the threshold at 0, 8 pulls it to 8 - 5 = 3, and 4 is too
  // near to move it.
  for (double x : {3.0, 8.0, 4.0}) {
    instrument.UpdateAutoThreshold(x);
    seen.push_back(instrument.m_threshold1);
  }
  EXPECT_EQ(seen, (std::vector<double>{0, 3, 3}));

  // Kept above: a restart puts it at the lag distance, a falling value
  // pulls it down at once, a rising one only at the damper's pace.
  instrument.m_thresholdType = CInstrument::kAboveValue;
  instrument.m_damper.m_period = 10;
  instrument.UpdateAutoThreshold(10);
  EXPECT_DOUBLE_EQ(instrument.m_threshold1, 15);
  instrument.m_restart = false;
  instrument.UpdateAutoThreshold(6);
  EXPECT_DOUBLE_EQ(instrument.m_threshold1, 11);
  instrument.UpdateAutoThreshold(20);  // elapsed time 0: the damper does not move
  EXPECT_DOUBLE_EQ(instrument.m_threshold1, 11);
  instrument.UpdateAutoThreshold(1e38);
  EXPECT_DOUBLE_EQ(instrument.m_threshold1, 11);
}

TEST_F(ThresholdCrossingsTest, RangeOperationsRoundAndHoldTheirLimits) {
  double low = 0, high = 0;
  instrument.m_displayedValue = 3.14159f;
  instrument.ComputeRangeAroundValue(5, low, high, true);
  EXPECT_NEAR(low, 3.1410, 1e-9);
  EXPECT_NEAR(high - low, 0.001, 1e-9);
  instrument.m_displayedValue = 0.0f;
  instrument.ComputeRangeAroundValue(100, low, high, false);
  EXPECT_EQ(low, 0);
  EXPECT_NEAR(high, 0.01, 1e-12);

  struct Case {
    unsigned n;
    double low, high;
    bool negative;
    double newLow, newHigh;
  } widened[] = {
      {10, 19000, 20500, true, 19500, 20000},  // high held, low mirrored about the centre
      {10, 0.0002, 1, false, 0, 0.002},         // pinned at zero
      {1000, -1, 1, true, -1.05, 1.05},
  };
  for (const Case& c : widened) {
    low = c.low;
    high = c.high;
    // In the first case the centre is 19750; high held at 20000 is 250 away, so low becomes 19500.
    CInstrument::ComputeWidenedRange(c.n, low, high, c.negative);
    EXPECT_NEAR(low, c.newLow, 1e-6) << c.low;
    EXPECT_NEAR(high, c.newHigh, 1e-6) << c.high;
  }
  // A range without width opens to the smallest span, 0.001.
  low = 1;
  high = 1;
  CInstrument::ComputeNarrowedRange(1, low, high);
  EXPECT_NEAR(high - low, 0.001, 1e-9);
}

}  // namespace

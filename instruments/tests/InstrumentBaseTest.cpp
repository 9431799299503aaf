#include <gtest/gtest.h>

#include <vector>

#include "ScreenSupport.h"
#include "acquisition/AcquisitionConstants.h"
#include "instruments/CDamperFilter.h"

namespace {

TEST(InstrumentBase, DesignHitTestFindsBordersCornersAndCaption) {
  const CRect rect(100, 50, 300, 200);
  struct Case {
    int x, y;
    LRESULT visual, nonVisual;
  } cases[] = {
      {150, 100, HTCAPTION, HTCAPTION},    // the inside drags the whole instrument
      {102, 60, HTTOPLEFT, HTCAPTION},     // 2 inside the left edge, 10 below the top
      {102, 70, HTLEFT, HTCAPTION},        // 20 below the top
      {298, 100, HTRIGHT, HTCAPTION},      //
      {200, 51, HTTOP, HTCAPTION},         //
      {200, 198, HTBOTTOM, HTCAPTION},     //
      {290, 52, HTTOPRIGHT, HTCAPTION},    //
      {299, 199, HTBOTTOMRIGHT, HTCAPTION},
      {101, 190, HTBOTTOMLEFT, HTCAPTION},
      {400, 400, HTCAPTION, HTCAPTION},    // outside answers the caption too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CInstrument::DesignHitTest(rect, CPoint(c.x, c.y), false), c.visual) << c.x << "," << c.y;
    EXPECT_EQ(CInstrument::DesignHitTest(rect, CPoint(c.x, c.y), true), c.nonVisual) << c.x << "," << c.y;
  }
}

TEST(InstrumentBase, SizeClassesRememberTheLastSizeChosen) {
  CTestHost host;
  CTestInstrument instrument(&host, 1, 2);
  const CSize saved[] = {SizeClassDefault(1), SizeClassDefault(2), SizeClassDefault(3)};

  int width = 300, height = 150;
  CInstrument::ApplySizeClass(1, 6, true, width, height);  // the user resized a class-1 instrument
  int newWidth = 0, newHeight = 0;
  CInstrument::ApplySizeClass(1, 6, false, newWidth, newHeight);
  EXPECT_EQ(CSize(newWidth, newHeight), CSize(300, 150));

  CInstrument::ApplySizeClass(3, 19, false, newWidth, newHeight);  // a target counter is at least 44 high
  EXPECT_EQ(CSize(newWidth, newHeight), CSize(56, 44));
  CInstrument::ApplySizeClass(4, 30, false, newWidth, newHeight);
  EXPECT_EQ(CSize(newWidth, newHeight), CSize(52, 52));
  newWidth = 7;
  CInstrument::ApplySizeClass(4, 2, false, newWidth, newHeight);  // class 4 fits only the connection
  EXPECT_EQ(newWidth, 7);

  CRect rect(13, 22, 0, 0);
  instrument.SnapDefaultRect(rect);
  EXPECT_EQ(rect, CRect(12, 20, 392, 280));
  instrument.m_sizeClass = 4;
  instrument.SnapDefaultRect(rect);
  EXPECT_EQ(rect, CRect(12, 20, 12, 20));

  SizeClassDefault(1) = saved[0];
  SizeClassDefault(2) = saved[1];
  SizeClassDefault(3) = saved[2];
}

TEST(InstrumentBase, SmoothBlockNeverGoesBelowFiveSamplesAndCatchesUpAfterGaps) {
  CTestHost host;
  CTestInstrument instrument(&host, 1);
  constexpr float kGap = acq::kNoData;
  struct Case {
    double period;
    unsigned rate;
    std::vector<float> in, out;
  } cases[] = {
      // 1 ms at 1024 Hz is raised to five samples: the gain is 1.
      {0.001, 1024, {1, 3, 7}, {1, 3, 7}},
      // 0.05 s at 1024 Hz is already longer than five samples.
      {0.05, 1024, {1, 3}, {1, 1 + 2 * 5 / 51.2f}},
      // 1 s at 256 Hz: gain 5/256.
      {1.0, 256, {0, 256, 256}, {0, 5, 5 + (256 - 5) * 5.0f / 256}},
      // Two missing samples: the next valid one moves the state three steps.
      {1.0, 256, {0, kGap, kGap, 256}, {0, kGap, kGap, 15}},
      // Not a number counts as missing, and the first valid sample starts the state.
      {1.0, 256, {std::numeric_limits<float>::quiet_NaN(), 10, 10}, {kGap, 10, 10}},
  };
  for (const Case& c : cases) {
    instrument.SetDampingEnabled(1, true);
    instrument.SetDampingPeriod(1, c.period);
    instrument.m_restart = true;
    std::vector<float> samples = c.in;
    instrument.SmoothBlock(samples.data(), c.rate, static_cast<int>(samples.size()), 1);
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_FLOAT_EQ(samples[i], c.out[i]) << c.period << " #" << i;
  }
}

TEST(InstrumentBase, SmoothBlockKeepsItsStateAcrossBlocksUntilARestart) {
  CTestHost host;
  CTestInstrument instrument(&host, 1);
  instrument.SetDampingPeriod(2, 1.0);
  float first[] = {0, 256};
  instrument.SmoothBlock(first, 256, 2, 2);
  instrument.m_restart = false;
  float second[] = {256};
  instrument.SmoothBlock(second, 256, 1, 2);
  EXPECT_FLOAT_EQ(second[0], 5 + 251 * 5.0f / 256);
  instrument.m_restart = true;
  second[0] = 256;
  instrument.SmoothBlock(second, 256, 1, 2);
  EXPECT_FLOAT_EQ(second[0], 256);
}

TEST(InstrumentBase, DamperFollowsWithAFifthOfItsPeriodPerStep) {
  CDamperFilter damper;
  EXPECT_FLOAT_EQ(damper.Damp(500, 42.0f), 42.0f);  // period 0 passes through
  EXPECT_FLOAT_EQ(damper.m_value, 0.0f);
  damper.m_period = 2.0f;
  EXPECT_FLOAT_EQ(damper.Damp(200, 10.0f), 5.0f);   // 0.2 s of 0.4 s
  EXPECT_FLOAT_EQ(damper.Damp(1000, 10.0f), 15.0f);  // a long step overshoots
}

TEST(InstrumentBase, QueuedArrayItemsAreCopiedOnlyWhileRunning) {
  CTestHost host;
  CTestInstrument instrument(&host, 1);
  std::int32_t values[] = {4, 5, 6};
  std::uint8_t description[40] = {9};
  instrument.TakeArrayItemValue(values, description, 3);
  EXPECT_TRUE(instrument.m_queuedItems.empty());
  instrument.StartDisplay();
  instrument.TakeArrayItemValue(values, description, 3);
  values[0] = 0;
  ASSERT_EQ(instrument.m_queuedItems.size(), 1u);
  EXPECT_EQ(instrument.m_queuedItems.front().values, (std::vector<std::int32_t>{4, 5, 6}));
  EXPECT_EQ(instrument.m_queuedItems.front().description[0], 9);
  EXPECT_EQ(instrument.FreeAllocatedItems(), 0);
  EXPECT_TRUE(instrument.m_queuedItems.empty());
}

}  // namespace

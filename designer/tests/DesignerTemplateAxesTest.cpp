// The line template editor's axis bars and the keys that steer them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/TemplateAxisBars.h"
#include "win32/CtlConstants.h"
#include "win32/UserConstants.h"

namespace {

using AxisBars = TemplateAxisBars;

// Presses the modifier, types the keys and lets the modifier go, scrolling
// as the keyboard hook does.
void SteerKeys(AxisBars& bars, TemplateAxes& axes, UINT modifier, const std::vector<UINT>& keys) {
  if (modifier) bars.Key(modifier, true, false);
  for (const UINT key : keys) {
    if (const auto steer = bars.Key(key, true, false)) bars.Scroll(steer->bar, steer->code, 0, axes);
    bars.Key(key, false, false);
  }
  if (modifier) bars.Key(modifier, false, false);
}

TEST(DesignerTemplateAxes, KeysSteerOneEndOfAnAxisWithinItsRangeAndApartFromTheOther) {
  struct Case {
    const char* name;
    TemplateAxes axes;
    UINT modifier;
    std::vector<UINT> keys;
    TemplateAxes expected;
  };
  const Case cases[] = {
      {"Shift+Up raises Y maximum", {0, 60, -2.5, 7.5}, VK_SHIFT, {VK_DOWN, VK_DOWN, VK_UP}, {0, 60, -2.5, 7}},
      {"Shift+Up at the top is ignored", {0, 60, -2.5, 7.5}, VK_SHIFT, {VK_UP}, {0, 60, -2.5, 7.5}},
      {"Shift+Down lowers Y maximum", {0, 60, -2.5, 7.5}, VK_SHIFT, {VK_DOWN, VK_DOWN}, {0, 60, -2.5, 6}},
      {"Ctrl+Down lowers Y minimum", {0, 60, -2.5, 7.5}, VK_CONTROL, {VK_UP, VK_DOWN}, {0, 60, -3, 7.5}},
      {"Shift+End past the range is ignored", {0, 60, 0, 100}, VK_SHIFT, {VK_LEFT, VK_LEFT, VK_END}, {0, 58, 0, 100}},
      {"Shift+Home lowers X maximum by 10", {0, 60, 0, 100}, VK_SHIFT, {VK_HOME}, {0, 50, 0, 100}},
      {"Ctrl+End raises X minimum by 10", {0, 60, 0, 100}, VK_CONTROL, {VK_END}, {10, 60, 0, 100}},
      {"Ctrl+Home below 0 is ignored", {0, 60, 0, 100}, VK_CONTROL, {VK_HOME}, {0, 60, 0, 100}},
      {"Shift+Page Up raises Y maximum by 10", {0, 60, 0, 100}, VK_SHIFT, {VK_NEXT, VK_PRIOR}, {0, 60, 0, 100}},
      {"arrows alone move nothing", {0, 60, 0, 100}, 0, {VK_UP, VK_LEFT, VK_END, VK_NEXT}, {0, 60, 0, 100}},
  };
  for (const Case& c : cases) {
    TemplateAxes axes = c.axes;
    AxisBars bars;
    bars.Reset(axes);
    SteerKeys(bars, axes, c.modifier, c.keys);
    EXPECT_EQ(axes.xMinimum, c.expected.xMinimum) << c.name;
    EXPECT_EQ(axes.xMaximum, c.expected.xMaximum) << c.name;
    EXPECT_EQ(axes.yMinimum, c.expected.yMinimum) << c.name;
    EXPECT_EQ(axes.yMaximum, c.expected.yMaximum) << c.name;
  }
}

// X minimum at 10 and X maximum at 11: the two ends may not meet.
TEST(DesignerTemplateAxes, TheEndsOfAnAxisNeverMeet) {
  TemplateAxes axes{0, 60, 0, 100};
  AxisBars bars;
  bars.Reset(axes);
  SteerKeys(bars, axes, VK_CONTROL, {VK_END});
  for (int k = 0; k < 49; ++k) SteerKeys(bars, axes, VK_SHIFT, {VK_LEFT});
  ASSERT_EQ(axes.xMinimum, 10);
  ASSERT_EQ(axes.xMaximum, 11);
  SteerKeys(bars, axes, VK_CONTROL, {VK_RIGHT});
  SteerKeys(bars, axes, VK_SHIFT, {VK_LEFT});
  EXPECT_EQ(axes.xMinimum, 10);
  EXPECT_EQ(axes.xMaximum, 11);
}

TEST(DesignerTemplateAxes, BarsTakeTheRangesRoundedOutwardAndRunAgainstTheirValueUpright) {
  TemplateAxes axes{0, 40.5, -2.5, 7.5};
  AxisBars bars;
  bars.Reset(axes);
  EXPECT_EQ(bars.State(AxisBars::kYMaximum).minimum, -3);
  EXPECT_EQ(bars.State(AxisBars::kYMaximum).maximum, 8);
  EXPECT_EQ(bars.State(AxisBars::kYMaximum).position, -3);
  EXPECT_EQ(bars.State(AxisBars::kYMinimum).position, 8);
  EXPECT_EQ(bars.State(AxisBars::kXMaximum).maximum, 41);
  // The mouse moves the Y maximum bar one line down.
  EXPECT_TRUE(bars.Scroll(AxisBars::kYMaximum, SB_LINEDOWN, 0, axes));
  EXPECT_EQ(axes.yMaximum, 7);
  EXPECT_FALSE(bars.Scroll(AxisBars::kYMaximum, SB_THUMBTRACK, 5, axes));
  EXPECT_TRUE(bars.Scroll(AxisBars::kXMinimum, SB_THUMBPOSITION, 20, axes));
  EXPECT_EQ(axes.xMinimum, 20);
}

TEST(DesignerTemplateAxes, WhileShiftSteersTheMouseCannotAndReleasingItStopsTheSteering) {
  TemplateAxes axes{0, 60, 0, 100};
  AxisBars bars;
  bars.Reset(axes);
  bars.Key(VK_SHIFT, true, false);
  const auto steer = bars.Key(VK_UP, true, false);
  ASSERT_TRUE(steer);
  EXPECT_FALSE(bars.Scroll(AxisBars::kYMinimum, SB_LINEUP, 0, axes)) << "not the bar Shift+Up steers";
  bars.Key(VK_SHIFT, false, false);
  EXPECT_EQ(bars.HeldModifier(), AxisBars::kNoModifier);
  EXPECT_FALSE(bars.Key(VK_UP, true, true));
  EXPECT_TRUE(bars.Scroll(AxisBars::kYMinimum, SB_LINEUP, 0, axes)) << "the mouse again";
}

TEST(DesignerTemplateAxes, OriginPlacements) {
  using O = charts::OriginPlacement;
  struct Case {
    TemplateAxes axes;
    O x, y;
  };
  const Case cases[] = {
      {{0, 60, -5, 5}, O::Automatic, O::Automatic},
      {{3, 60, -5, -1}, O::Minimum, O::Maximum},
      {{0, 60, 2, 9}, O::Automatic, O::Minimum},
      {{0, 60, 0, 9}, O::Automatic, O::Minimum},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AxisBars::XOrigin(c.axes), c.x) << c.axes.xMinimum;
    EXPECT_EQ(AxisBars::YOrigin(c.axes), c.y) << c.axes.yMinimum << " " << c.axes.yMaximum;
  }
}

TEST(DesignerTemplateAxes, SwappedAxesExchangeTheBarsRangesAndPositions) {
  TemplateAxes axes{0, 60, -3, 8};
  AxisBars bars;
  bars.Reset(axes);
  bars.Exchange();
  EXPECT_EQ(bars.State(AxisBars::kXMinimum).minimum, -3);
  EXPECT_EQ(bars.State(AxisBars::kXMinimum).maximum, 8);
  EXPECT_EQ(bars.State(AxisBars::kXMinimum).position, 0);   // 8 - 8
  EXPECT_EQ(bars.State(AxisBars::kXMaximum).position, 11);  // 8 - (-3)
  EXPECT_EQ(bars.State(AxisBars::kYMinimum).maximum, 60);
  EXPECT_EQ(bars.State(AxisBars::kYMinimum).position, 60);  // 60 - 0
  EXPECT_EQ(bars.State(AxisBars::kYMaximum).position, 0);   // 60 - 60
}

}  // namespace

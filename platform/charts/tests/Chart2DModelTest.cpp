// The 2-D chart's model without drawing: 1-based access, repaint batching,
// conversions between pixels and data, completions and moving points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "charts/Chart2D.h"
#include "win32/User.h"

namespace {

using charts::AxisId;
using charts::Chart2D;
using charts::ChartData;

// A null area counts as one whole repaint and any other rectangle is copied, so a test can tell a
// full repaint from a partial one. Update is empty, so the counts hold requests, not paints.
struct CountingView : charts::ChartView {
  int whole = 0;
  std::vector<RECT> areas;
  void Invalidate(const RECT* area) override {
    if (area)
      areas.push_back(*area);
    else
      ++whole;
  }
  void Update() override {}
  void Reset() {
    whole = 0;
    areas.clear();
  }
};

// 240 x 160 with margins that leave the plot {40, 10, 220, 140}: 180 pixels
// across (x 0 .. 179 lands on 40 .. 219) and 130 down.
class Chart2DModel : public ::testing::Test {
 protected:
  void SetUp() override {
    chart.SetView(&view);
    chart.SetClientSize(240, 160);
    // On 240 x 160 the top margin 10 and the left margin 40 give the plot's first corner; the 20s
    // at right and bottom give 240 - 20 = 220 and 160 - 20 = 140.
    chart.EditArea().margins = charts::PlotMargins{10, 20, 40, 20};
    // One data unit is one pixel step: 180 columns have 179 steps between the first and the last,
    // and 130 rows have 129. Expected pixels are then plain sums, 40 + x and 139 - y.
    SetAxis(AxisId::X, 0, 179);
    SetAxis(AxisId::Y, 0, 129);
    // Cleared last, so that repaints asked for by the setup itself do not enter a test's counts.
    view.Reset();
  }
  void SetAxis(AxisId id, double minimum, double maximum) {
    chart.EditAxis(id).minimum = minimum;
    chart.EditAxis(id).maximum = maximum;
  }
  CountingView view;
  Chart2D chart;
};

TEST_F(Chart2DModel, SeriesAndPointsCountFromOneAndAnswerOutOfRangeQuietly) {
  ChartData& data = chart.Data(1);
  data.SetSeriesCount(2);
  ASSERT_TRUE(data.SetPoints(1, 3));
  ASSERT_TRUE(data.SetY(1, 1, 5.0));
  ASSERT_TRUE(data.SetY(1, 3, 7.0));
  EXPECT_EQ(data.Y(1, 1), 5.0);
  EXPECT_EQ(data.Y(1, 3), 7.0);
  EXPECT_TRUE(data.IsHole(data.Y(1, 2))) << "allocated points start as holes";
  // The pairs step outside on each side: series or point 0, point 4 of 3, series 3 of 2, negative
  // indexes, and series 2, which exists but was given no points.
  struct Case {
    int series, point;
  } const outside[] = {{0, 1}, {1, 0}, {1, 4}, {3, 1}, {2, 1}, {-1, -1}};
  for (const Case& c : outside) {
    SCOPED_TRACE(testing::Message() << c.series << ", " << c.point);
    EXPECT_FALSE(data.SetY(c.series, c.point, 1));
    EXPECT_FALSE(data.SetX(c.series, c.point, 1));
    // A read outside answers with the hole value, so a caller cannot tell a missing point from an
    // allocated hole by the value alone.
    EXPECT_TRUE(data.IsHole(data.Y(c.series, c.point)));
  }
  EXPECT_FALSE(data.SetPoints(3, 10));
  EXPECT_FALSE(data.SetState(0, charts::SeriesState::Hidden));
  EXPECT_FALSE(data.SetLastPoint(1, 4));
  EXPECT_FALSE(data.ShowAppended(1, 1)) << "nothing allocated beyond the drawn run";
}

TEST_F(Chart2DModel, GrowingKeepsValuesAndTheSharedLayoutSharesX) {
  ChartData& data = chart.Data(1);
  data.SetSeriesCount(2);
  data.SetPoints(1, 2);
  data.SetY(1, 2, 9);
  data.SetPoints(1, 200);
  EXPECT_EQ(data.Y(1, 2), 9);
  // SetPoints also moves the end of the drawn run to the new count. Code that allocates ahead of
  // its data has to call SetLastPoint afterwards.
  EXPECT_EQ(data.LastPoint(1), 200);
  data.SetHoleValue(-1);
  EXPECT_TRUE(data.IsHole(-1));
  data.SetLayout(charts::DataLayout::SharedX);
  data.SetPoints(2, 200);
  data.SetX(1, 7, 3.5);
  // Series 2 was never given an x, so 3.5 can only come from the x set through series 1.
  EXPECT_EQ(data.X(2, 7), 3.5);
}

TEST_F(Chart2DModel, NestedBatchesOfChartAndDataRepaintOnceWhenTheOutermostEnds) {
  ChartData& data = chart.Data(1);
  chart.SetBatched(true);
  data.SetBatched(true);
  data.SetSeriesCount(1);
  data.SetPoints(1, 100);
  for (int i = 1; i <= 100; ++i) data.SetY(1, i, i);
  chart.EditAxis(AxisId::Y).maximum = 200;
  // The chart's depth goes 1, 2, 1, 0 over its calls, with the data's batch opened and closed in
  // between; only the last step to 0 lets the repaint out.
  chart.SetBatched(true);
  chart.SetBatched(false);
  data.SetBatched(false);
  chart.SetBatched(false);
  EXPECT_EQ(view.whole, 1) << "the data batch ends inside the chart's: it adds to the chart's repaint";
  EXPECT_TRUE(view.areas.empty());
  chart.SetBatched(false);
  EXPECT_EQ(view.whole, 1) << "an unbalanced end repaints nothing";
}

// Lines set to what they hold every block (thresholds) repaint nothing; a
// value or a state that changes repaints the plot's content.
TEST_F(Chart2DModel, EqualValuesAndStatesRepaintNothing) {
  ChartData& data = chart.Data(1);
  data.SetSeriesCount(1);
  data.SetPoints(1, 2);
  data.SetY(1, 1, 5.0);
  data.SetState(1, charts::SeriesState::Shown);
  struct Case {
    const char* what;
    std::function<void()> put;
    bool repaints;
  };
  // The cases run in order on one chart and build on each other. They end with y 6.0 and the state
  // Hidden, which the batch after the loop puts again as equal values.
  const Case cases[] = {
      {"the same value", [&] { data.SetY(1, 1, 5.0); }, false},
      {"the same state", [&] { data.SetState(1, charts::SeriesState::Shown); }, false},
      {"another value", [&] { data.SetY(1, 1, 6.0); }, true},
      {"another state", [&] { data.SetState(1, charts::SeriesState::Hidden); }, true},
  };
  for (const Case& c : cases) {
    view.Reset();
    c.put();
    EXPECT_EQ(view.whole + view.areas.size() > 0, c.repaints) << c.what;
  }
  view.Reset();
  chart.SetBatched(true);
  data.SetY(1, 1, 6.0);
  data.SetState(1, charts::SeriesState::Hidden);
  chart.SetBatched(false);
  EXPECT_EQ(view.whole + view.areas.size(), 0u) << "a batch of equal puts ends with nothing to repaint";
}

TEST_F(Chart2DModel, PixelsAndDataConvertBothWaysForEveryLayout) {
  // With one unit per pixel, x 20, y 30 lands on 40 + 20 = 60 and 139 - 30 = 109; reversed, x
  // counts back from 219 to 199. On the y2 axis 100 of 258 is 50 of the 129 row steps, so row 89.
  struct Case {
    const char* name;
    bool swapped, reversedX;
    int group;
    double yMaximum;
    double x, y;
    int px, py;
  } const cases[] = {
      {"plain origin", false, false, 1, 129, 0, 0, 40, 139},
      {"plain far corner", false, false, 1, 129, 179, 129, 219, 10},
      {"plain inside", false, false, 1, 129, 20, 30, 60, 109},
      {"reversed x", false, true, 1, 129, 20, 30, 199, 109},
      {"swapped: x up, y across", true, false, 1, 179, 10, 20, 60, 129},
      {"y2 axis of group 2", false, false, 2, 258, 20, 100, 60, 89},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chart.EditArea().horizontal = c.swapped;
    chart.EditAxis(AxisId::X).reversed = c.reversedX;
    SetAxis(AxisId::X, 0, c.swapped ? 129 : 179);
    // Only the axis of the case's own group gets its maximum. Were group 2 measured against Y's
    // 129, y 100 would land on row 39 instead of 89.
    SetAxis(AxisId::Y, 0, c.group == 1 ? c.yMaximum : 129);
    SetAxis(AxisId::Y2, 0, c.group == 2 ? c.yMaximum : 129);
    int px = 0, py = 0;
    ASSERT_TRUE(chart.DataToPixel(c.group, c.x, c.y, px, py));
    EXPECT_EQ(px, c.px);
    EXPECT_EQ(py, c.py);
    double x = 0, y = 0;
    ASSERT_TRUE(chart.PixelToData(c.group, c.px, c.py, x, y));
    // The way back is exact only because each case falls on a whole pixel. At two units per pixel,
    // as in the y2 case, y 101 would not return as itself.
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
  }
  SetAxis(AxisId::Y, 5, 5);
  int px = 0, py = 0;
  EXPECT_FALSE(chart.DataToPixel(1, 1, 1, px, py)) << "an empty axis range converts nothing";
}

TEST_F(Chart2DModel, AnAutomaticAxisSpansTheDrawnPointsOfItsGroups) {
  ChartData& data = chart.Data(1);
  data.SetSeriesCount(2);
  data.SetPoints(1, 3);
  const double ys[] = {10, 50, 30};
  for (int i = 1; i <= 3; ++i) {
    data.SetX(1, i, i);
    data.SetY(1, i, ys[i - 1]);
  }
  data.SetPoints(2, 1);
  data.SetY(2, 1, 500);
  data.SetState(2, charts::SeriesState::Hidden);
  chart.EditAxis(AxisId::Y).automatic = true;
  EXPECT_EQ(chart.AxisInUse(AxisId::Y).minimum, 10);
  EXPECT_EQ(chart.AxisInUse(AxisId::Y).maximum, 50) << "hidden series do not count";
  int px = 0, py = 0;
  // The conversion uses the range in use, 10 .. 50, which puts 50 on the top row; against the
  // fixed 0 .. 129 of the setup it would be row 89.
  ASSERT_TRUE(chart.DataToPixel(1, 0, 50, px, py));
  EXPECT_EQ(py, 10);
  // Points 2 and 3 stay allocated with 50 and 30, but lie past the drawn run, leaving 10 as the
  // only value.
  data.SetLastPoint(1, 1);
  EXPECT_EQ(chart.AxisInUse(AxisId::Y).maximum, 10) << "only drawn points count";
  chart.EditAxis(AxisId::Y2).automatic = true;
  // Nothing here sets a range for Y2 or fills group 2, so 100 is the maximum the axis started
  // with.
  EXPECT_EQ(chart.AxisInUse(AxisId::Y2).maximum, 100) << "no group draws against y2: its own range";
  EXPECT_EQ(chart.AxisInUse(AxisId::X).maximum, 179) << "a fixed axis keeps its range";
}

TEST_F(Chart2DModel, TheOriginLiesWherePlacementPutsIt) {
  // Automatic takes zero when the range holds it, else here the end nearest zero: 2 for 2 .. 6.
  // Maximum means the larger end, not the field of that name: with minimum 5 and maximum -5 the
  // origin is 5.
  struct Case {
    charts::OriginPlacement placement;
    double minimum, maximum, origin;
  } const cases[] = {
      {charts::OriginPlacement::Automatic, -5, 5, 0},  {charts::OriginPlacement::Automatic, 2, 6, 2},
      {charts::OriginPlacement::Minimum, -5, 5, -5},   {charts::OriginPlacement::Maximum, -5, -1, -1},
      {charts::OriginPlacement::Maximum, 5, -5, 5},
  };
  for (const Case& c : cases) {
    charts::ChartAxis axis;
    axis.origin = c.placement;
    axis.minimum = c.minimum;
    axis.maximum = c.maximum;
    EXPECT_EQ(axis.OriginValue(), c.origin) << c.minimum << " .. " << c.maximum;
  }
}

TEST_F(Chart2DModel, ACompletionOfSixteenPointsRepaintsOnlyTheirStretch) {
  ChartData& data = chart.Data(1);
  data.SetSeriesCount(1);
  data.SetPoints(1, 180);
  for (int i = 1; i <= 180; ++i) {
    data.SetX(1, i, i - 1);
    data.SetY(1, i, 64);
  }
  // SetPoints left all 180 points drawn; cutting the run to 100 keeps the rest allocated with
  // their values, ready for ShowAppended to reveal.
  data.SetLastPoint(1, 100);
  view.Reset();
  ASSERT_TRUE(data.ShowAppended(1, 16));
  EXPECT_EQ(data.LastPoint(1), 116);
  EXPECT_EQ(view.whole, 0);
  ASSERT_EQ(view.areas.size(), 1u);
  const RECT area = view.areas[0];
  // From point 100 (x 99, pixel 139), which the new stretch joins, to point
  // 116 (x 115, pixel 155), widened by the pen's reach.
  EXPECT_LE(area.left, 139);
  EXPECT_GE(area.left, 136);
  // A RECT's right edge is exclusive, so covering pixel 155 takes at least 156.
  EXPECT_GE(area.right, 156);
  EXPECT_LE(area.right, 159);
  // The line is flat at y 64, so a few rows suffice; an area of the plot's full height would be
  // 130.
  EXPECT_LE(area.bottom - area.top, 6);
}

TEST_F(Chart2DModel, MovingPointsToTheFrontKeepsTheNewestPart) {
  ChartData& data = chart.Data(1);
  data.SetSeriesCount(1);
  data.SetPoints(1, 10);
  for (int i = 1; i <= 10; ++i) {
    data.SetX(1, i, i * 10);
    data.SetY(1, i, i);
  }
  // Points 7 .. 10 are copied over 1 .. 4, x and y together, while 5 .. 10 keep their old values.
  // The drawn run has to be shortened separately to drop that tail.
  ASSERT_TRUE(data.MoveToFront(1, 7, 4));
  const double expected[] = {7, 8, 9, 10, 5, 6, 7, 8, 9, 10};
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(data.Y(1, i), expected[i - 1]) << i;
  EXPECT_EQ(data.X(1, 1), 70);
  // Four points from 8 would end at 11, past the 10 allocated.
  EXPECT_FALSE(data.MoveToFront(1, 8, 4)) << "a run past the end";
}

// The x order a completion asks about is kept between questions: every way
// an x changes must be seen, or a fallen x would be bisected as if sorted.
TEST_F(Chart2DModel, TheKeptXOrderFollowsEveryChangeOfX) {
  ChartData& data = chart.Data(1);
  data.SetSeriesCount(2);
  auto ascending = [&](int series, int points) {
    data.SetPoints(series, points);
    for (int i = 1; i <= points; ++i) data.SetX(series, i, i);
  };
  struct Case {
    const char* change;
    std::function<void()> apply;
    int first, last;
    bool ascends;
  };
  // A fall belongs to a pair of neighbours: x 0 at point 3 breaks a run from 2 but not one from 3.
  // Equal values are no fall, nor is NaN, which compares false both ways. Moving 6 .. 10 to the
  // front puts 10 before the old 6, a fall between points 5 and 6.
  const Case cases[] = {
      {"all ascending", [] {}, 1, 10, true},
      {"an x set below the one before", [&] { data.SetX(1, 6, 2); }, 1, 10, false},
      {"the fall before the run", [&] { data.SetX(1, 3, 0); }, 3, 10, true},
      {"the fall inside the run", [&] { data.SetX(1, 3, 0); }, 2, 10, false},
      {"a fall mended", [&] { data.SetX(1, 6, 2), data.SetX(1, 6, 6); }, 1, 10, true},
      {"an equal x", [&] { data.SetX(1, 6, 5); }, 1, 10, true},
      {"not a number", [&] { data.SetX(1, 6, std::nan("")); }, 1, 10, true},
      {"moved to the front", [&] { data.MoveToFront(1, 6, 5); }, 1, 10, false},
      {"grown by holes", [&] { data.SetPoints(1, 12); }, 1, 12, true},
      {"grown and set lower", [&] { data.SetPoints(1, 12), data.SetX(1, 12, 1); }, 1, 12, false},
      {"another series", [&] { data.SetX(2, 4, 0); }, 1, 10, true},
      {"a shared x", [&] { data.SetLayout(charts::DataLayout::SharedX), data.SetX(2, 4, 0); }, 1, 10, false},
  };
  for (const Case& c : cases) {
    // The layout goes back first, because under a shared x filling one series would write the
    // other's values too.
    data.SetLayout(charts::DataLayout::XPerSeries);
    ascending(1, 10);
    ascending(2, 10);
    // Asked first, so that what is kept must be dropped by the change.
    ASSERT_TRUE(data.XAscends(1, 1, data.Points(1))) << c.change;
    c.apply();
    EXPECT_EQ(data.XAscends(1, c.first, c.last), c.ascends) << c.change;
    // Xs counts from zero: first - 1 is the run's start and last its exclusive end. The sort check
    // on this copy relies on nothing kept, so it exposes a stale answer.
    std::vector<double> xs(data.Xs(1).begin() + (c.first - 1), data.Xs(1).begin() + c.last);
    EXPECT_EQ(std::is_sorted(xs.begin(), xs.end()), c.ascends) << c.change << ": as checked afresh";
  }
}

}  // namespace

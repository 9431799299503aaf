// The measurement graph over the 2-D chart: plots with an x increment,
// strip and scope charting, the one-shot rescale, the cursor's snap and the
// value markers as drawn.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "charts/Graph.h"

namespace {

using charts::AxisId;
using charts::ChartStyle;
using charts::CursorSnap;
using charts::Graph;
using charttest::ChartWindow;

// The margins leave 180 x 130 pixels of plot in the 240 x 160 window, and the ranges 0 .. 179 and
// 0 .. 129 make one unit one pixel, so tests can turn axis values into pixels by adding or
// subtracting.
class GraphTest : public ::testing::Test {
 protected:
  GraphTest() : window(charts::kChart2DClass, 240, 160), graph(*charts::Chart2DOf(window.hwnd()), 2) {
    graph.Chart().EditArea().margins = charts::PlotMargins{10, 20, 40, 20};
    graph.SetRange(AxisId::X, 0, 179);
    graph.SetRange(AxisId::Y, 0, 129);
  }
  const charts::ChartData& Data() { return graph.Chart().Data(1); }

  // Declared before the graph because members are built in this order: the graph's constructor
  // needs the chart that the window's handle leads to, and the graph is destroyed first.
  ChartWindow window;
  Graph graph;
};

// The x of a value is start + index * increment, and points count from 1: the third lies at 10 + 2
// * 0.5 = 11.
TEST_F(GraphTest, PlotYPlacesValuesAtTheIncrement) {
  const double y[3] = {5, 6, 7};
  graph.PlotY(1, y, 3, 10.0, 0.5);
  ASSERT_EQ(Data().Points(1), 3);
  EXPECT_DOUBLE_EQ(Data().X(1, 3), 11.0);
  EXPECT_DOUBLE_EQ(Data().Y(1, 2), 6.0);
  graph.PlotY(1, y, 1, 0.0, 1.0);
  EXPECT_EQ(Data().Points(1), 1) << "a plot replaces what was there";
}

TEST_F(GraphTest, ChartingGoesOnAndKeepsTheNewestChartLength) {
  graph.SetAutoScale(AxisId::X, true);
  graph.SetChartLength(5);
  const double a[3] = {1, 2, 3}, b[4] = {4, 5, 6, 7};
  graph.ChartY(1, a, 3, 0.25);
  // The second batch goes on from x 0.75, giving seven points up to 1.5. A length of 5 drops the
  // oldest two, so the first one left is value 3 at x 0.5.
  graph.ChartY(1, b, 4, 0.25);
  ASSERT_EQ(Data().Points(1), 5);
  EXPECT_DOUBLE_EQ(Data().Y(1, 1), 3.0);
  EXPECT_DOUBLE_EQ(Data().X(1, 1), 0.5);
  EXPECT_DOUBLE_EQ(Data().X(1, 5), 1.5);
  graph.ClearData();
  EXPECT_EQ(Data().Points(1), 0);
  graph.ChartY(1, a, 1, 0.25);
  EXPECT_DOUBLE_EQ(Data().X(1, 1), 0.0) << "a cleared graph charts from 0 again";
}

// Both styles keep the width of 10. Strip ends the range at the newest x, 12 - 10 = 2; scope jumps
// a whole width to 10 .. 20, where only x 10, 11 and 12 remain.
TEST_F(GraphTest, StripSlidesAndScopeTurnsThePage) {
  graph.SetRange(AxisId::X, 0, 10);
  std::vector<double> y(13, 1.0);
  graph.ChartY(1, y.data(), 13, 1.0);  // newest at x = 12
  EXPECT_DOUBLE_EQ(graph.Range(AxisId::X).minimum, 2.0);
  EXPECT_DOUBLE_EQ(graph.Range(AxisId::X).maximum, 12.0);

  graph.ClearData();
  graph.SetRange(AxisId::X, 0, 10);
  graph.SetChartStyle(ChartStyle::Scope);
  graph.ChartY(1, y.data(), 13, 1.0);
  EXPECT_DOUBLE_EQ(graph.Range(AxisId::X).minimum, 10.0);
  EXPECT_DOUBLE_EQ(graph.Range(AxisId::X).maximum, 20.0);
  EXPECT_EQ(Data().Points(1), 3) << "the new page holds only its own points";
}

TEST_F(GraphTest, RescaleFitsOnceAndKeepsTheAxisFixed) {
  const double y[4] = {-2, 8, 3, 4};
  graph.PlotY(1, y, 4, 1.0, 2.0);
  graph.Rescale(AxisId::Y);
  // The x values are 1, 3, 5 and 7, hence a fitted maximum of 7.
  graph.Rescale(AxisId::X);
  EXPECT_FALSE(graph.AutoScale(AxisId::Y));
  EXPECT_DOUBLE_EQ(graph.Range(AxisId::Y).minimum, -2.0);
  EXPECT_DOUBLE_EQ(graph.Range(AxisId::Y).maximum, 8.0);
  EXPECT_DOUBLE_EQ(graph.Range(AxisId::X).maximum, 7.0);
  const double more[1] = {100};
  graph.PlotY(1, more, 1, 0.0, 1.0);
  EXPECT_DOUBLE_EQ(graph.Range(AxisId::Y).maximum, 8.0);
  graph.SetAutoScale(AxisId::Y, true);
  EXPECT_DOUBLE_EQ(graph.Range(AxisId::Y).maximum, 100.0);
}

TEST_F(GraphTest, ASnappedCursorFollowsPlotOne) {
  const double y[5] = {10, 20, 30, 40, 50};
  graph.SetCursorPosition(2.2, 0);
  EXPECT_DOUBLE_EQ(graph.Cursor().x, 2.2) << "floating by default";
  graph.SetCursorSnap(CursorSnap::NearestPoint);
  // The snap was chosen while there was no data, so the plot call itself must move the cursor: 2.2
  // goes to the point at x 2, whose value is 30.
  graph.PlotY(1, y, 5, 0.0, 1.0);
  EXPECT_DOUBLE_EQ(graph.Cursor().x, 2.0);
  EXPECT_DOUBLE_EQ(graph.Cursor().y, 30.0);
  graph.SetCursorPosition(99, 0);
  EXPECT_DOUBLE_EQ(graph.Cursor().x, 4.0) << "kept on the plot";
  EXPECT_DOUBLE_EQ(graph.Cursor().y, 50.0);
}

TEST_F(GraphTest, CursorAndMarkersAreDrawnOnlyWhenShown) {
  // x 0 .. 179 lands on pixels 40 .. 219, y 0 .. 129 on rows 139 .. 10.
  EXPECT_EQ(graph.AddValueMarker(100), 0);
  // RECT's right and bottom are exclusive, so this is the single pixel column 40 + 100 = 140.
  const RECT column{140, 11, 141, 139};
  {
    charttest::Probe probe(graph.Chart().Render());
    EXPECT_EQ(probe.Count(column, charttest::kRed), 0);
  }
  graph.SetValueMarkersShown(true);
  {
    charttest::Probe probe(graph.Chart().Render());
    EXPECT_GT(probe.Count(column, charttest::kRed), 20);
  }
  graph.ClearValueMarkers();
  graph.SetCursorPosition(50, 64);
  graph.SetCursorVisible(true);
  charttest::Probe probe(graph.Chart().Render());
  EXPECT_EQ(probe.Count(column, charttest::kRed), 0);
  // The cursor at (50, 64) crosses at column 40 + 50 = 90 and row 139 - 64 = 75. The counts ask
  // for only part of each line's length, so a broken line passes too.
  EXPECT_GT(probe.Count(RECT{90, 11, 91, 139}, charttest::kRed), 20);
  EXPECT_GT(probe.Count(RECT{41, 75, 219, 76}, charttest::kRed), 40);
}

TEST_F(GraphTest, AVisibleCursorFollowsTheLeftButton) {
  std::vector<double> y(180);
  for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<double>(i) / 2.0;
  graph.PlotY(1, y.data(), 180, 0.0, 1.0);
  int moves = 0;
  graph.OnCursorMoved([&](const charts::GraphCursor&) { ++moves; });
  charts::ChartListener* mouse = graph.Chart().Listener();
  ASSERT_NE(mouse, nullptr);
  // The listener is called directly, without window messages; the last two arguments are pixels,
  // so 100 means x 100 - 40 = 60.
  mouse->OnChartMouseDown(1, 0, 100, 70);
  EXPECT_EQ(moves, 0) << "a hidden cursor stays";
  graph.SetCursorVisible(true);
  mouse->OnChartMouseDown(1, 0, 100, 70);  // x 60
  EXPECT_EQ(moves, 1);
  EXPECT_NEAR(graph.Cursor().x, 60.0, 1.0);
  // Changing the snap must not call the callback, or the final count of 2 would be exceeded. With
  // y = x / 2 on the plot, the check below holds whichever point is chosen.
  graph.SetCursorSnap(CursorSnap::NearestPoint);
  mouse->OnChartMouseMove(1, 0, 140, 20);  // x 100: snapped onto plot 1
  EXPECT_DOUBLE_EQ(graph.Cursor().y, graph.Cursor().x / 2.0);
  mouse->OnChartMouseMove(0, 0, 180, 20);
  EXPECT_EQ(moves, 2) << "no button, no move";
}

}  // namespace

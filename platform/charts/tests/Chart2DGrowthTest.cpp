// A chart whose last trace only grows (a Lissajous trail over its shadow)
// draws the new stretch into its kept picture: after every block the
// window's picture must be the one a fresh paint of the same chart gives,
// pixel for pixel, and every other change must show in the next picture.
// A bar's new value repaints the strip it swept, and an area's new points
// the columns they cover, with the same rule.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ChartTestSupport.h"

namespace growthchart {
namespace {

using charts::AxisId;
using charts::Chart2D;
using charts::ChartData;
using charttest::ChartWindow;
using charttest::kBlue;
using charttest::kRed;

constexpr int kWidth = 200;
constexpr int kHeight = 160;
constexpr int kBlockPoints = 16;

// The area a window is to repaint, before it paints.
RECT PendingUpdate(HWND hwnd) {
  RECT update{};
  GetUpdateRect(hwnd, &update, FALSE);
  return update;
}

// Paints what is pending and compares the picture with a fresh paint.
void ExpectFreshAfterPaint(HWND hwnd, Chart2D& chart, const std::string& when) {
  UpdateWindow(hwnd);
  std::string first;
  EXPECT_EQ(charttest::DifferencesFromFresh(hwnd, chart, kWidth, kHeight, first), 0) << when << ", first at " << first;
}

// A threshold's level line across group 2's x range [0, right].
void AddLevelLine(Chart2D& chart, double right, double level) {
  ChartData& line = chart.Data(2);
  line.SetSeriesCount(1);
  line.SetPoints(1, 2);
  for (int point : {1, 2}) {
    line.SetX(1, point, point == 1 ? 0 : right);
    line.SetY(1, point, level);
  }
}

// A trail that crosses itself over a shadow of an earlier one, on a grid.
class TrailChart : public ::testing::Test {
 protected:
  TrailChart() : window(charts::kChart2DClass, kWidth, kHeight), chart(*charts::Chart2DOf(window.hwnd())) {
    chart.SetBatched(true);
    chart.EditArea().margins = charts::PlotMargins{10, 20, 40, 10};
    for (AxisId id : {AxisId::X, AxisId::Y}) {
      chart.EditAxis(id).grid = charts::ChartGrid{charts::LinePattern::Dotted, RGB(120, 120, 120), true};
      chart.EditAxis(id).minimum = -100;
      chart.EditAxis(id).maximum = 100;
    }
    ChartData& data = chart.Data(1);
    data.SetSeriesCount(2);
    chart.EditStyle(1, 1).color = RGB(160, 160, 255);
    chart.EditStyle(1, 2).color = kRed;
    data.SetPoints(1, 400);
    for (int i = 1; i <= 400; ++i) Put(1, i, i + 1000);
    data.SetPoints(2, 1000);
    data.SetLastPoint(2, 0);
    chart.SetBatched(false);
    UpdateWindow(window.hwnd());
  }

  void Put(int series, int point, int step) {
    const double t = step * 0.11;
    chart.Data(1).SetX(series, point, 90 * std::sin(t * 1.7));
    chart.Data(1).SetY(series, point, 90 * std::sin(t * 2.9 + 0.4));
  }
  // A block of the trail, as the instrument plots it.
  void Block() {
    ChartData& data = chart.Data(1);
    chart.SetBatched(true);
    const int last = data.LastPoint(2);
    for (int k = 1; k <= kBlockPoints; ++k) Put(2, last + k, last + k);
    data.SetLastPoint(2, last + kBlockPoints);
    chart.SetBatched(false);
    UpdateWindow(window.hwnd());
  }

  ChartWindow window;
  Chart2D& chart;
};

TEST_F(TrailChart, AGrownPictureIsTheFreshPaintOfTheSameStateBlockAfterBlock) {
  const int before = chart.GrowthCount();
  constexpr int kBlocks = 40;
  for (int block = 0; block < kBlocks; ++block) {
    Block();
    ExpectFreshAfterPaint(window.hwnd(), chart, "block " + std::to_string(block));
  }
  EXPECT_EQ(chart.GrowthCount() - before, kBlocks) << "each block drew only its new stretch";
}

TEST_F(TrailChart, EveryOtherChangeMidTrailDrawsTheNewPicture) {
  for (int block = 0; block < 5; ++block) Block();
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  ChartData& data = chart.Data(1);
  const Change changes[] = {
      {"the trail's colour", [&] { chart.EditStyle(1, 2).color = kBlue; }},
      {"the scale", [&] { chart.EditAxis(AxisId::Y).maximum = 150; }},
      {"a point the trail drew", [&] { data.SetY(2, 3, 0); }},
      {"the shadow grown under the trail", [&] {
         data.SetPoints(1, 420);
         for (int i = 401; i <= 420; ++i) Put(1, i, i + 2000);
       }},
      {"the trail started again", [&] {
         chart.SetBatched(true);
         data.SetLastPoint(2, 0);
         for (int k = 1; k <= kBlockPoints; ++k) Put(2, k, k + 500);
         data.SetLastPoint(2, kBlockPoints);
         chart.SetBatched(false);
       }},
      {"a wide pen", [&] { chart.EditStyle(1, 2).lineWidth = 3; }},
      {"the shadow hidden", [&] { data.SetState(1, charts::SeriesState::Hidden); }},
  };
  for (const Change& change : changes) {
    change.make();
    ExpectFreshAfterPaint(window.hwnd(), chart, change.what);
    for (int block = 0; block < 3; ++block) Block();
    ExpectFreshAfterPaint(window.hwnd(), chart, std::string("after ") + change.what);
  }
}

// An outlined bar under a threshold's level line with dots at its ends,
// set to a new value block after block.
TEST(BarChart, ANewValueRepaintsTheSweptStripAsAFreshPaintDrawsIt) {
  ChartWindow window(charts::kChart2DClass, kWidth, kHeight);
  Chart2D& chart = *charts::Chart2DOf(window.hwnd());
  chart.SetBatched(true);
  chart.EditArea().margins = charts::PlotMargins{10, 10, 45, 13};
  chart.EditArea().clusterWidth = 100;
  chart.EditArea().barOutline = true;
  chart.EditGroup(1).type = charts::ChartType::Bar;
  chart.EditGroup(2).axis = AxisId::Y2;
  charts::ChartAxis& x = chart.EditAxis(AxisId::X);
  x.minimum = 0;
  x.maximum = 1;
  x.shown = false;
  for (AxisId id : {AxisId::Y, AxisId::Y2}) chart.SetAxisRange(id, 0, 5000);
  ChartData& bar = chart.Data(1);
  bar.SetSeriesCount(1);
  bar.SetPoints(1, 1);
  bar.SetX(1, 1, 0.5);
  chart.EditStyle(1, 1).color = kBlue;
  AddLevelLine(chart, 1, 3000);
  charts::SeriesStyle& level = chart.EditStyle(2, 1);
  level.color = level.symbolColor = kRed;
  level.lineWidth = 2;
  level.symbol = charts::SymbolShape::Dot;
  chart.SetBatched(false);
  UpdateWindow(window.hwnd());
  constexpr double kValues[] = {1000, 1200, 2990, 3010, 3500, 200, 4999, 0, 2500};
  for (double value : kValues) {
    bar.SetY(1, 1, value);
    const RECT update = PendingUpdate(window.hwnd());
    if (value == 1200) EXPECT_LT(update.bottom - update.top, 10) << "a small step repaints a strip, not the plot";
    ExpectFreshAfterPaint(window.hwnd(), chart, "value " + std::to_string(value));
  }
}

// A filled graph's value and cut areas under a threshold's line, sweeping
// to the right block by block as the live graph does, its points written
// ahead of the drawn run before the run takes them.
TEST(AreaChart, NewPointsRepaintTheColumnsTheyCoverAsAFreshPaintDrawsThem) {
  ChartWindow window(charts::kChart2DClass, kWidth, kHeight);
  Chart2D& chart = *charts::Chart2DOf(window.hwnd());
  chart.SetBatched(true);
  chart.EditArea().margins = charts::PlotMargins{10, 20, 40, 10};
  chart.EditGroup(1).type = charts::ChartType::Area;
  for (AxisId id : {AxisId::X, AxisId::Y}) chart.EditAxis(id).grid = charts::ChartGrid{charts::LinePattern::Dotted, RGB(120, 120, 120), true};
  chart.SetAxisRange(AxisId::X, 0, 10);
  chart.SetAxisRange(AxisId::Y, 0, 100);
  ChartData& areas = chart.Data(1);
  areas.SetSeriesCount(2);
  chart.EditStyle(1, 1).color = kBlue;
  chart.EditStyle(1, 2).color = RGB(0, 170, 0);
  for (int series : {1, 2}) {
    areas.SetPoints(series, 2000);
    areas.SetLastPoint(series, 0);
  }
  AddLevelLine(chart, 10, 60);
  chart.EditStyle(2, 1).color = kRed;
  chart.SetBatched(false);
  UpdateWindow(window.hwnd());
  int last = 0;
  for (int block = 0; block < 60; ++block) {
    areas.SetBatched(true);
    for (int k = 1; k <= 24; ++k) {
      const double t = (last + k) * 0.006;
      const double y = 50 + 40 * std::sin(t * 3.1) + 8 * std::sin(t * 41);
      areas.SetX(1, last + k, t);
      areas.SetY(1, last + k, y);
      areas.SetX(2, last + k, t);
      areas.SetY(2, last + k, std::min(y, 60.0));
    }
    areas.SetBatched(false);
    last += 24;
    chart.SetBatched(true);
    for (int series : {1, 2}) areas.SetLastPoint(series, last);
    chart.SetBatched(false);
    const RECT update = PendingUpdate(window.hwnd());
    if (block == 30) EXPECT_LT(update.right - update.left, 20) << "a block repaints the columns it covers, not the plot";
    ExpectFreshAfterPaint(window.hwnd(), chart, "block " + std::to_string(block));
  }
}

}  // namespace
}  // namespace growthchart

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

// The colours of the window as shown and of a fresh paint, row by row.
std::vector<uint32_t> Pixels(HBITMAP bitmap) {
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS), kHeight);
  DeleteDC(dc);
  DeleteObject(bitmap);
  for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

// Where the window's picture differs from a fresh paint: their count, and
// the first of them in `first`.
int Differences(HWND hwnd, Chart2D& chart, std::string& first) {
  const std::vector<uint32_t> shown = Pixels(RenderWindowToBitmap(hwnd));
  const std::vector<uint32_t> fresh = Pixels(chart.Render());
  int differ = 0;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i] != fresh[i] && differ++ == 0) first = std::to_string(i % kWidth) + ", " + std::to_string(i / kWidth);
  return differ;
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
    std::string first;
    ASSERT_EQ(Differences(window.hwnd(), chart, first), 0) << "block " << block << ", first at " << first;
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
    UpdateWindow(window.hwnd());
    std::string first;
    EXPECT_EQ(Differences(window.hwnd(), chart, first), 0) << change.what << ", first at " << first;
    for (int block = 0; block < 3; ++block) Block();
    EXPECT_EQ(Differences(window.hwnd(), chart, first), 0) << "after " << change.what << ", first at " << first;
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
  ChartData& line = chart.Data(2);
  line.SetSeriesCount(1);
  line.SetPoints(1, 2);
  line.SetX(1, 1, 0);
  line.SetX(1, 2, 1);
  line.SetY(1, 1, 3000);
  line.SetY(1, 2, 3000);
  charts::SeriesStyle& level = chart.EditStyle(2, 1);
  level.color = level.symbolColor = kRed;
  level.lineWidth = 2;
  level.symbol = charts::SymbolShape::Dot;
  chart.SetBatched(false);
  UpdateWindow(window.hwnd());
  constexpr double kValues[] = {1000, 1200, 2990, 3010, 3500, 200, 4999, 0, 2500};
  for (double value : kValues) {
    bar.SetY(1, 1, value);
    if (value == 1200) {
      RECT update{};
      GetUpdateRect(window.hwnd(), &update, FALSE);
      EXPECT_LT(update.bottom - update.top, 10) << "a small step repaints a strip, not the plot";
    }
    UpdateWindow(window.hwnd());
    std::string first;
    ASSERT_EQ(Differences(window.hwnd(), chart, first), 0) << "value " << value << ", first at " << first;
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
  ChartData& line = chart.Data(2);
  line.SetSeriesCount(1);
  line.SetPoints(1, 2);
  line.SetX(1, 1, 0);
  line.SetX(1, 2, 10);
  line.SetY(1, 1, 60);
  line.SetY(1, 2, 60);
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
    if (block == 30) {
      RECT update{};
      GetUpdateRect(window.hwnd(), &update, FALSE);
      EXPECT_LT(update.right - update.left, 20) << "a block repaints the columns it covers, not the plot";
    }
    UpdateWindow(window.hwnd());
    std::string first;
    ASSERT_EQ(Differences(window.hwnd(), chart, first), 0) << "block " << block << ", first at " << first;
  }
}

}  // namespace
}  // namespace growthchart

// A moving-paper chart keeps its picture and moves it with the paper: after
// every block the window's picture must be the one a fresh paint of the
// same chart gives, pixel for pixel, and every change that is not a move
// of the paper must show in the next picture.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "charts/ChartProjection.h"

namespace paperchart {
namespace {

using charts::AxisId;
using charts::Chart2D;
using charts::ChartData;
using charts::ChartType;
using charttest::ChartWindow;
using charttest::kBlue;
using charttest::kRed;

constexpr COLORREF kPlot = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kGrid = RGB(120, 120, 120);
constexpr double kPeriod = 1.0 / 64;
constexpr int kBlockSamples = 4;
// 10 s on 179 pixels: a block of 1/16 s moves the paper 1.12 pixels.
constexpr double kWindow = 10;
constexpr double kLevel = 40;

double Sample(int series, double t) { return 60 + 45 * std::sin(t * 2.3 + series) + 12 * std::sin(t * 17 + series); }

struct Look {
  const char* name;
  ChartType type;
  int width;
};

// A live trace on the paper of the plot {40, 10, 220, 140}: two signal
// series and a threshold's level line, with dotted grids both ways.
class PaperChart : public ::testing::TestWithParam<Look> {
 protected:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 160;

  PaperChart() : window(charts::kChart2DClass, kWidth, kHeight), chart(*charts::Chart2DOf(window.hwnd())) {
    chart.SetBatched(true);
    chart.SetBackground(RGB(212, 208, 200));
    chart.EditArea().margins = charts::PlotMargins{10, 20, 40, 20};
    chart.EditArea().plotBackground = kPlot;
    for (AxisId id : {AxisId::X, AxisId::Y}) {
      chart.EditAxis(id).grid = charts::ChartGrid{charts::LinePattern::Dotted, kGrid, true};
    }
    chart.EditAxis(AxisId::X).paper = true;
    chart.EditAxis(AxisId::Y).maximum = 129;
    chart.EditGroup(1).type = GetParam().type;
    ChartData& data = chart.Data(1);
    data.SetSeriesCount(2);
    for (int series = 1; series <= 2; ++series) {
      chart.EditStyle(1, series).color = series == 1 ? kBlue : kRed;
      chart.EditStyle(1, series).lineWidth = GetParam().width;
      data.SetPoints(series, 0);
    }
    // A level line far beyond either edge, as a threshold is drawn.
    chart.EditGroup(2).axis = AxisId::Y;
    ChartData& level = chart.Data(2);
    level.SetSeriesCount(1);
    chart.EditStyle(2, 1).color = kGreen;
    level.SetPoints(1, 2);
    level.SetX(1, 1, 0);
    level.SetY(1, 1, kLevel);
    level.SetX(1, 2, 1e6);
    level.SetY(1, 2, kLevel);
    MoveTo(3.3);
    chart.SetBatched(false);
    UpdateWindow(window.hwnd());
  }

  // Shows the samples up to `end`, the window's right edge, dropping
  // those left of its start, as the live graphs do.
  void MoveTo(double end) {
    chart.SetBatched(true);
    charts::ChartAxis& x = chart.EditAxis(AxisId::X);
    x.minimum = end - length;
    x.maximum = end;
    ChartData& data = chart.Data(1);
    for (int series = 1; series <= 2; ++series) {
      const int last = data.LastPoint(series);
      int first = 1;
      while (first <= last && data.X(series, first) < x.minimum) ++first;
      int count = last - first + 1;
      if (first > 1 && count > 0) data.MoveToFront(series, first, count);
      data.SetLastPoint(series, count);
      double t = count > 0 ? data.X(series, count) + kPeriod : std::ceil(x.minimum / kPeriod) * kPeriod;
      for (; t <= end + 1e-9; t += kPeriod) {
        if (count + 1 > data.Points(series)) {
          data.SetPoints(series, std::max(64, data.Points(series) * 2));
          data.SetLastPoint(series, count);
        }
        ++count;
        data.SetX(series, count, t);
        data.SetY(series, count, Sample(series, t));
      }
      data.SetLastPoint(series, count);
    }
    chart.SetBatched(false);
    now = end;
  }
  void Block() {
    MoveTo(now + kBlockSamples * kPeriod);
    UpdateWindow(window.hwnd());
  }

  // The pixels where the window's picture differs from a fresh paint.
  int Differences(std::string& first) {
    return charttest::DifferencesFromFresh(window.hwnd(), chart, kWidth, kHeight, first);
  }

  ChartWindow window;
  Chart2D& chart;
  double length = kWindow;
  double now = 0;
};

TEST_P(PaperChart, AMovedPictureIsTheFreshPaintOfTheSameStateBlockAfterBlock) {
  const int movesBefore = chart.PaperMoveCount();
  constexpr int kBlocks = 120;
  {
    std::string first;
    ASSERT_EQ(Differences(first), 0) << "before, first at " << first;
  }
  for (int block = 0; block < kBlocks; ++block) {
    Block();
    std::string first;
    ASSERT_EQ(Differences(first), 0) << "block " << block << ", first at " << first;
  }
  // Every block moves the picture: a series' allocation growing or a tick
  // moving its label changes nothing the content shows.
  EXPECT_EQ(chart.PaperMoveCount() - movesBefore, kBlocks) << "the picture was moved, not drawn again";
  // The paper moved by whole pixels; the shift was not (1.12 per block).
  const charts::ChartProjection projection(chart.PlotRect(), chart.Axis(AxisId::X), chart.Axis(AxisId::Y), false);
  EXPECT_TRUE(projection.Paper());
  EXPECT_NE(std::fmod(projection.Scale() * kBlockSamples * kPeriod, 1.0), 0.0);
}

// Each change that is not the paper's move must show in the next picture,
// whole: a picture moved from the stale one would not.
TEST_P(PaperChart, EveryOtherChangeMidScrollDrawsTheNewPicture) {
  for (int block = 0; block < 10; ++block) Block();
  struct Change {
    const char* what;
    std::function<void()> make;
    // A pixel of the new picture and its colour.
    POINT at;
    COLORREF shown;
  };
  const int row = 139 - static_cast<int>(kLevel);
  const Change changes[] = {
      {"a trace's colour", [&] { chart.EditStyle(2, 1).color = kBlue; }, {200, row}, kBlue},
      {"the plot's colour", [&] { chart.EditArea().plotBackground = RGB(250, 240, 200); }, {0, 0}, 0},
      {"the value scale", [&] {
         chart.EditAxis(AxisId::Y).maximum = 2 * 129;
       }, {200, 139 - static_cast<int>(kLevel / 2)}, kBlue},
      {"the time scale", [&] {
         charts::ChartAxis& x = chart.EditAxis(AxisId::X);
         x.maximum = x.minimum + kWindow * 1.05;
       }, {0, 0}, 0},
      {"the window's length", [&] {
         length = 2 * kWindow;
         MoveTo(now);
       }, {0, 0}, 0},
      {"a seek", [&] { MoveTo(now + 100); }, {0, 0}, 0},
      {"the grid taken away", [&] { chart.EditAxis(AxisId::Y).grid.pattern = charts::LinePattern::None; }, {0, 0}, 0},
      {"a point inside the run", [&] { chart.Data(1).SetY(1, chart.Data(1).LastPoint(1) / 2, 0); }, {0, 0}, 0},
      {"a series hidden", [&] { chart.Data(1).SetState(2, charts::SeriesState::Hidden); }, {0, 0}, 0},
  };
  for (const Change& change : changes) {
    change.make();
    UpdateWindow(window.hwnd());
    std::string first;
    EXPECT_EQ(Differences(first), 0) << change.what << ", first at " << first;
    if (change.shown) {
      charttest::Probe shown(RenderWindowToBitmap(window.hwnd()));
      EXPECT_EQ(shown.At(change.at.x, change.at.y), change.shown) << change.what;
    }
    // And the paper goes on moving from the new picture.
    for (int block = 0; block < 3; ++block) Block();
    EXPECT_EQ(Differences(first), 0) << "after " << change.what << ", first at " << first;
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, PaperChart,
                         ::testing::Values(Look{"ThinLines", ChartType::Plot, 1}, Look{"WideLines", ChartType::Plot, 3},
                                           Look{"Areas", ChartType::Area, 1}),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace paperchart

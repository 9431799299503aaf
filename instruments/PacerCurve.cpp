/*
 * Draws a pacing cycle as a chart of two series: a line that rises from 0 to 100 and falls back,
 * and a dot that moves over it. SetUp must come before BuildCurve and MoveMarker, which write into
 * the two series it creates. BuildCurve lays out the cycle and returns the dot to the origin;
 * MoveMarker then changes the dot alone.
 */
#include "instruments/PacerCurve.h"

#include "charts/ChartWindow.h"
#include "instruments/ReviewState.h"
#include "win32/DialogTemplate.h"

#include <utility>
#include <vector>

namespace pacer_curve {

void RegisterTemplate(UINT templateId, int rateLabelId, int targetLabelId, int chartId) {
  charts::RegisterChartClasses();
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 186;
  dialog.cy = 86;
  // The chart takes the height from 16 to 86, below two labels of 8 units each. A rateLabelId of 0
  // leaves out both labels, but the chart keeps its place.
  dialog.items.push_back({chartId, charts::kChart2DClass, u"", WS_VISIBLE, 0, 10, 16, 162, 70});
  if (rateLabelId != 0) {
    dialog.items.push_back({rateLabelId, u"Edit", u"", WS_VISIBLE | ES_READONLY, 0, 0, 0, 185, 8});
    dialog.items.push_back({targetLabelId, u"Edit", u"", WS_VISIBLE | ES_READONLY, 0, 0, 8, 185, 8});
  }
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(templateId), std::move(dialog));
}

void SetUp(charts::Chart2D& chart) {
  charts::ChartData& data = chart.Data(1);
  data.SetLayout(charts::DataLayout::XPerSeries);
  data.SetSeriesCount(2);
  data.SetPoints(2, 2);
  data.SetLastPoint(2, 1);
  charts::ChartAxis& y = chart.EditAxis(charts::AxisId::Y);
  y.minimum = -20;
  y.maximum = 110;
}

void SetUpOnScreen(charts::Chart2D& chart) {
  SetUp(chart);
  if (TheReviewState().sessionMode != kSessionReview) chart.SetWantsKeys(true);
}

void ApplyStyle(charts::Chart2D& chart, const PacerState& state) {
  charts::SeriesStyle& curve = chart.EditStyle(1, 1);
  curve.color = state.lineColor;
  curve.lineWidth = state.lineWidth;
  curve.symbol = charts::SymbolShape::None;
  charts::SeriesStyle& marker = chart.EditStyle(1, 2);
  marker.symbolColor = state.symbolColor;
  marker.symbolSize = state.symbolSize;
  marker.symbol = charts::SymbolShape::Dot;
  marker.pattern = charts::LinePattern::None;
}

void BuildCurve(charts::Chart2D& chart, const PacerState& state) {
  charts::ChartAxis& x = chart.EditAxis(charts::AxisId::X);
  x.minimum = -0.1 * state.cyclePeriod;
  x.maximum = 1.15 * state.cyclePeriod;
  // Each hold adds a point only when it lasts: period 4, in 1, hold in 0.5 and hold out 1 give
  // (0,0), (1,100), (1.5,100), (3,0), (4,0). Without holds three points remain.
  std::vector<std::pair<double, double>> points{{0, 0}, {state.inDuration, 100}};
  if (state.holdInDuration > 0) points.emplace_back(state.inDuration + state.holdInDuration, 100);
  points.emplace_back(state.cyclePeriod - state.holdOutDuration, 0);
  if (state.holdOutDuration > 0) points.emplace_back(state.cyclePeriod, 0);
  charts::ChartData& data = chart.Data(1);
  data.SetBatched(true);
  data.SetX(2, 1, 0);
  data.SetY(2, 1, 0);
  data.SetPoints(1, static_cast<int>(points.size()));
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    data.SetX(1, i + 1, points[i].first);
    data.SetY(1, i + 1, points[i].second);
  }
  data.SetBatched(false);
}

void MoveMarker(charts::Chart2D& chart, double xValue, double yValue) {
  charts::ChartData& data = chart.Data(1);
  data.SetBatched(true);
  data.SetX(2, 1, xValue);
  data.SetY(2, 1, yValue);
  data.SetBatched(false);
}

void FitChart(CWnd& chartWindow, charts::Chart2D* chart, int top, int width, int height) {
  // The area is relative to the chart window, which itself starts at `top`: with top 16 and height
  // 100 the window is 84 high and the area runs from 3 to 81.
  if (chart) chart->EditArea().location = RECT{0, 3, width, height - top - 3};
  chartWindow.MoveWindow(0, top, width, height - top, TRUE);
}

}  // namespace pacer_curve

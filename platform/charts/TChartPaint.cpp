// Drawing the flat chart: colour-grid cells, lines, grids, axes with value
// or custom labels, and the cursor tools.
#include <algorithm>
#include <cmath>

#include "charts/ChartAxis.h"
#include "charts/ChartDrawing.h"
#include "charts/ChartProjection.h"
#include "charts/TChart.h"
#include "win32/Window.h"

namespace charts {
namespace {

// Draws a chart onto a device context, filling the panel first and then handing over to the flat
// or the 3-D painter by the view's setting. The flat painter builds one projection from the plot
// rectangle and the current bottom and left ranges, and series, grid lines, cursors and axis marks
// are all placed through it, so they line up. Ticks are worked out once per axis and serve both
// grid lines and value labels.
constexpr int kTChartXLabelRoom = 60;
constexpr int kTChartYLabelRoom = 25;

// An axis's increment is the finest step between its labels: it is widened
// by 2, 5, 10, 20 ... times where its labels would not have their room.
double LabelStep(double increment, double span, int length, int room) {
  // An empty span or plot would make the division below meaningless, so the increment comes back
  // unwidened.
  if (span <= 0 || length <= 0) return increment;
  const double pixels = increment * length / span;
  // With increment 1 over a span of 100 on 400 pixels, a label gets 4 pixels; for a room of 60 the
  // factors 1, 2, 5 and 10 fall short and 20 gives 80, so the step is 20. The 1e9 bound ends the
  // search when no factor would do.
  for (double factor = 1;; factor *= 10)
    for (const double times : {1.0, 2.0, 5.0})
      if (pixels * factor * times >= room || factor > 1e9) return increment * factor * times;
}

// Tick values of an axis: at its increment when it has one.
std::vector<double> Ticks(const TAxis& axis, double low, double high, int length, int room) {
  if (axis.increment <= 0) return TickValues(low, high, length, room);
  const double step = LabelStep(axis.increment, std::fabs(high - low), length, room);
  std::vector<double> ticks;
  // The small tolerance keeps a tick that rounding has put just above a multiple of the step:
  // 3.0000000000000004 steps still rounds up to 3, not 4. Taking the smaller end lets a reversed
  // range work too.
  const double first = std::ceil(std::min(low, high) / step - 1e-9) * step;
  // The cap of 1000 ticks also ends the loop if the step is too small to change the tick.
  for (double tick = first; tick <= std::max(low, high) + step * 1e-9 && ticks.size() < 1000; tick += step)
    ticks.push_back(tick);
  return ticks;
}

void PaintCells(HDC hdc, const TSeries& series, const ChartProjection& projection) {
  for (const TPoint& p : series.points) {
    // A cell reaches one axis unit right and up from its point; z is its place on the left axis
    // and y only picks the colour.
    const POINT a = projection.ToPixel(p.x, p.z);
    const POINT b = projection.ToPixel(p.x + 1, p.z + 1);
    // Pixel rows may run against the axis values, so the corners are sorted into a proper
    // rectangle.
    FillSolid(hdc, RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
              series.palette.ColorOf(p.y));
  }
}

void PaintLine(HDC hdc, const TSeries& series, const ChartProjection& projection) {
  if (!series.penVisible || series.points.size() < 2) return;
  std::vector<POINT> line;
  line.reserve(series.points.size());
  for (const TPoint& p : series.points) line.push_back(projection.ToPixel(p.x, p.y));
  ScopedObject pen(hdc, MakePen(series.pattern, series.penWidth, series.color));
  Polyline(hdc, line.data(), static_cast<int>(line.size()));
}

void PaintCursor(HDC hdc, const TCursorTool& tool, const ChartProjection& projection) {
  if (!tool.active) return;
  const POINT at = projection.ToPixel(tool.x, tool.y);
  ScopedObject pen(hdc, MakePen(tool.pattern, 1, tool.color));
  SetBkMode(hdc, TRANSPARENT);
  // Vertical passes true and false, Horizontal false and true, and Both passes true twice.
  DrawCrossLines(hdc, at, projection.Plot(), tool.style != TCursorStyle::Horizontal, tool.style != TCursorStyle::Vertical);
}

}  // namespace

void TChart::Paint(HDC hdc, const RECT&) const {
  ++paintCount_;
  const int saved = SaveDC(hdc);
  // The whole client area is filled whatever the clip rectangle says, so nothing of the previous
  // picture remains.
  FillSolid(hdc, RECT{0, 0, clientSize_.cx, clientSize_.cy}, panel_);
  if (view3D_.enabled)
    PaintSurface(hdc);
  else
    PaintFlat(hdc);
  RestoreDC(hdc, saved);
}

void TChart::PaintFlat(HDC hdc) const {
  const RECT plot = PlotRect();
  const double xLow = CurrentMinimum(TAxisId::Bottom), xHigh = CurrentMaximum(TAxisId::Bottom);
  const double yLow = CurrentMinimum(TAxisId::Left), yHigh = CurrentMaximum(TAxisId::Left);
  const ChartAxis across = RangeOf(xLow, xHigh);
  const ChartAxis up = RangeOf(yLow, yHigh);
  const ChartProjection projection(plot, across, up, false);
  // Without a usable projection only the panel colour is left showing.
  if (!projection.Valid()) return;
  const TAxis& bottom = Axis(TAxisId::Bottom);
  const TAxis& left = Axis(TAxisId::Left);
  const std::vector<double> xTicks = Ticks(bottom, xLow, xHigh, plot.right - plot.left, kTChartXLabelRoom);
  const std::vector<double> yTicks = Ticks(left, yLow, yHigh, plot.bottom - plot.top, kTChartYLabelRoom);

  const int clipped = SaveDC(hdc);
  IntersectClipRect(hdc, plot.left, plot.top, plot.right, plot.bottom);
  // Series are painted in index order, so later ones cover earlier ones; grid lines and cursors
  // follow, or colour cells would hide them.
  for (const TSeries& series : series_) {
    if (!series.active) continue;
    if (series.kind == TSeriesKind::ColorGrid)
      PaintCells(hdc, series, projection);
    else
      PaintLine(hdc, series, projection);
  }
  std::vector<int> columns, rows;
  for (double tick : xTicks) columns.push_back(projection.ToPixel(tick, yLow).x);
  for (double tick : yTicks) rows.push_back(projection.ToPixel(xLow, tick).y);
  if (bottom.visible && bottom.gridVisible) PaintGridLines(hdc, plot, false, columns, LinePattern::Dotted, bottom.gridColor);
  if (left.visible && left.gridVisible) PaintGridLines(hdc, plot, true, rows, LinePattern::Dotted, left.gridColor);
  for (const TCursorTool& tool : tools_) PaintCursor(hdc, tool, projection);
  // The clip to the plot must be lifted here, because axis labels lie outside it.
  RestoreDC(hdc, clipped);

  // Custom labels replace the value labels of their axis.
  auto marks = [&](const TAxis& axis, const std::vector<double>& ticks, bool vertical) {
    std::vector<AxisMark> result;
    auto at = [&](double v) {
      const POINT p = vertical ? projection.ToPixel(xLow, v) : projection.ToPixel(v, yLow);
      return static_cast<int>(vertical ? p.y : p.x);
    };
    // Only the labels change: grid lines still stand at the ticks.
    if (!axis.customLabels.empty()) {
      for (const TCustomLabel& label : axis.customLabels) result.push_back(AxisMark{at(label.value), label.text, label.color});
      return result;
    }
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    for (double tick : ticks) result.push_back(AxisMark{at(tick), ValueLabel(tick, step), axis.labelColor});
    return result;
  };
  if (bottom.visible)
    PaintAxisMarks(hdc, plot, Edge::Bottom, bottom.lineColor, bottom.fontSize, marks(bottom, xTicks, false),
                   bottom.labelsVisible, nullptr, bottom.lineVisible);
  if (left.visible)
    PaintAxisMarks(hdc, plot, Edge::Left, left.lineColor, left.fontSize, marks(left, yTicks, true), left.labelsVisible,
                   nullptr, left.lineVisible);
}

}  // namespace charts

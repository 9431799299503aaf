/*
 * Configures a chart as a single bar with up to two threshold lines and then updates it block by
 * block. SetUp has to run before the value, colour and threshold functions, because they address
 * the series and points it creates. The bar is drawn against axis Y and the lines against the
 * hidden axis Y2, so range and reversal are applied to both axes to keep the lines level with the
 * bar's scale. No state is kept here apart from the default bar size that Layout turns; the rest
 * lives in the chart passed in.
 */
#include "instruments/BarChart.h"

#include <utility>

#include "charts/ChartWindow.h"
#include "datafiles/Formatting.h"
#include "instruments/CInstrument.h"
#include "win32/DialogTemplate.h"

namespace bar_chart {

namespace {
constexpr int kChartId = 8001;
constexpr int kLabelId = 8007;
}  // namespace

void RegisterTemplate(UINT templateId, bool withLabel) {
  charts::RegisterChartClasses();
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 45;
  dialog.cy = 78;
  if (withLabel) dialog.items.push_back({kLabelId, u"Edit", u"", ES_CENTER | ES_READONLY, 0, 0, 0, 45, 8});
  // The chart starts at y 8 with or without the label, and 8 + 70 fills the template's height of
  // 78.
  dialog.items.push_back({kChartId, charts::kChart2DClass, u"", WS_VISIBLE, 0, 0, 8, 45, 70});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(templateId), std::move(dialog));
}

void SetUp(charts::Chart2D& chart) {
  chart.EditGroup(1).type = charts::ChartType::Bar;
  chart.EditGroup(2).type = charts::ChartType::Plot;
  chart.EditGroup(2).axis = charts::AxisId::Y2;
  charts::ChartData& bar = chart.Data(1);
  bar.SetSeriesCount(1);
  bar.SetPoints(1, 1);
  bar.SetX(1, 1, 0.5);
  bar.SetY(1, 1, 0.0);
  charts::ChartData& lines = chart.Data(2);
  lines.SetSeriesCount(2);
  // Each line runs from x 0 to x 1, the full width of the x axis set below, while the bar stands
  // in the middle at 0.5. The lines stay hidden until DrawThresholds shows them.
  for (int series = 1; series <= 2; ++series) {
    lines.SetPoints(series, 2);
    lines.SetX(series, 1, 0.0);
    lines.SetX(series, 2, 1.0);
    lines.SetState(series, charts::SeriesState::Hidden);
  }
  chart.EditArea().clusterWidth = 100;
  charts::ChartAxis& x = chart.EditAxis(charts::AxisId::X);
  x.minimum = 0.0;
  x.maximum = 1.0;
  x.shown = false;
  chart.EditAxis(charts::AxisId::Y2).shown = false;
}

void ApplyColours(charts::Chart2D& chart, COLORREF background) {
  chart.SetBackground(background);
  chart.EditArea().plotBackground = background;
  const COLORREF contrast = ContrastColor(background);
  chart.EditAxis(charts::AxisId::X).lineColor = contrast;
  chart.EditAxis(charts::AxisId::Y).lineColor = contrast;
}

void Layout(charts::Chart2D& chart, bool horizontal, bool largeFont) {
  // This is a reference to the shared default, so the swap outlasts the call. A default of 100 by
  // 300 becomes 300 by 100 for a horizontal bar, and a second horizontal call leaves it alone.
  CSize& size = SizeClassDefault(0);
  if ((size.cx > size.cy) != horizontal) std::swap(size.cx, size.cy);
  chart.EditArea().horizontal = horizontal;
  chart.EditAxis(charts::AxisId::Y).fontSize = largeFont ? 14.0 : 8.25;
  charts::PlotMargins& margins = chart.EditArea().margins;
  // Both branches set the same three margins, so turning a bar leaves no margin behind from the
  // other orientation.
  if (!horizontal) {
    margins.bottom = 8;
    margins.left = largeFont ? 78 : 45;
    margins.right = 13;
  } else {
    margins.bottom = largeFont ? 25 : 16;
    margins.left = margins.right = largeFont ? 40 : 25;
  }
}

void ShowValueAxis(charts::Chart2D& chart, bool shown, bool reversed) {
  chart.EditAxis(charts::AxisId::Y).shown = shown;
  chart.EditAxis(charts::AxisId::Y).reversed = reversed;
  chart.EditAxis(charts::AxisId::Y2).reversed = reversed;
}

void SetScale(charts::Chart2D& chart, double minimum, double maximum) {
  // A range of 10..50 puts the origin at 10 and one of -50..-10 puts it at -10. A range that spans
  // or touches zero, such as -20..30 or 0..100, is left to the chart.
  const auto origin = minimum < 0 && maximum < 0   ? charts::OriginPlacement::Maximum
                      : minimum > 0 && maximum > 0 ? charts::OriginPlacement::Minimum
                                                   : charts::OriginPlacement::Automatic;
  SetScale(chart, minimum, maximum, origin);
}

void SetScale(charts::Chart2D& chart, double minimum, double maximum, charts::OriginPlacement origin) {
  for (charts::AxisId id : {charts::AxisId::Y, charts::AxisId::Y2}) chart.SetAxisRange(id, minimum, maximum);
  chart.SetOriginPlacement(charts::AxisId::Y, origin);
}

void SetValue(charts::Chart2D& chart, double value) { chart.Data(1).SetY(1, 1, value); }

// Set every block: an unchanged colour leaves the chart alone, so that it
// repaints for the new value only.
void SetColour(charts::Chart2D& chart, COLORREF color) {
  if (chart.Style(1, 1).color != color) chart.EditStyle(1, 1).color = color;
}

void DrawThresholds(charts::Chart2D& chart, bool first, bool second, charts::SymbolShape symbol, double minimum,
                    double maximum, double threshold1, double threshold2) {
  // Batching is ended on the last line, so a new early exit from this function would have to end
  // it too. The return inside the lambda leaves only the lambda.
  chart.SetBatched(true);
  // Drawn every block: what is already so is left alone, so that the chart
  // repaints only what changed.
  if (first) {
    chart.SetAxisRange(charts::AxisId::Y2, minimum, maximum);
    auto style = [&chart, symbol](int series, COLORREF color) {
      const charts::SeriesStyle shown = chart.Style(2, series);
      if (shown.color == color && shown.symbolColor == color && shown.symbol == symbol && shown.lineWidth == 2)
        return;
      charts::SeriesStyle& line = chart.EditStyle(2, series);
      line.color = line.symbolColor = color;
      line.symbol = symbol;
      line.lineWidth = 2;
    };
    style(1, kThresholdColor);
    if (second) style(2, kSecondThresholdColor);
    PlaceThresholds(chart, second, threshold1, threshold2);
  }
  charts::ChartData& lines = chart.Data(2);
  lines.SetState(1, first ? charts::SeriesState::Shown : charts::SeriesState::Hidden);
  // The second line depends on the first: with first false and second true, both are hidden.
  lines.SetState(2, first && second ? charts::SeriesState::Shown : charts::SeriesState::Hidden);
  chart.SetBatched(false);
}

// Both points of a line get the same value, which makes it level across the plot. With second
// false, the second line keeps its old values.
void PlaceThresholds(charts::Chart2D& chart, bool second, double threshold1, double threshold2) {
  charts::ChartData& lines = chart.Data(2);
  lines.SetY(1, 1, threshold1);
  lines.SetY(1, 2, threshold1);
  if (!second) return;
  lines.SetY(2, 1, threshold2);
  lines.SetY(2, 2, threshold2);
}

}  // namespace bar_chart

/*
 * Gives the chart instruments their dialog template, fits the chart to its window, and styles base
 * line, grid and event marks. The functions keep no state of their own: they work on the window,
 * chart or style passed in, and StyleEventMark alone also reads the shared review state.
 */
#include "instruments/InstrumentChart.h"

#include <algorithm>
#include <utility>

#include "charts/ChartWindow.h"
#include "instruments/ReviewState.h"
#include "win32/DialogTemplate.h"

namespace instrument_chart {

void RegisterTemplate(UINT templateId, int chartId, short cx, short cy, short chartTop, short chartCx, short chartCy) {
  // The window class comes first because a dialog can create its control only from a class already
  // registered.
  charts::RegisterChartClasses();
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = cx;
  dialog.cy = cy;
  dialog.items.push_back({chartId, charts::kChart2DClass, u"", WS_VISIBLE, 0, 0, chartTop, chartCx, chartCy});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(templateId), std::move(dialog));
}

void FitChart(CWnd& chartWindow, charts::Chart2D* chart, int x, int y, int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // A height of 100 gives an area from 3 to 97; below 6 the area shrinks to nothing at 3 instead
  // of turning inside out.
  if (chart) chart->EditArea().location = RECT{0, 3, width, 3 + std::max(0, height - 6)};
  chartWindow.MoveWindow(x, y, width, height, TRUE);
}

void FitToClient(CWnd& instrument, CWnd& chartWindow, charts::Chart2D* chart) {
  CRect client;
  instrument.GetClientRect(&client);
  FitChart(chartWindow, chart, 0, 0, client.Width(), client.Height());
}

charts::OriginPlacement OriginFor(double minimum, double maximum) {
  // A bound of exactly 0 fails both tests, so 0 to 100 gets the automatic placement.
  if (minimum < 0 && maximum < 0) return charts::OriginPlacement::Maximum;
  if (minimum > 0 && maximum > 0) return charts::OriginPlacement::Minimum;
  return charts::OriginPlacement::Automatic;
}

void SetGrid(charts::Chart2D& chart, bool on, COLORREF color) {
  for (charts::AxisId id : {charts::AxisId::X, charts::AxisId::Y}) {
    charts::ChartGrid& grid = chart.EditAxis(id).grid;
    grid.pattern = on ? charts::LinePattern::Dotted : charts::LinePattern::None;
    grid.color = color;
    grid.automaticSpacing = true;
  }
}

void StyleEventMark(charts::SeriesStyle& style, int kind) {
  const EventMarkerLook& look = TheReviewState().eventLook;
  // Kinds count from 1 and the look arrays from 0, so kind 1 reads entry 0.
  style.pattern = static_cast<charts::LinePattern>(std::clamp<int>(look.pattern[kind - 1], 1, 7));
  style.lineWidth = std::max<int>(1, look.width[kind - 1]);
}

}  // namespace instrument_chart

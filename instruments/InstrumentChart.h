// Chart chores the chart instruments share: the chart fitted to the
// instrument's client area, the base line of bars for a value range and the
// major grid of both axes.
#pragma once

#include "charts/Chart2D.h"
#include "mfc/CWnd.h"

namespace instrument_chart {

// Registers the dialog template of a chart instrument: a child dialog of
// cx x cy dialog units holding one 2-D chart control at (0, chartTop).
void RegisterTemplate(UINT templateId, int chartId, short cx, short cy, short chartTop, short chartCx, short chartCy);

// The chart window takes the rectangle (in its parent's client area) and
// its chart area fills the window but for 3 pixels free above and below:
// the chart draws its plot where the area says, whatever the window's size.
void FitChart(CWnd& chartWindow, charts::Chart2D* chart, int x, int y, int width, int height);
// The chart window covers the instrument's client area.
void FitToClient(CWnd& instrument, CWnd& chartWindow, charts::Chart2D* chart);
// Bars stand on the minimum when the range lies above zero, hang from the
// maximum when it lies below, and grow from zero otherwise.
charts::OriginPlacement OriginFor(double minimum, double maximum);
// Dotted major grid lines on the X and Y axes in the colour, or none.
void SetGrid(charts::Chart2D& chart, bool on, COLORREF color);
// The line of an event mark of kind 1 to 12 as the program's event styles
// draw it: its pattern and width.
void StyleEventMark(charts::SeriesStyle& style, int kind);

}  // namespace instrument_chart

// The breath curve a breathing pacer and its children draw on their chart:
// one cycle (inhale ramp, hold, exhale ramp, hold) as series 1 and the
// running marker as series 2.
#pragma once

#include "charts/Chart2D.h"
#include "instruments/InstrumentBlocks.h"
#include "mfc/AfxWin.h"

namespace pacer_curve {

constexpr int kChartId = 8082;

// The template of a pacer (with its two rate labels) or of a child.
void RegisterTemplate(UINT templateId, int rateLabelId, int targetLabelId, int chartId = kChartId);
// Two series of their own x values, the y axis from -20 to 110.
void SetUp(charts::Chart2D& chart);
// SetUp for an instrument's curve on a screen: outside a review, keys
// pressed on the curve reach the screen's shortcuts (a review has none).
void SetUpOnScreen(charts::Chart2D& chart);
void ApplyStyle(charts::Chart2D& chart, const PacerState& state);
// The x axis around one cycle, the curve's points and the marker at the
// start.
void BuildCurve(charts::Chart2D& chart, const PacerState& state);
void MoveMarker(charts::Chart2D& chart, double x, double y);
// The chart's area inside the window, leaving a small margin.
void FitChart(CWnd& chartWindow, charts::Chart2D* chart, int top, int width, int height);

}  // namespace pacer_curve

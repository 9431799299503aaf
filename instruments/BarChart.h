// The chart look that the bar graph and the bar child share: one bar (chart
// group 1, one series of one point at x 0.5) and two threshold lines (chart
// group 2, two series of two points against axis y2).
#pragma once

#include "charts/Chart2D.h"

namespace bar_chart {

constexpr COLORREF kThresholdColor = RGB(255, 128, 0);
constexpr COLORREF kSecondThresholdColor = RGB(255, 213, 64);

// Registers the chart classes and the dialog template of a bar window:
// the chart control 8001 below an optional label 8007.
void RegisterTemplate(UINT templateId, bool withLabel);
void SetUp(charts::Chart2D& chart);
// Background, plot area and contrasting axis lines.
void ApplyColours(charts::Chart2D& chart, COLORREF background);
// Orientation, axis font and plot margins; also turns the default size of
// new bars to the orientation of the last bar laid out.
void Layout(charts::Chart2D& chart, bool horizontal, bool largeFont);
void ShowValueAxis(charts::Chart2D& chart, bool shown, bool reversed);
// Axes y and y2 get the limits; the origin lies at the end nearer zero.
void SetScale(charts::Chart2D& chart, double minimum, double maximum);
void SetScale(charts::Chart2D& chart, double minimum, double maximum, charts::OriginPlacement origin);
void SetValue(charts::Chart2D& chart, double value);
void SetColour(charts::Chart2D& chart, COLORREF color);
// Shows the lines that are on, in their colours, at their values.
void DrawThresholds(charts::Chart2D& chart, bool first, bool second, charts::SymbolShape symbol,
                    double minimum, double maximum, double threshold1, double threshold2);
void PlaceThresholds(charts::Chart2D& chart, bool second, double threshold1, double threshold2);

}  // namespace bar_chart

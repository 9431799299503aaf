// Drawing helpers the chart controls share: pens for line patterns, label
// fonts, axis steps and label texts, and a scoped object selection.
#pragma once

#include <string>
#include <vector>

#include "charts/ChartCodes.h"
#include "gdi/Gdi.h"

namespace charts {

// Selects a GDI object into a DC for a scope and deletes it afterwards.
class ScopedObject {
 public:
  ScopedObject(HDC hdc, HGDIOBJ object) : hdc_(hdc), object_(object), old_(SelectObject(hdc, object)) {}
  ~ScopedObject() {
    SelectObject(hdc_, old_);
    DeleteObject(object_);
  }
  ScopedObject(const ScopedObject&) = delete;
  ScopedObject& operator=(const ScopedObject&) = delete;

 private:
  HDC hdc_;
  HGDIOBJ object_;
  HGDIOBJ old_;
};

HPEN MakePen(LinePattern pattern, int width, COLORREF color);
// A label font of the given size in points.
HFONT MakeLabelFont(double points);

// Values of the ticks between minimum and maximum (either order) at a round
// step chosen so that about `room` pixels separate them along `length`.
std::vector<double> TickValues(double minimum, double maximum, int length, int room);
// The multiples of step between minimum and maximum (either order); none
// for a step that is not positive.
std::vector<double> SpacedValues(double minimum, double maximum, double step);
// The same appended to `ticks`, for callers that keep their buffer.
void AppendTickValues(double minimum, double maximum, int length, int room, std::vector<double>& ticks);
void AppendSpacedValues(double minimum, double maximum, double step, std::vector<double>& ticks);
// A tick's text with as many decimals as the step between ticks needs.
std::u16string ValueLabel(double value, double step);
std::u16string FixedLabel(double value, int decimals);
// Seconds as hh:mm:ss (of the day, for a time base that is a clock time).
std::u16string TimeLabel(double seconds);

// The four places an axis can be drawn.
enum class Edge { Bottom, Left, Right, Top };

// A tick of an axis: where it is along the axis (pixels) and its label.
struct AxisMark {
  int at;
  std::u16string text;
  COLORREF color;
};

// Draws an axis line along an edge of the plot (unless `axisLine` is false)
// and a tick with its label (unless `labels` is false) for each mark. With
// `room`, a label along the top or bottom that would cross its left or
// right side is moved inward to show whole (the end labels of an axis that
// spans the plot).
void PaintAxisMarks(HDC hdc, const RECT& plot, Edge edge, COLORREF lineColor, double fontSize,
                    const std::vector<AxisMark>& marks, bool labels, const RECT* room = nullptr, bool axisLine = true);

// Grid lines across the plot at pixel positions: rows (`across` true) or
// columns.
void PaintGridLines(HDC hdc, const RECT& plot, bool across, const std::vector<int>& positions, LinePattern pattern,
                    COLORREF color);

// A vertical line through `at` from the top of `box` to its bottom and a
// horizontal one across it, each when asked for.
void DrawCrossLines(HDC hdc, POINT at, const RECT& box, bool vertical, bool horizontal);

void DrawLabel(HDC hdc, int x, int y, const std::u16string& text, UINT align, COLORREF color);
void FillSolid(HDC hdc, const RECT& rect, COLORREF color);

}  // namespace charts

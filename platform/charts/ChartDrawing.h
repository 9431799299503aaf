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
// A tick's text with as many decimals as the step between ticks needs.
std::u16string ValueLabel(double value, double step);
// Seconds as hh:mm:ss (of the day, for a time base that is a clock time).
std::u16string TimeLabel(double seconds);

void DrawLabel(HDC hdc, int x, int y, const std::u16string& text, UINT align, COLORREF color);
void FillSolid(HDC hdc, const RECT& rect, COLORREF color);

}  // namespace charts

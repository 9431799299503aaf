/*
 * Works out tick values and label texts, and paints axes, grid lines, labels and fills through
 * GDI. Both tick calculations settle on a step and share one generator of its multiples. Ticks
 * come out in axis units while painting takes pixels and finished texts, so the caller converts
 * between the two. Pens and fonts are selected for a scope only, but text alignment, text color
 * and background mode stay changed in the DC.
 */
#include "charts/ChartDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace charts {

// The caller owns the pen, usually by handing it to a ScopedObject. Long and short dashes share
// one GDI style, and a width below 1 is raised to 1.
HPEN MakePen(LinePattern pattern, int width, COLORREF color) {
  int style = PS_SOLID;
  switch (pattern) {
    case LinePattern::None:
      style = PS_NULL;
      break;
    case LinePattern::LongDash:
    case LinePattern::ShortDash:
      style = PS_DASH;
      break;
    case LinePattern::Dotted:
      style = PS_DOT;
      break;
    case LinePattern::LongShortLongDash:
      style = PS_DASHDOTDOT;
      break;
    case LinePattern::DashDot:
      style = PS_DASHDOT;
      break;
    case LinePattern::Solid:
      break;
  }
  return CreatePen(style, std::max(width, 1), color);
}

HFONT MakeLabelFont(double points) {
  // Assumes 96 pixels per inch: 9 points give 9 * 96 / 72 = 12 pixels. The negative sign asks for
  // that character height rather than the height of the whole line cell.
  const int height = -static_cast<int>(std::lround(points * 96 / 72));
  return CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, u"Sans");
}

namespace {

// Appends the multiples of step from low up to high, at most count + 1 of
// them. Counted steps, so a range too narrow for its magnitude (where adding
// the step changes nothing) still ends.
void AppendMultiples(double low, double high, double step, int count, std::vector<double>& ticks) {
  // The slack lets a quotient that rounding left a hair above a whole number count as that number;
  // otherwise the tick at the low end would be lost.
  const double first = std::ceil(low / step - 1e-9) * step;
  for (int k = 0; k <= count; ++k) {
    const double tick = first + k * step;
    if (tick > high + step * 1e-9) break;
    // A rounding residue near zero is stored as exactly 0, since a tiny negative one would be
    // labelled "-0".
    ticks.push_back(std::abs(tick) < step * 1e-9 ? 0 : tick);
  }
}

}  // namespace

// For 0 to 100 over 400 pixels with room 50, at most 8 steps fit, so the rough step is 12.5 and
// the magnitude 10. The factors try 10, then 20, which is enough: ticks at 0, 20, up to 100.
void AppendTickValues(double minimum, double maximum, int length, int room, std::vector<double>& ticks) {
  const double low = std::min(minimum, maximum);
  const double high = std::max(minimum, maximum);
  const double span = high - low;
  // Written as a negated comparison so that a span that is not a number is refused too.
  if (!(span > 0) || length <= 0 || room <= 0) return;
  const int most = std::max(1, length / room);
  const double rough = span / most;
  const double magnitude = std::pow(10, std::floor(std::log10(rough)));
  double step = magnitude;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * magnitude;
    if (step >= rough) break;
  }
  AppendMultiples(low, high, step, most + 1, ticks);
}

std::vector<double> TickValues(double minimum, double maximum, int length, int room) {
  std::vector<double> ticks;
  AppendTickValues(minimum, maximum, length, room, ticks);
  return ticks;
}

void AppendSpacedValues(double minimum, double maximum, double step, std::vector<double>& ticks) {
  const double low = std::min(minimum, maximum);
  const double high = std::max(minimum, maximum);
  // A step so small that the axis would carry more ticks than pixels is
  // refused rather than drawn as a solid bar.
  constexpr double kMostTicks = 10000;
  // Must come before the cast below, which relies on a bounded quotient. Equal ends pass and give
  // one tick when that value is a multiple of the step.
  if (!(step > 0) || !(high >= low) || (high - low) / step > kMostTicks) return;
  AppendMultiples(low, high, step, static_cast<int>((high - low) / step) + 1, ticks);
}

std::vector<double> SpacedValues(double minimum, double maximum, double step) {
  std::vector<double> ticks;
  AppendSpacedValues(minimum, maximum, step, ticks);
  return ticks;
}

namespace {
std::u16string Widen(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }
}  // namespace

std::u16string ValueLabel(double value, double step) {
  // A step of 0.05 has -log10 of about 1.3 and gets 2 decimals. The slack keeps 0.01 at 2 decimals
  // should its logarithm round slightly above 2.
  return FixedLabel(value, step >= 1 || step <= 0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}

std::u16string FixedLabel(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 15), value);
  return Widen(text);
}

std::u16string TimeLabel(double seconds) {
  // The slack keeps a time just short of a whole second, such as 59.9999999, from showing the
  // second before.
  const long long whole = static_cast<long long>(std::floor(seconds + 1e-6));
  // The second remainder brings times before zero into the day: -1 becomes 86399, shown as
  // 23:59:59.
  const long long ofDay = ((whole % 86400) + 86400) % 86400;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", ofDay / 3600, ofDay / 60 % 60, ofDay % 60);
  return Widen(text);
}

void DrawLabel(HDC hdc, int x, int y, const std::u16string& text, UINT align, COLORREF color) {
  SetTextAlign(hdc, align);
  SetTextColor(hdc, color);
  SetBkMode(hdc, TRANSPARENT);
  TextOut(hdc, x, y, text.c_str(), static_cast<int>(text.size()));
}

namespace {

// Where a label centred under its tick at `at` stands so that it shows
// whole between the sides of `room`.
int CentreWithin(HDC hdc, const std::u16string& text, int at, const RECT& room) {
  SIZE size{};
  GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  const int lowest = room.left + size.cx / 2;
  const int highest = room.right - 1 - (size.cx - size.cx / 2);
  // In a room from 0 to 200, a label 41 wide is centred between 20 and 178. When it is wider than
  // the room, the upper bound is raised to the lower one, as clamp requires, and the left side
  // wins.
  return std::clamp(at, lowest, std::max(lowest, highest));
}

}  // namespace

void PaintAxisMarks(HDC hdc, const RECT& plot, Edge edge, COLORREF lineColor, double fontSize,
                    const std::vector<AxisMark>& marks, bool labels, const RECT* room, bool axisLine) {
  constexpr int kTick = 4;
  const bool vertical = edge == Edge::Left || edge == Edge::Right;
  // The right and bottom of a RECT lie outside it, so those edges draw one pixel further in.
  int line = edge == Edge::Bottom ? plot.bottom - 1 : edge == Edge::Top ? plot.top
             : edge == Edge::Left ? plot.left : plot.right - 1;
  const int outward = edge == Edge::Bottom || edge == Edge::Right ? 1 : -1;
  ScopedObject pen(hdc, CreatePen(PS_SOLID, 1, lineColor));
  if (!axisLine) {
    // Without its line the ticks start outside the plot, which keeps its
    // edge.
    line += outward;
  } else if (vertical) {
    MoveToEx(hdc, line, plot.top, nullptr);
    LineTo(hdc, line, plot.bottom);
  } else {
    MoveToEx(hdc, plot.left, line, nullptr);
    LineTo(hdc, plot.right, line);
  }
  // Leaving here skips the ticks as well as their texts.
  if (!labels) return;
  ScopedObject font(hdc, MakeLabelFont(fontSize));
  TEXTMETRIC metrics{};
  // Needs the label font already selected, as the height read here centres the labels of vertical
  // axes on their ticks.
  GetTextMetrics(hdc, &metrics);
  for (const AxisMark& mark : marks) {
    if (vertical) {
      MoveToEx(hdc, line, mark.at, nullptr);
      LineTo(hdc, line + outward * kTick, mark.at);
      const UINT align = (edge == Edge::Left ? TA_RIGHT : TA_LEFT) | TA_TOP;
      DrawLabel(hdc, line + outward * (kTick + 2), mark.at - metrics.tmHeight / 2, mark.text, align, mark.color);
    } else {
      MoveToEx(hdc, mark.at, line, nullptr);
      LineTo(hdc, mark.at, line + outward * kTick);
      const UINT align = TA_CENTER | (edge == Edge::Bottom ? TA_TOP : TA_BOTTOM);
      const int x = room ? CentreWithin(hdc, mark.text, mark.at, *room) : mark.at;
      DrawLabel(hdc, x, line + outward * (kTick + 1), mark.text, align, mark.color);
    }
  }
}

void PaintGridLines(HDC hdc, const RECT& plot, bool across, const std::vector<int>& positions, LinePattern pattern,
                    COLORREF color) {
  ScopedObject pen(hdc, MakePen(pattern, 1, color));
  // Keeps the gaps of dashed and dotted pens from being filled with the background color.
  SetBkMode(hdc, TRANSPARENT);
  // Only one coordinate of the point is used, depending on the direction, so the position serves
  // as both.
  for (int at : positions) DrawCrossLines(hdc, POINT{at, at}, plot, !across, across);
}

void DrawCrossLines(HDC hdc, POINT at, const RECT& box, bool vertical, bool horizontal) {
  if (vertical) {
    MoveToEx(hdc, at.x, box.top, nullptr);
    // LineTo leaves out its end point, so the line stops on the last row inside the box.
    LineTo(hdc, at.x, box.bottom);
  }
  if (horizontal) {
    MoveToEx(hdc, box.left, at.y, nullptr);
    LineTo(hdc, box.right, at.y);
  }
}

void FillSolid(HDC hdc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace charts

// Drawing the diagram: the background, boxes with their texts, arrows with
// heads and texts along them, and the selection's handles. The same drawing
// serves the window (zoomed and scrolled) and pictures (document units).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "charts/ChartDrawing.h"
#include "charts/FlowChart.h"

namespace charts {
namespace {

constexpr double kTextInset = 4;
constexpr double kFontPoints = 8;
constexpr double kHeadLength = 10;
constexpr double kHeadHalfWidth = 4;
constexpr int kHandleHalf = 3;
constexpr int kCornerRound = 12;

// Document units to device pixels.
struct Mapping {
  double scale;
  DiagramPoint origin;
  POINT operator()(DiagramPoint p) const {
    return POINT{static_cast<LONG>(std::lround((p.x - origin.x) * scale)),
                 static_cast<LONG>(std::lround((p.y - origin.y) * scale))};
  }
  RECT Box(const DiagramBox& box) const {
    const POINT a = (*this)({box.left, box.top});
    const POINT b = (*this)({box.left + box.width, box.top + box.height});
    return RECT{a.x, a.y, b.x, b.y};
  }
};

HFONT DiagramFont(double scale, int tenthsOfDegree = 0) {
  const int height = -std::max(1, static_cast<int>(std::lround(kFontPoints * 96 / 72 * scale)));
  return CreateFont(height, 0, tenthsOfDegree, tenthsOfDegree, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                    0, u"Sans");
}

void PaintBox(HDC hdc, const FlowChartSettings& settings, const DiagramBox& box, const Mapping& map) {
  const RECT r = map.Box(box);
  ScopedObject pen(hdc, CreatePen(PS_SOLID, 1, settings.boxFrameColor));
  ScopedObject brush(hdc, CreateSolidBrush(settings.boxFillColor));
  switch (box.style) {
    case BoxStyle::Ellipse:
      Ellipse(hdc, r.left, r.top, r.right, r.bottom);
      break;
    case BoxStyle::RoundRect: {
      const int round = static_cast<int>(std::lround(kCornerRound * map.scale));
      RoundRect(hdc, r.left, r.top, r.right, r.bottom, round, round);
      break;
    }
    case BoxStyle::Rectangle:
      Rectangle(hdc, r.left, r.top, r.right, r.bottom);
      break;
  }
  if (box.text.empty()) return;
  const int inset = static_cast<int>(std::lround(kTextInset * map.scale));
  RECT text{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  ScopedObject font(hdc, DiagramFont(map.scale));
  SetTextColor(hdc, RGB(0, 0, 0));
  DrawText(hdc, box.text.c_str(), static_cast<int>(box.text.size()), &text, box.textStyle | DT_NOPREFIX);
}

// The text over the arrow's longest segment, turned to run along it and
// kept upright.
void PaintArrowText(HDC hdc, const FlowChartSettings& settings, const std::vector<POINT>& line, const std::u16string& text,
                    double scale) {
  if (text.empty()) return;
  size_t longest = 1;
  auto length = [&line](size_t i) { return std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y); };
  for (size_t i = 2; i < line.size(); ++i)
    if (length(i) > length(longest)) longest = i;
  POINT from = line[longest - 1], to = line[longest];
  double degrees = 0;
  if (settings.arrowTextStyle == ArrowTextStyle::Rotate) {
    if (to.x < from.x) std::swap(from, to);
    degrees = std::atan2(-(to.y - from.y), to.x - from.x) * 180 / std::numbers::pi;
  }
  ScopedObject font(hdc, DiagramFont(scale, static_cast<int>(std::lround(degrees * 10))));
  SIZE size{};
  GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  const double angle = degrees * std::numbers::pi / 180;
  // Along the text and towards its top, in device pixels (y down).
  const double ux = std::cos(angle), uy = -std::sin(angle);
  const double nx = -std::sin(angle), ny = -std::cos(angle);
  const double mx = (from.x + to.x) / 2.0, my = (from.y + to.y) / 2.0;
  const double lift = size.cy + 2;
  SetTextColor(hdc, RGB(0, 0, 0));
  SetTextAlign(hdc, TA_LEFT | TA_TOP);
  TextOut(hdc, static_cast<int>(std::lround(mx - ux * size.cx / 2 + nx * lift)),
          static_cast<int>(std::lround(my - uy * size.cx / 2 + ny * lift)), text.c_str(), static_cast<int>(text.size()));
}

void PaintHead(HDC hdc, const FlowChartSettings& settings, POINT tail, POINT tip, double scale) {
  const double dx = tip.x - tail.x, dy = tip.y - tail.y, length = std::hypot(dx, dy);
  if (length <= 0 || settings.arrowHead == ArrowHead::None) return;
  const double ux = dx / length, uy = dy / length;
  const double back = kHeadLength * scale, half = kHeadHalfWidth * scale;
  const POINT head[3] = {tip,
                         POINT{static_cast<LONG>(std::lround(tip.x - ux * back - uy * half)),
                               static_cast<LONG>(std::lround(tip.y - uy * back + ux * half))},
                         POINT{static_cast<LONG>(std::lround(tip.x - ux * back + uy * half)),
                               static_cast<LONG>(std::lround(tip.y - uy * back - ux * half))}};
  ScopedObject brush(hdc, CreateSolidBrush(settings.arrowFillColor));
  if (settings.arrowHead == ArrowHead::Triangle)
    Polygon(hdc, head, 3);
  else {
    const POINT open[3] = {head[1], tip, head[2]};
    Polyline(hdc, open, 3);
  }
}

void PaintArrow(HDC hdc, const FlowChartSettings& settings, const DiagramArrow& arrow, const Mapping& map) {
  if (arrow.points.size() < 2) return;
  std::vector<POINT> line;
  for (const DiagramPoint& p : arrow.points) line.push_back(map(p));
  ScopedObject pen(hdc, CreatePen(PS_SOLID, 1, settings.arrowColor));
  Polyline(hdc, line.data(), static_cast<int>(line.size()));
  PaintHead(hdc, settings, line[line.size() - 2], line.back(), map.scale);
  PaintArrowText(hdc, settings, line, arrow.text, map.scale);
}

void PaintHandle(HDC hdc, POINT at, COLORREF color) {
  FillSolid(hdc, RECT{at.x - kHandleHalf, at.y - kHandleHalf, at.x + kHandleHalf + 1, at.y + kHandleHalf + 1}, RGB(0, 0, 0));
  FillSolid(hdc, RECT{at.x - kHandleHalf + 1, at.y - kHandleHalf + 1, at.x + kHandleHalf, at.y + kHandleHalf}, color);
}

// Square handles at the corners and side middles of a box, on every point
// of an arrow; the active item's in their own colour.
void PaintSelection(HDC hdc, const FlowChart& chart, const Mapping& map) {
  const auto& selection = chart.Selection();
  const FlowChartSettings& settings = chart.Settings();
  for (const auto& box : chart.Boxes()) {
    if (!chart.IsSelected(box.get())) continue;
    const COLORREF color = box.get() == selection.back() ? settings.activeMnpColor : settings.selMnpColor;
    const RECT r = map.Box(*box);
    const LONG midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    for (POINT at : {POINT{r.left, r.top}, POINT{midX, r.top}, POINT{r.right, r.top}, POINT{r.right, midY},
                     POINT{r.right, r.bottom}, POINT{midX, r.bottom}, POINT{r.left, r.bottom}, POINT{r.left, midY}})
      PaintHandle(hdc, at, color);
  }
  for (const auto& arrow : chart.Arrows()) {
    if (!chart.IsSelected(arrow.get())) continue;
    const COLORREF color = arrow.get() == selection.back() ? settings.activeMnpColor : settings.selMnpColor;
    for (const DiagramPoint& p : arrow->points) PaintHandle(hdc, map(p), color);
  }
}

enum class Items { All, AllWithHandles, Selected };

void PaintItems(HDC hdc, const FlowChart& chart, const Mapping& map, Items items) {
  const int saved = SaveDC(hdc);
  SetBkMode(hdc, TRANSPARENT);
  auto wanted = [&](const void* item) { return items != Items::Selected || chart.IsSelected(item); };
  // Arrows under boxes, as they end on the boxes' borders.
  for (const auto& arrow : chart.Arrows())
    if (wanted(arrow.get())) PaintArrow(hdc, chart.Settings(), *arrow, map);
  for (const auto& box : chart.Boxes())
    if (wanted(box.get())) PaintBox(hdc, chart.Settings(), *box, map);
  if (items == Items::AllWithHandles && !chart.Selection().empty()) PaintSelection(hdc, chart, map);
  RestoreDC(hdc, saved);
}

}  // namespace

void FlowChart::Paint(HDC hdc) const {
  FillSolid(hdc, RECT{0, 0, client_.cx, client_.cy}, settings_.backColor);
  PaintItems(hdc, *this, Mapping{zoom_ / 100, scroll_}, Items::AllWithHandles);
}

void FlowChart::PaintDocument(HDC hdc, const DocRect& area, bool selectedOnly) const {
  const LONG width = static_cast<LONG>(std::ceil(area.right - area.left));
  const LONG height = static_cast<LONG>(std::ceil(area.bottom - area.top));
  FillSolid(hdc, RECT{0, 0, width, height}, settings_.backColor);
  PaintItems(hdc, *this, Mapping{1, {area.left, area.top}}, selectedOnly ? Items::Selected : Items::All);
}

void FlowChart::FitSizeToText(DiagramBox* box) {
  if (!box || box->text.empty()) return;
  HDC hdc = CreateCompatibleDC(nullptr);
  {
    ScopedObject font(hdc, DiagramFont(1));
    RECT needed{0, 0, static_cast<LONG>(box->width - 2 * kTextInset), 0};
    DrawText(hdc, box->text.c_str(), static_cast<int>(box->text.size()), &needed, box->textStyle | DT_NOPREFIX | DT_CALCRECT);
    box->width = std::max(box->width, needed.right - needed.left + 2 * kTextInset);
    box->height = std::max(box->height, needed.bottom - needed.top + 2 * kTextInset);
  }
  DeleteDC(hdc);
  for (const auto& arrow : arrows_)
    if (arrow->origin == box || arrow->destination == box) AttachEnds(*arrow);
  GrowDocument();
  Changed();
}

}  // namespace charts

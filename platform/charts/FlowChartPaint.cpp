// Drawing the diagram: boxes with their texts, arrows with heads and texts
// along them, and the selection's handles, onto any canvas; the GDI canvas
// serves the window (zoomed and scrolled) and pictures (document units).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "charts/ChartDrawing.h"
#include "charts/DiagramCanvas.h"

namespace charts {
namespace {

constexpr double kTextInset = 4;
constexpr double kFontPoints = 8;
constexpr double kHeadLength = 10;
constexpr double kHeadHalfWidth = 4;
// Handles are sized in device pixels and stay the same at any zoom, unlike the text inset, arrow
// head and corner rounding, which are multiplied by the scale.
constexpr int kHandleHalf = 3;
constexpr int kCornerRound = 12;

LONG Round(double value) { return static_cast<LONG>(std::lround(value)); }

// Document units to device pixels.
struct Mapping {
  double scale;
  DiagramPoint origin;
  // The origin is the document point that lands on pixel (0, 0). With scale 2 and origin 10, x =
  // 25 becomes (25 - 10) * 2 = 30.
  POINT operator()(DiagramPoint p) const { return POINT{Round((p.x - origin.x) * scale), Round((p.y - origin.y) * scale)}; }
  // Maps both corners instead of scaling the width, so an edge shared by two boxes, or an arrow's
  // end on a border, rounds to the same pixel.
  RECT Box(const DiagramBox& box) const {
    const POINT a = (*this)({box.left, box.top});
    const POINT b = (*this)({box.left + box.width, box.top + box.height});
    return RECT{a.x, a.y, b.x, b.y};
  }
};

void PaintBox(DiagramCanvas& canvas, const FlowChartSettings& settings, const DiagramBox& box, const Mapping& map) {
  const RECT r = map.Box(box);
  canvas.Shape(box.style, r, Round(kCornerRound * map.scale), settings.boxFrameColor, settings.boxFillColor);
  if (box.text.empty()) return;
  const LONG inset = Round(kTextInset * map.scale);
  canvas.BoxText(RECT{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset}, box.text, box.textStyle,
                 DiagramFontHeight(map.scale));
}

// The text over the arrow's longest segment, turned to run along it and
// kept upright.
void PaintArrowText(DiagramCanvas& canvas, const FlowChartSettings& settings, const std::vector<POINT>& line,
                    const std::u16string& text, double scale) {
  if (text.empty()) return;
  // Segment i runs from point i - 1 to point i, so counting starts at 1 and the line needs two
  // points, which PaintArrow makes sure of. Of equally long segments the first one wins.
  size_t longest = 1;
  auto length = [&line](size_t i) { return std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y); };
  for (size_t i = 2; i < line.size(); ++i)
    if (length(i) > length(longest)) longest = i;
  POINT from = line[longest - 1], to = line[longest];
  double degrees = 0;
  if (settings.arrowTextStyle == ArrowTextStyle::Rotate) {
    // Going left to right keeps the angle between -90 and 90 degrees, so the text is never upside
    // down.
    if (to.x < from.x) std::swap(from, to);
    // Device y grows downwards while text angles grow anticlockwise, hence the minus: a segment
    // falling to the right gives a negative angle.
    degrees = std::atan2(-(to.y - from.y), to.x - from.x) * 180 / std::numbers::pi;
  }
  const int height = DiagramFontHeight(scale);
  const SIZE size = DiagramTextExtent(text, height);
  const double angle = degrees * std::numbers::pi / 180;
  // Along the text and towards its top, in device pixels (y down).
  const double ux = std::cos(angle), uy = -std::sin(angle);
  const double nx = -std::sin(angle), ny = -std::cos(angle);
  const double mx = (from.x + to.x) / 2.0, my = (from.y + to.y) / 2.0;
  // Text is placed by its top left corner, so it is lifted by its own height and two pixels more
  // to clear the line. For a segment from (0, 50) to (100, 50) and a text of 40 by 12, the corner
  // is x = 50 - 20 = 30 and y = 50 - 14 = 36, and the text ends at 48.
  const double lift = size.cy + 2;
  canvas.Text(POINT{Round(mx - ux * size.cx / 2 + nx * lift), Round(my - uy * size.cx / 2 + ny * lift)}, text,
              static_cast<int>(std::lround(degrees * 10)), height);
}

void PaintHead(DiagramCanvas& canvas, const FlowChartSettings& settings, POINT tail, POINT tip, double scale) {
  const double dx = tip.x - tail.x, dy = tip.y - tail.y, length = std::hypot(dx, dy);
  // Two points that fall on the same pixel give no direction; leaving here also avoids the
  // division by zero below.
  if (length <= 0 || settings.arrowHead == ArrowHead::None) return;
  const double ux = dx / length, uy = dy / length;
  const double back = kHeadLength * scale, half = kHeadHalfWidth * scale;
  // Steps back from the tip along the line, then sideways to either side. With the tail at (0, 0),
  // the tip at (100, 0) and scale 1, the corners are (90, 4) and (90, -4).
  const POINT left{Round(tip.x - ux * back - uy * half), Round(tip.y - uy * back + ux * half)};
  const POINT right{Round(tip.x - ux * back + uy * half), Round(tip.y - uy * back - ux * half)};
  if (settings.arrowHead == ArrowHead::Triangle)
    canvas.Polygon({tip, left, right}, settings.arrowColor, settings.arrowFillColor);
  else
    canvas.Line({left, tip, right}, settings.arrowColor);
}

void PaintArrow(DiagramCanvas& canvas, const FlowChartSettings& settings, const DiagramArrow& arrow, const Mapping& map) {
  if (arrow.points.size() < 2) return;
  std::vector<POINT> line;
  for (const DiagramPoint& p : arrow.points) line.push_back(map(p));
  canvas.Line(line, settings.arrowColor);
  // The head takes its direction from the last two mapped points, so a bent arrow points along its
  // final segment.
  PaintHead(canvas, settings, line[line.size() - 2], line.back(), map.scale);
  PaintArrowText(canvas, settings, line, arrow.text, map.scale);
}

void PaintHandle(DiagramCanvas& canvas, POINT at, COLORREF color) {
  // A black square 7 wide with a coloured one 5 wide inside it, which leaves a one pixel rim that
  // shows on any background.
  canvas.Fill(RECT{at.x - kHandleHalf, at.y - kHandleHalf, at.x + kHandleHalf + 1, at.y + kHandleHalf + 1}, RGB(0, 0, 0));
  canvas.Fill(RECT{at.x - kHandleHalf + 1, at.y - kHandleHalf + 1, at.x + kHandleHalf, at.y + kHandleHalf}, color);
}

// Square handles at the corners and side middles of a box, on every point
// of an arrow; the active item's in their own colour.
void PaintSelection(DiagramCanvas& canvas, const FlowChart& chart, const Mapping& map) {
  const auto& selection = chart.Selection();
  const FlowChartSettings& settings = chart.Settings();
  for (const auto& box : chart.Boxes()) {
    if (!chart.IsSelected(box.get())) continue;
    const COLORREF color = box.get() == selection.back() ? settings.activeMnpColor : settings.selMnpColor;
    const RECT r = map.Box(*box);
    const LONG midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    for (POINT at : {POINT{r.left, r.top}, POINT{midX, r.top}, POINT{r.right, r.top}, POINT{r.right, midY},
                     POINT{r.right, r.bottom}, POINT{midX, r.bottom}, POINT{r.left, r.bottom}, POINT{r.left, midY}})
      PaintHandle(canvas, at, color);
  }
  for (const auto& arrow : chart.Arrows()) {
    if (!chart.IsSelected(arrow.get())) continue;
    const COLORREF color = arrow.get() == selection.back() ? settings.activeMnpColor : settings.selMnpColor;
    for (const DiagramPoint& p : arrow->points) PaintHandle(canvas, map(p), color);
  }
}

class GdiCanvas final : public DiagramCanvas {
 public:
  // The state is saved before the modes below are set, so the destructor hands the DC back as it
  // was, a caller's clipping included.
  explicit GdiCanvas(HDC hdc) : hdc_(hdc), saved_(SaveDC(hdc)) {
    SetBkMode(hdc_, TRANSPARENT);
    SetTextColor(hdc_, RGB(0, 0, 0));
    SetTextAlign(hdc_, TA_LEFT | TA_TOP);
  }
  ~GdiCanvas() override { RestoreDC(hdc_, saved_); }
  // A copy would restore the same saved state a second time.
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

  void Fill(const RECT& r, COLORREF color) override { FillSolid(hdc_, r, color); }
  void Shape(BoxStyle style, const RECT& r, int round, COLORREF frame, COLORREF fill) override {
    ScopedObject pen(hdc_, CreatePen(PS_SOLID, 1, frame));
    ScopedObject brush(hdc_, CreateSolidBrush(fill));
    if (style == BoxStyle::Ellipse)
      Ellipse(hdc_, r.left, r.top, r.right, r.bottom);
    else if (style == BoxStyle::RoundRect)
      RoundRect(hdc_, r.left, r.top, r.right, r.bottom, round, round);
    else
      Rectangle(hdc_, r.left, r.top, r.right, r.bottom);
  }
  void Line(const std::vector<POINT>& points, COLORREF color) override {
    ScopedObject pen(hdc_, CreatePen(PS_SOLID, 1, color));
    Polyline(hdc_, points.data(), static_cast<int>(points.size()));
  }
  // The GDI function is called as ::Polygon because this method hides its name.
  void Polygon(const std::vector<POINT>& points, COLORREF frame, COLORREF fill) override {
    ScopedObject pen(hdc_, CreatePen(PS_SOLID, 1, frame));
    ScopedObject brush(hdc_, CreateSolidBrush(fill));
    ::Polygon(hdc_, points.data(), static_cast<int>(points.size()));
  }
  void BoxText(const RECT& r, const std::u16string& text, UINT format, int fontHeight) override {
    ScopedObject font(hdc_, MakeDiagramFont(fontHeight));
    // DrawText takes a rectangle it may change, so it works on a copy.
    RECT area = r;
    // Without DT_NOPREFIX an ampersand in the text would be swallowed and underline the next
    // letter.
    DrawText(hdc_, text.c_str(), static_cast<int>(text.size()), &area, format | DT_NOPREFIX);
  }
  void Text(POINT at, const std::u16string& text, int tenths, int fontHeight) override {
    ScopedObject font(hdc_, MakeDiagramFont(fontHeight, tenths));
    TextOut(hdc_, at.x, at.y, text.c_str(), static_cast<int>(text.size()));
  }

 private:
  HDC hdc_;
  int saved_;
};

}  // namespace

// Points to pixels at 96 to the inch: 8 * 96 / 72 = 10.67, which rounds to 11 at scale 1 and to 21
// at scale 2. The floor of 1 matters at tiny scales, as CreateFont reads a height of 0 as a
// request for a default size.
int DiagramFontHeight(double scale) { return std::max(1, static_cast<int>(std::lround(kFontPoints * 96 / 72 * scale))); }

HFONT MakeDiagramFont(int height, int tenths) {
  return CreateFont(-height, 0, tenths, tenths, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, u"Sans");
}

// Measures unrotated text on a memory DC, so no window is needed. Both canvases depend on it,
// through PaintArrowText and, for the metafile, through line breaking and centring.
SIZE DiagramTextExtent(const std::u16string& text, int height) {
  HDC hdc = CreateCompatibleDC(nullptr);
  SIZE size{};
  {
    // The inner block ends the font's life before the DC is deleted.
    ScopedObject font(hdc, MakeDiagramFont(height));
    GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  }
  DeleteDC(hdc);
  return size;
}

void PaintDiagram(DiagramCanvas& canvas, const FlowChart& chart, double scale, DiagramPoint origin, bool selectedOnly,
                  bool handles) {
  const Mapping map{scale, origin};
  auto wanted = [&](const void* item) { return !selectedOnly || chart.IsSelected(item); };
  // Arrows under boxes, as they end on the boxes' borders.
  for (const auto& arrow : chart.Arrows())
    if (wanted(arrow.get())) PaintArrow(canvas, chart.Settings(), *arrow, map);
  for (const auto& box : chart.Boxes())
    if (wanted(box.get())) PaintBox(canvas, chart.Settings(), *box, map);
  // Handles come last so that no box or arrow covers them.
  if (handles && !chart.Selection().empty()) PaintSelection(canvas, chart, map);
}

// Neither fills the background nor draws handles, as PaintPage has already painted the paper and
// its header on this DC.
void PaintDiagramOnDC(HDC hdc, const FlowChart& chart, double scale, DiagramPoint origin) {
  GdiCanvas canvas(hdc);
  PaintDiagram(canvas, chart, scale, origin, false, false);
}

void FlowChart::Paint(HDC hdc) const {
  GdiCanvas canvas(hdc);
  canvas.Fill(RECT{0, 0, client_.cx, client_.cy}, settings_.backColor);
  // The zoom is a percentage, so 100 draws one document unit per pixel; scroll_ serves as the
  // origin and is therefore in document units.
  PaintDiagram(canvas, *this, zoom_ / 100, scroll_, false, true);
}

void FlowChart::PaintDocument(HDC hdc, const DocRect& area, bool selectedOnly) const {
  GdiCanvas canvas(hdc);
  // The sizes are rounded up just as in RenderDocument, so the background reaches the bitmap's
  // last row and column.
  canvas.Fill(RECT{0, 0, Round(std::ceil(area.right - area.left)), Round(std::ceil(area.bottom - area.top))}, settings_.backColor);
  PaintDiagram(canvas, *this, 1, {area.left, area.top}, selectedOnly, false);
}

// The box only grows, it never shrinks. A single-line text of 60 by 13 in a box of 50 by 20 needs
// 68 by 21 with the inset on both sides, so the box becomes 68 by 21. A null box or empty text
// changes nothing and reports no change.
void FlowChart::FitSizeToText(DiagramBox* box) {
  if (!box || box->text.empty()) return;
  HDC hdc = CreateCompatibleDC(nullptr);
  {
    ScopedObject font(hdc, MakeDiagramFont(DiagramFontHeight(1)));
    RECT needed{0, 0, Round(box->width - 2 * kTextInset), 0};
    // DT_CALCRECT measures without drawing. Breaking text keeps the width given in needed and
    // extends its bottom, while single-line text extends the right side.
    DrawText(hdc, box->text.c_str(), static_cast<int>(box->text.size()), &needed, box->textStyle | DT_NOPREFIX | DT_CALCRECT);
    box->width = std::max(box->width, needed.right - needed.left + 2 * kTextInset);
    box->height = std::max(box->height, needed.bottom - needed.top + 2 * kTextInset);
  }
  DeleteDC(hdc);
  // Arrows joined to the box are attached anew after the resize, as its borders have moved.
  for (const auto& arrow : arrows_)
    if (arrow->origin == box || arrow->destination == box) AttachEnds(*arrow);
  GrowDocument();
  Changed();
}

}  // namespace charts

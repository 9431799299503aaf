// Lines and filled shapes. A shape is filled inside its bounding box less
// the right and bottom edge, then outlined with the pen on the box's outer
// pixels; with the null pen the whole shape is one pixel smaller, as on
// Windows.
#include <cairo.h>

#include <array>
#include <cmath>
#include <numbers>

#include "gdi/PenStroke.h"

using namespace gdi;

namespace {

// Points on an ellipse from angle `from` to `to` (radians, counter-clockwise
// with the y axis pointing up, as the screen shows it), about one per pixel.
void AddArc(std::vector<PointF>& out, double cx, double cy, double rx, double ry, double from, double to) {
  const double span = std::abs(to - from);
  const int steps = std::max(2, static_cast<int>(std::ceil(span * std::max(rx, ry))));
  for (int i = 0; i <= steps; ++i) {
    const double angle = from + (to - from) * i / steps;
    out.push_back(PointF{cx + rx * std::cos(angle), cy - ry * std::sin(angle)});
  }
}

// Point buffers of the calling thread, emptied for each use and kept
// between shapes: a screen draws hundreds of dots and lines a block, and
// allocates no points for them. A shape uses each at most once at a time.
enum class Scratch { Fill = 0, Outline = 1, Device = 2 };
std::vector<PointF>& ScratchPoints(Scratch which) {
  thread_local std::array<std::vector<PointF>, 3> buffers;
  std::vector<PointF>& points = buffers[static_cast<size_t>(which)];
  points.clear();
  return points;
}

// A rectangle from (l, t) to (r, b) whose corners are quarter ellipses of
// radii rx, ry; an ellipse when the radii are half the sides.
const std::vector<PointF>& RoundedBox(Scratch into, double l, double t, double r, double b, double rx, double ry) {
  rx = std::clamp(rx, 0.0, (r - l) / 2), ry = std::clamp(ry, 0.0, (b - t) / 2);
  std::vector<PointF>& points = ScratchPoints(into);
  AddArc(points, r - rx, t + ry, rx, ry, 0, std::numbers::pi / 2);
  AddArc(points, l + rx, t + ry, rx, ry, std::numbers::pi / 2, std::numbers::pi);
  AddArc(points, l + rx, b - ry, rx, ry, std::numbers::pi, 3 * std::numbers::pi / 2);
  AddArc(points, r - rx, b - ry, rx, ry, 3 * std::numbers::pi / 2, 2 * std::numbers::pi);
  return points;
}

struct Box {
  double l, t, r, b;
};

// The device box of a shape: the normalised rectangle, its pixel outline
// (pixel positions of the outer pixels, moved inwards for an inside-frame
// pen) and the area to fill (Cairo coordinates).
struct ShapeBoxes {
  Box outline;
  Box fill;
};

ShapeBoxes BoxesFor(const DeviceContext& dc, const PenStroke& pen, int left, int top, int right, int bottom) {
  const RECT d = dc.ToDeviceRect(RECT{left, top, right, bottom});
  const double inset = pen.InsideFrame() ? (pen.Width() - 1) / 2.0 : 0;
  ShapeBoxes boxes;
  boxes.outline = Box{d.left + inset, d.top + inset, d.right - 1 - inset, d.bottom - 1 - inset};
  const int shrink = pen.IsNull() ? 1 : 0;
  boxes.fill = Box{double(d.left), double(d.top), double(d.right - shrink), double(d.bottom - shrink)};
  return boxes;
}

void FillPolygon(Painter& painter, const std::vector<PointF>& points, cairo_fill_rule_t rule) {
  const DeviceContext& dc = painter.Dc();
  if (points.size() < 3 || !painter.SetBrush(*dc.State().brush)) return;
  cairo_t* cr = painter.Cr();
  cairo_new_path(cr);
  for (const PointF& p : points) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, rule);
  cairo_fill(cr);
}

// Fills `fill` (Cairo coordinates) and outlines `outline` (pixel positions).
BOOL PaintShape(HDC hdc, const std::vector<PointF>& fill, const std::vector<PointF>& outline, bool closed) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  Painter painter(*dc, true, true);
  if (painter.Empty()) return TRUE;
  FillPolygon(painter, fill, CAIRO_FILL_RULE_WINDING);
  PenStroke(*dc).Draw(painter, outline, closed);
  return TRUE;
}

const std::vector<PointF>& ToDevice(const DeviceContext& dc, const POINT* points, int count) {
  std::vector<PointF>& out = ScratchPoints(Scratch::Device);
  for (int i = 0; i < count; ++i) {
    const POINT p = dc.ToDevice(points[i]);
    out.push_back(PointF{double(p.x), double(p.y)});
  }
  return out;
}

BOOL StrokePolyline(HDC hdc, const POINT* points, int count) {
  auto dc = LookupDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  Painter painter(*dc, true, true);
  PenStroke(*dc).Draw(painter, ToDevice(*dc, points, count), false);
  return TRUE;
}

enum class ArcKind { Arc, Pie, Chord };

// The angle of the ellipse point that lies on the ray from the centre
// through (x, y).
double RayAngle(const Box& box, double x, double y) {
  const double cx = (box.l + box.r) / 2, cy = (box.t + box.b) / 2;
  const double rx = std::max(0.5, (box.r - box.l) / 2), ry = std::max(0.5, (box.b - box.t) / 2);
  return std::atan2(-(y - cy) / ry, (x - cx) / rx);
}

std::vector<PointF> ArcPoints(const Box& box, double from, double to, bool clockwise, ArcKind kind) {
  if (!clockwise && to <= from) to += 2 * std::numbers::pi;
  if (clockwise && to >= from) to -= 2 * std::numbers::pi;
  const double cx = (box.l + box.r) / 2, cy = (box.t + box.b) / 2;
  std::vector<PointF> points;
  AddArc(points, cx, cy, (box.r - box.l) / 2, (box.b - box.t) / 2, from, to);
  if (kind == ArcKind::Pie) points.push_back(PointF{cx, cy});
  return points;
}

BOOL DrawArc(HDC hdc, ArcKind kind, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
             int yEnd) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const PenStroke pen(*dc);
  const ShapeBoxes boxes = BoxesFor(*dc, pen, left, top, right, bottom);
  const POINT start = dc->ToDevice(POINT{xStart, yStart}), end = dc->ToDevice(POINT{xEnd, yEnd});
  // Turning direction is reversed when one axis of the mapping is flipped.
  const bool clockwise = (dc->State().arcDirection == AD_CLOCKWISE) != (dc->ScaleX() * dc->ScaleY() < 0);
  const double from = RayAngle(boxes.outline, start.x, start.y), to = RayAngle(boxes.outline, end.x, end.y);
  const std::vector<PointF> outline = ArcPoints(boxes.outline, from, to, clockwise, kind);
  if (kind == ArcKind::Arc) return PaintShape(hdc, {}, outline, false);
  const Box fillBox{boxes.fill.l, boxes.fill.t, boxes.fill.r, boxes.fill.b};
  const std::vector<PointF> fill = ArcPoints(fillBox, RayAngle(fillBox, start.x + 0.5, start.y + 0.5),
                                             RayAngle(fillBox, end.x + 0.5, end.y + 0.5), clockwise, kind);
  return PaintShape(hdc, fill, outline, true);
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->State().position;
  dc->State().position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
  auto dc = LookupDc(hdc);
  if (!dc || !position) return FALSE;
  *position = dc->State().position;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const POINT points[] = {dc->State().position, POINT{x, y}};
  dc->State().position = points[1];
  return StrokePolyline(hdc, points, 2);
}

BOOL Polyline(HDC hdc, const POINT* points, int count) { return StrokePolyline(hdc, points, count); }

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
  auto dc = LookupDc(hdc);
  if (!dc || !points || count == 0) return FALSE;
  std::vector<POINT> all{dc->State().position};
  all.insert(all.end(), points, points + count);
  dc->State().position = all.back();
  return StrokePolyline(hdc, all.data(), static_cast<int>(all.size()));
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
  auto dc = LookupDc(hdc);
  if (!dc || !points || !counts || polygons <= 0) return FALSE;
  Painter painter(*dc, true, true);
  if (painter.Empty()) return TRUE;
  const cairo_fill_rule_t rule =
      dc->State().polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
  // All polygons are filled as one path so that the fill mode decides
  // about their overlaps.
  if (painter.SetBrush(*dc->State().brush)) {
    cairo_t* cr = painter.Cr();
    cairo_new_path(cr);
    const POINT* p = points;
    for (int i = 0; i < polygons; p += counts[i++]) {
      cairo_new_sub_path(cr);
      for (const PointF& q : ToDevice(*dc, p, counts[i])) cairo_line_to(cr, q.x, q.y);
      cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, rule);
    cairo_fill(cr);
  }
  PenStroke pen(*dc);
  const POINT* p = points;
  for (int i = 0; i < polygons; p += counts[i++]) pen.Draw(painter, ToDevice(*dc, p, counts[i]), true);
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  if (count < 2) return FALSE;
  const INT counts[] = {count};
  return PolyPolygon(hdc, points, counts, 1);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const ShapeBoxes boxes = BoxesFor(*dc, PenStroke(*dc), left, top, right, bottom);
  const Box& f = boxes.fill;
  const Box& o = boxes.outline;
  return PaintShape(hdc, {{f.l, f.t}, {f.r, f.t}, {f.r, f.b}, {f.l, f.b}},
                    {{o.l, o.t}, {o.r, o.t}, {o.r, o.b}, {o.l, o.b}}, true);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const ShapeBoxes boxes = BoxesFor(*dc, PenStroke(*dc), left, top, right, bottom);
  const double rx = std::abs(width * dc->ScaleX()) / 2, ry = std::abs(height * dc->ScaleY()) / 2;
  const Box& f = boxes.fill;
  const Box& o = boxes.outline;
  return PaintShape(hdc, RoundedBox(Scratch::Fill, f.l, f.t, f.r, f.b, rx, ry),
                    RoundedBox(Scratch::Outline, o.l, o.t, o.r, o.b, rx, ry), true);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const ShapeBoxes boxes = BoxesFor(*dc, PenStroke(*dc), left, top, right, bottom);
  const Box& f = boxes.fill;
  const Box& o = boxes.outline;
  return PaintShape(hdc, RoundedBox(Scratch::Fill, f.l, f.t, f.r, f.b, (f.r - f.l) / 2, (f.b - f.t) / 2),
                    RoundedBox(Scratch::Outline, o.l, o.t, o.r, o.b, (o.r - o.l) / 2, (o.b - o.t) / 2), true);
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return DrawArc(hdc, ArcKind::Arc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return DrawArc(hdc, ArcKind::Pie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return DrawArc(hdc, ArcKind::Chord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

#include "gdi/PenStroke.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "win32/Window.h"

namespace gdi {

PenStroke::PenStroke(const DeviceContext& dc) {
  const Pen& pen = *dc.State().pen;
  null_ = pen.IsNull();
  width_ = std::max(1, static_cast<int>(std::lround(pen.Width() * std::abs(dc.ScaleX()))));
  style_ = pen.Style();
  fullStyle_ = pen.FullStyle();
  insideFrame_ = style_ == PS_INSIDEFRAME;
  color_ = dc.PenColor();
  opaqueGaps_ = dc.State().bkMode == OPAQUE;
  gapColor_ = dc.State().bkColor;
  if (width_ == 1) {
    switch (style_) {
      case PS_DASH: dashes_ = {18, 6}; break;
      case PS_DOT: dashes_ = {3, 3}; break;
      case PS_DASHDOT: dashes_ = {9, 6, 3, 6}; break;
      case PS_DASHDOTDOT: dashes_ = {9, 3, 3, 3, 3, 3}; break;
      default: break;
    }
  }
}

void PenStroke::Draw(Painter& painter, const std::vector<PointF>& points, bool closed) {
  if (null_ || points.empty() || painter.Empty()) return;
  if (width_ > 1) return DrawWide(painter, points, closed);
  // Kept per thread between strokes, as are the runs: a block strokes
  // hundreds of lines.
  thread_local std::vector<POINT> pixels;
  pixels.clear();
  for (const PointF& p : points) {
    const POINT pixel{static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
    if (pixels.empty() || pixels.back().x != pixel.x || pixels.back().y != pixel.y) pixels.push_back(pixel);
  }
  DrawThin(painter, pixels, closed);
}

// Pixels outside what the DC shows are stepped over (the pattern walks on)
// but not kept: a partial repaint clips long lines (grids, axes) to a few
// pixels, and filling the rest only to clip it away is most of the work.
void PenStroke::Step(int x, int y, PixelRuns& ink, PixelRuns& gaps) {
  const bool shown = x >= shown_.left && x < shown_.right && y >= shown_.top && y < shown_.bottom;
  if (dashes_.empty()) {
    if (shown) ink.Add(x, y);
    return;
  }
  int at = walked_++ % period_;
  size_t index = 0;
  while (at >= dashes_[index]) at -= dashes_[index++];
  if (shown) (index % 2 == 0 ? ink : gaps).Add(x, y);
}

// A horizontal or vertical segment of `steps` pixels from `a`: the steps
// before and after what is shown are counted (the pattern walks on) and not
// taken one by one, so a grid line clipped to a few pixels costs those.
void PenStroke::StepStraight(POINT a, int steps, int sx, int sy, PixelRuns& ink, PixelRuns& gaps) {
  // The steps n whose pixel a + n * (sx, sy) lies within [low, high) along
  // one coordinate: [first, last).
  int first = 0, last = steps;
  auto within = [&](int start, int direction, LONG low, LONG high) {
    if (direction == 0) {
      if (start < low || start >= high) first = last = steps;
      return;
    }
    const int from = direction > 0 ? int(low) - start : start - int(high) + 1;
    const int to = direction > 0 ? int(high) - start : start - int(low) + 1;
    first = std::max(first, from);
    last = std::min(last, to);
  };
  within(a.x, sx, shown_.left, shown_.right);
  within(a.y, sy, shown_.top, shown_.bottom);
  if (first >= last) first = last = steps;
  const bool dashed = !dashes_.empty();
  if (dashed) walked_ += first;
  for (int n = first; n < last; ++n) Step(a.x + sx * n, a.y + sy * n, ink, gaps);
  if (dashed) walked_ += steps - last;
}

void PenStroke::DrawThin(Painter& painter, const std::vector<POINT>& points, bool closed) {
  thread_local PixelRuns ink, gaps;
  ink.Clear();
  gaps.Clear();
  walked_ = 0;
  period_ = 0;
  for (int d : dashes_) period_ += d;
  // The visible box in device pixels.
  shown_ = painter.Visible().Box();
  OffsetRect(&shown_, -painter.Origin().x, -painter.Origin().y);
  if (points.size() == 1 && closed) Step(points[0].x, points[0].y, ink, gaps);
  const size_t segments = closed && points.size() > 1 ? points.size() : points.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const POINT a = points[i], b = points[(i + 1) % points.size()];
    const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    if (dx == 0 || dy == 0) {
      StepStraight(a, std::max(dx, dy), dx == 0 ? 0 : sx, dy == 0 ? 0 : sy, ink, gaps);
      continue;
    }
    int x = a.x, y = a.y;
    if (dx >= dy) {
      for (int error = dx / 2, n = 0; n < dx; ++n) {
        Step(x, y, ink, gaps);
        x += sx;
        if ((error -= dy) < 0) y += sy, error += dx;
      }
    } else {
      for (int error = dy / 2, n = 0; n < dy; ++n) {
        Step(x, y, ink, gaps);
        y += sy;
        if ((error -= dx) < 0) x += sx, error += dy;
      }
    }
  }
  if (opaqueGaps_) gaps.Fill(painter, gapColor_);
  ink.Fill(painter, color_);
}

void PenStroke::DrawWide(Painter& painter, const std::vector<PointF>& points, bool closed) {
  cairo_t* cr = painter.Cr();
  cairo_new_path(cr);
  for (const PointF& p : points) cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
  if (closed) cairo_close_path(cr);
  cairo_set_line_width(cr, width_);
  switch (fullStyle_ & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE); break;
    case PS_ENDCAP_FLAT: cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT); break;
    default: cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  }
  switch (fullStyle_ & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL); break;
    case PS_JOIN_MITER: cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER); break;
    default: cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  }
  painter.SetColor(color_);
  cairo_stroke(cr);
}

}  // namespace gdi

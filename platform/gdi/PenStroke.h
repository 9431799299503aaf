// The DC's pen resolved to device pixels and drawing outlines with it.
//
// Outlines are given as pixel positions: integer coordinates are pixel
// centres. One-pixel pens step from pixel to pixel (Bresenham), so lines
// land exactly where Windows puts them, including the dash and dot
// patterns, whose gaps take the background colour in OPAQUE mode. Wider
// pens are stroked by Cairo, centred on the outline, with round ends and
// joins unless the pen asks otherwise.
#pragma once

#include <vector>

#include "gdi/Painter.h"

namespace gdi {

struct PointF {
  double x, y;
};

class PenStroke {
 public:
  explicit PenStroke(const DeviceContext& dc);

  bool IsNull() const { return null_; }
  int Width() const { return width_; }
  bool InsideFrame() const { return insideFrame_; }

  // Draws from point to point; the last point is left out unless the
  // outline is closed.
  void Draw(Painter& painter, const std::vector<PointF>& points, bool closed);

 private:
  void DrawThin(Painter& painter, const std::vector<POINT>& points, bool closed);
  void Step(int x, int y, PixelRuns& ink, PixelRuns& gaps);
  void StepStraight(POINT a, int steps, int sx, int sy, PixelRuns& ink, PixelRuns& gaps);
  void DrawWide(Painter& painter, const std::vector<PointF>& points, bool closed);

  bool null_;
  int width_;
  UINT style_;
  UINT fullStyle_;
  bool insideFrame_;
  COLORREF color_;
  bool opaqueGaps_;
  COLORREF gapColor_;
  std::vector<int> dashes_;  // pixels on, off, on, off ...
  int walked_ = 0;
  int period_ = 0;
  RECT shown_{};
};

}  // namespace gdi

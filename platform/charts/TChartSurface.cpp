// Drawing the 3-D chart: the surface, flat series standing at a depth (the
// review spectrum, the marker plane) and the three axes, seen through a
// parallel projection that the view's rotation, elevation, zoom and offsets
// choose. Faces are painted from the back to the front, so nearer ones
// cover farther ones without a depth buffer.
#include <algorithm>
#include <cmath>

#include "charts/ChartDrawing.h"
#include "charts/TChart.h"

namespace charts {
namespace {

struct Projected {
  POINT pixel;
  double depth;  // larger is farther from the viewer
};

class Projector {
 public:
  Projector(const TChart& chart, const RECT& plot) {
    for (int i = 0; i < 3; ++i) {
      const TAxisId id = i == 0 ? TAxisId::Bottom : i == 1 ? TAxisId::Left : TAxisId::Depth;
      low_[i] = chart.CurrentMinimum(id);
      const double span = chart.CurrentMaximum(id) - low_[i];
      span_[i] = span != 0 ? span : 1;
    }
    const TView3D& view = chart.View3D();
    const double rotation = view.rotation * M_PI / 180;
    const double elevation = view.elevation * M_PI / 180;
    cosR_ = std::cos(rotation);
    sinR_ = std::sin(rotation);
    cosE_ = std::cos(elevation);
    sinE_ = std::sin(elevation);
    scale_ = std::min(plot.right - plot.left, plot.bottom - plot.top) * view.zoom / 100.0 * 0.8;
    centreX_ = (plot.left + plot.right) / 2.0 + view.horizontalOffset;
    centreY_ = (plot.top + plot.bottom) / 2.0 + view.verticalOffset;
  }

  // Turns the unit box (frequency across, amplitude up, time in depth) about
  // the vertical by the rotation, then tilts it by the elevation.
  Projected Project(double x, double y, double z) const {
    const double u = (x - low_[0]) / span_[0] - 0.5;
    const double v = (y - low_[1]) / span_[1] - 0.5;
    const double w = (z - low_[2]) / span_[2] - 0.5;
    const double across = u * cosR_ + w * sinR_;
    const double inward = -u * sinR_ + w * cosR_;
    const double up = v * cosE_ - inward * sinE_;
    const double depth = v * sinE_ + inward * cosE_;
    return Projected{POINT{static_cast<LONG>(std::lround(centreX_ + across * scale_)),
                           static_cast<LONG>(std::lround(centreY_ - up * scale_))},
                     depth};
  }

 private:
  double low_[3];
  double span_[3];
  double cosR_, sinR_, cosE_, sinE_;
  double scale_, centreX_, centreY_;
};

struct Face {
  POINT corners[4];
  double depth;
  COLORREF color;
};

// Points come row by row; a row holds the bins across, or, when the series
// does not say, as many points as share the first point's depth.
int BinsPerRow(const TSeries& series) {
  if (series.cellsX > 0) return series.cellsX;
  int bins = 0;
  while (bins < static_cast<int>(series.points.size()) && series.points[bins].z == series.points[0].z) ++bins;
  return std::max(bins, 1);
}

std::vector<Face> SurfaceFaces(const TSeries& series, const Projector& projector) {
  std::vector<Face> faces;
  const int bins = BinsPerRow(series);
  const int rows = static_cast<int>(series.points.size()) / bins;
  for (int row = 0; row + 1 < rows; ++row)
    for (int bin = 0; bin + 1 < bins; ++bin) {
      const TPoint* corners[4] = {&series.points[row * bins + bin], &series.points[row * bins + bin + 1],
                                  &series.points[(row + 1) * bins + bin + 1], &series.points[(row + 1) * bins + bin]};
      Face face{};
      double amplitude = 0;
      for (int k = 0; k < 4; ++k) {
        const Projected p = projector.Project(corners[k]->x, corners[k]->y, corners[k]->z);
        face.corners[k] = p.pixel;
        face.depth += p.depth / 4;
        amplitude += corners[k]->y / 4;
      }
      face.color = series.palette.ColorOf(amplitude);
      faces.push_back(face);
    }
  return faces;
}

void PaintFaces(HDC hdc, std::vector<Face>& faces) {
  std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
  for (const Face& face : faces) {
    ScopedObject brush(hdc, CreateSolidBrush(face.color));
    ScopedObject pen(hdc, CreatePen(PS_SOLID, 1, face.color));
    Polygon(hdc, face.corners, 4);
  }
}

void PaintStanding(HDC hdc, const TSeries& series, const Projector& projector) {
  if (!series.penVisible || series.points.size() < 2) return;
  std::vector<POINT> line;
  for (const TPoint& p : series.points) line.push_back(projector.Project(p.x, p.y, series.depth).pixel);
  ScopedObject pen(hdc, MakePen(series.pattern, series.penWidth, series.color));
  Polyline(hdc, line.data(), static_cast<int>(line.size()));
}

// The three axes meet at corners of the box: only the frequency axis labels
// its minimum, so the labels there do not overlap.
void PaintAxis3D(HDC hdc, const TAxis& axis, Projected from, Projected to, double low, double high, bool withMinimum) {
  if (!axis.visible) return;
  ScopedObject pen(hdc, CreatePen(PS_SOLID, 1, axis.lineColor));
  MoveToEx(hdc, from.pixel.x, from.pixel.y, nullptr);
  LineTo(hdc, to.pixel.x, to.pixel.y);
  if (!axis.labelsVisible) return;
  ScopedObject font(hdc, MakeLabelFont(axis.fontSize));
  const double step = std::abs(high - low) / 4;
  if (withMinimum) DrawLabel(hdc, from.pixel.x, from.pixel.y + 2, ValueLabel(low, step), TA_CENTER | TA_TOP, axis.labelColor);
  DrawLabel(hdc, to.pixel.x, to.pixel.y + 2, ValueLabel(high, step), TA_CENTER | TA_TOP, axis.labelColor);
  DrawLabel(hdc, (from.pixel.x + to.pixel.x) / 2, (from.pixel.y + to.pixel.y) / 2 + 2, axis.title, TA_CENTER | TA_TOP,
            axis.labelColor);
}

}  // namespace

void TChart::PaintSurface(HDC hdc) const {
  const RECT plot = PlotRect();
  const Projector projector(*this, plot);
  std::vector<Face> faces;
  for (const TSeries& series : series_)
    if (series.active && series.kind == TSeriesKind::Surface) {
      std::vector<Face> more = SurfaceFaces(series, projector);
      faces.insert(faces.end(), more.begin(), more.end());
    }
  PaintFaces(hdc, faces);
  for (const TSeries& series : series_)
    if (series.active && series.kind != TSeriesKind::Surface) PaintStanding(hdc, series, projector);

  const double x0 = CurrentMinimum(TAxisId::Bottom), x1 = CurrentMaximum(TAxisId::Bottom);
  const double y0 = CurrentMinimum(TAxisId::Left), y1 = CurrentMaximum(TAxisId::Left);
  const double z0 = CurrentMinimum(TAxisId::Depth), z1 = CurrentMaximum(TAxisId::Depth);
  PaintAxis3D(hdc, Axis(TAxisId::Bottom), projector.Project(x0, y0, z0), projector.Project(x1, y0, z0), x0, x1, true);
  PaintAxis3D(hdc, Axis(TAxisId::Left), projector.Project(x0, y0, z0), projector.Project(x0, y1, z0), y0, y1, false);
  PaintAxis3D(hdc, Axis(TAxisId::Depth), projector.Project(x1, y0, z0), projector.Project(x1, y0, z1), z0, z1, false);
}

}  // namespace charts

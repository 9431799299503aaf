// The mapping between axis values and plot pixels of one chart group for the
// current layout, worked out once per paint or conversion.
#pragma once

#include <algorithm>
#include <cmath>

#include "charts/ChartAxis.h"
#include "gdi/GdiTypes.h"

namespace charts {

class ChartProjection {
 public:
  // `swapped`: x runs up the plot and y across.
  ChartProjection(const RECT& plot, const ChartAxis& x, const ChartAxis& y, bool swapped)
      : plot_(plot), x_(x), y_(y), swapped_(swapped),
        across_(std::max<LONG>(plot.right - plot.left - 1, 0)),
        down_(std::max<LONG>(plot.bottom - plot.top - 1, 0)),
        scale_(PaperScale(x, swapped, across_)),
        origin_(scale_ > 0 ? PaperPixel(x.minimum) : 0) {}

  bool Valid() const { return x_.Span() != 0 && y_.Span() != 0; }
  const RECT& Plot() const { return plot_; }
  bool Swapped() const { return swapped_; }
  // On a moving-paper x axis (ChartAxis::paper, neither turned nor
  // reversed): the pixels per unit of x and the paper pixel of the axis's
  // minimum, which the plot's first column shows.
  bool Paper() const { return scale_ > 0; }
  double Scale() const { return scale_; }
  double PaperOrigin() const { return origin_; }
  // The column of x on the paper, not held to the drawable coordinates.
  double PaperColumn(double x) const { return plot_.left + (PaperPixel(x) - origin_); }
  // The pixel of x on the paper: its distance from 0, rounded.
  double PaperPixel(double x) const { return std::floor(x * scale_ + 0.5); }

  // An axis value at its minimum lands on the first pixel of the plot and at
  // its maximum on the last; x runs left to right, y bottom to top.
  POINT ToPixel(double x, double y) const {
    if (scale_ > 0) return POINT{Round(PaperColumn(x)), Round(plot_.bottom - 1 - Fraction(y_, y) * down_)};
    const double fx = Fraction(x_, x);
    const double fy = Fraction(y_, y);
    const double across = swapped_ ? fy : fx;
    const double up = swapped_ ? fx : fy;
    return POINT{Round(plot_.left + across * across_), Round(plot_.bottom - 1 - up * down_)};
  }

  bool ToData(POINT pixel, double& x, double& y) const {
    if (!Valid() || across_ <= 0 || down_ <= 0) return false;
    if (scale_ > 0) {
      x = (pixel.x - plot_.left + origin_) / scale_;
      y = FromFraction(y_, (plot_.bottom - 1 - pixel.y) / down_);
      return true;
    }
    const double across = (pixel.x - plot_.left) / across_;
    const double up = (plot_.bottom - 1 - pixel.y) / down_;
    x = FromFraction(x_, swapped_ ? up : across);
    y = FromFraction(y_, swapped_ ? across : up);
    return true;
  }

 private:
  // Half away from zero, as lround, without the library call: every drawn
  // point passes here. Values far off the plot are held to the 16-bit
  // coordinates drawing is exact in, so a wild value costs no more to draw
  // than a line across the screen.
  static LONG Round(double v) {
    v = std::isnan(v) ? 0 : std::clamp(v, -32768.0, 32767.0);
    return static_cast<LONG>(v >= 0 ? v + 0.5 : v - 0.5);
  }
  static double Fraction(const ChartAxis& axis, double value) {
    const double f = (value - axis.minimum) / axis.Span();
    return axis.reversed ? 1 - f : f;
  }
  static double FromFraction(const ChartAxis& axis, double f) {
    return axis.minimum + (axis.reversed ? 1 - f : f) * axis.Span();
  }

  // A paper axis's scale follows from its span held to 32 significant
  // bits: a window of one length moved along keeps one scale although its
  // ends, each rounded, give spans a unit of the last place apart.
  static double PaperScale(const ChartAxis& x, bool swapped, double across) {
    if (!x.paper || swapped || x.reversed || !(x.Span() > 0) || across <= 0) return 0;
    int exponent = 0;
    const double mantissa = std::frexp(x.Span(), &exponent);
    return across / std::ldexp(std::round(std::ldexp(mantissa, 32)), exponent - 32);
  }

  RECT plot_;
  ChartAxis x_;
  ChartAxis y_;
  bool swapped_;
  double across_;
  double down_;
  double scale_;
  double origin_;
};

}  // namespace charts

// One axis of the 2-D chart: its range, where its origin lies, how it is
// labelled and its grid.
#pragma once

#include <string>

#include "charts/ChartCodes.h"
#include "win32/WinTypes.h"

namespace charts {

struct ChartGrid {
  LinePattern pattern = LinePattern::None;
  COLORREF color = 0;
  bool automaticSpacing = true;
  bool operator==(const ChartGrid&) const = default;
};

struct ChartAxis {
  double minimum = 0;
  double maximum = 100;
  // The range follows the data drawn against the axis.
  bool automatic = false;
  OriginPlacement origin = OriginPlacement::Automatic;
  // Label font size in points.
  double fontSize = 8;
  Annotation annotation = Annotation::Values;
  // Seconds added to a value before a time label shows it.
  double timeBase = 0;
  // Decimals of value labels; -1 lets the step between labels choose.
  int labelDecimals = -1;
  // Labels at multiples of numberSpacing and unlabelled ticks at multiples
  // of tickSpacing; 0 lets the axis's length choose the label step and
  // draws no further ticks.
  double numberSpacing = 0;
  double tickSpacing = 0;
  bool shown = true;
  // The x axis is drawn where it crosses the value axis, at that axis's
  // origin (OriginValue), instead of along the plot's lower edge.
  bool crossesAtValueOrigin = false;
  bool reversed = false;
  // An x axis that moves as paper under a live trace: values are placed in
  // whole pixels of the paper (their distance from 0 at the axis's scale,
  // rounded) counted from the pixel of its minimum, so that moving the
  // range moves every point by the same whole number of pixels and a kept
  // picture can be moved instead of drawn again.
  bool paper = false;
  COLORREF lineColor = 0;
  ChartGrid grid;
  // A title at the far end of the axis: beside the end of an axis along
  // the bottom or the top, above the top of one along a side; none when
  // empty.
  std::u16string title;
  COLORREF titleColor = 0;

  bool operator==(const ChartAxis&) const = default;
  double Span() const { return maximum - minimum; }
  // Where the origin lies on the axis: 0 when it is inside the range with
  // automatic placement, else the end the placement names.
  double OriginValue() const;
};

// A default axis over low to high.
inline ChartAxis RangeOf(double low, double high) {
  ChartAxis axis;
  axis.minimum = low;
  axis.maximum = high;
  return axis;
}

}  // namespace charts

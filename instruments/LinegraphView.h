// What the segment dialogs of review read of a line graph whose area the
// user selected: the segment, the graph's inputs and how its axes take
// array items. The dialogs live with the review statistics; the session
// registers the runner that opens them.
#pragma once

#include "mfc/CString.h"

class CScreen;

struct LinegraphViewInput {
  int channel = 0;
  CString description;
  int arrayItem = -1;
};

class ILinegraphView {
 public:
  virtual ~ILinegraphView() = default;
  // The selected segment, seconds of session time; the dialogs may move it.
  virtual double SegmentStart() const = 0;
  virtual double SegmentEnd() const = 0;
  virtual void SetSegment(double start, double end) = 0;
  // Up to eight inputs: 1 to 4 on Y1, 5 to 8 on Y2.
  virtual int InputCount() const = 0;
  virtual LinegraphViewInput Input(int index) const = 0;
  // Axis 1 (Y1) or 2 (Y2): whether its inputs are array items, and of which
  // algorithm.
  virtual bool IsArrayAxis(int axis) const = 0;
  virtual int AxisAlgorithm(int axis) const = 0;
  // The values of one frame of an array axis: the stride of its samples.
  virtual int AxisItemCount(int axis) const = 0;
};

// Edits the segment within [lower, upper] and shows its statistics; false
// when the user cancelled. Null while no review statistics are present.
using SegmentStatisticsRunner = bool (*)(CScreen& screen, ILinegraphView& graph, double lower, double upper);
SegmentStatisticsRunner& TheSegmentStatisticsRunner();

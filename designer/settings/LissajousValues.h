// What the Lissajous settings dialog edits of its instrument, by the
// columns of its row. A Lissajous plot uses the shadow columns for its
// fading trail; a Poincare plot uses them for its newest point (the
// period -1 when that point is shown differently, its size in the shadow
// count). The design-time half copies them in before the dialog opens and
// takes them back after OK.
#pragma once

#include "win32/WinTypes.h"

struct LissajousValues {
  enum Plot : int { kLissajous = 0, kPoincare = 1 };

  int controlId = 0;
  int plotKind = kLissajous;
  double scaleMax = 100.0;
  double scaleMin = 0.0;
  int lineWidth = 1;
  int shadowCount = 0;
  double period = 1.0;
  COLORREF shadowColor = 0;
  bool grid = false;
  COLORREF gridColor = 0;
  bool dampingOn = false;
  double dampingPeriod = 0.0;
};

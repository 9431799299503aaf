// What the event average settings dialog edits of its instrument: the
// ranges and bipolar flags of both axes, the grid and, with one channel on
// Y1 and none on Y2, the shadow of earlier waveforms. The design-time half
// copies them in before the dialog opens and takes them back after OK.
#pragma once

#include <cstdint>

#include "win32/WinTypes.h"

struct SEAValues {
  enum Shadow : int { kNoShadow = 0, kLastLine = 1, kAllLines = 2 };

  int controlId = 0;
  COLORREF background = 0xFFFFFF;
  double yMax = 100.0, yMin = 0.0;
  bool twoPolarity = false;
  // The Y2 axis is offered only while it has channels, the shadow only
  // with the single channel.
  bool y2Shown = false;
  double y2Max = 100.0, y2Min = 0.0;
  bool twoPolarity2 = false;
  bool shadowShown = false;
  int shadowMode = kNoShadow;
  COLORREF shadowColor = 0;
  bool grid = true;
  COLORREF gridColor = 0;
};

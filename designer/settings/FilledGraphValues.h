// What the filled graph's settings dialog edits of its instrument, by the
// columns of the instrument's row: the design-time half copies them in
// before the dialog opens and takes them back after OK, so a refused OK or
// Cancel leaves the instrument as it was.
#pragma once

#include <cstdint>

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct FilledGraphValues {
  int controlId = 0;
  CString name;
  bool showName = false;

  double yMinimum = 0.0;
  double yMaximum = 100.0;
  // The scale keeps Range above its minimum; RangeIncrement is its step in
  // percent of the range.
  bool constantRange = false;
  double range = 0.0;
  double rangeIncrement = 0.0;

  bool thresholdOn = false;
  double thresholdValue = 0.0;
  COLORREF feedbackColor = 0;
  bool outputAbove = true;

  bool gridOn = false;
  COLORREF gridColor = 0;

  CString inhibitName;
  int inhibitId = 0;
  bool inhibitByChannel = false;

  bool templateOn = false;
  CString templateName;
  bool templateCycle = false;
  bool templateTwoLines = false;
  bool templateRelativeToStart = false;
  bool templateRelativeToScale = false;
  // Pixels of one line, or the space between two lines in scale units.
  int templateWidth = 1;
  COLORREF templateColor = 0;

  bool dampingOn = false;
  double dampingPeriod = 0.0;
};

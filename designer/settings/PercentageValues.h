// What the percentage settings dialog edits of its instrument, by the
// columns of the instrument's row: the design-time half copies them in
// before the dialog opens and takes them back after OK.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct PercentageValues {
  enum Calculation : int { kPercentage = 0, kThreshold = 1 };
  enum Movement : int { kManualJump = 0, kAutomaticJump = 1 };
  enum ColorChange : int { kColorNone = 0, kColorInhibit = 1, kColorThreshold = 2 };
  static constexpr double kShortWindow = 30.0;
  static constexpr double kLongWindow = 60.0;

  int controlId = 0;
  CString name;
  double yMinimum = 0.0;
  double yMaximum = 100.0;
  bool twoPolarity = false;
  bool showScale = true;
  bool invert = false;
  bool horizontal = false;
  int align = 2;  // 0 left, 1 centre, 2 right
  double slidingWindow = kShortWindow;
  int calculationType = kPercentage;
  double thresholdValue = 0.0;
  double targetValue = 0.0;  // percent
  double deltaThreshold = 0.0;
  int movement = kManualJump;
  double period = 0.0;  // seconds between automatic jumps
  int levels = 0;       // threshold levels either side
  COLORREF feedbackColor = 0;
  bool outputAbove = true;
  int colorChange = kColorNone;
  CString inhibitName;
  int inhibitId = 0;
  bool inhibitByChannel = false;
  bool dampingOn = false;
  double dampingPeriod = 0.0;
};

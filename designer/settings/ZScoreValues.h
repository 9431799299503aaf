// What the z-score settings dialog edits of its instrument, by the columns
// of the instrument's row: the design-time half copies them in before the
// dialog opens and takes them back after OK.
#pragma once

#include <array>

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct ZScoreValues {
  static constexpr int kMaxBands = 12;
  enum Option : int { kStandard = 0, kColorBands = 1 };

  CString name;
  int option = kStandard;
  double lowThreshold = -1.0;
  double highThreshold = 1.0;
  COLORREF feedbackColor = 0;
  COLORREF color = 0;
  int bands = 2;
  // With n bands, values 1 to n-1 end bands 1 to n-1; value n starts the
  // open-ended last band.
  std::array<double, kMaxBands> bandValue{};
  std::array<COLORREF, kMaxBands> bandColor{};
};

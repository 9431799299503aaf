// What the multi-band settings and their subset dialog edit of the
// instrument, by the columns of its rows: the design-time half copies them
// in before the dialog opens and takes them back after OK.
#pragma once

#include <array>

#include "win32/WinTypes.h"

struct MultiBandValues {
  static constexpr int kSlots = 32;

  int controlId = 0;
  bool twoInputs = false;
  COLORREF background = 0xFFFFFF;
  int bands = 1;
  int subsets = 1;
  // The last band and the colour of subsets 1 to 32.
  std::array<int, kSlots> subsetTop{1};
  std::array<COLORREF, kSlots> subsetColor{};
  double yMax = 100.0;
  int xMinVisible = 1;
  int xMaxVisible = 1;
  bool showOutlines = false;
  bool hideBandNumbers = false;
  int orientation = 1;
};

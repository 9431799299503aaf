// What the spectrum settings dialog edits of its instrument, by the columns
// of the instrument's row and the frequency grid of its channel: the
// design-time half copies them in before the dialog opens and takes them
// back after OK.
#pragma once

#include <array>

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct FFTValues {
  static constexpr int kMaxBands = 12;
  // The time windows of a spectral channel.
  enum Option : int { kOneSecond = 0, kTwoSeconds = 1, kLongWindow = 2 };
  enum Mode : int { kIndividual = 0, kDifference = 1 };

  int controlId = 0;
  bool twoInputs = false;
  int option = kOneSecond;
  // The highest frequency the channel gives and the grid's step, Hz.
  double frequencyLimit = 512.0;
  double resolution = 1.0;
  double yMax = 100.0;
  double xMin = 0.0;
  double xMax = 100.0;
  double xMinVisible = 0.0;
  double xMaxVisible = 100.0;
  bool showOutlines = false;
  int orientation = 1;
  int bands = 1;
  std::array<double, kMaxBands> bandTop{100.0};
  int mode = kIndividual;
  bool peakMarker = false;
  bool medianMarker = false;
  COLORREF peakColor = 0;
  COLORREF medianColor = 0;
  bool templateOn = false;
  bool symmetrical = false;
  CString positiveTemplate;
  CString negativeTemplate;
  int templateWidth = 1;
  COLORREF templateColor = 0;

};

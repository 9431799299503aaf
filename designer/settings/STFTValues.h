// What the spectrogram settings dialog edits of its instrument, with what
// its checks need of the block geometry: the design-time half copies them
// in before the dialog opens and takes them back after OK.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct STFTValues {
  int controlId = 0;
  CString connectedTo;
  COLORREF background = 0;
  double amplitudeMax = 100.0, amplitudeMin = 0.0;
  double frequencyMin = 1.0, frequencyMax = 64.0;
  double visibleMin = 1.0, visibleMax = 64.0;
  double signalMin = -10.0, signalMax = 10.0;
  bool twoPolarity = true;
  bool grid = false;
  COLORREF gridColor = 0;
  // The geometry: the Nyquist frequency, the bins per hertz and the bins
  // of a frame.
  double nyquist = 128.0;
  double binsPerHz = 0.5;
  int bins = 64;
};

// State of the window and accumulator algorithms: moving average and RMS
// windows, mean, deviation, variance and variability, and the power and
// magnitude spectra.
#pragma once

#include "vcl/TPrivateData.h"

#include <vector>

class TPrivateData4 : public TPrivateData {
 public:
  TPrivateData4() { TPrivateData4::Init(); }
  void Init() override {
    TPrivateData::Init();
    held = 0;
    head = 0;
    sum = 0.0;
    sumError = 0.0;
    slides = 0;
    squares = 0.0;
    blockRms = 0.0;
    count = 0;
    newBlock = false;
    smoothing = false;
    smoothed = 0.0;
    gateSeen = false;
    heldValue = 0.0f;
    binCount = 0;
    binWidth = 0.0f;
  }

  std::vector<double> window;  // allocated once, kept over Init
  int32_t held;                // samples in the window
  int32_t head;                // oldest sample of the ring
  double sum;                  // sum of values (or of squares)
  double sumError;             // rounding kept apart from a running sum
  int32_t slides;              // moves of the window since the sum was taken afresh
  double squares;              // sum of squares or of squared deviations
  double blockRms;             // 42
  int32_t count;
  bool newBlock;    // 42: a block completed at this position
  bool smoothing;   // 42, 45: the smoothed value has started
  double smoothed;  // 42, 45
  bool gateSeen;    // 25
  float heldValue;  // last valid input sample
  // The spectra: `window` is a ring of N + 10 samples written at `head`,
  // `held` of them gathered and `count` the decimation counter; frame is
  // the transform's work array, sized once.
  int32_t binCount;
  float binWidth;
  std::vector<double> frame;
};

// FIR filter state: the history of usable samples and the designed taps, in
// fixed arrays so that a block allocates nothing.
#pragma once

#include "vcl/TPrivateData.h"

#include <array>

class TPrivateData2 : public TPrivateData {
 public:
  static constexpr int kHistory = 2048;
  static constexpr int kMaxTaps = 512;

  TPrivateData2() { TPrivateData2::Init(); }
  void Init() override {
    TPrivateData::Init();
    filled = 0;
    taps = 0;
    heldValue = 0.0;
  }

  std::array<double, kHistory> history;
  std::array<double, kMaxTaps> coefficients;
  int32_t filled;  // samples in the history, oldest first
  int32_t taps;    // coefficients designed
  double heldValue;
};

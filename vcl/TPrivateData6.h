// State with double accumulators: the correlation coefficient.
#pragma once

#include "vcl/TPrivateData.h"

class TPrivateData6 : public TPrivateData {
 public:
  TPrivateData6() { TPrivateData6::Init(); }
  void Init() override {
    TPrivateData::Init();
    sum1 = sum2 = s11 = s22 = s12 = 0.0;
    count = 0;
    restarted = false;
  }

  static constexpr bool kHonoursSecondReset = true;

  double sum1, sum2;  // sums of input 1 and input 2
  double s11, s22;    // their squared-deviation sums
  double s12;         // co-moment
  int64_t count;
  bool restarted;
};

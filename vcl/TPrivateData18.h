// The mode statistic: histograms of non-negative and negative bins.
#pragma once

#include "vcl/TPrivateData.h"

#include <algorithm>
#include <vector>

class TPrivateData18 : public TPrivateData {
 public:
  static constexpr int kBins = 2000;

  TPrivateData18() : positive(kBins, 0), negative(kBins, 0) { TPrivateData18::Init(); }
  void Init() override {
    TPrivateData::Init();
    Clear();
  }
  void Clear() {
    std::fill(positive.begin(), positive.end(), 0);
    std::fill(negative.begin(), negative.end(), 0);
    bestCount = 0;
    mode = 0.0f;
    hasValue = false;
  }

  std::vector<int32_t> positive;  // bins 0, 1, ... of values >= 0
  std::vector<int32_t> negative;  // bins 0, -1, ... of values < 0
  int32_t bestCount;
  float mode;
  bool hasValue;
};

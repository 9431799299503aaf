// Heart-rate range state; created before its first call because coupled
// channels read its members.
#pragma once

#include "vcl/TPrivateData.h"

#include <vector>

class TPrivateData7 : public TPrivateData {
 public:
  TPrivateData7() { TPrivateData7::Init(); }
  void Init() override {
    TPrivateData::Init();
    startValue1 = startValue2 = 0.0f;
    rising = false;
  }

  std::vector<float> first;   // 500 values once allocated
  std::vector<float> second;  // 500 values once allocated
  float startValue1, startValue2;
  bool rising;
};

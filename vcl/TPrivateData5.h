// Beat-detector state; the pulse transit time channel has it created early
// because coupled channels read its members before its first call.
#pragma once

#include "vcl/TPrivateData.h"

#include <algorithm>
#include <vector>

class TPrivateData5 : public TPrivateData {
 public:
  TPrivateData5() : work(14, 0.0f), history(1024, 0.0f) { TPrivateData5::Init(); }
  void Init() override {
    TPrivateData::Init();
    std::fill(work.begin(), work.end(), 0.0f);
    std::fill(history.begin(), history.end(), 0.0f);
    historyCount = 0;
    historyHead = 0;
  }

  std::vector<float> work;
  std::vector<float> history;
  int32_t historyCount;
  int32_t historyHead;
};

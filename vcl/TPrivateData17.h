// Array statistics: one statistic per item of an array channel, each item
// with a state object of its own.
#pragma once

#include "vcl/TPrivateData.h"

#include <memory>
#include <vector>

class TPrivateData17 : public TPrivateData {
 public:
  TPrivateData17() { TPrivateData17::Init(); }
  void Init() override {
    TPrivateData::Init();
    itemCount = 0;
    statistic = 0;
  }

  struct Item {
    std::unique_ptr<TPrivateData> state;
    float value = 0.0f;
    bool hadValue = false;
  };

  int32_t itemCount;
  int32_t statistic;
  std::vector<Item> items;
  std::vector<float> samples;  // one item's samples, reused every call
  std::vector<float> results;  // one item's outputs, reused every call
};

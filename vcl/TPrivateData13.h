// Multi-band state: per band the state objects of its filter, magnitude and
// statistic steps, and its newest value. The sub-states outlive Init: a
// re-initialisation asks each of them to reset itself instead.
#pragma once

#include "vcl/TPrivateData.h"
#include "vcl/ValueConventions.h"

#include <array>
#include <memory>
#include <vector>

class TPrivateData13 : public TPrivateData {
 public:
  static constexpr int kBands = 32;

  TPrivateData13() { TPrivateData13::Init(); }
  void Init() override {
    TPrivateData::Init();
    for (Band& band : bands) {
      band.newest = vcl::kNoData;
      band.hadValue = false;
    }
  }

  struct Band {
    std::unique_ptr<TPrivateData> filter, magnitude, statistic;
    float newest;
    bool hadValue;
  };
  std::array<Band, kBands> bands;
  std::vector<float> work;  // one band's samples, reused every call
};

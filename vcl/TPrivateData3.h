// State of the algorithms that run the kit's cascade filter: IIR, notch and
// magnitude from an IIR filter. The filter's section states persist between
// calls until it is reset.
#pragma once

#include "vcl/TPrivateData.h"

#include "signal/IIRFilter.h"

#include <memory>
#include <vector>

class TPrivateData3 : public TPrivateData {
 public:
  TPrivateData3() { TPrivateData3::Init(); }
  void Init() override {
    TPrivateData::Init();
    maximum = 0.0f;
    positive = false;
  }

  struct FilterDeleter {
    void operator()(IIRFilter* f) const { FreeIIRFilterPtr(f); }
  };
  std::unique_ptr<IIRFilter, FilterDeleter> filter;  // kept over Init
  std::vector<double> collected;                     // the block's usable samples
  std::vector<double> filtered;
  float maximum;  // 99: largest magnitude of the current half-wave
  bool positive;  // 99: sign of the last filtered value
};

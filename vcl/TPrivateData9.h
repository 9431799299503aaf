// Coherence state: a sample ring per input, the ring of the newest
// segments' cross- and auto-spectra, and the last result. The rings are
// sized once for the longest averaging time.
#pragma once

#include "vcl/TPrivateData.h"

#include <vector>

class TPrivateData9 : public TPrivateData {
 public:
  TPrivateData9() { TPrivateData9::Init(); }
  void Init() override {
    TPrivateData::Init();
    writePosition = 0;
    available = 0;
    segmentStart = 0;
    segments = 0;
    Clear();
  }
  void Clear() {
    for (auto* ring : {&ring1, &ring2, &crossRe, &crossIm, &auto1, &auto2, &result}) std::fill(ring->begin(), ring->end(), 0.0);
  }

  static constexpr bool kHonoursSecondReset = true;

  std::vector<double> ring1, ring2;  // 5 N samples each
  int32_t writePosition;
  int32_t available;  // samples written from the segment start on
  int32_t segmentStart;
  int64_t segments;
  // Spectra ring: slot-major, `bins` values per slot.
  std::vector<double> crossRe, crossIm, auto1, auto2;
  std::vector<double> result;
  // Work arrays of one segment (N values each).
  std::vector<double> x1, y1, x2, y2;
};

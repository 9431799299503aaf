// Heart-rate range state; created before its first call because coupled
// channels read its members.
#pragma once

#include "vcl/TPrivateData.h"
#include "vcl/ValueConventions.h"

#include <vector>

class TPrivateData7 : public TPrivateData {
 public:
  TPrivateData7() { TPrivateData7::Init(); }
  void Init() override {
    TPrivateData::Init();
    startValue1 = startValue2 = 0.0f;
    rising = false;
    peak = trough = lowest = highest = 0.0f;
    fallCount = riseCount = sinceEvent = events = intervals = previousPeak = 0;
    seenInterval = -1;
    restart = false;
  }

  static constexpr int32_t kIntervals = 499;

  // The breath detector starts from the channel's first samples: the first
  // as trough and peak (100 and 0 when it is not valid), rising when the
  // first two are valid and rise.
  void TakeStart(const float* input, uint32_t length) {
    const bool firstValid = input && length > 0 && vcl::IsValid(input[0]);
    startValue1 = firstValid ? input[0] : 100.0f;
    startValue2 = firstValid ? input[0] : 0.0f;
    rising = firstValid && length > 1 && vcl::IsValid(input[1]) && input[0] < input[1];
  }

  std::vector<float> first;   // 500 values once allocated
  std::vector<float> second;  // 500 values once allocated
  float startValue1, startValue2;  // the trough and the peak to start from
  bool rising;
  // The breath detector, as the respiration period runs it.
  float peak, trough, lowest, highest;
  int32_t fallCount, riseCount, sinceEvent, events;
  bool restart;
  int32_t intervals;     // in the history: values in first, positions in second
  int32_t previousPeak;  // absolute index of the last confirmed breath peak
  int32_t seenInterval;  // the interval channel's last event sample seen
};

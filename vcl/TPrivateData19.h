// Pulse detector state: the rate detector that finds beat onsets in the
// scaled pulse, and the peak search that follows each onset.
#pragma once

#include "vcl/TPrivateData.h"
#include "vcl/ValueConventions.h"

class TPrivateData19 : public TPrivateData {
 public:
  TPrivateData19() { TPrivateData19::Init(); }
  void Init() override {
    TPrivateData::Init();
    RestartDetector();
    previousPeak = -1;
    peak = vcl::kNoData;
    peakSample = 0;
    minimum = 101.0f;
    accepted = false;
  }

  void RestartDetector() {
    highPass = lowPass1 = lowPass2 = previousScaled = 0.0;
    envelope = noise = 0.0;
    runningInterval = 0.0;
    sinceOnset = 0;
    above = false;
    primedFilter = false;
    tracking = false;
    belowPeak = 0;
  }

  // The rate detector.
  double highPass, lowPass1, lowPass2, previousScaled;
  double envelope, noise;
  double runningInterval;  // samples between onsets, smoothed; 0 while unknown
  int64_t sinceOnset;
  bool above;  // the band-passed pulse is above the threshold
  bool primedFilter;
  // The peak search.
  bool tracking;
  int32_t belowPeak;
  float peak;
  int64_t peakSample;
  int64_t previousPeak;  // the absolute sample of the previous peak; -1 when none
  float minimum;
  bool accepted;  // a beat was accepted
};

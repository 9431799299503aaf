// State with double accumulators: the correlation coefficient, the band
// histories of the comodulation and the area below the curve.
#pragma once

#include "vcl/TPrivateData.h"

#include <array>
#include <vector>

class TPrivateData6 : public TPrivateData {
 public:
  TPrivateData6() { TPrivateData6::Init(); }
  void Init() override {
    TPrivateData::Init();
    sum1 = sum2 = s11 = s22 = s12 = 0.0;
    count = 0;
    restarted = false;
    history1.fill(0.0);
    history2.fill(0.0);
    historyCount = 0;
    outputSize = 0;
    areaTotal = latchedTotal = windowTotal = 0.0;
    previousMagnitude = 0.0f;
    hasPrevious = gateOpen = inEpisode = latchedAny = false;
    window.clear();
    windowFill = 0;
    second.clear();
    baseline = shift = 0.0;
    inTrial = artifact = selectedTrial = hasShift = false;
    trialStart = trialEnd = 0.0;
    handledTrial = -1.0f;
    trialSum = 0.0;
    trialCount = 0;
    average.clear();
    averageSum = 0.0;
    trialResult = 0.0f;
    resultPositions = 0;
  }

  static constexpr int kHistory = 32;

  static constexpr bool kHonoursSecondReset = true;

  double sum1, sum2;  // sums of input 1 and input 2
  double s11, s22;    // their squared-deviation sums
  double s12;         // co-moment
  int64_t count;
  bool restarted;
  // Comodulation: band means of the newest spectra, oldest first.
  std::array<double, kHistory> history1, history2;
  int32_t historyCount;
  int32_t outputSize;
  std::array<double, 2 * kHistory - 1> correlation;
  std::array<double, kHistory> reversed;
  // Area below the curve: the running total, what a gate latched, and the
  // sliding window of trapezoid areas (oldest first).
  double areaTotal, latchedTotal, windowTotal;
  float previousMagnitude;
  bool hasPrevious, gateOpen, inEpisode, latchedAny;
  std::vector<double> window;
  size_t windowFill;
  // Slow cortical potentials: the last second before a trial (oldest
  // first), the trial's baseline and shift, its moving-average window (or
  // its running mean), and the result a trial left to show.
  std::vector<float> second;
  double baseline, shift;
  bool inTrial, artifact, selectedTrial, hasShift;
  double trialStart, trialEnd;
  float handledTrial;  // first stimulus time of the last trial begun
  double trialSum;
  int64_t trialCount;
  std::vector<double> average;
  double averageSum;
  float trialResult;       // 98: +1, -1 or 0
  int32_t resultPositions; // 98: positions the result is still shown
};

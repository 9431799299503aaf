// QRS detector state: the band-pass filter, three rings over the filtered
// signal (band-passed, derivative, integrated), the candidate peaks, the
// adaptive levels and thresholds and the interval bookkeeping.
#pragma once

#include "vcl/TPrivateData.h"

#include "signal/IIRFilter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

class TPrivateData15 : public TPrivateData {
 public:
  static constexpr int kCandidates = 1250;
  static constexpr int kIntervals = 8;

  struct Candidate {
    double sample, bandPassed, integrated, derivative;
  };

  TPrivateData15() { TPrivateData15::Init(); }
  void Init() override {
    TPrivateData::Init();
    filled = 0;
    searchStart = 0;
    previousSamples.fill(0.0f);
    candidateHead = candidateCount = 0;
    lastBeat = 0;
    previousPeakPosition = -1;
    regular.fill(0.0f);
    regularIndex = regularCount = 0;
    beatCount = 0;
    beatsSeen = locked = artifactCheck = artifact = false;
    reference = 0.0;
    lastInterval = 0.0f;
    lastDerivativePeak = 0.0f;
    refused = 0;
    refusals.clear();
    StartLevelsOver();
  }

  // A call refused for a missing sample still counts in the sample count,
  // but the rings never see it: what was seen before it moves back by its
  // length, so that intervals across it and the beats' sample numbers stay
  // true to the signal.
  void SkipSamples(int64_t count) {
    refused += count;
    if (lastBeat > 0) lastBeat = std::max<int64_t>(1, lastBeat - count);
    previousPeakPosition -= count;
    for (int32_t k = 0; k < candidateCount; ++k)
      candidates[size_t((candidateHead - k + kCandidates) % kCandidates)].sample -= double(count);
    // A refusal the search has passed no longer moves anything it finds.
    std::erase_if(refusals, [this](const Refusal& r) { return r.filled <= searchStart; });
    refusals.push_back({filled, count});
  }

  // A ring position in the reckoning of what was seen before: a sample the
  // rings held before a refusal moves back by its length, as the beats and
  // candidates of that time did.
  int64_t Framed(int64_t ringPosition) const {
    int64_t framed = ringPosition;
    for (const Refusal& r : refusals)
      if (ringPosition < r.filled) framed -= r.length;
    return framed;
  }

  // Thresholds, levels and interval limits as the detector starts.
  void StartLevelsOver() {
    thresholdF1 = 0.05;
    thresholdF2 = 0.025;
    thresholdI1 = 0.0002;
    thresholdI2 = 0.0001;
    signalF = noiseF = signalI = noiseI = 0.0;
    rrLow = 375.0;
    rrHigh = 1200.0;
    rrMissed = 996.0;
  }

  struct FilterDeleter {
    void operator()(IIRFilter* f) const { FreeIIRFilterPtr(f); }
  };
  std::unique_ptr<IIRFilter, FilterDeleter> filter;  // kept over Init
  int32_t filterDelay = 0;                           // kept over Init
  std::vector<float> bandPassed, derivative, integrated;
  std::vector<double> scratchIn, scratchOut;

  int64_t filled;       // samples stored in the rings so far
  int64_t searchStart;  // sample number of the search window's start
  std::array<float, 4> previousSamples;  // newest first
  std::array<Candidate, kCandidates> candidates;
  int32_t candidateHead, candidateCount;  // head: slot of the newest
  int64_t lastBeat;                       // 0 while there is none
  int64_t previousPeakPosition;
  std::array<float, kIntervals> regular;
  int32_t regularIndex, regularCount;
  int32_t beatCount;
  bool beatsSeen, locked, artifactCheck, artifact;
  double thresholdF1, thresholdF2, thresholdI1, thresholdI2;
  double signalF, noiseF, signalI, noiseI;
  double rrLow, rrHigh, rrMissed;
  double reference;
  float lastInterval;
  float lastDerivativePeak;
  int64_t refused;  // samples of refused calls: a ring sample plus this is the channel's sample
  struct Refusal {
    int64_t filled, length;  // the rings' fill when a call was refused, and its length
  };
  std::vector<Refusal> refusals;  // those the search has not passed yet
};

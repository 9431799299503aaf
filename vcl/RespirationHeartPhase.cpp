// Respiration HR phase (91): where in each breath, peak to peak, the heart
// rate was highest, in degrees (-180 to 180), output at the peak that ends
// the breath. Input 1 is the respiration, input 2 the heart rate.
#include "vcl/Algorithms.h"
#include "vcl/LibraryState.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData5.h"

#include <algorithm>

namespace vcl {
namespace {

// The work area's values and the heart-rate table's layout: pairs of
// (heart rate, time) in the history, the newest 256 kept.
enum PhaseWork : size_t { kPhaseValley, kPhasePeak, kRateMaximum, kMaximumTime, kTroughTime, kPreviousPeakTime };
constexpr int32_t kRateSamples = 256;

struct PhaseRun {
  TPrivateData5& s;
  const VclCall& call;
  int32_t confirmation;

  float& W(PhaseWork w) { return s.work[w]; }
  float RateAt(int32_t k) const { return s.history[size_t(2 * k)]; }
  float TimeAt(int32_t k) const { return s.history[size_t(2 * k + 1)]; }
  // The breath counter, the samples since the peak and the rise counter of
  // the falling phase.
  int32_t& breath() { return s.sinceEvent; }
  int32_t& afterPeak() { return s.fallCount; }
  int32_t& afterTrough() { return s.riseCount; }

  void Start() {
    std::fill(s.work.begin(), s.work.begin() + 6, 0.0f);
    W(kRateMaximum) = kNoData;
    const float first = call.length1 ? call.input1[0] : kNoData;
    W(kPhaseValley) = W(kPhasePeak) = first;
    if (!IsValid(first)) {
      W(kPhaseValley) = 100.0f;
      W(kPhasePeak) = 0.0f;
    }
    float held = first;
    for (uint32_t i = 0; i < call.length1; ++i) {
      const float x = call.input1[i];
      if (!IsValid(x)) continue;
      if (IsValid(held) && x != held) {
        s.rising = x > held;
        break;
      }
      held = x;
    }
  }

  void AddRate(float rate, float time) {
    if (s.historyCount == kRateSamples) {
      // The table keeps the newest samples rather than writing past its end.
      std::copy(s.history.begin() + 2, s.history.begin() + 2 * kRateSamples, s.history.begin());
      --s.historyCount;
    }
    s.history[size_t(2 * s.historyCount)] = rate;
    s.history[size_t(2 * s.historyCount + 1)] = time;
    ++s.historyCount;
  }

  void DropRates(int32_t through) {
    const int32_t keep = s.historyCount - (through + 1);
    std::copy(s.history.begin() + 2 * (through + 1), s.history.begin() + 2 * s.historyCount, s.history.begin());
    s.historyCount = keep;
  }

  // The largest heart rate of the breath and the smallest after it; a
  // maximum followed by a fall is the breath's maximum.
  void FindRateMaximum(float from, float to) {
    int32_t largest = -1, smallest = -1;
    for (int32_t k = 0; k < s.historyCount; ++k) {
      if (TimeAt(k) < from || TimeAt(k) >= to) continue;
      if (largest < 0 || RateAt(k) > RateAt(largest)) {
        largest = k;
        smallest = -1;
      } else if (smallest < 0 || RateAt(k) < RateAt(smallest)) {
        smallest = k;
      }
    }
    if (largest < 0 || smallest < 0 || TimeAt(smallest) <= TimeAt(largest)) return;
    W(kRateMaximum) = RateAt(largest);
    W(kMaximumTime) = TimeAt(largest);
    if (largest > 0) DropRates(largest);
  }

  // Confirms the peak; answers the phase when the breath gives one.
  bool ConfirmPeak(double t, float& phase) {
    bool event = false;
    s.lastValue = float(breath() - afterPeak()) / float(call.rate) * 1000.0f;
    const auto peakTime = float(t - double(afterPeak()) / call.rate);
    const float previousPeak = W(kPreviousPeakTime);
    s.events = std::min(s.events + 1, 2);
    if (s.events >= 2) {
      FindRateMaximum(previousPeak, peakTime);
      const float maximumTime = W(kMaximumTime);
      if (IsValid(W(kRateMaximum)) && maximumTime >= previousPeak && maximumTime <= peakTime) {
        const float length = peakTime - previousPeak;
        phase = length > 0.0f ? (maximumTime - previousPeak) * 360.0f / length : 0.0f;
        if (phase > 180.0f) phase -= 360.0f;
        event = true;
      }
    }
    W(kPreviousPeakTime) = peakTime;
    breath() = afterPeak();
    afterPeak() = 0;
    s.rising = false;
    return event;
  }

  // One respiration sample; answers whether it ends a breath with a phase.
  bool Step(double t, float& phase) {
    const float held = s.heldInput1;
    ++breath();
    if (s.rising) {
      if (held >= W(kPhasePeak)) {
        W(kPhasePeak) = held;
        afterPeak() = 0;
      } else {
        W(kPhaseValley) = held;
        ++afterPeak();
      }
      if (afterPeak() > confirmation) return ConfirmPeak(t, phase);
      return false;
    }
    if (held <= W(kPhaseValley)) {
      W(kPhaseValley) = held;
      afterTrough() = 0;
    } else {
      W(kPhasePeak) = held;
      ++afterTrough();
    }
    if (afterTrough() > confirmation) {
      W(kTroughTime) = float(t - double(afterTrough()) / call.rate);
      afterTrough() = 0;
      s.rising = true;
    }
    return false;
  }

  void RestartAfterGap(float x) {
    W(kPhaseValley) = W(kPhasePeak) = s.heldInput1;
    if (!IsValid(x)) {
      W(kPhaseValley) = 100.0f;
      W(kPhasePeak) = 0.0f;
    }
    breath() = afterTrough() = afterPeak() = 0;
    s.rising = false;
    s.restartFlag = 0;
  }
};

}  // namespace

int RespirationHeartPhase(const VclCall& call) {
  TPrivateData5* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  TPrivateData5& s = *state;
  const TVirtChannelSettings& settings = *call.settings;
  PhaseRun run{s, call, settings.Option == 1 ? int32_t(1.5f * float(call.rate)) : int32_t(call.rate / 3)};
  if (IsFresh(acquired)) {
    s.primed = false;  // no result yet
    run.Start();
  }
  const int32_t before = s.sampleCount;
  s.sampleCount += int32_t(call.length1);
  s.eventFlag = 0;
  s.eventIndex = -1;
  const double previousTime = Library().previousTime;
  for (uint32_t i = 0; i < call.length1 && call.HasSecond(); ++i)
    if (IsValid(call.Second(i))) run.AddRate(call.Second(i), float(double(i) / call.rate + previousTime));
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (IsValid(x)) s.heldInput1 = x;
    if (IsMissing(x)) {
      s.restartFlag = 1;
      call.output[i] = kNoData;
      continue;
    }
    if (s.restartFlag) run.RestartAfterGap(x);
    float phase = 0.0f;
    if (run.Step(double(i) / call.rate + previousTime, phase)) {
      s.eventFlag = 1;
      s.eventIndex = int32_t(i);
      s.primed = true;
      s.lastEventSample = before + int32_t(i);
      call.output[i] = phase;
      continue;
    }
    call.output[i] = s.primed ? kHoldValue : kNoData;
  }
  return s.primed ? kOutputValid : kNoNewResult;
}

}  // namespace vcl

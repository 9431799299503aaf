// Beat detectors on a blood volume pulse or an EKG: the interval in ms or
// the pulse amplitude at the sample where a beat is recognised, the hold
// value between beats and the no-data value before the detector locks; and
// the difference of successive intervals.
#include "vcl/Algorithms.h"
#include "vcl/LibraryState.h"
#include "vcl/RWaveDetector.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData14.h"
#include "vcl/TPrivateData15.h"
#include "vcl/TPrivateData21.h"
#include "vcl/TPrivateData5.h"

#include <algorithm>
#include <numeric>

namespace vcl {
namespace {

// The BVP detector's work area.
enum Work : size_t { kValley, kPeak, kThreshold, kIntervalSum, kAverage, kWindowSum, kWindow };
constexpr int32_t kWindowLength = 8;

struct BvpRun {
  TPrivateData5& s;
  const VclCall& call;
  int32_t shortest, longest, hold;

  float& W(Work w) { return s.work[w]; }

  void Restart(int32_t n) {
    W(kValley) = 100.0f;
    W(kPeak) = 0.0f;
    s.lastEventSample = s.previousEvent = n - 1;
    s.fallCount = 0;
    s.rising = false;
    s.events = 0;
    s.restartFlag = 0;
  }

  // The detector's signal: at 256 per second the sample itself, else the
  // mean of the last 8 (the window updated after the sample is judged).
  bool Signal(float x, int32_t processed, float& v) {
    if (call.rate == 256) {
      v = x;
      return true;
    }
    float* window = &s.work[kWindow];
    v = (W(kWindowSum) + x) / float(kWindowLength);
    W(kWindowSum) += x - (processed >= kWindowLength - 1 ? window[0] : 0.0f);
    std::copy(window + 1, window + kWindowLength - 1, window);
    window[kWindowLength - 2] = x;
    return processed >= kWindowLength - 1;
  }

  void ValleySearch(float v, int32_t n) {
    const auto rate = int32_t(call.rate);
    if (n >= 2 && n - s.previousEvent > 2 * rate) {
      s.previousEvent = n;
      W(kThreshold) = W(kIntervalSum) = W(kAverage) = 0.0f;
      s.averagedIntervals = 0;
    }
    if (v < W(kValley)) {
      W(kValley) = v;
      s.valleySample = n;
      return;
    }
    const int32_t width = rate == 256 ? 6 : 48;
    const float scale = rate == 256 ? 1.0f : 0.125f;
    const float threshold = W(kThreshold);
    const float step = threshold < 3.6620998f ? 0.12207f : threshold < 6.1035f ? 0.18310499f : 0.24414f;
    if (n - s.valleySample > width - 1 && v - W(kValley) > scale * step * float(width) * 0.5f) {
      s.rising = true;
      s.fallCount = 100;
    }
  }

  // Answers the beat's value when the peak held long enough and the beat
  // is accepted as the second or a later one.
  bool PeakSearch(float v, int32_t n, float& value) {
    if (v > W(kPeak) || s.fallCount == 100) {
      W(kPeak) = v;
      s.peakSample = n;
      s.fallCount = 0;
      return false;
    }
    if (++s.fallCount != hold) return false;
    s.rising = false;
    const float interval = float(s.peakSample - s.previousEvent), amplitude = W(kPeak) - W(kValley);
    if (interval <= 0.5f * W(kAverage) || amplitude <= W(kThreshold)) {
      W(kPeak) = 0.0f;
      if (interval > 1.5f * W(kAverage)) {
        W(kThreshold) = amplitude / 2.0f;
        W(kValley) = 100.0f;
      }
      return false;
    }
    bool beat = false;
    if (interval > float(shortest)) {
      if (interval < float(longest)) {
        beat = Accept(interval, amplitude);
        value = s.lastValue;
      } else {
        W(kThreshold) = W(kIntervalSum) = W(kAverage) = 0.0f;
      }
      s.previousEvent = s.peakSample;
    }
    W(kValley) = 100.0f;
    W(kPeak) = 0.0f;
    // Judged by this candidate, not by a beat earlier in the call, so the
    // output does not depend on where the host cut the blocks.
    if (!beat) s.pending = true;
    return beat;
  }

  bool Accept(float interval, float amplitude) {
    s.lastValue = call.algorithm == 36 ? amplitude : interval / float(call.rate) * 1000.0f;
    if (amplitude < 50.0f) W(kThreshold) = amplitude / 2.0f;
    if (s.averagedIntervals < 20) {
      W(kIntervalSum) += interval;
      ++s.averagedIntervals;
      W(kAverage) = std::min(W(kIntervalSum) / float(s.averagedIntervals), float(call.rate));
    } else if (interval > 0.6f * W(kAverage) && interval < 1.4f * W(kAverage)) {
      W(kAverage) = interval;
    }
    s.events = std::min(s.events + 1, 2);
    if (s.events < 2) return false;
    s.eventFlag = 1;
    s.lastEventSample = s.peakSample;
    s.pending = false;
    return true;
  }
};

}  // namespace

// 35: the interval between pulse peaks in ms; 36: the pulse amplitude.
int BvpBeats(const VclCall& call) {
  TPrivateData5* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  TPrivateData5& s = *state;
  if (IsFresh(acquired)) s.work[kValley] = 100.0f;
  if (acquired == Acquired::Continued && s.resetAll)
    s.sampleCount = int32_t(double(call.rate) * Library().previousTime);
  const TVirtChannelSettings& settings = *call.settings;
  BvpRun run{s, call, int32_t(settings.Coefficient1 / 1000.0f * float(call.rate)),
             int32_t(settings.Coefficient2 / 1000.0f * float(call.rate)), int32_t(float(call.rate) * 0.02f)};
  s.eventFlag = 0;
  s.eventIndex = -1;
  const int32_t start = s.sampleCount;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const int32_t n = start + int32_t(i);
    const float x = call.input1[i];
    if (IsMissing(x)) {
      s.restartFlag = 1;
      call.output[i] = kNoData;
      continue;
    }
    if (s.restartFlag) run.Restart(n);
    if (IsValid(x)) s.heldInput1 = x;
    float v;
    if (!run.Signal(s.heldInput1, n, v)) {
      call.output[i] = kNoData;
      continue;
    }
    float value = 0.0f;
    const bool beat = s.rising ? run.PeakSearch(v, n, value) : (run.ValleySearch(v, n), false);
    if (beat) s.eventIndex = int32_t(i);
    if (s.events < 2) call.output[i] = kNoData;
    else if (beat) call.output[i] = value;
    else call.output[i] = s.pending && settings.Option ? kNoData : kHoldValue;
  }
  s.sampleCount = start + int32_t(call.length1);
  return s.events < 2 ? kNoNewResult : kOutputValid;
}

namespace {

// 84's simple detector: R waves as the synchronised-event channel finds
// them, the spacing of two counted ones as the interval.
int SimpleEkgDetector(const VclCall& call) {
  TPrivateData5* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  TPrivateData5& s = *state;
  const RWaveSizes sizes(call.rate);
  const int32_t shortest = int32_t(call.settings->Coefficient1 / 1000.0f * float(call.rate));
  const int32_t longest = int32_t(call.settings->Coefficient2 / 1000.0f * float(call.rate));
  s.eventFlag = 0;
  s.eventIndex = -1;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const int32_t index = s.sampleCount + int32_t(i);
    if (IsMissing(call.input1[i])) {
      RWaveRestart(s);
      call.output[i] = kNoData;
      continue;
    }
    const SpacedWave wave = RWaveSpaced(s, sizes, call.input1[i], index, shortest, longest);
    bool event = false;
    if (wave.counted) {
      s.lastValue = float(wave.spacing) / float(call.rate) * 1000.0f;
      s.events = std::min(s.events + 1, 2);
      event = s.events >= 2;
    }
    if (event) {
      s.eventFlag = 1;
      s.eventIndex = int32_t(i);
      s.lastEventSample = wave.index;
      s.pending = false;
    } else if (wave.index >= 0) {
      s.pending = true;
    }
    if (s.events < 2) call.output[i] = kNoData;
    else if (event) call.output[i] = s.lastValue;
    else call.output[i] = s.pending && call.settings->Option ? kNoData : kHoldValue;
  }
  s.sampleCount += int32_t(call.length1);
  return s.events < 2 ? kNoNewResult : kOutputValid;
}

// When an inner detector's beat bookkeeping reaches the channel's state.
enum class Passing { OnOutput, EveryCall };

// Runs an inner detector on its own state and a settings block made for it,
// and passes its beat bookkeeping on to the channel's state.
template <class Outer>
int RunInner(const VclCall& call, int (*detector)(const VclCall&), uint32_t algorithm,
             std::unique_ptr<TPrivateData>& inner, const TVirtChannelSettings& innerSettings, Outer& outer,
             Passing passing) {
  TVirtChannelSettings settings = innerSettings;
  TPrivateData* slot = inner.release();
  const VclCall innerCall{algorithm, call.input1, call.input2, call.output, call.length1, call.length2,
                          &settings, call.rate, &slot};
  const int result = detector(innerCall);
  inner.reset(slot);
  // The host clears a channel's reset-all flag after each call; the inner
  // state must not see it again on the calls that follow.
  if (inner) inner->resetAll = 0;
  if (!inner || (passing == Passing::OnOutput && result != kOutputValid)) return result;
  // The event index goes along for the pulse detector as well: the host
  // hands it to the dependent channels after every call, and one left from
  // an earlier call would date a beat that never came.
  outer.eventIndex = inner->eventIndex;
  outer.sampleCount = inner->sampleCount;
  outer.lastEventSample = inner->lastEventSample;
  return result;
}

template <class Outer>
Outer* AcquireOuter(const VclCall& call) {
  Outer* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return nullptr;
  if (acquired == Acquired::Reinitialised) state->detectors.RequestReset();
  if (acquired == Acquired::Continued && state->resetAll) state->detectors.RequestResetAll();
  return state;
}

TVirtChannelSettings InnerSettings(const TVirtChannelSettings& s) {
  TVirtChannelSettings inner{};
  inner.Coefficient1 = inner.Coefficient2 = 1.0f;
  inner.Option = s.Option;
  inner.SettingsChanged = s.SettingsChanged;
  return inner;
}

}  // namespace

// 84: the simple R-wave detector (Type 0) or the QRS detector.
int EkgInterval(const VclCall& call) {
  auto* state = AcquireOuter<TPrivateData14>(call);
  if (!state) return kNoStateObject;
  const TVirtChannelSettings& s = *call.settings;
  TVirtChannelSettings inner = InnerSettings(s);
  if (s.Type == 1) {
    inner.Order = s.Order;
    inner.TimePeriod = s.TimePeriod;
  } else {
    inner.Coefficient1 = s.Coefficient1;
    inner.Coefficient2 = s.Coefficient2;
  }
  // The sub-result itself is returned, so a call that held a missing
  // sample answers 3 as the QRS detector does, not 2.
  if (s.Type == 0)
    return RunInner(call, SimpleEkgDetector, 84, state->detectors.first, inner, *state, Passing::OnOutput);
  return RunInner(call, QrsDetector, 84, state->detectors.second, inner, *state, Passing::OnOutput);
}

// 102 and 105: the BVP detector with Type 0, the pulse detector with
// another Type, each on its own inner state.
int SecondBvpBeats(const VclCall& call) {
  auto* state = AcquireOuter<TPrivateData21>(call);
  if (!state) return kNoStateObject;
  const TVirtChannelSettings& s = *call.settings;
  TVirtChannelSettings inner = InnerSettings(s);
  inner.Coefficient1 = s.Coefficient1;
  inner.Coefficient2 = s.Coefficient2;
  const bool interval = call.algorithm == 102;
  const int result = s.Type == 0
                         ? RunInner(call, BvpBeats, interval ? 35 : 36, state->detectors.first, inner, *state,
                                    Passing::EveryCall)
                         : RunInner(call, PulseBeats, interval ? 103 : 104, state->detectors.second, inner, *state,
                                    Passing::EveryCall);
  return result > 0 ? kNoNewResult : result;
}

// 93: the previous interval less this one, at each new interval.
int IntervalDifference(const VclCall& call) {
  TPrivateData* state;
  const Acquired acquired = AcquireResettable(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  TPrivateData& s = *state;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (IsMissing(x)) {
      call.output[i] = kNoData;
    } else if (IsValid(x)) {
      call.output[i] = s.counter > 0 ? s.heldInput1 - x : kNoData;
      s.heldInput1 = x;
      s.counter = std::min<int64_t>(s.counter + 1, 2);
    } else {
      call.output[i] = s.counter >= 2 ? kHoldValue : kNoData;
    }
  }
  return kOutputValid;
}

}  // namespace vcl

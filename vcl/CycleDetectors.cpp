// Respiration and cardiac cycle detectors: one value per detected cycle at
// the sample where it is confirmed, the hold value elsewhere once a value
// was produced, the no-data value before. An absolute sample counter dates
// the events across calls.
#include "vcl/Algorithms.h"
#include "vcl/LibraryState.h"
#include "vcl/RWaveDetector.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData7.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

constexpr float kArmRise = 0.16572401f;
constexpr float kSwing = 0.33144802f;

// Acquires a cycle detector's state; a fresh one starts its sample counter
// at the session time of this call.
bool AcquireCycleState(const VclCall& call, TPrivateData5*& state, bool& fresh) {
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return false;
  fresh = IsFresh(acquired);
  if (fresh) state->sampleCount = int32_t(double(call.rate) * Library().previousTime);
  return true;
}

float HoldOrNoData(bool produced) { return produced ? kHoldValue : kNoData; }

// Samples a peak must stay above the following ones to be confirmed.
int32_t ConfirmationLength(const VclCall& call) {
  const TVirtChannelSettings& s = *call.settings;
  if (call.algorithm == 90) return s.TimePeriod == 0.0f ? 0 : int32_t(60.0f / s.TimePeriod / 5.0f * float(call.rate));
  return s.Option == 1 ? int32_t(1.5f * float(call.rate)) : int32_t(call.rate / 3);
}

template <class State>
void StartPeakTrough(const VclCall& call, State& s, uint32_t position) {
  const float x = call.input1[position];
  if (IsValid(x)) {
    s.heldInput1 = x;
    s.peak = s.trough = s.lowest = s.highest = x;
  } else if (call.algorithm == 90) {
    s.trough = 1e6f;
    s.peak = -1e6f;
  } else {
    s.trough = s.lowest = 100.0f;
    s.peak = s.highest = 0.0f;
  }
  s.fallCount = s.riseCount = s.sinceEvent = s.events = 0;
  const bool nextValid = position + 1 < call.length1 && IsValid(call.input1[position + 1]);
  s.rising = IsValid(x) && nextValid && x < call.input1[position + 1];
  s.restart = false;
}

// Takes input 1's sample into the held input, starting the detector over
// at the first valid sample after missing ones; false (and the no-data
// value written) for a missing sample.
template <class State>
bool TakeBreathSample(const VclCall& call, State& s, uint32_t i) {
  const float x = call.input1[i];
  if (IsMissing(x)) {
    call.output[i] = kNoData;
    s.restart = true;
    return false;
  }
  if (IsValid(x)) {
    if (s.restart) StartPeakTrough(call, s, i);
    s.heldInput1 = x;
  }
  return true;
}

// One step of the peak-trough detector on the held input; answers whether a
// peak was confirmed at this sample.
template <class State>
bool PeakTroughStep(State& s, int32_t a, bool amplitude) {
  const float x = s.heldInput1;
  bool confirmed = false;
  ++s.sinceEvent;
  if (amplitude) {
    s.lowest = std::min(s.lowest, x);
    s.highest = std::max(s.highest, x);
  }
  if (s.rising) {
    if (x < s.peak) {
      s.trough = x;
      ++s.fallCount;
    } else {
      s.peak = x;
      s.fallCount = 0;
    }
    if (s.fallCount <= a) return false;
    confirmed = true;
    s.rising = false;
    s.riseCount = 0;
    return confirmed;
  }
  if (x > s.trough) {
    s.peak = x;
    ++s.riseCount;
  } else {
    s.trough = x;
    s.riseCount = 0;
  }
  if (s.riseCount > a) {
    s.rising = true;
    s.fallCount = 0;
    if (amplitude) s.highest = s.peak;
  }
  return false;
}

}  // namespace

// 37, 90: the period between confirmed peaks in ms; 38: the swing between
// the lowest and highest values of the breath that ended.
int PeakTroughCycle(const VclCall& call) {
  TPrivateData5* state;
  bool fresh;
  if (!AcquireCycleState(call, state, fresh)) return kNoStateObject;
  TPrivateData5& s = *state;
  if (fresh) StartPeakTrough(call, s, 0);
  const int32_t a = ConfirmationLength(call);
  const bool amplitude = call.algorithm == 38;
  s.eventIndex = -1;
  for (uint32_t i = 0; i < call.length1; ++i) {
    if (!TakeBreathSample(call, s, i)) continue;
    float out = HoldOrNoData(s.events >= 2);
    if (PeakTroughStep(s, a, amplitude)) {
      const int32_t sinceLast = s.sinceEvent;
      s.sinceEvent = s.fallCount;
      s.events = std::min(s.events + 1, 2);
      const float value = amplitude ? s.highest - s.lowest : float(sinceLast - s.fallCount) / float(call.rate) * 1000.0f;
      if (amplitude) s.lowest = s.trough;
      if (s.events >= 2) {
        out = value;
        s.lastValue = value;
        s.eventIndex = int32_t(i);
        s.eventFlag = 1;
        s.lastEventSample = s.sampleCount + int32_t(i) - s.fallCount;
      }
      s.fallCount = 0;
    }
    call.output[i] = out;
  }
  s.sampleCount += int32_t(call.length1);
  return s.events >= 2 ? kOutputValid : kNoNewResult;
}

namespace {

// Enters the interval of input 2 that the host reported through the last
// event sample, when it is new and lies in this call.
void RecordInterval(const VclCall& call, TPrivateData7& s, int32_t callStart) {
  if (s.lastEventSample == s.seenInterval) return;
  s.seenInterval = s.lastEventSample;
  const int64_t position = int64_t(s.lastEventSample) - callStart;
  if (position < 0 || position >= int64_t(call.length1) || !IsValid(call.Second(uint32_t(position)))) return;
  if (s.intervals == TPrivateData7::kIntervals) {
    std::copy(s.first.begin() + 1, s.first.begin() + s.intervals, s.first.begin());
    std::copy(s.second.begin() + 1, s.second.begin() + s.intervals, s.second.begin());
    --s.intervals;
  }
  s.first[size_t(s.intervals)] = call.Second(uint32_t(position));
  s.second[size_t(s.intervals)] = float(s.lastEventSample);
  ++s.intervals;
}

// The heart-rate swing of the breath that ended at `peak`; the history
// keeps the intervals from there on.
float HeartRateSwing(TPrivateData7& s, int32_t peak) {
  float shortest = 0.0f, longest = 0.0f;
  int32_t kept = 0;
  for (int32_t k = 0; k < s.intervals; ++k) {
    const auto position = int32_t(s.second[size_t(k)]);
    const float interval = s.first[size_t(k)];
    if (position >= peak) {
      s.first[size_t(kept)] = interval;
      s.second[size_t(kept++)] = float(position);
      continue;
    }
    if (position < s.previousPeak) continue;
    shortest = shortest == 0.0f ? interval : std::min(shortest, interval);
    longest = std::max(longest, interval);
  }
  s.intervals = kept;
  if (shortest == 0.0f || longest == 0.0f) return 0.0f;
  return 60000.0f / shortest - 60000.0f / longest;
}

}  // namespace

// 49: the heart-rate swing (beats per minute) within each breath, input 1
// the respiration, input 2 the heartbeat intervals in ms.
int HeartRateRange(const VclCall& call) {
  TPrivateData7* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  TPrivateData7& s = *state;
  // Reset by the host, the detector starts over from this call's samples,
  // as a new one starts from those it was created with.
  if (acquired == Acquired::Reinitialised) s.TakeStart(call.input1, call.length1);
  if (!s.primed) {
    // The object was created before the first call, with its start values.
    s.primed = true;
    s.sampleCount = int32_t(double(call.rate) * Library().previousTime);
    s.trough = s.lowest = s.startValue1;
    s.peak = s.highest = s.startValue2;
    s.restart = false;
    s.previousPeak = s.sampleCount;
  }
  const int32_t a = ConfirmationLength(call);
  RecordInterval(call, s, s.sampleCount);
  s.eventIndex = -1;
  for (uint32_t i = 0; i < call.length1; ++i) {
    if (!TakeBreathSample(call, s, i)) continue;
    float out = HoldOrNoData(s.events >= 2);
    if (s.sinceEvent > 60 * int32_t(call.rate)) s.events = 0;  // no breath for a minute
    if (PeakTroughStep(s, a, false)) {
      const int32_t peak = s.sampleCount + int32_t(i) - s.fallCount;
      const float swing = HeartRateSwing(s, peak);
      s.previousPeak = peak;
      s.sinceEvent = s.fallCount;
      s.fallCount = 0;
      s.events = std::min(s.events + 1, 2);
      if (s.events >= 2) {
        out = swing;
        s.lastValue = swing;
        s.eventIndex = int32_t(i);
        s.eventFlag = 1;
      }
    }
    call.output[i] = out;
  }
  s.sampleCount += int32_t(call.length1);
  return s.events >= 2 ? kOutputValid : kNoNewResult;
}

RWaveSizes::RWaveSizes(uint32_t rate)
    : search(int32_t(0.1f * float(rate))),
      lockout(int32_t(0.27f * float(rate))),
      capacity(rate == 256 ? 30 : 205),
      testFrom(rate == 256 ? 5 : 20),
      testTo(rate == 256 ? 9 : 39) {}

void RWaveRestart(TPrivateData5& s) {
  s.historyCount = 0;
  s.wave = 0;
}

namespace {

void DropOldest(TPrivateData5& s) {
  std::copy(s.history.begin() + 1, s.history.begin() + s.historyCount, s.history.begin());
  --s.historyCount;
  ++s.historyHead;
}

// Arms the detector when the tested positions hold a steep edge.
void EdgeTest(TPrivateData5& s, const RWaveSizes& sizes, int32_t index) {
  const auto first = s.history.begin() + sizes.testFrom, last = s.history.begin() + sizes.testTo + 1;
  const auto [low, high] = std::minmax_element(first, last);
  if (*high - *low > kArmRise && low < high) {
    s.wave = 1;
  } else if (index - s.previousEvent > sizes.lockout && *high - *low > kSwing && high < low) {
    s.wave = -1;
  } else {
    DropOldest(s);
  }
}

// The armed wave's full swing: its extreme in the search window and the
// opposite extreme after it. Answers the extreme's offset, or -1.
int32_t ConfirmedSwing(const TPrivateData5& s, int32_t search) {
  const auto begin = s.history.begin(), window = begin + search, end = begin + s.historyCount;
  const auto extreme = s.wave > 0 ? std::max_element(begin, window) : std::min_element(begin, window);
  if (extreme + 1 >= end) return -1;
  const auto opposite = s.wave > 0 ? std::min_element(extreme + 1, end) : std::max_element(extreme + 1, end);
  return std::fabs(*extreme - *opposite) > kSwing ? int32_t(extreme - begin) : -1;
}

}  // namespace

int32_t RWaveStep(TPrivateData5& s, const RWaveSizes& sizes, float x, int32_t index) {
  if (s.historyCount == 0) s.historyHead = index;
  if (s.historyCount == sizes.capacity) DropOldest(s);
  s.history[size_t(s.historyCount++)] = x;
  if (s.wave == 0) {
    if (s.historyCount > sizes.testTo) EdgeTest(s, sizes, index);
    return -1;
  }
  if (s.historyCount < std::max(sizes.search, 1)) return -1;
  const int32_t offset = ConfirmedSwing(s, std::max(sizes.search, 1));
  const int32_t wave = offset < 0 ? -1 : s.wave > 0 ? s.historyHead + offset : index;
  RWaveRestart(s);
  return wave;
}

SpacedWave RWaveSpaced(TPrivateData5& s, const RWaveSizes& sizes, float x, int32_t index, int32_t shortest,
                       int32_t longest) {
  SpacedWave wave;
  wave.downward = s.wave < 0;  // only an armed wave is confirmed
  // A held sample repeats the last valid one; its marker would be a steep
  // edge of its own.
  if (IsValid(x)) s.heldInput1 = x;
  wave.index = RWaveStep(s, sizes, s.heldInput1, index);
  if (wave.index < 0) return wave;
  wave.spacing = wave.index - s.previousEvent;
  if (wave.spacing <= shortest) return wave;
  wave.counted = wave.spacing < longest;
  s.previousEvent = wave.index;
  return wave;
}

// 55: the time of the last R wave, in seconds of the session, once more
// than `AveragingFactor` waves were counted.
int RWaveEvents(const VclCall& call) {
  TPrivateData5* state;
  bool fresh;
  if (!AcquireCycleState(call, state, fresh)) return kNoStateObject;
  TPrivateData5& s = *state;
  if (fresh) s.previousEvent = s.sampleCount;
  if (call.settings->SettingsChanged) s.events = 0;
  const TVirtChannelSettings& settings = *call.settings;
  const RWaveSizes sizes(call.rate);
  const int32_t shortest = int32_t(settings.Coefficient1 / 1000.0f * float(call.rate));
  const int32_t longest = int32_t(settings.Coefficient2 / 1000.0f * float(call.rate));
  const int32_t enough = settings.AveragingFactor + 1;
  s.eventIndex = -1;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const int32_t index = s.sampleCount + int32_t(i);
    const float x = call.input1[i];
    if (IsMissing(x)) {
      RWaveRestart(s);
      call.output[i] = kNoData;
      continue;
    }
    const SpacedWave wave = RWaveSpaced(s, sizes, x, index, shortest, longest);
    if (wave.counted) {
      s.events = std::min(s.events + 1, enough);
      // A downward wave is dated by the session time of this call, which
      // the sample counter need not follow (a replay may jump).
      s.lastValue = wave.downward ? float(double(i) / call.rate + Library().previousTime)
                                  : float(double(wave.index) / call.rate);
      s.lastEventSample = wave.index;
      s.eventIndex = int32_t(i);
      s.eventFlag = 1;
    }
    call.output[i] = s.events >= enough ? s.lastValue : 0.0f;
  }
  s.sampleCount += int32_t(call.length1);
  return kOutputValid;
}

// 58: the time from an R wave to the pulse that follows it, in ms. Before
// every call the host copies the R-wave channel's last event sample into
// this state's last event sample and the pulse channel's into its sample
// count.
int PulseTransitTime(const VclCall& call) {
  TPrivateData5* state;
  if (AcquireState(call.state, state) == Acquired::Failed) return kNoStateObject;
  TPrivateData5& s = *state;
  const int32_t rWave = s.lastEventSample, pulse = s.sampleCount;
  bool missing = false;
  for (uint32_t i = 0; i < call.length1; ++i)
    missing = missing || IsMissing(call.input1[i]) || IsMissing(call.Second(i));
  const bool newRWave = rWave != s.seenRWave, newPulse = pulse != s.seenPulse;
  s.seenRWave = rWave;
  s.seenPulse = pulse;
  if (newRWave) s.waitingForPulse = true;
  bool produced = false;
  if (missing) {
    s.waitingForPulse = false;
  } else if (newPulse && s.waitingForPulse && pulse > rWave) {
    s.waitingForPulse = false;
    if (pulse - rWave < 2 * int32_t(call.rate)) {
      s.lastValue = float(double(pulse - rWave) * 1000.0 / call.rate);
      s.eventFlag = 1;
      produced = true;
    }
  }
  s.eventIndex = produced ? int32_t(call.length1) - 1 : -1;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const bool gap = IsMissing(call.input1[i]) || IsMissing(call.Second(i));
    call.output[i] = gap ? kNoData : HoldOrNoData(s.eventFlag);
  }
  if (produced && call.length1 > 0 && !IsMissing(call.output[call.length1 - 1]))
    call.output[call.length1 - 1] = s.lastValue;
  return s.eventFlag ? kOutputValid : kNoNewResult;
}

namespace {

// What 112 makes of a candidate period: the period to output (negative for
// none) and whether the candidate's maximum dates the next period.
struct PeriodVerdict {
  float output;
  bool movesPrevious;
};

// Judges a candidate breath period of 112 after its five learning periods.
// A short period leaves the previous maximum in place, so that the next
// candidate spans the whole breath. A long one whose half does not fit is
// dropped but still moves it: measured from the old maximum, every later
// period would be longer still and none would ever be output again.
PeriodVerdict JudgedPeriod(TPrivateData5& s, float period) {
  if (s.periods < 5) {
    s.periodSum += period;
    ++s.periods;
    return {period, true};
  }
  const float average = s.periodSum / 5.0f, low = 0.7f * average, high = 1.35f * average;
  const auto within = [&](float p) { return p >= low && p <= high; };
  if (period < low) {
    s.shortSum += period;
    if (++s.shortPeriods < 2) return {-1.0f, false};
    const float mean = s.shortSum / float(s.shortPeriods);
    s.shortSum = 0.0f;
    s.shortPeriods = 0;
    return within(mean) ? PeriodVerdict{mean, true} : PeriodVerdict{-1.0f, false};
  }
  if (period > high) return {within(period / 2.0f) ? period / 2.0f : -1.0f, true};
  return {period, true};
}

// The end of a rising stretch of the interval series: the position of its
// maximum and the period from the previous maximum.
struct StretchEnd {
  int32_t maximum = -1;
  float period = -1.0f;
};

// Tracks the rising stretches of the interval series; answers a candidate
// when two falling values end one. The first stretch only dates the next.
StretchEnd IntervalSeriesStep(TPrivateData5& s, float d, int32_t position, uint32_t rate) {
  if (!s.primed) {
    s.primed = true;
    s.previousValue = d;
    return {};
  }
  const bool up = d > s.previousValue, down = d < s.previousValue;
  s.previousValue = d;
  s.risingRun = up ? s.risingRun + 1 : 0;
  s.fallingRun = down ? s.fallingRun + 1 : 0;
  if (s.risingRun >= 2 && d >= s.stretchMaximum) {
    s.stretchMaximum = d;
    s.stretchPosition = position;
  }
  if (s.fallingRun < 2 || s.stretchPosition < 0) return {};
  const int32_t maximum = s.stretchPosition;
  s.stretchPosition = -1;
  s.stretchMaximum = 0.0f;
  if (s.previousMaximum < 0) {
    s.previousMaximum = maximum;
    return {};
  }
  return {maximum, float(double(maximum - s.previousMaximum) * 1000.0 / rate)};
}

}  // namespace

// 112: the breathing period seen in the heartbeat intervals (they rise and
// fall with each breath).
int RespirationFromIntervals(const VclCall& call) {
  TPrivateData5* state;
  bool fresh;
  if (!AcquireCycleState(call, state, fresh)) return kNoStateObject;
  TPrivateData5& s = *state;
  s.eventIndex = -1;
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float d = call.input1[i];
    if (!IsValid(d)) {
      call.output[i] = IsMissing(d) ? kNoData : HoldOrNoData(s.eventFlag);
      continue;
    }
    const StretchEnd candidate = IntervalSeriesStep(s, d, s.sampleCount + int32_t(i), call.rate);
    float period = -1.0f;
    if (candidate.maximum >= 0) {
      const PeriodVerdict verdict = JudgedPeriod(s, candidate.period);
      if (verdict.movesPrevious) s.previousMaximum = candidate.maximum;
      period = verdict.output;
    }
    if (period < 0.0f) {
      call.output[i] = HoldOrNoData(s.eventFlag);
      continue;
    }
    s.lastValue = period;
    s.eventFlag = 1;
    s.eventIndex = int32_t(i);
    call.output[i] = period;
  }
  s.sampleCount += int32_t(call.length1);
  return s.eventFlag ? kOutputValid : kNoNewResult;
}

}  // namespace vcl

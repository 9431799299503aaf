// Digital filters producing one output per input sample: windowed FIR, IIR
// cascades, the first-order damper and the mains notch. Missing samples are
// skipped, held samples stand for the last valid value, and the filter state
// lives in the channel's state object.
#include "vcl/Algorithms.h"
#include "vcl/CascadeSteps.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData2.h"

#include "signal/Analysis.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

enum FilterKind : uint8_t { kLowPass = 0, kHighPass = 1, kBandPass = 2, kBandStop = 3 };

bool IsBandKind(uint8_t kind) { return kind == kBandPass || kind == kBandStop; }

// The highest cut-off a rate allows; `middleTop` is the last rate of the
// middle range (it differs between FIR and IIR).
float CutoffLimit(uint32_t rate, uint32_t middleTop) {
  if (rate < 256) return 8.0f;
  if (rate <= middleTop) return 64.0f;
  return 512.0f;
}

bool FrequenciesAccepted(const TVirtChannelSettings& s, uint32_t rate, uint32_t middleTop) {
  const float limit = CutoffLimit(rate, middleTop);
  if (s.LowCutoffFrequency == 0.0f || s.LowCutoffFrequency > limit) return false;
  if (!IsBandKind(s.Type)) return true;
  return s.HighCutoffFrequency != 0.0f && s.HighCutoffFrequency <= limit;
}

int FirWindowNumber(uint8_t option) {
  switch (option) {
    case 0: return 3;  // Hanning
    case 2: return 5;  // Blackman
    default: return 4;  // Hamming
  }
}

AnalysisLibErrType DesignFir(const TVirtChannelSettings& s, double rate, int taps, double coef[]) {
  const int window = FirWindowNumber(s.Option);
  switch (s.Type) {
    case kLowPass: return Wind_LPF(rate, s.LowCutoffFrequency, taps, coef, window);
    case kHighPass: return Wind_HPF(rate, s.LowCutoffFrequency, taps, coef, window);
    case kBandPass: return Wind_BPF(rate, s.LowCutoffFrequency, s.HighCutoffFrequency, taps, coef, window);
    case kBandStop: return Wind_BSF(rate, s.LowCutoffFrequency, s.HighCutoffFrequency, taps, coef, window);
    default: return FilterTypeAnlysErr;
  }
}

// Appends one sample and answers the filter output at it.
double FirStep(TPrivateData2& state, double x) {
  if (state.filled == TPrivateData2::kHistory) {
    // Keep only what the taps can still reach.
    const int keep = state.taps - 1;
    std::copy(state.history.end() - keep, state.history.end(), state.history.begin());
    state.filled = keep;
  }
  state.history[size_t(state.filled++)] = x;
  const int terms = std::min(state.taps, state.filled);
  const double* newest = state.history.data() + state.filled - 1;
  double sum = 0.0;
  for (int k = 0; k < terms; ++k) sum += state.coefficients[size_t(k)] * newest[-k];
  return sum;
}

bool AnyUsable(const float* input, uint32_t length) {
  return std::any_of(input, input + length, [](float x) { return IsUsable(x); });
}

// Writes the filtered values at the usable positions, no-data elsewhere.
void ScatterFiltered(const TPrivateData3& state, const float* input, uint32_t length, float* output) {
  size_t next = 0;
  for (uint32_t i = 0; i < length; ++i) output[i] = IsUsable(input[i]) ? float(state.filtered[next++]) : kNoData;
}

void FillNoData(float* output, uint32_t length) { std::fill(output, output + length, kNoData); }

}  // namespace

bool DesignCascade(IIRFilter& filter, uint8_t family, const TVirtChannelSettings& s, double rate) {
  AnalysisLibErrType error;
  if (family == 0) {
    error = Bw_CascadeCoef(rate, s.LowCutoffFrequency, s.HighCutoffFrequency, &filter);
  } else if (family == 1) {
    error = Ch_CascadeCoef(rate, s.LowCutoffFrequency, s.HighCutoffFrequency, s.Ripple, &filter);
  } else {
    error = Elp_CascadeCoef(rate, s.LowCutoffFrequency, s.HighCutoffFrequency, s.Ripple, s.Damping, &filter);
  }
  if (error < 0) return false;
  filter.Reset();
  return true;
}

// A new object is designed at once: the host sets the settings-changed flag
// with a channel's first settings, but an undesigned cascade would pass the
// signal through unfiltered if it ever did not. A settings change builds the
// cascade anew, since it may bring another response type or order, which a
// cascade allocated for the old ones cannot take.
bool PrepareCascade(TPrivateData3& state, const TVirtChannelSettings& s, double rate) {
  if (!s.SettingsChanged && state.filter) return true;
  state.filter.reset(AllocIIRFilterPtr(s.Type, s.Order));
  if (state.filter && DesignCascade(*state.filter, s.Option, s, rate)) return true;
  state.filter.reset();
  return false;
}

int FilterUsableSamples(TPrivateData3& state, const float* input, uint32_t length) {
  state.collected.clear();
  for (uint32_t i = 0; i < length; ++i) {
    const float x = input[i];
    if (!IsUsable(x)) continue;
    if (IsValid(x)) state.heldInput1 = x;
    state.collected.push_back(state.heldInput1);
  }
  state.filtered.resize(state.collected.size());
  if (state.collected.empty()) return 0;
  if (IIRCascadeFiltering(state.collected.data(), ptrdiff_t(state.collected.size()), state.filter.get(),
                          state.filtered.data()) < 0)
    return -1;
  return int(state.collected.size());
}

namespace {

// Runs the designed cascade over a block: filtered values at the usable
// positions, no-data at the missing ones and everywhere when none is usable.
int FilterBlock(TPrivateData3& state, const VclCall& call) {
  const int count = FilterUsableSamples(state, call.input1, call.length1);
  if (count < 0) return kInvalidSettings;
  if (count == 0) {
    FillNoData(call.output, call.length1);
    return kOutputValid;
  }
  ScatterFiltered(state, call.input1, call.length1, call.output);
  return kOutputValid;
}

}  // namespace

int FirFilter(const VclCall& call) {
  const TVirtChannelSettings& s = *call.settings;
  const int taps = s.NumberOfFilterCoefficients;
  // The state holds 512 coefficients; more would overrun it.
  if (taps <= 0 || taps > TPrivateData2::kMaxTaps) return kInvalidSettings;
  if (!FrequenciesAccepted(s, call.rate, 2047)) return kInvalidSettings;
  TPrivateData2* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (IsFresh(acquired) || s.SettingsChanged || state->taps != taps) {
    if (DesignFir(s, double(call.rate), taps, state->coefficients.data()) < 0) return kInvalidSettings;
    state->taps = taps;
    state->filled = 0;
  }
  if (!AnyUsable(call.input1, call.length1)) {
    FillNoData(call.output, call.length1);
    return kOutputValid;
  }
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (!IsUsable(x)) {
      call.output[i] = kNoData;
      continue;
    }
    if (IsValid(x)) state->heldValue = x;
    call.output[i] = float(FirStep(*state, state->heldValue));
  }
  return kOutputValid;
}

int IirFilter(const VclCall& call) {
  const TVirtChannelSettings& s = *call.settings;
  if (s.Order == 0 || !FrequenciesAccepted(s, call.rate, 1999)) return kInvalidSettings;
  TPrivateData3* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (!PrepareCascade(*state, s, double(call.rate))) return kInvalidSettings;
  if (IsFresh(acquired)) state->filter->Reset();
  return FilterBlock(*state, call);
}

// First-order smoothing: y moves 5 / (rate x TimePeriod) of the way to the
// newest valid value per sample, so it settles within about TimePeriod.
int Damper(const VclCall& call) {
  const float period = call.settings->TimePeriod;
  TPrivateData* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (IsFresh(acquired)) {
    state->heldInput1 = kNoData;
    state->primed = period <= 0.0f;
  }
  if (period <= 0.0f) {
    std::copy(call.input1, call.input1 + call.length1, call.output);
    return kOutputValid;
  }
  const double step = 5.0 / (double(call.rate) * double(period));
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = std::isnan(call.input1[i]) ? kNoData : call.input1[i];
    if (!state->primed) {
      if (!IsValid(x)) {
        call.output[i] = kNoData;
        continue;
      }
      state->primed = true;
      state->reference = x;
    }
    if (IsMissing(x)) {
      call.output[i] = kNoData;
      continue;
    }
    if (IsValid(x)) state->heldInput1 = x;
    state->reference += step * (double(state->heldInput1) - state->reference);
    call.output[i] = float(state->reference);
  }
  return state->primed ? kOutputValid : kNoNewResult;
}

// The mains notch: a Butterworth band-stop 4 Hz wide around 50 Hz (notch
// option 0) or 60 Hz (any other option).
int NotchFilter(const VclCall& call) {
  TPrivateData3* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (!state->filter) {
    const bool fifty = Library().notchFilterOption == 0;
    const int order = fifty ? 15 : (call.rate < 2048 ? 7 : 4);
    const double centre = fifty ? 50.0 : 60.0;
    state->filter.reset(AllocIIRFilterPtr(BANDSTOP, order));
    if (!state->filter) return kNoStateObject;
    if (Bw_CascadeCoef(double(call.rate), centre - 2.0, centre + 2.0, state->filter.get()) < 0) {
      state->filter.reset();
      return kInvalidSettings;
    }
  }
  if (IsFresh(acquired)) state->filter->Reset();
  return FilterBlock(*state, call);
}

}  // namespace vcl

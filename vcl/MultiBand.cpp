// Multi-band processing: one signal split into up to 32 bands, each
// band-pass filtered, scaled, and optionally reduced by a magnitude detector
// and a running statistic, every step run by the library's own algorithm
// with the band's own state object; the output is the newest value of every
// band.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData13.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

constexpr uint8_t kIirFilterType = 7;

struct DerivedSettings {
  TVirtChannelSettings filter = NewVirtChannelSettings();
  TVirtChannelSettings magnitude = NewVirtChannelSettings();
  TVirtChannelSettings statistic = NewVirtChannelSettings();
};

DerivedSettings DeriveBands(const TVirtChannelSettings& s) {
  DerivedSettings d;
  d.filter.Ripple = s.Ripple;
  d.filter.Damping = s.Damping;
  d.filter.NumberOfFilterCoefficients = s.NumberOfFilterCoefficients;
  d.filter.Order = s.Order;
  d.filter.Option = s.Option;
  d.filter.Type = 2;  // band-pass
  d.magnitude.TimePeriod = 0.0f;
  d.statistic.Option = uint8_t(int(s.TimePeriod));
  for (TVirtChannelSettings* block : {&d.filter, &d.magnitude, &d.statistic}) block->SettingsChanged = s.SettingsChanged;
  return d;
}

bool IsStatistic(float code) {
  for (int statistic : {23, 24, 25, 26, 27, 46})
    if (code == float(statistic)) return true;
  return false;
}

using Algorithm = int (*)(const VclCall&);

Algorithm StepAlgorithm(uint32_t number) {
  switch (number) {
    case 19: return FirFilter;
    case 20: return IirFilter;
    case 40: return PeakToPeak;
    case 41: return HalfWaveMagnitude;
    default: return RunningStatistic;
  }
}

// Runs one step of a band in place over its work array.
int RunStep(uint32_t algorithm, TVirtChannelSettings& settings, const VclCall& call, float* work,
            std::unique_ptr<TPrivateData>& slot, const float* gate = nullptr, uint32_t gateLength = 0) {
  TPrivateData* state = slot.release();
  const VclCall step{algorithm, work, gate, work, call.length1, gateLength, &settings, call.rate, &state};
  const int result = StepAlgorithm(algorithm)(step);
  slot.reset(state);
  return result;
}

void TakeNewest(TPrivateData13::Band& band, const float* work, uint32_t length) {
  for (uint32_t i = length; i-- > 0;) {
    if (IsValid(work[i])) {
      band.newest = work[i];
      band.hadValue = true;
      return;
    }
  }
  const bool anyHeld = std::any_of(work, work + length, [](float x) { return IsUsable(x); });
  band.newest = band.hadValue && anyHeld ? kHoldValue : kNoData;
}

void RequestResets(TPrivateData13& state, int bands, bool reinitialised) {
  for (int b = 0; b < bands; ++b) {
    TPrivateData13::Band& band = state.bands[size_t(b)];
    if (reinitialised)
      for (auto* slot : {&band.filter, &band.magnitude, &band.statistic})
        if (*slot) (*slot)->resetRequest = 1;
    if (state.resetAll && band.statistic) band.statistic->resetAll = 1;
  }
}

}  // namespace

int MultiBand(const VclCall& call) {
  const TVirtChannelSettings& s = *call.settings;
  TPrivateData13* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  // The state has room for 32 bands.
  const int bands = std::clamp(int(s.AveragingFactor), 0, TPrivateData13::kBands);
  RequestResets(*state, bands, acquired == Acquired::Reinitialised);
  DerivedSettings derived = DeriveBands(s);
  const uint32_t filterAlgorithm = s.Type == kIirFilterType ? 20 : 19;
  const uint32_t magnitudeAlgorithm = s.OutputMin == 40.0f ? 40 : 41;
  const bool magnitude = s.InputMin > 0.5f, statistic = s.InputMax > 0.5f && IsStatistic(s.OutputMax);
  if (state->work.size() < call.length1) state->work.resize(call.length1);
  float* work = state->work.data();
  bool failed = false;
  for (int b = 0; b < bands; ++b) {
    TPrivateData13::Band& band = state->bands[size_t(b)];
    std::copy(call.input1, call.input1 + call.length1, work);
    derived.filter.LowCutoffFrequency = s.BandLCF[b];
    derived.filter.HighCutoffFrequency = s.BandHCF[b];
    if (RunStep(filterAlgorithm, derived.filter, call, work, band.filter) > 0) {
      failed = true;
      continue;
    }
    // Only values are scaled: a scaled marker would read as another marker.
    if (const float gain = s.BandGain[b]; gain != 1.0f)
      for (uint32_t i = 0; i < call.length1; ++i)
        if (IsValid(work[i])) work[i] *= gain;
    if (magnitude && RunStep(magnitudeAlgorithm, derived.magnitude, call, work, band.magnitude) > 0) {
      failed = true;
      continue;
    }
    if (statistic && RunStep(uint32_t(s.OutputMax), derived.statistic, call, work, band.statistic, call.input2,
                             call.length2) > 0) {
      failed = true;
      continue;
    }
    TakeNewest(band, work, call.length1);
  }
  for (int b = 0; b < TPrivateData13::kBands; ++b) call.output[b] = state->bands[size_t(b)].newest;
  return failed ? kNoNewResult : kOutputValid;
}

}  // namespace vcl

// Time-frequency spectrograms of one channel over a sliding window (STFT,
// Gabor, Wigner-Ville, adaptive), and the percentage of total power in a
// band of another spectrogram channel's output.
#include "vcl/Algorithms.h"
#include "vcl/OrvanelVCL.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData12.h"

#include "signal/Analysis.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

void ShapeStftWindow(std::vector<double>& window, uint8_t option) {
  double* w = window.data();
  const ptrdiff_t n = ptrdiff_t(window.size());
  switch (option) {
    case 0: HanWin(w, n); break;
    case 1: HamWin(w, n); break;
    case 2: BkmanWin(w, n); break;
    case 4: TriWin(w, n); break;
    default: break;  // rectangular
  }
}

// Sizes every array and designs the windows; false when the channel cannot
// run with these settings.
bool Start(TPrivateData12& s, const VclCall& call, int32_t n) {
  s.Init();
  s.ring.assign(size_t(2 * n), 0.0);
  s.frame.assign(size_t(n), 0.0);
  s.spectrum.assign(size_t(n), 0.0);
  s.work.assign(size_t(n), 0.0);
  s.phase.assign(size_t(n), 0.0);
  s.transform = {};
  if (GetSpectrogramSpecs(int32_t(call.algorithm), call.settings, call.rate, &s.spectrumBins, &s.windowSamples,
                          &s.timeColumns, &s.frequencyRows, &s.transform, Library().currentChannel) != 0)
    return false;
  s.output.assign(size_t(s.transform.OutputLength), 0.0f);
  s.matrix.assign(size_t(s.transform.TfSize), 0.0);
  SpectrogramTransform& t = s.transform;
  if (call.algorithm == kStft) {
    if (t.window.windowLength <= 0) return false;
    s.window.assign(size_t(t.window.windowLength), 1.0);
    ShapeStftWindow(s.window, call.settings->Option);
    t.window.window = s.window.data();
  } else if (call.algorithm == kGabor) {
    if (t.TfTimeStep == 0) return false;
    s.window.assign(size_t(t.DualWindowLength), 0.0);
    s.dualWindow.assign(size_t(t.DualWindowLength), 0.0);
    t.window.window = s.window.data();
    t.DualWindow = s.dualWindow.data();
    if (SptOptimalGaussianDual(t.DualWindowLength, t.GaussianVariance, t.TfTimeStep, t.FrequencyBins, s.window.data(),
                               s.dualWindow.data()) < 0)
      return false;
  }
  return true;
}

// A held sample repeats the last valid one: the marker itself would enter
// the window as a spike of 5e37 and swamp the spectrum and the matrix.
void StoreSamples(TPrivateData12& s, const VclCall& call) {
  const int64_t size = int64_t(s.ring.size());
  for (uint32_t i = 0; i < call.length1; ++i) {
    const float x = call.input1[i];
    if (IsMissing(x)) continue;
    if (IsValid(x)) s.heldInput1 = x;
    s.ring[size_t(s.written % size)] = s.heldInput1;
    ++s.written;
  }
}

// Takes the next frame when N samples lie beyond the read position; a read
// position the ring has already overwritten moves up to the oldest sample
// still held.
bool TakeFrame(TPrivateData12& s, int32_t n, int64_t hop) {
  const int64_t size = int64_t(s.ring.size());
  s.readFrom = std::max(s.readFrom, s.written - size);
  if (s.written - s.readFrom < n) return false;
  for (int32_t i = 0; i < n; ++i) s.frame[size_t(i)] = s.ring[size_t((s.readFrom + i) % size)];
  s.readFrom += hop;
  return true;
}

AnalysisLibErrType Transform(TPrivateData12& s, uint32_t algorithm, int32_t n) {
  const SpectrogramTransform& t = s.transform;
  switch (algorithm) {
    case kStft: return SptRealSTFTSpectrogram(s.frame.data(), n, &t.window, s.matrix.data());
    case kGabor:
      return SptRealFastGaborSpectrogramEx(s.frame.data(), n, t.GaborOrder, t.window.window, t.DualWindow,
                                           t.DualWindowLength, t.GaussianVariance, t.TfTimeStep, t.FrequencyBins,
                                           s.matrix.data());
    case kWvd:
      return SptRealWignerVilleDistribution(s.frame.data(), n, t.FrequencyBins, t.TfTimeStep, t.WvdFlag,
                                            s.matrix.data());
    default:
      return SptRealVoradoriSpectrogram(s.frame.data(), n, t.VoradoriCount, t.TfTimeStep, t.FrequencyBins,
                                        s.matrix.data());
  }
}

// Raw window, amplitude spectrum, the lower half of every matrix column, and
// the session time. False when the kit fails: a failed transform leaves the
// matrix zeroed, and published it would read as a valid spectrogram of no
// power, a failure reported as success.
bool ComputeFrame(TPrivateData12& s, const VclCall& call, int32_t n, uint32_t rate) {
  float* out = s.output.data();
  std::copy(s.frame.begin(), s.frame.end(), out);
  out += n;
  std::fill(s.matrix.begin(), s.matrix.end(), 0.0);
  double mean = 0.0;
  for (double v : s.frame) mean += v;
  mean /= double(n);
  for (double& v : s.frame) v -= mean;
  std::copy(s.frame.begin(), s.frame.end(), s.work.begin());
  HanWin(s.work.data(), n);
  double df = 0.0;
  if (AmpPhaseSpectrum(s.work.data(), n, 0, 1.0 / double(rate), s.spectrum.data(), s.phase.data(), &df) < 0)
    return false;
  out = std::copy(s.spectrum.begin(), s.spectrum.begin() + s.spectrumBins, out);
  if (Transform(s, call.algorithm, n) < 0) return false;
  const int32_t kept = s.frequencyRows / 2;
  for (int32_t c = 0; c < s.timeColumns; ++c)
    for (int32_t r = 0; r < kept; ++r) *out++ = float(s.matrix[size_t(c) * size_t(s.frequencyRows) + size_t(r)]);
  *out = float(Library().currentTime);
  return true;
}

}  // namespace

int SpectrogramOfChannel(const VclCall& call) {
  const float period = call.settings->TimePeriod;
  if (period != 1.0f && period != 2.0f) return kInvalidSettings;
  const int32_t n = int32_t(float(call.rate) * period);
  const int64_t hop = std::max<int64_t>(1, int64_t(call.rate) / std::max(Library().pollRate, 1));
  TPrivateData12* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  if (IsFresh(acquired) || call.settings->SettingsChanged || state->ring.empty()) {
    if (!Start(*state, call, n)) {
      state->ring.clear();  // start again on the next call
      return kNoStateObject;
    }
  }
  if (n != state->windowSamples) return kNoStateObject;
  StoreSamples(*state, call);
  if (TakeFrame(*state, n, hop)) {
    if (!ComputeFrame(*state, call, n, call.rate)) return kNoStateObject;
    state->primed = true;
  }
  if (state->written < n || !state->primed) {
    std::fill(call.output, call.output + state->output.size(), 0.0f);
    return kInvalidSettings;
  }
  std::copy(state->output.begin(), state->output.end(), call.output);
  return kOutputValid;
}

int SpectrogramBandPower(const VclCall& call) {
  const TVirtChannelSettings& s = *call.settings;
  // The source must be a channel the cache holds.
  if (!SpectrogramCache::Holds(s.AveragingFactor)) return kInvalidSettings;
  const auto record = Library().spectrogramCache.Load(s.AveragingFactor);
  if (!record || record->frequencyRows == 0) return kInvalidSettings;
  const int32_t kept = record->frequencyRows / 2;
  const int64_t needed = int64_t(record->spectrumBins) + record->windowSamples + int64_t(record->timeColumns) * kept + 1;
  if (int64_t(call.length1) < needed) return kNoNewResult;
  const float width = float(call.rate) * 0.5f / float(record->frequencyRows);
  const int32_t t0 = int32_t(s.Ripple / width), te = std::min(int32_t(s.Damping / width), kept);
  if (t0 >= te) {
    call.output[0] = 0.0f;
    return kOutputValid;
  }
  const int32_t b0 = std::max(int32_t(s.LowCutoffFrequency / width), t0);
  const int32_t be = std::min(int32_t(s.HighCutoffFrequency / width), te);
  const bool squared = record->algorithm == kGabor || record->algorithm == kWvd;
  const float* matrix = call.input1 + record->windowSamples + record->spectrumBins;
  double total = 0.0, band = 0.0;
  for (int32_t c = 0; c < record->timeColumns; ++c) {
    const float* column = matrix + size_t(c) * size_t(kept);
    for (int32_t r = t0; r < te; ++r) {
      const double v = squared ? double(column[r]) * column[r] : column[r];
      total += v;
      if (r >= b0 && r < be) band += v;
    }
  }
  call.output[0] = total == 0.0 ? 0.0f : float(100.0 * band / total);
  return kOutputValid;
}

}  // namespace vcl

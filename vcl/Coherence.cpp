// Coherence of two channels over overlapping segments: the full coherence
// spectrum, and per band the coherence, the phase and the amplitude
// asymmetry, averaged over the newest L segments.
#include "vcl/Algorithms.h"
#include "vcl/StateAcquisition.h"
#include "vcl/TPrivateData9.h"
#include "vcl/TwoInputs.h"

#include "signal/Analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vcl {
namespace {

// Cuts two sample streams into overlapping segments and keeps the cross and auto spectra of each
// in a ring of slots, from which the requested measure is formed. Each call derives the shape from
// settings and rate, then feeds its input chunk by chunk: AppendChunk fills the sample rings,
// StoreSegment turns a completed segment into one slot, and ComputeResult sums the slots. The
// state object carries rings, spectra and the last result between calls, so a call that completes
// no segment repeats the earlier result. Until L segments exist the output is zero.
enum CoherenceMode { kFullSpectrum = 0, kBandCoherence = 1, kBandPhase = 2, kBandAsymmetry = 3 };

constexpr int kBands = 4;
constexpr double kLongestCoherenceAverage = 300.0;

struct CoherenceBand {
  int32_t first = 0, last = -1;  // bins, both included
  bool on = false;
};

struct CoherenceShape {
  int32_t n;     // segment length
  int32_t hop;   // 75 % overlap
  int32_t bins;  // kept per segment: up to a quarter of the rate
  int32_t averaged;  // L
  int32_t slots;     // ring entries for the longest average
  std::array<CoherenceBand, kBands> bands;
};

// The four settings are upper edges in Hz, and a bin is 1/seconds Hz wide, so an edge becomes bin
// seconds * edge. A band starts one bin above the previous end, the first at bin 1, which leaves
// out the zero-frequency bin. At 256 samples per second and Option 0, edges 4, 8, 13 and 30 give
// bins 1-4, 5-8, 9-13 and 14-30.
std::array<CoherenceBand, kBands> BandsOf(const TVirtChannelSettings& s, uint32_t rate) {
  const float edges[kBands] = {s.LowCutoffFrequency, s.HighCutoffFrequency, s.Ripple, s.Damping};
  const int32_t seconds = s.Option + 1;
  const int32_t top = seconds * int32_t(rate) / 4;
  std::array<CoherenceBand, kBands> bands;
  int32_t previousEnd = 0;
  for (int b = 0; b < kBands; ++b) {
    if (edges[b] > float(rate) / 4.0f) {
      // After a band that is off, the next one starts again from bin 1.
      previousEnd = 0;
      continue;
    }
    int32_t end = int32_t(float(seconds) * edges[b]);
    // Only bins 0 to top - 1 are stored, so an edge exactly at a quarter of the rate moves down
    // one bin, for example from 64 to 63.
    if (end == top) --end;
    bands[size_t(b)] = {previousEnd + 1, end, true};
    previousEnd = end;
  }
  return bands;
}

// Zero when the settings leave the averaging time out of range.
bool CoherenceShapeOf(const TVirtChannelSettings& s, uint32_t rate, CoherenceShape& shape) {
  shape.n = (s.Option + 1) * int32_t(rate);
  shape.hop = int32_t(0.25 * shape.n);
  shape.bins = shape.n / 4;
  if (shape.hop <= 0) return false;
  double seconds = s.Option + 4.0;
  if (s.Type) {
    const double lowest = s.Option == 0 ? 2.0 : 4.0;
    if (s.TimePeriod < lowest || s.TimePeriod > kLongestCoherenceAverage) return false;
    seconds = s.TimePeriod;
  }
  const int32_t perSegment = shape.n / shape.hop;
  // L overlapping segments span n + (L - 1) * hop samples, hence the subtraction. At 256 samples
  // per second with Option and Type 0, 4 s give 1024 / 64 - 3 = 13 segments, and 256 + 12 * 64 is
  // 1024 again.
  shape.averaged = int32_t(seconds * double(rate) / double(shape.hop) - double(perSegment - 1));
  shape.slots = int32_t(kLongestCoherenceAverage * double(rate)) / shape.hop - perSegment + 1;
  shape.bands = BandsOf(s, rate);
  return shape.averaged > 0 && shape.averaged <= shape.slots;
}

void Allocate(TPrivateData9& s, const CoherenceShape& shape) {
  const size_t ring = size_t(5 * shape.n), spectra = size_t(shape.slots) * size_t(shape.bins);
  s.ring1.assign(ring, 0.0);
  s.ring2.assign(ring, 0.0);
  for (auto* v : {&s.crossRe, &s.crossIm, &s.auto1, &s.auto2}) v->assign(spectra, 0.0);
  s.result.assign(size_t(std::max(shape.bins, kBands)), 0.0);
  for (auto* v : {&s.x1, &s.y1, &s.x2, &s.y2}) v->assign(size_t(shape.n), 0.0);
}

void CopySegment(const std::vector<double>& ring, int32_t start, std::vector<double>& segment) {
  const size_t size = ring.size();
  for (size_t i = 0; i < segment.size(); ++i) segment[i] = ring[(size_t(start) + i) % size];
}

// Mean removed, optionally high-passed at 1 Hz, tapered, transformed and
// scaled by 1/N.
void TransformSegment(std::vector<double>& x, std::vector<double>& y, bool highPass, uint32_t rate) {
  const ptrdiff_t n = ptrdiff_t(x.size());
  double mean = 0.0;
  for (double v : x) mean += v;
  mean /= double(n);
  for (double& v : x) v -= mean;
  if (highPass) {
    // Here y is scratch for the filter output; the swap brings the filtered samples back into x,
    // and y is cleared below to serve as the imaginary part of a real input.
    Bw_HPF(x.data(), n, double(rate), 1.0, 5, y.data());
    x.swap(y);
  }
  CosTaperedWin(x.data(), n);
  std::fill(y.begin(), y.end(), 0.0);
  FFT(x.data(), y.data(), n);
  for (ptrdiff_t i = 0; i < n; ++i) {
    x[size_t(i)] /= double(n);
    y[size_t(i)] /= double(n);
  }
}

void StoreSegment(TPrivateData9& s, const CoherenceShape& shape, CoherenceMode mode, uint32_t rate) {
  const bool highPass = mode != kFullSpectrum;
  TransformSegment(s.x1, s.y1, highPass, rate);
  TransformSegment(s.x2, s.y2, highPass, rate);
  // AppendChunk has already counted this segment, so the first goes to slot 0 and segment L + 1
  // overwrites the oldest.
  const size_t base = size_t((s.segments - 1) % shape.averaged) * size_t(shape.bins);
  for (size_t k = 0; k < size_t(shape.bins); ++k) {
    const double ar = s.x1[k], ai = s.y1[k], br = s.x2[k], bi = s.y2[k];
    // Conjugate of channel 1 times channel 2, so its angle is channel 2's phase minus channel 1's.
    // The factor 2 and the 1/N scaling cancel later, because every result is a ratio of these
    // sums.
    s.crossRe[base + k] = 2.0 * (ar * br + ai * bi);
    s.crossIm[base + k] = 2.0 * (ar * bi - ai * br);
    s.auto1[base + k] = 2.0 * (ar * ar + ai * ai);
    s.auto2[base + k] = 2.0 * (br * br + bi * bi);
  }
}

struct Sums {
  double re = 0, im = 0, a1 = 0, a2 = 0;
};

// Adds the signed cross terms over slots and bins before anything is squared. One bin of one
// segment alone would give a coherence of 1 whatever the signals; only the sum lets differing
// phases cancel. A range with last below first leaves the sums at zero.
Sums SumBins(const TPrivateData9& s, const CoherenceShape& shape, int32_t first, int32_t last) {
  Sums sums;
  for (int32_t slot = 0; slot < shape.averaged; ++slot) {
    const size_t base = size_t(slot) * size_t(shape.bins);
    for (int32_t k = first; k <= last; ++k) {
      sums.re += s.crossRe[base + size_t(k)];
      sums.im += s.crossIm[base + size_t(k)];
      sums.a1 += s.auto1[base + size_t(k)];
      sums.a2 += s.auto2[base + size_t(k)];
    }
  }
  return sums;
}

double Ratio(double numerator, double denominator) { return denominator == 0.0 ? 0.0 : numerator / denominator; }

// Coherence is in percent here, while the full spectrum keeps 0 to 1. The asymmetry is the power
// difference over the mean power, from -200 to 200: a1 = 3 and a2 = 1 give 200 * 2 / 4 = 100. Zero
// sums give 0 in every mode instead of a division by zero.
double BandValue(CoherenceMode mode, const Sums& b) {
  switch (mode) {
    case kBandCoherence: return 100.0 * Ratio(b.im * b.im + b.re * b.re, b.a2 * b.a1);
    case kBandPhase: return b.re == 0.0 ? 0.0 : std::atan(b.im / b.re) * 180.0 / std::numbers::pi;
    default: return 200.0 * Ratio(b.a1 - b.a2, b.a2 + b.a1);
  }
}

void ComputeResult(TPrivateData9& s, const CoherenceShape& shape, CoherenceMode mode) {
  if (mode == kFullSpectrum) {
    for (int32_t k = 0; k < shape.bins; ++k) {
      const Sums b = SumBins(s, shape, k, k);
      s.result[size_t(k)] = Ratio(b.re * b.re + b.im * b.im, b.a1 * b.a2);
    }
    return;
  }
  for (int b = 0; b < kBands; ++b) {
    const CoherenceBand& band = shape.bands[size_t(b)];
    s.result[size_t(b)] = band.on ? BandValue(mode, SumBins(s, shape, band.first, std::min(band.last, shape.bins - 1))) : 0.0;
  }
}

bool ChunkUsable(const VclCall& call, uint32_t start, uint32_t end) {
  for (uint32_t i = start; i < end; ++i)
    if (IsMissing(call.input1[i]) || IsMissing(call.Second(i))) return false;
  return true;
}

// Appends a chunk to both rings and stores every segment it completes;
// answers whether one was completed. A held sample enters as its input's
// last valid one, not as the marker.
bool AppendChunk(TPrivateData9& s, const CoherenceShape& shape, CoherenceMode mode, const VclCall& call, uint32_t start,
                 uint32_t end) {
  const int32_t size = int32_t(s.ring1.size());
  bool newSegment = false;
  for (uint32_t i = start; i < end; ++i) {
    UpdateHeldInputs(s, call.input1[i], call.Second(i));
    s.ring1[size_t(s.writePosition)] = s.heldInput1;
    s.ring2[size_t(s.writePosition)] = s.heldInput2;
    s.writePosition = (s.writePosition + 1) % size;
    // Counts the samples from segmentStart on. A completed segment takes back only one hop, so
    // with n = 256 and hop = 64 segments complete at samples 256, 320, 384 and so on.
    if (++s.available < shape.n) continue;
    CopySegment(s.ring1, s.segmentStart, s.x1);
    CopySegment(s.ring2, s.segmentStart, s.x2);
    // Must come before StoreSegment, which takes its slot from segments - 1.
    ++s.segments;
    s.segmentStart = (s.segmentStart + shape.hop) % size;
    s.available -= shape.hop;
    StoreSegment(s, shape, mode, call.rate);
    newSegment = true;
  }
  return newSegment;
}

}  // namespace

int CoherenceOfChannels(const VclCall& call) {
  const TVirtChannelSettings& settings = *call.settings;
  // Longer windows have no lower bound for their averaging time.
  if (settings.Option >= 2) return kInvalidSettings;
  CoherenceShape shape;
  if (!CoherenceShapeOf(settings, call.rate, shape)) return kInvalidSettings;
  const CoherenceMode mode = call.algorithm == 47   ? kFullSpectrum
                             : call.algorithm == 62 ? kBandCoherence
                             : call.algorithm == 79 ? kBandPhase
                                                    : kBandAsymmetry;
  TPrivateData9* state;
  const Acquired acquired = AcquireState(call.state, state);
  if (acquired == Acquired::Failed) return kNoStateObject;
  // These sizes depend on rate and Option alone, since the slots are laid out for 300 s whatever
  // average is asked for.
  if (state->ring1.size() != size_t(5 * shape.n) || state->crossRe.size() != size_t(shape.slots * shape.bins)) {
    Allocate(*state, shape);
    state->Init();
  }
  const size_t outputs = mode == kFullSpectrum ? size_t(shape.bins) : size_t(kBands);
  const uint32_t poll = uint32_t(std::max(Library().pollRate, 1));
  // Limits what one missing sample costs, as its whole chunk is skipped for both channels: 256
  // samples per second polled 8 times give chunks of 32. The minimum of 1 keeps the loop
  // advancing.
  const uint32_t chunk = std::max(1u, std::min(call.length1, call.rate / poll));
  int result = kInvalidSettings;
  for (uint32_t start = 0; start < call.length1; start += chunk) {
    const uint32_t end = std::min(call.length1, start + chunk);
    if (!ChunkUsable(call, start, end)) continue;
    const bool newSegment = AppendChunk(*state, shape, mode, call, start, end);
    if (state->segments < shape.averaged) {
      std::fill(call.output, call.output + outputs, 0.0f);
      result = kInvalidSettings;
      continue;
    }
    if (newSegment) ComputeResult(*state, shape, mode);
    for (size_t k = 0; k < outputs; ++k) call.output[k] = float(state->result[k]);
    result = kOutputValid;
  }
  return result;
}

}  // namespace vcl

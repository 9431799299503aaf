// Measures of one frequency band of a spectrum, one number per spectrum:
// average, total and peak amplitude, peak, median and mean frequency, and the
// band's percentage of a total range.
#include "vcl/Algorithms.h"
#include "vcl/BandBins.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

constexpr double kFloor = 0.002;  // values at or below it are no peak

// Views the caller's spectrum without owning it, so it must not outlive the call.
struct Band {
  const float* bins;
  uint32_t length;
  float width;
  int32_t s, e;  // both included; e below s is an empty band

  // Bins outside the spectrum read as 0, so the loops over a band need no bounds checks of their
  // own.
  double At(int32_t k) const { return k >= 0 && k < int32_t(length) ? bins[k] : 0.0; }
  double Sum(int32_t from, int32_t to) const {
    double sum = 0.0;
    for (int32_t k = std::max(from, 0); k <= to && k < int32_t(length); ++k) sum += bins[k];
    return sum;
  }
};

double Average(const Band& b) {
  // An end one bin below the start would divide by zero bins.
  if (b.e < b.s) return 0.0;
  return b.Sum(b.s, b.e) / double(b.e - b.s + 1);
}

// Ignores kFloor, and an empty band gives the amplitude of its start bin.
double PeakAmplitude(const Band& b) {
  double peak = b.At(b.s);
  for (int32_t k = b.s + 1; k <= b.e; ++k) peak = std::max(peak, b.At(k));
  return peak;
}

// A bin must beat both kFloor and the best so far, so the lower of two equal peaks wins and a band
// without a peak answers its start bin. With width 0.5 and bins 2 to 4 holding 1, 3, 3, the result
// is 1.5 Hz.
double PeakFrequency(const Band& b) {
  double peak = b.At(b.s);
  int32_t index = b.s;
  for (int32_t k = b.s; k <= b.e; ++k) {
    const double v = b.At(k);
    if (v > kFloor && v > peak) {
      peak = v;
      index = k;
    }
  }
  return double(index) * b.width;
}

// The first pass totals the bins above kFloor, the second stops at the bin where the running sum
// reaches half. With width 0.5 and bins 2 to 4 holding 1, 3, 2, half is 3, reached at bin 3, so
// 1.5 Hz.
double MedianFrequency(const Band& b) {
  double total = 0.0;
  for (int32_t k = b.s; k <= b.e; ++k)
    if (b.At(k) > kFloor) total += b.At(k);
  if (total == 0.0) return 0.0;
  const float half = float(0.5 * total);
  double running = 0.0;
  for (int32_t k = b.s; k <= b.e; ++k) {
    if (b.At(k) > kFloor) running += b.At(k);
    // Both sides are compared as floats, since half was already narrowed.
    if (float(running) >= half) return double(k) * b.width;
  }
  return 0.0;
}

// Weights each bin's frequency by its amplitude, with no kFloor test.
double MeanFrequency(const Band& b) {
  double weighted = 0.0, sum = 0.0;
  for (int32_t k = b.s; k <= b.e; ++k) {
    weighted += double(k) * b.width * b.At(k);
    sum += b.At(k);
  }
  return std::fabs(sum) < 1e-7 ? 0.0 : weighted / sum;
}

double BandResult(uint32_t algorithm, const Band& b) {
  switch (algorithm) {
    case 30: return Average(b);
    case 31: return b.Sum(b.s, b.e);
    case 32: return PeakFrequency(b);
    case 33: return MedianFrequency(b);
    case 66: return MeanFrequency(b);
    default: return PeakAmplitude(b);
  }
}

// Peak and median truncate the cutoff to a bin while the mean uses the rounded start bin: 1.3 Hz
// at width 0.5 gives 1.0 Hz for the first two and 1.5 Hz for the mean.
double SingleBinResult(uint32_t algorithm, const Band& b, float low) {
  switch (algorithm) {
    case 32: case 33: return std::trunc(low / b.width) * b.width;
    case 66: return double(b.s) * b.width;
    default: return b.At(b.s);
  }
}

double PercentageOfTotal(const VclCall& call, float width) {
  const TVirtChannelSettings& s = *call.settings;
  const int32_t last = int32_t(call.length1) - 1;
  // Ripple and Damping bound the total range here. A band starting below Ripple widens the total
  // down to bin 1, and a Damping that is not positive or lies below the high cutoff widens it to
  // the last bin.
  const int32_t t0 = s.LowCutoffFrequency < s.Ripple ? 1 : StartBin(s.Ripple, width);
  const int32_t te = s.Damping > 0 && s.Damping >= s.HighCutoffFrequency ? EndBin(s.Damping, width, call.length1) : last;
  if (te < t0) return 0.0;
  const Band all{call.input1, call.length1, width, t0, te};
  const double total = all.Sum(t0, te);
  if (total == 0.0) return 0.0;
  // The band is clipped to the total range, so no bin counts in the part without counting in the
  // whole.
  const int32_t first = std::max(t0, StartBin(s.LowCutoffFrequency, width));
  const int32_t end = std::min(te, int32_t(s.HighCutoffFrequency / width));
  return 100.0 * all.Sum(first, end) / total;
}

}  // namespace

int BandMeasure(const VclCall& call) {
  const TVirtChannelSettings& s = *call.settings;
  float& out = call.output[0];
  if (call.length1 == 0) return kOutputValid;
  // The first bin alone decides whether the whole spectrum counts as missing.
  if (IsMissing(call.input1[0])) {
    out = kNoData;
    return kOutputValid;
  }
  // Must precede the width, which divides by TimePeriod.
  if (s.TimePeriod <= 0.0f) {
    out = 0.0f;
    return kOutputValid;
  }
  const float width = 1.0f / s.TimePeriod;
  if (call.algorithm == 50) {
    out = float(PercentageOfTotal(call, width));
    return kOutputValid;
  }
  // The end of 0 is a placeholder: the single-bin path does not read it, and the full band sets it
  // below.
  Band band{call.input1, call.length1, width, StartBin(s.LowCutoffFrequency, width), 0};
  if (s.HighCutoffFrequency == s.LowCutoffFrequency) {
    out = float(SingleBinResult(call.algorithm, band, s.LowCutoffFrequency));
    return kOutputValid;
  }
  band.e = EndBin(s.HighCutoffFrequency, width, call.length1);
  out = float(BandResult(call.algorithm, band));
  return kOutputValid;
}

}  // namespace vcl

// Transforms and spectra over the cached FFTW plans.
#include "Analysis.h"
#include "FftPlanCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using signal_kit::FftPlanCache;
using signal_kit::ScratchArray;

// Works on a copy in the thread's scratch array, since the cached plans need fftw_malloc alignment
// and interleaved values, which the caller's two arrays don't offer. re and im are written only
// after the transform has run, so a failure leaves them as they were.
AnalysisLibErrType ComplexTransform(double re[], double im[], ptrdiff_t n, int sign) {
  if (!re || !im) return NullPointerAnlysErr;
  if (n <= 0) return SamplesGTZeroAnlysErr;
  fftw_complex* data = ScratchArray(n);
  if (!data) return OutOfMemAnlysErr;
  for (ptrdiff_t i = 0; i < n; ++i) {
    data[i][0] = re[i];
    data[i][1] = im[i];
  }
  if (!FftPlanCache::Instance().Execute(data, n, sign)) return OutOfMemAnlysErr;
  // FFTW scales neither direction, so the backward one is divided by n here; FFT followed by
  // InvFFT then gives back the input.
  const double scale = sign == FFTW_BACKWARD ? 1.0 / double(n) : 1.0;
  for (ptrdiff_t i = 0; i < n; ++i) {
    re[i] = data[i][0] * scale;
    im[i] = data[i][1] * scale;
  }
  return NoAnlysErr;
}

// Forward transform of a real array into the scratch array.
fftw_complex* RealTransform(const double x[], ptrdiff_t n) {
  // The result lies in the thread's shared scratch array, so a caller must finish reading it
  // before anything else on this thread uses ScratchArray.
  fftw_complex* data = ScratchArray(n);
  if (!data) return nullptr;
  for (ptrdiff_t i = 0; i < n; ++i) {
    data[i][0] = x[i];
    data[i][1] = 0.0;
  }
  return FftPlanCache::Instance().Execute(data, n, FFTW_FORWARD) ? data : nullptr;
}

// Adds whole turns so that neighbouring phases differ by at most pi. The offset carries over to
// all later values: 3.0, -3.0, -2.9 has a first step of -6.0, which sets the offset to 2 pi and
// gives 3.0, 3.283, 3.383.
void Unwrap(double phase[], ptrdiff_t n) {
  double offset = 0.0;
  for (ptrdiff_t i = 1; i < n; ++i) {
    const double raw = phase[i];
    double step = raw + offset - phase[i - 1];
    while (step > std::numbers::pi) { offset -= 2.0 * std::numbers::pi; step -= 2.0 * std::numbers::pi; }
    while (step < -std::numbers::pi) { offset += 2.0 * std::numbers::pi; step += 2.0 * std::numbers::pi; }
    phase[i] = raw + offset;
  }
}

}  // namespace

AnalysisLibErrType FFT(double x[], double y[], ptrdiff_t n) { return ComplexTransform(x, y, n, FFTW_FORWARD); }

AnalysisLibErrType InvFFT(double x[], double y[], ptrdiff_t n) { return ComplexTransform(x, y, n, FFTW_BACKWARD); }

// Through the real-input transform: the upper half of a real signal's
// spectrum mirrors the lower half.
AnalysisLibErrType Spectrum(double x[], ptrdiff_t n) {
  if (!x) return NullPointerAnlysErr;
  if (n <= 0) return SamplesGTZeroAnlysErr;
  double* in = signal_kit::RealScratchArray(n);
  fftw_complex* data = ScratchArray(n / 2 + 1);
  if (!in || !data) return OutOfMemAnlysErr;
  // x is both input and output, so it is copied first and stays unchanged if no plan can be had.
  std::copy(x, x + n, in);
  if (!FftPlanCache::Instance().ExecuteReal(in, data, n)) return OutOfMemAnlysErr;
  const double scale = 1.0 / (double(n) * double(n));
  for (ptrdiff_t k = 0; k <= n / 2; ++k) x[k] = (data[k][0] * data[k][0] + data[k][1] * data[k][1]) * scale;
  // Only bins 0 to n / 2 come from the transform. For n = 5 those are 0 to 2, then x[3] = x[2] and
  // x[4] = x[1]; bin 0 has no mirror image.
  for (ptrdiff_t k = n / 2 + 1; k < n; ++k) x[k] = x[n - k];
  return NoAnlysErr;
}

AnalysisLibErrType AmpPhaseSpectrum(const double x[], ptrdiff_t n, int unwrap, double dt, double amplitude[],
                                    double phase[], double* df) {
  if (!x || !amplitude || !phase || !df) return NullPointerAnlysErr;
  if (n <= 0) return SamplesGTZeroAnlysErr;
  const fftw_complex* data = RealTransform(x, n);
  if (!data) return OutOfMemAnlysErr;
  // A single sample still yields its DC bin. For n = 8 the bins are 0 to 3; the one at half the
  // sample rate is left out.
  const ptrdiff_t half = n / 2 > 0 ? n / 2 : 1;
  for (ptrdiff_t k = 0; k < half; ++k) {
    const double magnitude = std::hypot(data[k][0], data[k][1]) / double(n);
    // A sine of peak A centred on bin k has |X_k| = A n / 2, so magnitude is A / 2 and the factor
    // sqrt 2 makes it the RMS value A / sqrt 2.
    amplitude[k] = k == 0 ? magnitude : magnitude * std::numbers::sqrt2;
    phase[k] = std::atan2(data[k][1], data[k][0]);
  }
  if (unwrap) Unwrap(phase, half);
  *df = 1.0 / (double(n) * dt);
  return NoAnlysErr;
}

AnalysisLibErrType AutoPowerSpectrum(const double x[], ptrdiff_t n, double dt, double autoSpectrum[], double* df) {
  if (!x || !autoSpectrum || !df) return NullPointerAnlysErr;
  if (n <= 0) return SamplesGTZeroAnlysErr;
  double* in = signal_kit::RealScratchArray(n);
  fftw_complex* data = ScratchArray(n / 2 + 1);
  if (!in || !data) return OutOfMemAnlysErr;
  std::copy(x, x + n, in);
  if (!FftPlanCache::Instance().ExecuteReal(in, data, n)) return OutOfMemAnlysErr;
  const double scale = 1.0 / (double(n) * double(n));
  const ptrdiff_t half = n / 2 > 0 ? n / 2 : 1;
  for (ptrdiff_t k = 0; k < half; ++k) {
    const double power = (data[k][0] * data[k][0] + data[k][1] * data[k][1]) * scale;
    // Doubling adds the power of the mirrored negative frequency, which DC lacks. A sine of peak A
    // on a bin gives A * A / 2, the square of what AmpPhaseSpectrum reports.
    autoSpectrum[k] = k == 0 ? power : 2.0 * power;
  }
  *df = 1.0 / (double(n) * dt);
  return NoAnlysErr;
}

AnalysisLibErrType Mean(const double x[], ptrdiff_t n, double* mean) {
  if (!x || !mean) return NullPointerAnlysErr;
  if (n <= 0) return SamplesGTZeroAnlysErr;
  double sum = 0.0;
  for (ptrdiff_t i = 0; i < n; ++i) sum += x[i];
  *mean = sum / double(n);
  return NoAnlysErr;
}

AnalysisLibErrType RMS(const double x[], ptrdiff_t n, double* rms) {
  if (!x || !rms) return NullPointerAnlysErr;
  if (n <= 0) return SamplesGTZeroAnlysErr;
  double sum = 0.0;
  // The mean is not removed, so a constant offset counts: 3 and 4 give sqrt(12.5), about 3.54.
  for (ptrdiff_t i = 0; i < n; ++i) sum += x[i] * x[i];
  *rms = std::sqrt(sum / double(n));
  return NoAnlysErr;
}

AnalysisLibErrType Convolve(const double x[], ptrdiff_t nx, const double h[], ptrdiff_t nh, double y[]) {
  if (!x || !h || !y) return NullPointerAnlysErr;
  if (nx <= 0 || nh <= 0) return SamplesGTZeroAnlysErr;
  // y is cleared before x and h are read, so it must not overlap either. {1, 2} with {1, 1} gives
  // {1, 3, 2}.
  for (ptrdiff_t i = 0; i < nx + nh - 1; ++i) y[i] = 0.0;
  for (ptrdiff_t i = 0; i < nx; ++i)
    for (ptrdiff_t j = 0; j < nh; ++j) y[i + j] += x[i] * h[j];
  return NoAnlysErr;
}

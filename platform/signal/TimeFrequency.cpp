// The short-time Fourier spectrogram and the Wigner-Ville distribution, and
// the grid helpers the Gabor and adaptive spectrograms share.
#include "TimeFrequency.h"
#include "TfGrid.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace signal_kit {

void AddAtomPair(const TfGrid& grid, double sigma, double t1, double w1, double t2, double w2,
                 std::complex<double> weight) {
  const double tm = 0.5 * (t1 + t2), wm = 0.5 * (w1 + w2), dt = t1 - t2, dw = w1 - w2;
  // The spreads are reciprocal: an atom wide in time is narrow in frequency.
  const double reachT = 4.0 * sigma, reachW = 4.0 / sigma;
  const double radiansPerRow = 2.0 * std::numbers::pi / double(grid.bins);
  // Rounding inwards keeps only grid points within reach: tm = 10, sigma = 2 and timeStep = 4 give
  // columns 1 to 4. When the pair lies wholly off the grid, the first index passes the last and
  // nothing is added.
  const int32_t c0 = std::max<int32_t>(0, int32_t(std::ceil((tm - reachT) / grid.timeStep)));
  const int32_t c1 = std::min<int32_t>(grid.columns - 1, int32_t(std::floor((tm + reachT) / grid.timeStep)));
  const int32_t r0 = std::max<int32_t>(0, int32_t(std::ceil((wm - reachW) / radiansPerRow)));
  const int32_t r1 = std::min<int32_t>(grid.rows - 1, int32_t(std::floor((wm + reachW) / radiansPerRow)));
  const double sigma2 = sigma * sigma;
  for (int32_t c = c0; c <= c1; ++c) {
    const double t = double(c) * grid.timeStep;
    const double timePart = (t - tm) * (t - tm) / sigma2;
    double* column = grid.tf + size_t(c) * size_t(grid.rows);
    for (int32_t r = r0; r <= r1; ++r) {
      const double w = double(r) * radiansPerRow;
      const double envelope = 2.0 * std::exp(-timePart - sigma2 * (w - wm) * (w - wm));
      const double phase = dw * t - dt * (w - wm);
      // The real part of weight x e^(j phase). It is added, so the caller clears the matrix
      // beforehand.
      column[r] += envelope * (weight.real() * std::cos(phase) - weight.imag() * std::sin(phase));
    }
  }
}

void AnalyticSignal(const double x[], ptrdiff_t n, std::vector<std::complex<double>>& z) {
  std::vector<double> re(x, x + n), im(size_t(n), 0.0);
  FFT(re.data(), im.data(), n);
  for (ptrdiff_t k = 1; k < n; ++k) {
    // Bin 0 is left out of the loop and keeps its weight. For n = 8 bins 1 to 3 are doubled, bin
    // 4, its own mirror, is kept and 5 to 7 are cleared; for n = 7 bins 1 to 3 are doubled and 4
    // to 6 cleared.
    const double factor = k < (n + 1) / 2 ? 2.0 : (2 * k == n ? 1.0 : 0.0);
    re[size_t(k)] *= factor;
    im[size_t(k)] *= factor;
  }
  InvFFT(re.data(), im.data(), n);
  z.resize(size_t(n));
  for (ptrdiff_t i = 0; i < n; ++i) z[size_t(i)] = {re[size_t(i)], im[size_t(i)]};
}

}  // namespace signal_kit

namespace {

// Work arrays of one thread, grown as needed and then reused.
struct ComplexWork {
  std::vector<double> re, im;
  // Both arrays grow together, so the size of re speaks for im. The first n values are cleared on
  // every call because the callers add into them; anything beyond n may be stale.
  void Size(size_t n) {
    if (re.size() < n) {
      re.resize(n);
      im.resize(n);
    }
    std::fill(re.begin(), re.begin() + long(n), 0.0);
    std::fill(im.begin(), im.begin() + long(n), 0.0);
  }
};

ComplexWork& Work() {
  // Both transforms below share this object within a thread, so its contents last only until the
  // next Size call.
  thread_local ComplexWork work;
  return work;
}

}  // namespace

AnalysisLibErrType SptRealSTFTSpectrogram(const double x[], ptrdiff_t n, const SptWindowInfo* info, double tf[]) {
  if (!x || !info || !info->window || !tf) return NullPointerAnlysErr;
  if (n <= 0 || info->windowLength <= 0) return SamplesGTZeroAnlysErr;
  if (info->timeStep <= 0 || info->fftBins < 2) return SamplesGTZeroAnlysErr;
  const int32_t bins = info->fftBins, rows = bins / 2, length = info->windowLength;
  const int32_t columns = SptColumnsWithEnd(n, info->timeStep);
  ComplexWork& work = Work();
  for (int32_t c = 0; c < columns; ++c) {
    work.Size(size_t(bins));
    // Puts window sample length / 2 on the column's time: with length 5, column 0 starts at sample
    // -2. Samples outside the signal count as zero.
    const ptrdiff_t first = ptrdiff_t(c) * info->timeStep - length / 2;
    for (int32_t m = 0; m < length; ++m) {
      const ptrdiff_t i = first + m;
      if (i < 0 || i >= n) continue;
      // A window longer than the FFT wraps round and adds up, which gives the longer transform's
      // values at the bins frequencies. Counting from the window's start only shifts the phase,
      // which the power ignores.
      work.re[size_t(m % bins)] += x[i] * info->window[m];
    }
    if (const AnalysisLibErrType error = FFT(work.re.data(), work.im.data(), bins); error < 0) return error;
    double* column = tf + size_t(c) * size_t(rows);
    for (int32_t r = 0; r < rows; ++r)
      column[r] = work.re[size_t(r)] * work.re[size_t(r)] + work.im[size_t(r)] * work.im[size_t(r)];
  }
  return NoAnlysErr;
}

AnalysisLibErrType SptRealWignerVilleDistribution(const double x[], ptrdiff_t n, int32_t bins, int32_t timeStep,
                                                  int32_t analytic, double tf[]) {
  if (!x || !tf) return NullPointerAnlysErr;
  if (n <= 0 || timeStep <= 0 || bins < 4) return SamplesGTZeroAnlysErr;
  std::vector<std::complex<double>> z;
  if (analytic) {
    signal_kit::AnalyticSignal(x, n, z);
  } else {
    z.assign(x, x + n);
  }
  // One lag moves the two factors apart by two samples, so a transform over bins / 2 lags already
  // places row r at 2 pi r / bins radians per sample.
  const int32_t lags = bins / 2, rows = bins / 2, columns = SptColumns(n, timeStep);
  ComplexWork& work = Work();
  for (int32_t c = 0; c < columns; ++c) {
    // The number of usable lags shrinks towards both ends of the signal; column 0 has lag 0 alone.
    const ptrdiff_t t = ptrdiff_t(c) * timeStep;
    // Lags in -lags/2 < l < lags/2, so that each has its mirror and the
    // distribution is real.
    const ptrdiff_t reach = std::min<ptrdiff_t>({t, n - 1 - t, (lags - 1) / 2});
    work.Size(size_t(lags));
    for (ptrdiff_t l = -reach; l <= reach; ++l) {
      const std::complex<double> product = z[size_t(t + l)] * std::conj(z[size_t(t - l)]);
      // Negative lags go to the upper end, as the FFT expects: with 8 lags, -1 goes to index 7.
      const size_t index = size_t((l + lags) % lags);
      work.re[index] += product.real();
      work.im[index] += product.imag();
    }
    if (const AnalysisLibErrType error = FFT(work.re.data(), work.im.data(), lags); error < 0) return error;
    double* column = tf + size_t(c) * size_t(rows);
    // Products at l and -l are conjugates, so the imaginary part is only rounding error. Unlike
    // the spectrogram, these values can be negative.
    for (int32_t r = 0; r < rows; ++r) column[r] = work.re[size_t(r)];
  }
  return NoAnlysErr;
}

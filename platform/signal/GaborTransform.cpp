// The Gaussian window and its dual for Gabor expansions, and the Gabor
// spectrogram.
//
// The lattice has atoms every `timeStep` samples and `bins` frequency
// channels: g_mn[i] = g[i - m timeStep] e^(j 2 pi n i / bins). The dual
// window is the minimum-energy one, S^-1 g for the frame operator S of the
// lattice on a period of the dual window's length; it is found by conjugate
// gradients, S being symmetric and positive.
#include "TimeFrequency.h"
#include "TfGrid.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <numbers>
#include <vector>

namespace {

// (S f)[i] = bins x sum over m of g[i - m a] x sum over k = i mod bins of
// f[k] g[k - m a], all indexes modulo the period L.
void ApplyFrameOperator(const std::vector<double>& g, int32_t a, int32_t bins, const std::vector<double>& f,
                        std::vector<double>& out) {
  const size_t length = g.size();
  std::fill(out.begin(), out.end(), 0.0);
  std::vector<double> folded(static_cast<size_t>(bins));
  for (size_t shift = 0; shift < length; shift += size_t(a)) {
    std::fill(folded.begin(), folded.end(), 0.0);
    for (size_t k = 0; k < length; ++k) folded[k % size_t(bins)] += f[k] * g[(k + length - shift) % length];
    for (size_t i = 0; i < length; ++i) out[i] += double(bins) * g[(i + length - shift) % length] * folded[i % size_t(bins)];
  }
}

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
  return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
}

// Solves S y = g by conjugate gradients; a light Tikhonov term keeps a
// lattice near critical sampling solvable.
void SolveDual(const std::vector<double>& g, int32_t a, int32_t bins, std::vector<double>& y) {
  const size_t n = g.size();
  const double ridge = 1e-9 * double(bins) * double(n) / double(a);
  y.assign(n, 0.0);
  std::vector<double> r = g, p = g, sp(n);
  double rr = Dot(r, r);
  const double stop = 1e-24 * rr;
  for (size_t iteration = 0; iteration < 4 * n && rr > stop; ++iteration) {
    ApplyFrameOperator(g, a, bins, p, sp);
    for (size_t i = 0; i < n; ++i) sp[i] += ridge * p[i];
    const double alpha = rr / Dot(p, sp);
    for (size_t i = 0; i < n; ++i) {
      y[i] += alpha * p[i];
      r[i] -= alpha * sp[i];
    }
    const double next = Dot(r, r);
    for (size_t i = 0; i < n; ++i) p[i] = r[i] + next / rr * p[i];
    rr = next;
  }
}

}  // namespace

AnalysisLibErrType SptGetOptimalDualWinLen(int32_t windowLength, int32_t timeStep, int32_t bins, int32_t* dualLength) {
  if (!dualLength) return NullPointerAnlysErr;
  if (windowLength <= 0 || timeStep <= 0 || bins <= 0) return SamplesGTZeroAnlysErr;
  const int64_t period = std::lcm(int64_t(timeStep), int64_t(bins));
  *dualLength = int32_t((windowLength + period - 1) / period * period);
  return NoAnlysErr;
}

namespace {

// The last design of this thread: a channel's dimensions are asked for and
// its window pair designed right after with the same values, and a lattice
// near critical sampling takes long to solve.
struct LastDual {
  int32_t length = 0, timeStep = 0, bins = 0;
  double variance = 0.0;
  std::vector<double> window, dual;
};

}  // namespace

AnalysisLibErrType SptOptimalGaussianDual(int32_t length, double variance, int32_t timeStep, int32_t bins,
                                          double window[], double dual[]) {
  if (!window || !dual) return NullPointerAnlysErr;
  if (length <= 0 || timeStep <= 0 || bins <= 0 || variance <= 0) return SamplesGTZeroAnlysErr;
  if (length % timeStep != 0 || length % bins != 0) return SamplesGEOrderAnlysErr;
  thread_local LastDual last;
  if (last.length != length || last.variance != variance || last.timeStep != timeStep || last.bins != bins) {
    const double norm = std::pow(std::numbers::pi * variance, -0.25);
    const int32_t centre = length / 2;
    // Both kept centred on sample length / 2; the frame operator wants them
    // centred on sample 0 of the period.
    last.window.resize(static_cast<size_t>(length));
    std::vector<double> g(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) {
      const double t = double(i - centre);
      last.window[size_t(i)] = norm * std::exp(-t * t / (2.0 * variance));
      g[size_t((i - centre + length) % length)] = last.window[size_t(i)];
    }
    std::vector<double> gamma;
    SolveDual(g, timeStep, bins, gamma);
    last.dual.resize(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) last.dual[size_t(i)] = gamma[size_t((i - centre + length) % length)];
    last.length = length;
    last.variance = variance;
    last.timeStep = timeStep;
    last.bins = bins;
  }
  std::copy(last.window.begin(), last.window.end(), window);
  std::copy(last.dual.begin(), last.dual.end(), dual);
  return NoAnlysErr;
}

namespace {

// Gabor coefficients C[m][n] for atoms at m x timeStep from `firstAtom` on;
// n is the signed channel (n - bins for the upper half).
void GaborCoefficients(const double x[], ptrdiff_t n, const double dual[], int32_t length, int32_t timeStep,
                       int32_t bins, int32_t firstAtom, int32_t atoms, std::vector<std::complex<double>>& c) {
  c.assign(size_t(atoms) * size_t(bins), 0.0);
  std::vector<double> re(static_cast<size_t>(bins)), im(static_cast<size_t>(bins));
  const int32_t centre = length / 2;
  for (int32_t m = 0; m < atoms; ++m) {
    const ptrdiff_t t = ptrdiff_t(firstAtom + m) * timeStep;
    std::fill(re.begin(), re.end(), 0.0);
    std::fill(im.begin(), im.end(), 0.0);
    const ptrdiff_t from = std::max<ptrdiff_t>(0, t - centre), to = std::min<ptrdiff_t>(n, t - centre + length);
    for (ptrdiff_t i = from; i < to; ++i) re[size_t(i % bins)] += x[i] * dual[i - t + centre];
    FFT(re.data(), im.data(), bins);
    for (int32_t k = 0; k < bins; ++k) c[size_t(m) * size_t(bins) + size_t(k)] = {re[size_t(k)], im[size_t(k)]};
  }
}

}  // namespace

AnalysisLibErrType SptRealFastGaborSpectrogramEx(const double x[], ptrdiff_t n, int32_t order, const double window[],
                                                 const double dual[], int32_t length, double variance,
                                                 int32_t timeStep, int32_t bins, double tf[]) {
  if (!x || !window || !dual || !tf) return NullPointerAnlysErr;
  if (n <= 0 || length <= 0 || timeStep <= 0 || bins < 2 || variance <= 0) return SamplesGTZeroAnlysErr;
  if (order < 0) return OrderGTZeroAnlysErr;
  const double sigma = std::sqrt(variance);
  const int32_t rows = bins / 2, columns = SptColumnsWithEnd(n, timeStep);
  std::fill(tf, tf + size_t(columns) * size_t(rows), 0.0);
  // Atoms whose distribution can reach the signal's span.
  const int32_t margin = int32_t(std::ceil(4.0 * sigma / timeStep));
  const int32_t firstAtom = -margin, atoms = columns + 2 * margin;
  std::vector<std::complex<double>> c;
  GaborCoefficients(x, n, dual, length, timeStep, bins, firstAtom, atoms, c);
  double largest = 0.0;
  for (const auto& v : c) largest = std::max(largest, std::norm(v));
  const double negligible = 1e-12 * largest;
  const signal_kit::TfGrid grid{tf, columns, rows, timeStep, bins};
  const double radiansPerChannel = 2.0 * std::numbers::pi / double(bins);
  auto channelFrequency = [&](int32_t k) { return double(k < bins / 2 ? k : k - bins) * radiansPerChannel; };
  for (int32_t m = 0; m < atoms; ++m) {
    for (int32_t k = 0; k < bins; ++k) {
      const std::complex<double> ck = c[size_t(m) * size_t(bins) + size_t(k)];
      if (std::norm(ck) <= negligible) continue;
      const double tk = double(firstAtom + m) * timeStep, wk = channelFrequency(k);
      // Each unordered pair once (the later atom of it), doubled; the atom
      // with itself once.
      for (int32_t dm = 0; dm <= order; ++dm) {
        for (int32_t dk = -(order - dm); dk <= order - dm; ++dk) {
          if (dm == 0 && dk < 0) continue;
          const int32_t m2 = m + dm, signedK = (k < bins / 2 ? k : k - bins) + dk;
          if (m2 >= atoms || signedK < -bins / 2 || signedK >= bins / 2) continue;
          const int32_t k2 = (signedK + bins) % bins;
          const std::complex<double> cl = c[size_t(m2) * size_t(bins) + size_t(k2)];
          if (std::norm(cl) <= negligible) continue;
          const double factor = dm == 0 && dk == 0 ? 1.0 : 2.0;
          signal_kit::AddAtomPair(grid, sigma, tk, wk, double(firstAtom + m2) * timeStep, channelFrequency(k2),
                                  factor * ck * std::conj(cl));
        }
      }
    }
  }
  return NoAnlysErr;
}

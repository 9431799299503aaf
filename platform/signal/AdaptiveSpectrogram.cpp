// The adaptive spectrogram: matching pursuit over Gaussian atoms of the
// analytic signal. Each step finds, over the scales 2, 4, ... n / 2 samples,
// positions every half scale and the frequencies of an FFT, the atom with
// the largest inner product with the residual, and removes it; the result is
// the sum of the chosen atoms' Wigner-Ville distributions.
#include "TimeFrequency.h"
#include "TfGrid.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

struct Atom {
  double sigma = 0, position = 0, frequency = 0;  // samples, sample, radians per sample
  std::complex<double> coefficient;               // of the unit-energy atom
  double score = -1;
};

double Gaussian(double t, double sigma) { return std::exp(-t * t / (2.0 * sigma * sigma)); }

// The atom's energy over the signal's span (it is cut off at the ends).
double AtomNorm(ptrdiff_t n, double sigma, double position) {
  double energy = 0.0;
  const ptrdiff_t from = std::max<ptrdiff_t>(0, ptrdiff_t(position - 4 * sigma));
  const ptrdiff_t to = std::min<ptrdiff_t>(n - 1, ptrdiff_t(position + 4 * sigma));
  for (ptrdiff_t i = from; i <= to; ++i) energy += Gaussian(double(i) - position, sigma) * Gaussian(double(i) - position, sigma);
  return std::sqrt(energy);
}

size_t PowerOfTwoAtLeast(double n) {
  size_t p = 8;
  while (double(p) < n) p *= 2;
  return p;
}

void SearchScale(const std::vector<std::complex<double>>& r, double sigma, Atom& best) {
  const ptrdiff_t n = ptrdiff_t(r.size());
  const size_t points = PowerOfTwoAtLeast(8.0 * sigma);
  const ptrdiff_t half = ptrdiff_t(points / 2);
  std::vector<double> re(points), im(points);
  const double step = std::max(1.0, sigma / 2.0);
  for (double position = 0; position < double(n); position += step) {
    const ptrdiff_t u = ptrdiff_t(position), start = u - half;
    const double norm = AtomNorm(n, sigma, double(u));
    if (norm == 0.0) continue;
    for (size_t q = 0; q < points; ++q) {
      const ptrdiff_t i = start + ptrdiff_t(q);
      const double g = i >= 0 && i < n ? Gaussian(double(i - u), sigma) : 0.0;
      re[q] = i >= 0 && i < n ? r[size_t(i)].real() * g : 0.0;
      im[q] = i >= 0 && i < n ? r[size_t(i)].imag() * g : 0.0;
    }
    FFT(re.data(), im.data(), ptrdiff_t(points));
    for (size_t k = 0; k < points / 2; ++k) {
      const double score = (re[k] * re[k] + im[k] * im[k]) / (norm * norm);
      if (score <= best.score) continue;
      const double w = 2.0 * std::numbers::pi * double(k) / double(points);
      // The transform's phase is taken at the segment start.
      const std::complex<double> atStart(re[k], im[k]);
      best = {sigma, double(u), w, atStart * std::polar(1.0, -w * double(start)) / norm, score};
    }
  }
}

void Subtract(std::vector<std::complex<double>>& r, const Atom& atom) {
  const ptrdiff_t n = ptrdiff_t(r.size());
  const double norm = AtomNorm(n, atom.sigma, atom.position);
  const ptrdiff_t from = std::max<ptrdiff_t>(0, ptrdiff_t(atom.position - 4 * atom.sigma));
  const ptrdiff_t to = std::min<ptrdiff_t>(n - 1, ptrdiff_t(atom.position + 4 * atom.sigma));
  for (ptrdiff_t i = from; i <= to; ++i)
    r[size_t(i)] -= atom.coefficient * Gaussian(double(i) - atom.position, atom.sigma) / norm *
                    std::polar(1.0, atom.frequency * double(i));
}

}  // namespace

AnalysisLibErrType SptRealVoradoriSpectrogram(const double x[], ptrdiff_t n, int32_t components, int32_t timeStep,
                                              int32_t bins, double tf[]) {
  if (!x || !tf) return NullPointerAnlysErr;
  if (n < 4 || timeStep <= 0 || bins < 2 || components < 0) return SamplesGTZeroAnlysErr;
  const int32_t rows = bins / 2, columns = SptColumns(n, timeStep);
  std::fill(tf, tf + size_t(columns) * size_t(rows), 0.0);
  std::vector<std::complex<double>> residual;
  signal_kit::AnalyticSignal(x, n, residual);
  const signal_kit::TfGrid grid{tf, columns, rows, timeStep, bins};
  for (int32_t p = 0; p < components; ++p) {
    Atom best;
    for (double sigma = 2.0; sigma <= double(n) / 2.0; sigma *= 2.0) SearchScale(residual, sigma, best);
    if (best.score <= 0.0) break;
    Subtract(residual, best);
    signal_kit::AddAtomPair(grid, best.sigma, best.position, best.frequency, best.position, best.frequency,
                            std::norm(best.coefficient));
  }
  return NoAnlysErr;
}

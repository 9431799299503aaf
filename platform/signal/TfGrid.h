// Helpers of the time-frequency routines: the analytic signal, and adding a
// Gaussian atom pair's Wigner-Ville distribution onto a matrix grid.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace signal_kit {

// The matrix grid: column c at sample c x timeStep, row r at 2 pi r / bins
// radians per sample.
struct TfGrid {
  double* tf;
  int32_t columns;
  int32_t rows;
  int32_t timeStep;
  int32_t bins;
};

// Adds Re(weight x W12(t, w)) for the cross Wigner-Ville distribution of the
// unit-energy Gaussian atoms g(t - t1) e^(j w1 t) and g(t - t2) e^(j w2 t) of
// spread sigma (samples):
//   W12 = 2 exp(-(t - tm)^2 / sigma^2 - sigma^2 (w - wm)^2) e^(j[(w1 - w2) t - (t1 - t2)(w - wm)])
// with tm, wm the midpoints. Only grid points within four spreads are
// touched; beyond them the Gaussian is below 1e-7.
void AddAtomPair(const TfGrid& grid, double sigma, double t1, double w1, double t2, double w2,
                 std::complex<double> weight);

// x + j H(x) through the FFT: negative frequencies removed, positive ones
// doubled.
void AnalyticSignal(const double x[], ptrdiff_t n, std::vector<std::complex<double>>& z);

}  // namespace signal_kit

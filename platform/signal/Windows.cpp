/*
 * Multiplies a signal in place by a window. One weight function serves every shape but the cosine
 * taper, which has its own formula. The plain windows evaluate it sample by sample with period n,
 * while the scaled window takes its weights from a per-thread cache, already divided by their
 * mean. Arguments are checked before a sample is touched, so a refused call leaves the signal
 * unchanged.
 */
#include "Analysis.h"
#include "WindowShapes.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace signal_kit {

double WindowWeight(WindowShape shape, double i, double period) {
  // A symmetric window of one point has period n - 1 = 0; it gets weight 1 instead of a division
  // by zero.
  if (period <= 0) return 1.0;
  const double phase = 2.0 * std::numbers::pi * i / period;
  switch (shape) {
    case WindowShape::Rectangular: return 1.0;
    // With period 40, i = 0 gives 1 - 40/40 = 0, i = 10 gives 1 - 20/40 = 0.5 and i = 20 gives 1.
    case WindowShape::Triangular: return 1.0 - std::fabs(2.0 * i - period) / period;
    case WindowShape::Hanning: return 0.5 - 0.5 * std::cos(phase);
    case WindowShape::Hamming: return 0.54 - 0.46 * std::cos(phase);
    case WindowShape::Blackman: return 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
  }
  return 1.0;
}

}  // namespace signal_kit

namespace {

using signal_kit::WindowShape;

AnalysisLibErrType ApplyPeriodic(double x[], ptrdiff_t n, WindowShape shape) {
  if (!x) return NullPointerAnlysErr;
  if (n <= 0) return SamplesGTZeroAnlysErr;
  for (ptrdiff_t i = 0; i < n; ++i) x[i] *= signal_kit::WindowWeight(shape, double(i), double(n));
  return NoAnlysErr;
}

bool ShapeOfScaledWindow(int windowType, WindowShape& shape) {
  switch (windowType) {
    case RECTANGLE_: shape = WindowShape::Rectangular; return true;
    case HANNING_: shape = WindowShape::Hanning; return true;
    case HAMMING_: shape = WindowShape::Hamming; return true;
    case BLACKMAN_: shape = WindowShape::Blackman; return true;
    default: return false;
  }
}

}  // namespace

AnalysisLibErrType TriWin(double x[], ptrdiff_t n) { return ApplyPeriodic(x, n, WindowShape::Triangular); }
AnalysisLibErrType HanWin(double x[], ptrdiff_t n) { return ApplyPeriodic(x, n, WindowShape::Hanning); }
AnalysisLibErrType HamWin(double x[], ptrdiff_t n) { return ApplyPeriodic(x, n, WindowShape::Hamming); }
AnalysisLibErrType BkmanWin(double x[], ptrdiff_t n) { return ApplyPeriodic(x, n, WindowShape::Blackman); }

AnalysisLibErrType CosTaperedWin(double x[], ptrdiff_t n) {
  if (!x) return NullPointerAnlysErr;
  if (n <= 0) return SamplesGTZeroAnlysErr;
  // Integer division: 50 samples taper 5 at each end, and fewer than 10 give m = 0, so the loop
  // and its division by m never run.
  const ptrdiff_t m = n / 10;
  for (ptrdiff_t i = 0; i < m; ++i) {
    const double w = 0.5 * (1.0 - std::cos(std::numbers::pi * double(i) / double(m)));
    x[i] *= w;
    x[n - 1 - i] *= w;
  }
  return NoAnlysErr;
}

namespace {

// The weights and constants of the last scaled window, kept per thread: a
// channel applies the same window block after block.
struct ScaledWeights {
  int windowType = -1;
  ptrdiff_t n = 0;
  std::vector<double> weights;
  WindowConst constants{};
};

const ScaledWeights& WeightsFor(int windowType, WindowShape shape, ptrdiff_t n) {
  thread_local ScaledWeights cached;
  // The shape follows from windowType, so type and length are the whole key. The initial n of 0
  // cannot match, because the caller refuses n <= 0.
  if (cached.windowType == windowType && cached.n == n) return cached;
  cached.weights.resize(size_t(n));
  double sum = 0.0, sumOfSquares = 0.0;
  for (ptrdiff_t i = 0; i < n; ++i) {
    const double w = signal_kit::WindowWeight(shape, double(i), double(n));
    cached.weights[size_t(i)] = w;
    sum += w;
    sumOfSquares += w * w;
  }
  // Both constants come from the raw weights, so they must be taken before the scaling below.
  // Hanning with n = 64 has sum 32 and sum of squares 24: gain 0.5, bandwidth 64 x 24 / 32^2 =
  // 1.5.
  cached.constants.coherentgain = sum / double(n);
  cached.constants.enbw = double(n) * sumOfSquares / (sum * sum);
  for (double& w : cached.weights) w /= cached.constants.coherentgain;
  cached.windowType = windowType;
  cached.n = n;
  return cached;
}

}  // namespace

AnalysisLibErrType ScaledWindow(double x[], ptrdiff_t n, int windowType, WindowConst* constants) {
  if (!x) return NullPointerAnlysErr;
  if (n <= 0) return SamplesGTZeroAnlysErr;
  WindowShape shape;
  if (!ShapeOfScaledWindow(windowType, shape)) return WindowTypeAnlysErr;
  const ScaledWeights& scaled = WeightsFor(windowType, shape, n);
  for (ptrdiff_t i = 0; i < n; ++i) x[i] *= scaled.weights[size_t(i)];
  if (constants) *constants = scaled.constants;
  return NoAnlysErr;
}

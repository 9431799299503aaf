// Windowed-sinc FIR design: the ideal response of the band, delayed to the
// middle of the taps and shaped by a symmetric window.
#include "Analysis.h"
#include "WindowShapes.h"

#include <cmath>
#include <numbers>

namespace {

using signal_kit::WindowShape;

// These numbers are not those of ScaledWindow: 1 is rectangular here but HANNING_ there, and 2 is
// triangular here but HAMMING_ there.
WindowShape ShapeOfNumber(int windowType) {
  switch (windowType) {
    case 1: return WindowShape::Rectangular;
    case 2: return WindowShape::Triangular;
    case 3: return WindowShape::Hanning;
    case 5: return WindowShape::Blackman;
    default: return WindowShape::Hamming;
  }
}

// Ideal pass band from f1 to f2 (f1 = 0 low-pass, f2 = fs/2 high-pass) at
// offset m from the middle.
double IdealBand(double f1, double f2, double fs, double m) {
  // The limit of the formula below, which would be 0 / 0 here. A low-pass at 100 with fs = 1000
  // gets 0.2 at the middle.
  if (m == 0.0) return 2.0 * (f2 - f1) / fs;
  const double pi = std::numbers::pi;
  return (std::sin(2.0 * pi * f2 * m / fs) - std::sin(2.0 * pi * f1 * m / fs)) / (pi * m);
}

AnalysisLibErrType Design(double fs, double fl, double fh, bool stop, ptrdiff_t taps, double coef[], int windowType) {
  if (!coef) return NullPointerAnlysErr;
  if (taps <= 0) return SamplesGTZeroAnlysErr;
  const double nyquist = fs / 2.0;
  // An edge may lie exactly on 0 or on half the sample rate, which the low-pass and high-pass
  // calls rely on; an empty band is refused.
  if (fs <= 0 || fl < 0 || fh > nyquist || fl >= fh) return CutoffFreqAnlysErr;
  const WindowShape shape = ShapeOfNumber(windowType);
  // Five taps give offsets -2 to 2; four give -1.5 to 1.5, with no tap at 0. The offsets are
  // symmetric either way.
  const double middle = double(taps - 1) / 2.0;
  for (ptrdiff_t i = 0; i < taps; ++i) {
    const double m = double(i) - middle;
    // A band-stop is the sum of a low-pass up to fl and a high-pass from fh.
    const double band = stop ? IdealBand(0.0, fl, fs, m) + IdealBand(fh, nyquist, fs, m) : IdealBand(fl, fh, fs, m);
    coef[i] = band * signal_kit::WindowWeight(shape, double(i), double(taps - 1));
  }
  return NoAnlysErr;
}

}  // namespace

AnalysisLibErrType Wind_LPF(double fs, double fc, ptrdiff_t taps, double coef[], int windowType) {
  if (fc <= 0) return CutoffFreqAnlysErr;
  return Design(fs, 0.0, fc, false, taps, coef, windowType);
}

AnalysisLibErrType Wind_HPF(double fs, double fc, ptrdiff_t taps, double coef[], int windowType) {
  // Checked ahead of Design, so a cutoff at or above half the sample rate reports its own error
  // number rather than CutoffFreqAnlysErr.
  if (fc >= fs / 2.0) return NyquistAnlysErr;
  return Design(fs, fc, fs / 2.0, false, taps, coef, windowType);
}

AnalysisLibErrType Wind_BPF(double fs, double fl, double fh, ptrdiff_t taps, double coef[], int windowType) {
  return Design(fs, fl, fh, false, taps, coef, windowType);
}

AnalysisLibErrType Wind_BSF(double fs, double fl, double fh, ptrdiff_t taps, double coef[], int windowType) {
  return Design(fs, fl, fh, true, taps, coef, windowType);
}

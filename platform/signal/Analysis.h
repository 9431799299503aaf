// The analysis routines of the instrument maker's signal-processing library,
// as the computation library calls them: arrays of doubles, a result of 0 or
// a negative error number.
#pragma once

#include <cstddef>

using AnalysisLibErrType = int;

// Error numbers; callers only test for a negative result.
enum : AnalysisLibErrType {
  NoAnlysErr = 0,
  OutOfMemAnlysErr = -20001,
  SamplesGTZeroAnlysErr = -20003,
  SamplesGEOrderAnlysErr = -20004,
  OrderGTZeroAnlysErr = -20006,
  NyquistAnlysErr = -20008,
  LowCutoffAnlysErr = -20009,
  CutoffFreqAnlysErr = -20010,
  FilterTypeAnlysErr = -20011,
  WindowTypeAnlysErr = -20012,
  RippleGTZeroAnlysErr = -20013,
  AttenGTRippleAnlysErr = -20014,
  NullPointerAnlysErr = -20021,
  OrderTooLargeAnlysErr = -20062,
};

// Complex FFT in place: x holds the real parts, y the imaginary ones. Any n.
AnalysisLibErrType FFT(double x[], double y[], ptrdiff_t n);
// Inverse complex FFT in place, scaled by 1/n.
AnalysisLibErrType InvFFT(double x[], double y[], ptrdiff_t n);
// Power spectrum in place: x[k] = |X_k|^2 / n^2 for every k (two-sided).
AnalysisLibErrType Spectrum(double x[], ptrdiff_t n);
// Single-sided RMS amplitudes and phases of n/2 bins (DC as is, the others
// scaled by sqrt 2); df = 1 / (n dt). Phases unwrapped when unwrap is set.
AnalysisLibErrType AmpPhaseSpectrum(const double x[], ptrdiff_t n, int unwrap, double dt,
                                    double amplitude[], double phase[], double* df);
// One-sided auto power spectrum of n real samples in squared RMS units:
// n / 2 bins, DC as |X_0|^2 / n^2 and the others 2 |X_k|^2 / n^2;
// df = 1 / (n dt).
AnalysisLibErrType AutoPowerSpectrum(const double x[], ptrdiff_t n, double dt, double autoSpectrum[], double* df);
AnalysisLibErrType Mean(const double x[], ptrdiff_t n, double* mean);
// Root mean square.
AnalysisLibErrType RMS(const double x[], ptrdiff_t n, double* rms);
// Linear convolution; y holds nx + nh - 1 values.
AnalysisLibErrType Convolve(const double x[], ptrdiff_t nx, const double h[], ptrdiff_t nh, double y[]);

// Windows applied in place, periodic form (period n).
AnalysisLibErrType TriWin(double x[], ptrdiff_t n);
AnalysisLibErrType HanWin(double x[], ptrdiff_t n);
AnalysisLibErrType HamWin(double x[], ptrdiff_t n);
AnalysisLibErrType BkmanWin(double x[], ptrdiff_t n);
// Raised-cosine taper of the first and last n/10 samples.
AnalysisLibErrType CosTaperedWin(double x[], ptrdiff_t n);

// Window numbers of ScaledWindow.
enum : int { RECTANGLE_ = 0, HANNING_ = 1, HAMMING_ = 2, BLACKMAN_ = 5 };

struct WindowConst {
  double enbw;          // equivalent noise bandwidth in bins
  double coherentgain;  // mean of the window
};

// Applies the window and divides by its coherent gain, so that a sine's
// amplitude reads the same as without a window.
AnalysisLibErrType ScaledWindow(double x[], ptrdiff_t n, int windowType, WindowConst* constants);

// Butterworth high-pass of a whole array (zero initial state).
AnalysisLibErrType Bw_HPF(const double x[], ptrdiff_t n, double fs, double fc, int order, double y[]);

// Windowed-sinc FIR design. Windows: 1 rectangular, 2 triangular, 3 Hanning,
// 4 Hamming, 5 Blackman; any other number is Hamming.
AnalysisLibErrType Wind_LPF(double fs, double fc, ptrdiff_t taps, double coef[], int windowType);
AnalysisLibErrType Wind_HPF(double fs, double fc, ptrdiff_t taps, double coef[], int windowType);
AnalysisLibErrType Wind_BPF(double fs, double fl, double fh, ptrdiff_t taps, double coef[], int windowType);
AnalysisLibErrType Wind_BSF(double fs, double fl, double fh, ptrdiff_t taps, double coef[], int windowType);

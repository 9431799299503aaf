// The time-frequency routines of the signal-processing toolset: short-time
// Fourier spectrogram, the Gaussian window with its dual for Gabor
// expansions, the Gabor spectrogram, the Wigner-Ville distribution and the
// adaptive (matching-pursuit) spectrogram. Every routine returns 0 or a
// negative error number (Analysis.h).
//
// A time-frequency matrix is written column by column: column c stands for
// sample c x timeStep of the signal, and holds bins / 2 rows, row r at
// r / bins cycles per sample (0 up to just below half the sampling rate).
#pragma once

#include "Analysis.h"

#include <cstdint>

// What the STFT and Gabor routines read of their window.
struct SptWindowInfo {
  double* window;        // the analysis window (STFT) or Gaussian synthesis window (Gabor)
  int32_t windowLength;  // samples of the window
  int32_t timeStep;      // STFT hop in samples
  int32_t fftBins;       // STFT transform size
};

// Columns of the STFT and Gabor matrices: floor(n / timeStep) + 1; of the
// Wigner-Ville and adaptive matrices: floor(n / timeStep).
inline int32_t SptColumnsWithEnd(ptrdiff_t n, int32_t timeStep) { return int32_t(n / timeStep) + 1; }
inline int32_t SptColumns(ptrdiff_t n, int32_t timeStep) { return int32_t(n / timeStep); }

// |STFT|^2: column c is the window centred on sample c x timeStep (window
// sample windowLength / 2 on it), zero outside the signal, folded to fftBins
// points when longer.
AnalysisLibErrType SptRealSTFTSpectrogram(const double x[], ptrdiff_t n, const SptWindowInfo* info, double tf[]);

// The Gabor lattice: atoms every timeStep samples and bins frequency
// channels. The dual window's length is the shortest multiple of both that
// holds the synthesis window.
AnalysisLibErrType SptGetOptimalDualWinLen(int32_t windowLength, int32_t timeStep, int32_t bins, int32_t* dualLength);
// The unit-energy Gaussian of the given variance (in samples squared)
// centred on sample length / 2, and its minimum-energy dual for the lattice.
AnalysisLibErrType SptOptimalGaussianDual(int32_t length, double variance, int32_t timeStep, int32_t bins,
                                          double window[], double dual[]);
// Gabor spectrogram of the given order: the Gabor coefficients through the
// dual window, and the Wigner-Ville distributions of the Gaussian atoms
// summed over the pairs of atoms whose lattice distance is at most `order`
// (order 0 is a positive spectrogram; higher orders tend to the
// Wigner-Ville distribution).
AnalysisLibErrType SptRealFastGaborSpectrogramEx(const double x[], ptrdiff_t n, int32_t order, const double window[],
                                                 const double dual[], int32_t length, double variance,
                                                 int32_t timeStep, int32_t bins, double tf[]);

// Pseudo Wigner-Ville distribution with a lag window of bins / 2: at column
// time t and row r, the sum over |lag| < bins / 4 of z[t + lag] z*[t - lag]
// e^(-j 2 pi r lag / (bins / 2)); z is the analytic signal when `analytic`
// is set, the real signal otherwise.
AnalysisLibErrType SptRealWignerVilleDistribution(const double x[], ptrdiff_t n, int32_t bins, int32_t timeStep,
                                                  int32_t analytic, double tf[]);

// Adaptive spectrogram: `components` Gaussian atoms chosen one by one by
// matching pursuit on the analytic signal (scales of 2 to n / 2 samples), and
// the sum of their Wigner-Ville distributions weighted by their energies.
AnalysisLibErrType SptRealVoradoriSpectrogram(const double x[], ptrdiff_t n, int32_t components, int32_t timeStep,
                                              int32_t bins, double tf[]);

// The transform specification of one spectrogram channel, filled by
// GetSpectrogramSpecs and owned by the channel's state object. Its first
// four fields are the window description the STFT and Gabor routines read.
#pragma once

#include "signal/TimeFrequency.h"

#include <cstdint>

struct SpectrogramTransform {
  SptWindowInfo window{};     // Window, WindowLength, TimeStep, FftBins
  double* DualWindow = nullptr;
  int32_t Range[3] = {};      // 1, 0, FrequencyBins / 2
  int32_t FrequencyBins = 0;  // a power of two
  int32_t VoradoriCount = 0;  // adaptive components
  int32_t GaborOrder = 0;
  int32_t TfSize = 0;         // TimeColumns x FrequencyRows
  int32_t OutputLength = 0;
  uint8_t WvdFlag = 0;        // analytic signal for the Wigner-Ville distribution
  int32_t TfTimeStep = 0;     // of the Gabor, Wigner-Ville and adaptive transforms
  int32_t DualWindowLength = 0;
  float GaussianVariance = 0.0f;
};

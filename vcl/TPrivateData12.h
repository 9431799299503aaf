// Spectrogram state: the sample ring of two windows, the newest frame, its
// spectrum and time-frequency matrix, the output array and the transform
// specification, all sized when the channel is (re)initialised.
#pragma once

#include "vcl/SpectrogramTransform.h"
#include "vcl/TPrivateData.h"

#include <vector>

class TPrivateData12 : public TPrivateData {
 public:
  TPrivateData12() { TPrivateData12::Init(); }
  void Init() override {
    TPrivateData::Init();
    written = 0;
    readFrom = 0;
    windowSamples = spectrumBins = timeColumns = frequencyRows = 0;
  }

  std::vector<double> ring;       // 2 N samples
  std::vector<double> frame;      // N samples
  std::vector<double> spectrum;   // N amplitudes
  std::vector<double> work;       // N: the windowed copy of the frame
  std::vector<double> phase;      // N
  std::vector<double> matrix;     // TfSize values
  std::vector<float> output;      // OutputLength values
  std::vector<double> window, dualWindow;
  SpectrogramTransform transform;
  int64_t written;   // samples stored since the reset
  int64_t readFrom;  // first sample of the next frame
  int32_t windowSamples, spectrumBins, timeColumns, frequencyRows;
};

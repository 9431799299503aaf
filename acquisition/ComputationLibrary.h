// The virtual-channel computation library as the channel model calls it.
// The program uses the OrvanelVCL exports; tests put a double in their place
// with SetComputationLibrary.
#pragma once

#include "vcl/TPrivateData.h"
#include "datafiles/TVirtChannelSettings.h"

#include <cstdint>

namespace acq {

class ComputationLibrary {
 public:
  virtual ~ComputationLibrary() = default;

  virtual int GetAlgorithmType(uint32_t algorithm) = 0;
  // Output values per block: 0 a sample stream, 1 one value, more for
  // arrays and spectra, -1 when a needed settings block is missing.
  virtual int GetRequiredBufferLength(uint32_t algorithm, TVirtChannelSettings* settings, uint32_t rate,
                                      int32_t channel) = 0;
  // 0 when the output was filled; may throw.
  virtual int ProcessVirtualChannel(uint32_t algorithm, float* input1, float* input2, float* output,
                                    uint32_t length1, uint32_t length2, TVirtChannelSettings* settings,
                                    uint32_t rate, TPrivateData** state) = 0;
  // 1 on failure.
  virtual int CreatePrivateData(uint32_t algorithm, float* input1, TPrivateData** state) = 0;
  // 0, or -1 when the channel has no transform; fftSize answers the transform size.
  virtual int GetSpectrogramDimensions(uint32_t algorithm, TVirtChannelSettings* settings, uint32_t rate,
                                       int32_t* fftSize, int32_t channel) = 0;
  // The four sizes of a spectrogram channel's block, in the library's
  // order: spectrum points, signal samples, frames and the transform size
  // of a frame; -1 when the library refuses the parameters.
  virtual int GetSpectrogramBlockSizes(uint32_t /*algorithm*/, TVirtChannelSettings* /*settings*/, uint32_t /*rate*/,
                                       int32_t* /*sizes*/, int32_t /*channel*/) {
    return -1;
  }
  virtual void SetCurrentVCNumber(int32_t channel) = 0;
  virtual void SetCurrentTime(double seconds) = 0;
  virtual void SetPrevTime(double seconds) = 0;
  virtual void SecondInputAsConstant(bool flag) = 0;
  virtual void SetChannelProcessingMode(int32_t mode) = 0;
  virtual void RequestBloodPressureUnitStart() = 0;
  // The options a session connection hands over.
  virtual void SetProcessingPollRate(int32_t blocksPerSecond) = 0;
  virtual void SetNotchFilterOption(uint8_t option) = 0;
  virtual void SetClientAge(int32_t years) = 0;
  virtual void SetEPGeneratorInitDelay(float seconds) = 0;
  virtual void SetZScoreMethod(uint8_t twoChannel) = 0;
  // -3 when the Z-score library found is of an incompatible version.
  virtual int GetZScoreStatus() = 0;
  virtual int GetEPGeneratorSeed(int16_t index) = 0;
};

// The library in use: the OrvanelVCL exports unless a test set another.
ComputationLibrary& Computation();
// Null restores the OrvanelVCL exports. The library must outlive its use.
void SetComputationLibrary(ComputationLibrary* library);

// The 32-bit words of a state object that the channel model exchanges
// between channels, by their position in the object (word 0 is the
// object's table pointer).
int32_t& StateWord(TPrivateData& state, int word);

}  // namespace acq

#include "acquisition/ComputationLibrary.h"

#include "vcl/OrvanelVCL.h"

#include <cstdlib>

namespace acq {
namespace {

// The exports of OrvanelVCL, linked by name.
class OrvanelVclLibrary final : public ComputationLibrary {
 public:
  int GetAlgorithmType(uint32_t algorithm) override { return ::GetAlgorithmType(algorithm); }
  int GetRequiredBufferLength(uint32_t algorithm, TVirtChannelSettings* settings, uint32_t rate,
                              int32_t channel) override {
    return ::GetRequiredBufferLength(algorithm, settings, rate, channel);
  }
  int ProcessVirtualChannel(uint32_t algorithm, float* input1, float* input2, float* output, uint32_t length1,
                            uint32_t length2, TVirtChannelSettings* settings, uint32_t rate,
                            TPrivateData** state) override {
    return ::ProcessVirtualChannel(algorithm, input1, input2, output, length1, length2, settings, rate, state);
  }
  int CreatePrivateData(uint32_t algorithm, float* input1, TPrivateData** state) override {
    return ::CreatePrivateData(algorithm, input1, state);
  }
  int GetSpectrogramDimensions(uint32_t algorithm, TVirtChannelSettings* settings, uint32_t rate, int32_t* fftSize,
                               int32_t channel) override {
    int32_t algo = int32_t(algorithm), windowSamples = 0, columns = 0, rows = 0;
    return ::GetSpectrogramDimensions(&algo, settings, rate, fftSize, &windowSamples, &columns, &rows, channel);
  }
  int GetSpectrogramBlockSizes(uint32_t algorithm, TVirtChannelSettings* settings, uint32_t rate, int32_t* sizes,
                               int32_t channel) override {
    int32_t algo = int32_t(algorithm);
    return ::GetSpectrogramDimensions(&algo, settings, rate, &sizes[0], &sizes[1], &sizes[2], &sizes[3], channel);
  }
  void SetCurrentVCNumber(int32_t channel) override { ::SetCurrentVCNumber(channel); }
  void SetCurrentTime(double seconds) override { ::SetCurrentTime(seconds); }
  void SetPrevTime(double seconds) override { ::SetPrevTime(seconds); }
  void SecondInputAsConstant(bool flag) override { ::SecondInputAsConstant(flag ? 1 : 0); }
  void SetChannelProcessingMode(int32_t mode) override { ::SetChannelProcessingMode(mode); }
  void RequestBloodPressureUnitStart() override { ::RequestBloodPressureUnitStart(); }
  void SetProcessingPollRate(int32_t blocksPerSecond) override { ::SetProcessingPollRate(blocksPerSecond); }
  void SetNotchFilterOption(uint8_t option) override { ::SetNotchFilterOption(option); }
  void SetClientAge(int32_t years) override { ::SetClientAge(years); }
  void SetEPGeneratorInitDelay(float seconds) override { ::SetEPGeneratorInitDelay(seconds); }
  void SetZScoreMethod(uint8_t twoChannel) override { ::SetZScoreMethod(twoChannel); }
  int GetZScoreStatus() override { return ::GetZScoreStatus(); }
  int GetEPGeneratorSeed(int16_t index) override { return ::GetEPGeneratorSeed(index); }
};

ComputationLibrary* g_library = nullptr;

}  // namespace

ComputationLibrary& Computation() {
  static OrvanelVclLibrary exports;
  return g_library ? *g_library : exports;
}

void SetComputationLibrary(ComputationLibrary* library) { g_library = library; }

int32_t& StateWord(TPrivateData& state, int word) {
  switch (word) {
    case 1: return state.resetAll;
    case 2: return state.eventFlag;
    case 3: return state.restartFlag;
    case 4: return state.eventIndex;
    case 6: return state.sampleCount;
    case 7: return state.lastEventSample;
    case 8: return state.resetRequest;
    case 9: return state.secondResetRequest;
    case 10: return state.resultReady;
    default: break;
  }
  std::abort();  // a word the channel model never exchanges
}

}  // namespace acq

// A stand-in for the computation library with three algorithms:
//   1 "sum": a sample stream, input 1 plus input 2 (a constant or a stream);
//   5 "block mean": one value per block, the mean of input 1 (the cheapest);
//  82 "bands": four values per block, input 1's first four samples;
// and, one value per block keeping a state object as the library does,
// the algorithms whose states the channel model couples (49, 58, 76, 78,
// 86, 100, 109 and 110: input 1's last sample) and the epoch marker 94
// (`epochValue`). Every other algorithm has no block length.
// Each call's inputs are kept for the test to look at, and calls of the
// algorithm `throwing` throw.
#pragma once

#include "acquisition/ComputationLibrary.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace acqtest {

class FakeComputation : public acq::ComputationLibrary {
 public:
  enum : uint32_t {
    kSum = 1,
    kBlockMean = 5,
    kItems = 40,         // three values a block, one frame
    kEventAverage = 41,  // frames of four: the time made, then the average
    kFilter = 20,
    kSpectrum = 28,
    kBandShare = 50,
    kZScore = 57,
    kStimulus = 64,
    kBands = 82,
    kEpochMarker = 94
  };
  // The bins of a spectrum block.
  static constexpr int kSpectrumBins = 64;
  // What a stateful algorithm writes into its own state on each call.
  static constexpr int32_t kOwnWord3 = 33;
  static constexpr int32_t kOwnWord4 = 44;

  static bool KeepsState(uint32_t algorithm) {
    for (uint32_t a : {49u, 58u, 76u, 78u, 86u, 100u, 109u, 110u})
      if (a == algorithm) return true;
    return false;
  }

  int GetAlgorithmType(uint32_t algorithm) override {
    if (KeepsState(algorithm) || algorithm == kEpochMarker) return 1;
    switch (algorithm) {
      case kBlockMean:
      case kBandShare: return 1;
      case kBands:
      case kSpectrum: return 2;
      case kItems: return 4;
      case kEventAverage: return 7;
      default: return 0;
    }
  }
  int GetRequiredBufferLength(uint32_t algorithm, TVirtChannelSettings*, uint32_t, int32_t) override {
    if (KeepsState(algorithm) || algorithm == kEpochMarker) return 1;
    switch (algorithm) {
      case kSum: return 0;
      case kFilter: return 0;
      case kZScore: return 0;
      case kStimulus: return 0;
      case kBlockMean: return 1;
      case kBandShare: return 1;
      case kBands: return 4;
      case kItems: return 3;
      case kEventAverage: return 4;
      case kSpectrum: return kSpectrumBins;
      default: return -1;
    }
  }
  int ProcessVirtualChannel(uint32_t algorithm, float* input1, float* input2, float* output, uint32_t length1,
                            uint32_t length2, TVirtChannelSettings*, uint32_t, TPrivateData** state) override {
    ++calls;
    if (algorithm == throwing) throw std::runtime_error("computation failed");
    lastInput1.assign(input1, input1 ? input1 + length1 : input1);
    lastInput2.assign(input2, input2 ? input2 + length2 : input2);
    if (KeepsState(algorithm)) {
      if (!*state) *state = new TPrivateData;
      // The channel set asked for its processing to start afresh.
      if ((*state)->resetAll) {
        ++restarts;
        (*state)->resetAll = 0;
      }
      acq::StateWord(**state, 3) = kOwnWord3;
      acq::StateWord(**state, 4) = kOwnWord4;
      output[0] = length1 ? input1[length1 - 1] : 0.0f;
      return 0;
    }
    switch (algorithm) {
      case kEpochMarker:
        output[0] = epochValue;
        return 0;
      case kSum:
        for (uint32_t i = 0; i < length1; ++i) output[i] = input1[i] + (length2 == 1 ? input2[0] : input2[i]);
        return 0;
      case kFilter:  // passes its input
        std::copy(input1, input1 + length1, output);
        return 0;
      case kBlockMean:
      case kBandShare:
        output[0] = length1 ? std::accumulate(input1, input1 + length1, 0.0f) / float(length1) : 0.0f;
        return 0;
      case kSpectrum:
        std::fill(output, output + kSpectrumBins, 0.0f);
        return 0;
      case kBands:
        for (uint32_t i = 0; i < 4; ++i) output[i] = i < length1 ? input1[i] : 0.0f;
        return 0;
      case kZScore:    // scores of the norm's mean: 0 throughout
      case kStimulus:  // an evoked-potential generator: silence between stimuli
        std::fill(output, output + length1, 0.0f);
        return 0;
      default:
        return 1;
    }
  }
  int CreatePrivateData(uint32_t algorithm, float*, TPrivateData** state) override {
    if (algorithm == throwing) throw std::runtime_error("no state");
    *state = new TPrivateData;
    return 0;
  }
  int GetSpectrogramDimensions(uint32_t, TVirtChannelSettings*, uint32_t, int32_t*, int32_t) override { return -1; }
  void SetCurrentVCNumber(int32_t) override {}
  void SetCurrentTime(double) override {}
  void SetPrevTime(double) override {}
  void SecondInputAsConstant(bool) override {}
  void SetChannelProcessingMode(int32_t) override {}
  void RequestBloodPressureUnitStart() override {}
  void SetProcessingPollRate(int32_t blocksPerSecond) override { pollRate = blocksPerSecond; }
  void SetNotchFilterOption(uint8_t option) override { notchOption = option; }
  void SetClientAge(int32_t years) override { clientAge = years; }
  void SetEPGeneratorInitDelay(float seconds) override { startDelay = seconds; }
  void SetZScoreMethod(uint8_t twoChannel) override { zScoreMethod = twoChannel; }
  int GetZScoreStatus() override { return zScoreStatus; }
  int GetEPGeneratorSeed(int16_t index) override { return 1000 + index; }

  int calls = 0;
  int restarts = 0;  // calls of a stateful algorithm told to start afresh
  uint32_t throwing = 0;
  float epochValue = 7.0f;
  std::vector<float> lastInput1, lastInput2;
  // The options a connection handed over (-1: none yet).
  int pollRate = -1;
  int notchOption = -1;
  int clientAge = -1;
  float startDelay = -1.0f;
  int zScoreMethod = -1;
  int zScoreStatus = 0;
};

}  // namespace acqtest

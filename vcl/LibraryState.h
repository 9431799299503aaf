// The library-wide values the host sets before its calls; the algorithms of
// the current call read them. One instance for the library's lifetime.
#pragma once

#include <array>
#include <cstdint>

class CPtrList;

namespace vcl {

struct SpectrogramDimensions {
  bool present = false;
  int32_t algorithm = 0;
  int32_t spectrumBins = 0;
  int32_t windowSamples = 0;
  int32_t timeColumns = 0;
  int32_t frequencyRows = 0;
};

struct LibraryState {
  static constexpr int kFirstChannel = 101;
  static constexpr int kChannelSlots = 256;  // channels 101 to 356

  int32_t processingMode = 0;
  double currentTime = 0.0;
  double previousTime = 0.0;
  int32_t pollRate = 0;
  int32_t currentChannel = 0;
  int32_t clientAge = 0;
  uint8_t zScoreMethod = 1;
  uint8_t notchFilterOption = 0;
  uint8_t secondInputConstant = 0;
  uint8_t stimulusFullScreen = 1;
  uint8_t bloodPressureStartRequest = 0;
  CPtrList* bloodPressureList = nullptr;
  CPtrList* avSyncList = nullptr;
  CPtrList* rejectionSegmentList = nullptr;
  float generatorInitialDelay = 0.0f;
  std::array<uint32_t, kChannelSlots> generatorSeeds{};
  std::array<SpectrogramDimensions, kChannelSlots> spectrogramCache{};

  static bool IsCachedChannel(int32_t channel) {
    return channel >= kFirstChannel && channel < kFirstChannel + kChannelSlots;
  }
};

LibraryState& Library();

}  // namespace vcl

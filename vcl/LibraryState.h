// The library-wide values the host sets before its calls; the algorithms of
// the current call read them. One instance for the library's lifetime.
#pragma once

#include "vcl/SpectrogramCache.h"

#include <array>
#include <atomic>
#include <cstdint>

class CPtrList;

namespace vcl {

struct LibraryState {
  static constexpr int kFirstChannel = SpectrogramCache::kFirstChannel;
  static constexpr int kChannelSlots = SpectrogramCache::kChannels;  // channels 101 to 356

  int32_t processingMode = 0;
  double currentTime = 0.0;
  double previousTime = 0.0;
  int32_t pollRate = 0;
  int32_t currentChannel = 0;
  int32_t clientAge = -1;  // unset
  uint8_t zScoreMethod = 1;  // nonzero: two channels
  uint8_t zScoreStatus = 0;  // 1 after a successful library check
  uint8_t notchFilterOption = 0;
  uint8_t secondInputConstant = 0;
  // Set from the user-interface thread, read on the acquisition thread.
  std::atomic<uint8_t> stimulusFullScreen{1};
  std::atomic<uint8_t> bloodPressureStartRequest{0};
  CPtrList* bloodPressureList = nullptr;
  CPtrList* avSyncList = nullptr;
  CPtrList* rejectionSegmentList = nullptr;
  float generatorInitialDelay = 0.0f;
  std::array<uint32_t, kChannelSlots> generatorSeeds{};
  SpectrogramCache spectrogramCache;

  static bool IsCachedChannel(int32_t channel) { return SpectrogramCache::Holds(channel); }
};

LibraryState& Library();

}  // namespace vcl

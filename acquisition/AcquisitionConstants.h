// Values the whole channel model shares: capacities, the no-data marker and
// the messages it posts to the session window.
#pragma once

#include <cstdint>

#include "datafiles/ChannelNumberRanges.h"

namespace acq {

// A missing sample. Anything not below a twentieth of it counts as missing,
// so arithmetic on a missing value (a scaled or averaged one) stays missing.
inline constexpr float kNoData = 1e38f;
inline constexpr float kNoDataThreshold = 1e38f / 20.0f;
// Written between the samples of an up-sampled block: missing for every
// reader, but skipped (not a gap) when a value is looked up.
inline constexpr float kFiller = 1e38f / 2.0f;

inline bool IsValid(float value) { return value < kNoDataThreshold; }

inline constexpr int kMaxEncoders = 5;
inline constexpr int kMaxVirtualChannels = 255;
inline constexpr int kMaxConstants = 20;
inline constexpr int kMaxConsumers = 512;
inline constexpr int kMaxEncoderChannels = 64;
inline constexpr uint32_t kLiveBlockRate = 16;

// The balance platform's two channels.
inline bool IsBalanceChannel(int number) { return number == 41 || number == 42; }

// Messages posted to the session window.
enum SessionMessage : uint32_t {
  kMsgSensorLost = 32771,     // lParam 1 lost, 0 back and restarted
  kMsgNoWirelessData = 32773, // lParam -1
  kMsgSyncQueryFailed = 32775,
  kMsgBacklogGrowing = 32785,
  kMsgReplayEnd = 34135,      // wParam 1 end position, 3 end of data, 4 end of data with an end position
  kMsgElapsedTime = 34136,    // wParam elapsed milliseconds
};

// Processing modes of the set.
enum ProcessingMode : int32_t { kModeLive = 0, kModePacedReplay = 1, kModeStored = 2 };

}  // namespace acq

// The live-values memory that outside programs read by name while a session
// runs: a 32-byte header, one 144-byte descriptor per published channel,
// then one float per channel in descriptor order.
#pragma once

#include "win32/WinTypes.h"

#include <cstddef>
#include <cstdint>

namespace acq {

inline constexpr const TCHAR* kLiveValuesName = _T("SomnexaAurelon");
inline constexpr size_t kLiveNameChars = 64;  // 63 characters and the terminating 0

enum LiveState : uint32_t { kLiveStopped = 0, kLiveRunning = 1, kLivePaused = 2 };

#pragma pack(push, 1)
struct LiveValuesHeader {
  uint32_t channelCount;
  uint32_t blockRate;
  uint16_t created[8];  // local time as year, month, day of week, day, hour, minute, second, milliseconds
  uint32_t blockCounter;
  uint32_t state;
};

struct LiveValueDescriptor {
  uint32_t number;
  uint32_t algorithm;
  uint32_t rate;
  char16_t name[kLiveNameChars];
  uint32_t algorithmType;
};
#pragma pack(pop)

static_assert(sizeof(LiveValuesHeader) == 32);
static_assert(offsetof(LiveValuesHeader, blockCounter) == 24);
static_assert(sizeof(LiveValueDescriptor) == 144);
static_assert(offsetof(LiveValueDescriptor, algorithmType) == 140);

inline constexpr size_t LiveValuesSize(uint32_t channels) {
  return sizeof(LiveValuesHeader) + size_t(channels) * (sizeof(LiveValueDescriptor) + sizeof(float));
}

// The name cut to 63 characters.
void CopyLiveName(char16_t (&destination)[kLiveNameChars], const TCHAR* name);

}  // namespace acq

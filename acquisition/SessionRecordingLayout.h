// The layout of the session recording "Session.dat": the encoder count, one
// section per encoder (its channel count and a 20-byte record per recorded
// channel), the values per second and the block rate, then the blocks. A
// block holds, encoder after encoder and channel after channel, one block's
// samples of every recorded channel as floats.
#pragma once

#include <cstddef>
#include <cstdint>

namespace acq {

#pragma pack(push, 1)
struct RecordedChannel {
  int32_t number;
  int32_t rate;
  int32_t reserved;
  int32_t sensorType;
  int32_t handle;
};
#pragma pack(pop)
static_assert(sizeof(RecordedChannel) == 20);

// Size of a new session recording and of each continuation segment.
inline constexpr uint64_t kSessionFileSize = 0x9F88000;

}  // namespace acq

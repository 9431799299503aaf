/*
 * Builds a channel and sizes its block buffer, which needs the channel's set and that set's
 * blockRate in place first: without them the request comes to zero samples and fails.
 */
#include "acquisition/CChannel.h"

#include "acquisition/CChannelSet.h"

#include <new>

CChannel::CChannel(uint32_t number, ChannelKind kind, const TCHAR* name)
    : blockReady(kind == kConstantChannel ? 1 : 0), number(number), name(name ? name : _T("")), kind(kind) {}

bool CChannel::AllocateBlockBuffer(int32_t perBlock) {
  data.clear();
  data.shrink_to_fit();
  // At 8 samples per block and 32 blocks a second the buffer holds 256 floats.
  const int64_t wanted = int64_t(perBlock) * (set ? set->blockRate : 0);
  capacity = 0;
  samplesPerBlock = 0;
  if (perBlock <= 0 || wanted <= 0) return false;
  try {
    data.assign(size_t(wanted), 0.0f);
  } catch (const std::bad_alloc&) {
    return false;
  }
  capacity = int32_t(wanted);
  samplesPerBlock = perBlock;
  return true;
}

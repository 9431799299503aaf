// The layout side of the session recording: the header written at a live
// start, the blocks written each step and the header read for replay.
#include "acquisition/CChannelSet.h"
#include "acquisition/SessionRecordingLayout.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionValues.h"

#include <algorithm>
#include <cstring>

namespace {

bool Put32(uint8_t* data, uint64_t size, uint64_t& position, uint32_t value) {
  if (position + 4 > size) return false;
  std::memcpy(data + position, &value, 4);
  position += 4;
  return true;
}

bool Get32(const uint8_t* data, uint64_t size, uint64_t& position, uint32_t& value) {
  if (position + 4 > size) return false;
  std::memcpy(&value, data + position, 4);
  position += 4;
  return true;
}

}  // namespace

bool CChannelSet::BeginRecording() {
  if (mode != acq::kModeLive || !data) return false;
  position = 0;
  if (!Put32(data, dataSize, position, uint32_t(GetEncoderCount()))) return false;
  valuesPerSecond = 0;
  for (const auto& encoder : encoders) {
    if (!encoder) continue;
    const uint32_t bytes = encoder->WriteHeader(data + position, dataSize - position, valuesPerSecond);
    if (bytes == 0) return false;
    position += bytes;
  }
  if (!Put32(data, dataSize, position, valuesPerSecond) || !Put32(data, dataSize, position, blockRate)) return false;
  segmentStart = position;
  return true;
}

bool CChannelSet::WriteBlock(uint32_t block) {
  if (mode != acq::kModeLive || !data) return true;
  for (const auto& encoder : encoders) {
    if (!encoder) continue;
    const uint32_t written = encoder->WriteBlock(data + position, dataSize - std::min(position, dataSize), block);
    if (written < 4) {
      ShowWarningMessageId(nullptr, written != 0 ? 2316 : 582);
      return false;
    }
    position += written;
  }
  return true;
}

bool CChannelSet::ParseRecordingHeader() {
  if (!data) return false;
  uint64_t at = 0;
  uint32_t count = 0;
  if (!Get32(data, dataSize, at, count) || int(count) != GetEncoderCount()) return false;
  uint64_t channelRates = 0;
  for (const auto& encoder : encoders) {
    if (!encoder) continue;
    const uint32_t bytes = encoder->ParseHeader(data + at, dataSize - at, channelRates);
    if (bytes == 0) return false;
    at += bytes;
  }
  uint32_t rate = 0;
  if (!Get32(data, dataSize, at, valuesPerSecond) || !Get32(data, dataSize, at, rate)) return false;
  // The replay sizes its buffers from these rates, so a damaged header must
  // not pass: the total has to be the channels' sum and a block of every
  // channel has to fit in the file.
  if (rate == 0 || channelRates != valuesPerSecond || uint64_t(valuesPerSecond / rate) * sizeof(float) > dataSize)
    return false;
  blockRate = g_nProgramBlockRate = rate;
  valuesPerBlock = int32_t(valuesPerSecond / rate);
  segmentStart = position = at;
  EndAtLastWholeBlock();
  return true;
}

// A recording cut off inside a block (a session that ended in a crash keeps
// its file at the size it was made with) has a tail that no step can read:
// the readers stop at the end of the data, which that tail would keep them
// from ever reaching. The recording ends after its last whole block; the
// tail stays in the file, untouched.
void CChannelSet::EndAtLastWholeBlock() {
  const uint64_t blockBytes = uint64_t(std::max(valuesPerBlock, 0)) * sizeof(float);
  if (blockBytes == 0 || dataSize < segmentStart) return;
  dataSize = segmentStart + (dataSize - segmentStart) / blockBytes * blockBytes;
}

bool CChannelSet::HeaderIsEmpty() const {
  if (!data) return true;
  const uint64_t end = std::min(segmentStart, dataSize);
  return std::all_of(data, data + end, [](uint8_t b) { return b == 0; });
}

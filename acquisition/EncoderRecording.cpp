// The encoder's part of the session recording and of the live values.
#include "acquisition/CChannelSet.h"
#include "acquisition/CEncoderDevice.h"
#include "acquisition/SessionRecordingLayout.h"

#include <algorithm>
#include <cstring>

namespace {

// Sensors that stand in for one another: a recording made with one replays
// through a channel set made for the other.
int SensorGroup(uint32_t type) {
  switch (type) {
    case 1: case 2: return 1;
    case 3: case 12: case 15: return 2;
    case 0: case 19: return 3;
    case 6: case 24: return 4;
    default: return 0;
  }
}

}  // namespace

void acq::CopyLiveName(char16_t (&destination)[kLiveNameChars], const TCHAR* name) {
  size_t i = 0;
  // Stops after 63 characters; the fill below then clears the rest, so a null name gives an
  // all-zero field and a short name leaves no old characters behind it.
  for (; name && name[i] && i + 1 < kLiveNameChars; ++i) destination[i] = name[i];
  std::fill(destination + i, destination + kLiveNameChars, u'\0');
}

// Keeps the order of channels, which WriteBlock and ReadRecordedBlock follow too: samples carry no
// channel number, so they match the header records by order alone. The pointers stay owned by
// channels.
std::vector<CPhysChannel*> CEncoderDevice::RecordedChannels() const {
  std::vector<CPhysChannel*> recorded;
  for (const auto& channel : channels)
    if (channel->active) recorded.push_back(channel.get());
  return recorded;
}

// Publishes inactive channels as well, unlike the recording. The returned index is the next free
// slot, where a further writer can go on; WriteLiveValues must walk the same channels in the same
// order to keep values and descriptors paired.
uint32_t CEncoderDevice::WriteLiveDescriptors(acq::LiveValueDescriptor* descriptors, uint32_t index) const {
  for (const auto& channel : channels) {
    acq::LiveValueDescriptor& d = descriptors[index++];
    d.number = channel->number;
    d.algorithm = 0;
    d.rate = channel->rate;
    acq::CopyLiveName(d.name, channel->name);
  }
  return index;
}

uint32_t CEncoderDevice::WriteLiveValues(float* values, uint32_t index) const {
  for (const auto& channel : channels) values[index++] = channel->GetValue();
  return index;
}

uint32_t CEncoderDevice::WriteHeader(uint8_t* destination, uint64_t bytesLeft, uint32_t& valuesPerSecond) const {
  const auto recorded = RecordedChannels();
  // Three active channels take 4 + 3 × 20 = 64 bytes. With none active the count alone is written
  // and 4 returned, so 0 is left to mean that the header did not fit.
  const uint32_t bytes = uint32_t(4 + recorded.size() * sizeof(acq::RecordedChannel));
  if (bytes > bytesLeft) return 0;
  const int32_t count = int32_t(recorded.size());
  std::memcpy(destination, &count, 4);
  uint8_t* at = destination + 4;
  for (const CPhysChannel* channel : recorded) {
    const acq::RecordedChannel record{int32_t(channel->number), int32_t(channel->rate), 0,
                                      int32_t(channel->sensorType), int32_t(channel->handle)};
    std::memcpy(at, &record, sizeof record);
    at += sizeof record;
    valuesPerSecond += channel->rate;
  }
  return bytes;
}

uint32_t CEncoderDevice::WriteBlock(uint8_t* destination, uint64_t bytesLeft, uint32_t block) const {
  uint64_t written = 0;
  // The recorded channels are walked in place: this runs every block.
  for (const auto& owned : channels) {
    const CPhysChannel* channel = owned.get();
    if (!channel->active) continue;
    const uint64_t bytes = uint64_t(channel->samplesPerBlock) * sizeof(float);
    // Byte counts here are multiples of 4, so the answer 1 cannot be mistaken for a length.
    // Channels before this one may already have been copied by then.
    if (written + bytes > bytesLeft) return 1;  // the file is full
    // With 32 samples per block, block 2 starts at sample 64 and data must hold at least 96.
    const size_t first = size_t(block) * size_t(channel->samplesPerBlock);
    if (first + size_t(channel->samplesPerBlock) > channel->data.size()) return 1;
    std::memcpy(destination + written, channel->data.data() + first, bytes);
    written += bytes;
  }
  return uint32_t(written);
}

uint32_t CEncoderDevice::ParseHeader(const uint8_t* source, uint64_t bytesLeft, uint64_t& valuesPerSecond) {
  const auto recorded = RecordedChannels();
  int32_t count = 0;
  if (bytesLeft < 4) return 0;
  std::memcpy(&count, source, 4);
  // A negative count is sized as 0 so that it cannot turn into a huge unsigned length; the
  // comparison with the active channels then refuses it.
  const uint64_t bytes = 4 + uint64_t(std::max(count, 0)) * sizeof(acq::RecordedChannel);
  if (count != int32_t(recorded.size()) || bytes > bytesLeft) return 0;
  const uint8_t* at = source + 4;
  for (CPhysChannel* channel : recorded) {
    acq::RecordedChannel record;
    std::memcpy(&record, at, sizeof record);
    at += sizeof record;
    const int group = SensorGroup(channel->sensorType);
    // The channel takes over the recorded type: a channel of type 3 reading a record of type 12
    // (both group 2) becomes 12 and so passes the equality test below.
    if (group != 0 && group == SensorGroup(uint32_t(record.sensorType))) channel->sensorType = uint32_t(record.sensorType);
    if (uint32_t(record.number) != channel->number || uint32_t(record.sensorType) != channel->sensorType) return 0;
    channel->rate = uint32_t(record.rate);
    channel->handle = uint32_t(record.handle);
    valuesPerSecond += channel->rate;
  }
  return uint32_t(bytes);
}

uint32_t CEncoderDevice::ReadRecordedBlock(const uint8_t* source, uint64_t bytesLeft) {
  uint64_t read = 0;
  for (const auto& owned : channels) {
    CPhysChannel* channel = owned.get();
    if (!channel->active) continue;
    const uint64_t bytes = uint64_t(channel->samplesPerBlock) * sizeof(float);
    // Stops at the first channel that does not fit; it and the later ones keep their earlier
    // samples and flags, and the result counts only the bytes consumed.
    if (read + bytes > bytesLeft || channel->data.size() < size_t(channel->samplesPerBlock)) break;
    std::memcpy(channel->data.data(), source + read, bytes);
    channel->blockReady = 1;
    channel->blocksThisStep = 1;
    channel->fillCount = uint32_t(channel->samplesPerBlock);
    // The block's last sample becomes the current value; the size test keeps an empty block from
    // indexing at -1.
    channel->currentValue = channel->samplesPerBlock > 0 ? channel->data[size_t(channel->samplesPerBlock - 1)] : acq::kNoData;
    read += bytes;
  }
  return uint32_t(read);
}

#include "devices/simulators/VoradoriStream.h"

#include <bit>

#include "devices/simulators/SevenBitEncoding.h"

namespace sim {

int32_t LegacyRampSample(int channel, uint32_t tick) {
  return static_cast<int32_t>((tick * static_cast<uint32_t>(channel + 1)) % 4000) - 2000;
}

VoradoriStream::VoradoriStream(LegacySettings settings, LegacySource source, std::string text)
    : settings_(settings), source_(std::move(source)), text_(std::move(text)) {}

size_t VoradoriStream::FrameSize() const {
  const uint8_t flags = settings_.sensorStatus;
  const int words = 10 * ((flags & 1) + ((flags >> 1) & 1)) + std::popcount(static_cast<unsigned>(flags & 0xFC));
  return static_cast<size_t>(2 * words + 12);
}

void VoradoriStream::JumpCounter(uint32_t skipped) { packet_ += skipped; }

void VoradoriStream::AppendFrame(std::vector<uint8_t>& out) {
  const uint32_t packet = packet_++;
  const uint32_t tick = packet * 10;
  const uint8_t flags = settings_.sensorStatus;
  // The text goes round with a zero before it: the receiver starts at a zero
  // and checks every later character against what it stored.
  const size_t at = packet % (text_.size() + 1);
  const auto character = static_cast<uint8_t>(at == 0 ? 0 : text_[at - 1]);
  std::vector<uint8_t> frame;
  frame.reserve(64);
  PutControlWord(frame, 0xC0, 0);
  PutControlWord(frame, 0xC2, character);
  PutControlWord(frame, 0xC4, flags);
  for (int channel = 0; channel < 2; ++channel)
    if (flags & (1 << channel))
      for (uint32_t k = 0; k < 10; ++k) PutDataWord(frame, source_(channel, tick + k));
  for (int channel = 2; channel < 8; ++channel)
    if (flags & (1 << channel)) PutDataWord(frame, source_(channel, tick + static_cast<uint32_t>(channel - 2)));
  const uint32_t counter = packet % 10;
  PutControlWord(frame, 0xC6, counter);
  PutDataWord(frame, counter == 8 ? settings_.statusWord : counter == 9 ? settings_.serialNumber : 0);
  PutControlWord(frame, 0xFE, ByteSum(frame.data(), frame.size()));
  Emit(frame, out);
}

}  // namespace sim

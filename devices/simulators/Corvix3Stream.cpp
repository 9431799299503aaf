/*
 * Packs two channel values, the status word and one bit of the serial number into a frame for each
 * tick.
 */
#include "devices/simulators/Corvix3Stream.h"

namespace sim {

Corvix3Stream::Corvix3Stream(LegacySettings settings, bool graphic, LegacySource source)
    : settings_(settings), graphic_(graphic), source_(std::move(source)) {}

void Corvix3Stream::AppendFrame(std::vector<uint8_t>& out) {
  const uint32_t tick = tick_++;
  const uint32_t bit = tick % 16;
  const auto serial = static_cast<uint32_t>(settings_.serialNumber);
  uint8_t flags = static_cast<uint8_t>(0x84 | (graphic_ ? 0 : 1));
  if (bit == 0) flags |= 0x10;
  // The serial goes out highest bit first: tick 0 sends bit 15, and the 0x10 mark set there lets a
  // decoder align the sixteen.
  if ((serial >> (15 - bit)) & 1) flags |= 0x08;
  std::vector<uint8_t> frame{flags};
  for (int channel = 0; channel < 2; ++channel) {
    // Seven bits a byte leave bit 7 to the flag byte alone: 1000 becomes 7 and 104.
    const auto value = static_cast<uint32_t>(source_(channel, tick)) & 0x3FFF;
    frame.push_back(static_cast<uint8_t>(value >> 7));
    frame.push_back(static_cast<uint8_t>(value & 0x7F));
  }
  const auto status = static_cast<uint32_t>(settings_.statusWord) & 0x1FFF;
  frame.push_back(static_cast<uint8_t>(status >> 7));
  frame.push_back(static_cast<uint8_t>(status & 0x7F));
  frame.push_back(0);
  frame.push_back(0);
  Emit(frame, out);
}

}  // namespace sim

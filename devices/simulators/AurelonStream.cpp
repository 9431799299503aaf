/*
 * Produces the byte frames of a simulated encoder, one per AppendFrame call. A frame holds the low
 * 16 bits of a running sequence number, one status byte, the samples and a checksum, and is then
 * passed to Emit. The status bytes of 128 successive frames form one block, with the sequence
 * number choosing the position. The clock in that block follows the number of frames made, not the
 * sequence number, so a different first sequence does not shift the time.
 */
#include "devices/simulators/AurelonStream.h"

#include <cstring>
#include <ctime>

namespace sim {
namespace {

// Packs the last two decimal digits into one byte: 59 becomes 0x59.
uint8_t Bcd(int value) { return static_cast<uint8_t>(((value / 10) % 10) << 4 | (value % 10)); }

// The clock advanced by whole seconds, through the C library's calendar.
DeviceClock Advanced(const DeviceClock& clock, uint32_t seconds) {
  std::tm time{};
  time.tm_year = clock.year - 1900;
  time.tm_mon = clock.month - 1;
  time.tm_mday = clock.day;
  time.tm_hour = clock.hour;
  time.tm_min = clock.minute;
  time.tm_sec = clock.second + static_cast<int>(seconds);
  // Called for its side effect: timegm carries overflowing seconds into the other fields, so
  // 23:59:59 plus 1 becomes midnight of the next day. It works in UTC, so no daylight saving shift
  // interferes.
  timegm(&time);
  return {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec};
}

}  // namespace

int16_t RampSample(int channel, uint32_t sequence) {
  // Channel 0 climbs from -500 to 499 in steps of 1 and starts over at sequence 1000; channel 1
  // has a span of 1250 and steps of 2, so the channels can be told apart.
  const int span = 1000 + channel * 250;
  return static_cast<int16_t>(static_cast<int>((sequence * static_cast<uint32_t>(channel + 1)) % span) - span / 2);
}

AurelonStream::AurelonStream(AurelonSettings settings, SampleSource source)
    : settings_(std::move(settings)), source_(std::move(source)), sequence_(settings_.firstSequence) {}

double AurelonStream::ChannelRate(int channel) const {
  if (settings_.model == AurelonModel::Flex || channel < 2) return kFrameRate;
  // From channel 2 on, the channels share one slot in the frame, so each gets an eighth of the
  // frame rate.
  return kFrameRate / 8;
}

uint8_t AurelonStream::StatusByte(uint32_t sequence) const {
  const size_t index = sequence % 128;
  // Yields the low byte at the field's position, the high byte at the next, and -1 elsewhere,
  // which no byte value can equal.
  auto u16 = [&](size_t at, uint16_t value) -> int {
    if (index == at) return value & 0xFF;
    if (index == at + 1) return value >> 8;
    return -1;
  };
  if (int b = u16(0, 1); b >= 0) return static_cast<uint8_t>(b);
  // Supplies the upper half of the sequence number, which the frame itself leaves out: sequence
  // 65538 falls on index 2 and gives 1.
  if (int b = u16(2, static_cast<uint16_t>(sequence >> 16)); b >= 0) return static_cast<uint8_t>(b);
  if (int b = u16(4, 128); b >= 0) return static_cast<uint8_t>(b);
  if (index >= 8 && index < 16) {
    const size_t i = index - 8;
    // A short serial is padded with spaces to eight characters; a longer one is cut.
    return i < settings_.serial.size() ? static_cast<uint8_t>(settings_.serial[i]) : ' ';
  }
  if (int b = u16(16, settings_.hardwareVersion); b >= 0) return static_cast<uint8_t>(b);
  if (index >= 20 && index < 24) return static_cast<uint8_t>(settings_.firmwareVersion >> (8 * (index - 20)));
  if (index >= 26 && index < 36) return settings_.sensorStates[index - 26];
  if (index >= 36 && index < 46) return settings_.sensorTypes[index - 36];
  if (int b = u16(49, settings_.statusWord); b >= 0) return static_cast<uint8_t>(b);
  if (index == 51) return settings_.model == AurelonModel::Pro8 ? 5 : 0;
  if (index >= 52 && index < 59) {
    // One second passes per 2048 frames. The time is worked out anew for each byte.
    const DeviceClock now = Advanced(settings_.clock, framesMade_ / 2048);
    const uint8_t fields[7] = {Bcd(now.second), Bcd(now.minute), Bcd(now.hour), Bcd(now.day),
                               Bcd(now.month),  0,               Bcd(now.year % 100)};
    return fields[index - 52];
  }
  return 0;
}

void AurelonStream::WriteSample(std::vector<uint8_t>& frame, size_t at, int channel, uint32_t sequence) const {
  // The unsigned form makes the shift well behaved for negative samples: -500 is 0xFE0C, sent as
  // 0x0C and then 0xFE.
  const auto value = static_cast<uint16_t>(source_(channel, sequence));
  frame[at] = static_cast<uint8_t>(value & 0xFF);
  frame[at + 1] = static_cast<uint8_t>(value >> 8);
}

void AurelonStream::AppendFrame(std::vector<uint8_t>& out) {
  const uint32_t sequence = sequence_++;
  std::vector<uint8_t> frame(FrameSize(), 0);
  frame[0] = settings_.outputOn ? 0x00 : 0x08;
  frame[1] = static_cast<uint8_t>(sequence & 0xFF);
  frame[2] = static_cast<uint8_t>((sequence >> 8) & 0xFF);
  frame[3] = StatusByte(sequence);
  if (settings_.model == AurelonModel::Flex) {
    for (int channel = 0; channel < 10; ++channel) WriteSample(frame, 4 + 2 * static_cast<size_t>(channel), channel, sequence);
  } else {
    WriteSample(frame, 4, 0, sequence);
    WriteSample(frame, 6, 1, sequence);
    WriteSample(frame, 8, MultiplexedChannel(sequence), sequence);
  }
  uint8_t sum = 0;
  // The sum, kept modulo 256, leaves out the first byte and the checksum's own place.
  for (size_t i = 1; i + 1 < frame.size(); ++i) sum = static_cast<uint8_t>(sum + frame[i]);
  frame.back() = sum;
  ++framesMade_;
  Emit(frame, out);
}

}  // namespace sim

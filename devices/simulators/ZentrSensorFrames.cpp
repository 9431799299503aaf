/*
 * Produces a sensor's frames one at a time: FieldOf picks the field for the frame index, MakeFrame
 * scrambles sample and field with a running register, and Frame lays out the bytes and adds the
 * checksum. Index, sequence and register move on together in MakeFrame, which both sent and
 * skipped frames pass through. The order of steps in MakeFrame decides which register state covers
 * which word.
 */
#include "devices/simulators/ZentrSensorFrames.h"

#include <cstdio>

#include "devices/wireless/ZentrScrambler.h"

namespace sim {
namespace {

// The slots of each group of four frames left over by the three-axis words
// carry these pairs in turn; seed, key and identifier come round every 16
// frames.
constexpr std::array<std::pair<uint8_t, uint8_t>, 4> kSlowPairs{{{9, 16}, {10, 11}, {23, 24}, {25, 26}}};

uint16_t IdentifierPair(const std::string& text, size_t at) {
  const auto c = [&](size_t i) { return i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{0}; };
  return static_cast<uint16_t>((c(at) << 8) | c(at + 1));
}

}  // namespace

// The sequence and the register start from settings_, not from the moved-from parameter, so
// settings_ must stay declared before them.
ZentrSensorFrames::ZentrSensorFrames(ZentrSensorSettings settings)
    : settings_(std::move(settings)), sequence_(settings_.firstSequence), scrambler_(settings_.seed) {}

// The first word holds the low bytes of axes 0 and 1, the second the low byte of axis 2 and the
// top two bits of all three. The default 64, -32, 5 gives 0x40E0 and 0x050C.
std::pair<uint16_t, uint16_t> ZentrSensorFrames::AxisWords(const std::array<int16_t, 3>& axes) {
  const auto low = [](int16_t a) { return static_cast<uint32_t>(a) & 0xFFu; };
  const auto high = [](int16_t a) { return (static_cast<uint32_t>(a) >> 8) & 3u; };
  const uint32_t first = (low(axes[0]) << 8) | low(axes[1]);
  const uint32_t second = (low(axes[2]) << 8) | (high(axes[2]) << 4) | (high(axes[1]) << 2) | high(axes[0]);
  return {static_cast<uint16_t>(first), static_cast<uint16_t>(second)};
}

std::pair<uint8_t, uint16_t> ZentrSensorFrames::FieldOf(uint32_t index) const {
  const auto [first, second] = AxisWords(values_.axes);
  switch (index % 4) {
    case 0:
      return {17, first};
    case 1:
      return {18, second};
    default:
      break;
  }
  // These checks come before the slow pairs and win their slots: frames 22 and 23 would carry 10
  // and 11 but send conductance and temperature. Frames 38 and 39 carry a seed pair.
  if (index % 20 == 2) return {13, values_.conductanceRaw};
  if (index % 20 == 3) return {14, values_.temperatureRaw};
  if (index % 60 == 6) return {27, values_.auxiliary};
  const auto& pair = kSlowPairs[(index / 4) % kSlowPairs.size()];
  const uint8_t id = index % 4 == 2 ? pair.first : pair.second;
  switch (id) {
    case 9:
      return {id, settings_.keyIndex};
    case 16:
      return {id, values_.batteryMillivolts};
    case 10:
    case 11:
      return {id, 0};  // the scrambler's state, filled in when the frame is made
    default:
      // Ids 23 to 26 map to offsets 0, 2, 4 and 6, so 25 carries "34" of "Ze123456". Characters
      // past the end are zero.
      return {id, IdentifierPair(settings_.identifier, static_cast<size_t>(id - 23) * 2)};
  }
}

std::array<uint8_t, 8> ZentrSensorFrames::Frame(uint16_t sample, uint16_t field, uint8_t id, uint8_t sequence) {
  std::array<uint8_t, 8> frame{0,
                               static_cast<uint8_t>(sample),
                               static_cast<uint8_t>(sample >> 8),
                               static_cast<uint8_t>(field),
                               static_cast<uint8_t>(field >> 8),
                               id,
                               sequence,
                               0};
  uint8_t sum = 0;
  for (size_t i = 1; i < 7; ++i) sum = static_cast<uint8_t>(sum + frame[i]);
  // Makes the eight bytes sum to zero modulo 256: sample 900, field 1000, id 13 and sequence 0 sum
  // to 0x7F, so the checksum is 0x81.
  frame[7] = static_cast<uint8_t>(-sum);
  return frame;
}

std::array<uint8_t, 8> ZentrSensorFrames::MakeFrame() {
  auto [id, field] = FieldOf(index_++);
  // A seed pair carries the scrambler's state as it stood at the 10: a
  // receiver loads it at the 11 and steps it over the 10's word, which
  // brings it to the very register the sensor runs.
  if (id == 10) {
    field = static_cast<uint16_t>(scrambler_ >> 16);
    // Kept for the 11, because the register has moved on by then and both halves must come from
    // one state.
    seedLow_ = static_cast<uint16_t>(scrambler_);
  }
  if (id == 11) field = seedLow_;
  const auto sample = static_cast<uint16_t>(static_cast<uint16_t>(values_.primarySample) ^ scrambler_);
  // The register steps once for each scrambled word, so a frame with a scrambled field moves it
  // twice.
  scrambler_ = QZR::StepScramblerWord(scrambler_, settings_.key);
  if (QZR::IsScrambledField(id)) {
    field = static_cast<uint16_t>(field ^ scrambler_);
    scrambler_ = QZR::StepScramblerWord(scrambler_, settings_.key);
  }
  return Frame(sample, field, id, sequence_++);
}

void ZentrSensorFrames::AppendFrame(std::vector<uint8_t>& out) {
  last_ = MakeFrame();
  std::vector<uint8_t> frame(last_.begin(), last_.end());
  Emit(frame, out);
}

void ZentrSensorFrames::JumpCounter(uint32_t skipped) {
  // Runs the real frame maker, since the number of steps depends on each frame's field. last_ is
  // left alone, so RepeatLast still repeats the last frame sent.
  for (uint32_t i = 0; i < skipped; ++i) MakeFrame();
}

void ZentrSensorFrames::AppendStray(std::vector<uint8_t>& out, size_t count) {
  // Stays within 0x05 to 0x74, so it is never the zero that starts a frame.
  for (size_t i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(0x05 + i % 0x70));
}

std::string ZentrKeyFileText(const ZentrSensorSettings& sensor) {
  std::string text;
  char line[64];
  for (unsigned i = 0; i < 8; ++i) {
    std::snprintf(line, sizeof line, "%x %08x\n", 0x40 + i, 0x1000193u * (i + 3));
    text += line;
  }
  // The made-up entries take indices 40 to 47, so a sensor with a key index in that range would be
  // listed twice.
  std::snprintf(line, sizeof line, "%x %08x\n", sensor.keyIndex, sensor.key);
  return text + line;
}

}  // namespace sim

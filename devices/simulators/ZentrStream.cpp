/*
 * Builds an encoder's frames from a sequence number and a sample source. AppendFrame takes the
 * next number, asks RegisterOf for the one register that rides along, puts the model's samples
 * before it and closes with a checksum. RegisterOf follows a fixed cycle of slots and hands the
 * free ones to DescriptionRegister, which walks a longer list over several turns. Which register a
 * frame carries depends on its number and the settings alone; the sequence counter is the only
 * state that changes.
 */
#include "devices/simulators/ZentrStream.h"

namespace sim {

// Channels 0 to 6 feed the Zentr model and the registers; 7 and 8 are the EEG samples, running
// from -500 to 499.
int32_t ZentrDefaultSample(int channel, uint32_t sequence) {
  switch (channel) {
    case 0: return static_cast<int32_t>(sequence % 4096);      // the pulse, a ramp
    case 1: return 2000;                                        // skin conductance register
    case 2: return 2400;                                        // temperature register
    case 3: return -5;                                          // accelerometer X
    case 4: return 100;                                         // Y
    case 5: return 511;                                         // Z
    case 6: return 1234;                                        // pulse bias
    default: return static_cast<int32_t>(sequence % 1000) - 500;  // Oskr EEG
  }
}

ZentrStream::ZentrStream(ZentrSettings settings, ZentrSource source)
    : settings_(std::move(settings)), source_(std::move(source)), sequence_(settings_.firstSequence) {}

namespace {

// The slots of the register cycle: the accelerometer's two words every
// fourth frame, the skin's registers and the pulse bias once a turn, the
// description in the slots left.
enum class Slot { kMotionFirst, kMotionSecond, kSkinConductance, kTemperature, kPulseBias, kDescription };

// The motion test comes first and takes remainders 0 and 1 of every four frames, so the slow
// registers can only sit at slots with remainder 2 or 3.
Slot SlotOf(uint32_t sequence) {
  const uint32_t slot = sequence % ZentrStream::kCycleLength;
  switch (slot % ZentrSettings::kMotionDivisor) {
    case 0: return Slot::kMotionFirst;
    case 1: return Slot::kMotionSecond;
    default: break;
  }
  switch (slot) {
    case 2: return Slot::kSkinConductance;
    case 6: return Slot::kTemperature;
    case 10: return Slot::kPulseBias;
    default: return Slot::kDescription;
  }
}

// The description slots of a turn: twenty frames less the five pairs of
// accelerometer words and the three slow registers.
constexpr uint32_t kDescriptionSlots = 7;

}  // namespace

// The description registers, one per frame in the cycle's free slots.
void ZentrStream::DescriptionRegister(uint32_t sequence, uint8_t& index, uint16_t& value) const {
  const uint32_t turn = sequence / kCycleLength;
  uint32_t slot = 0;
  // Counts the description slots already passed in this turn, which gives the position without a
  // stored counter. Frame 27 is in turn 1 with one such slot (23) behind it, so it sends entry 1 *
  // 7 + 1 = 8.
  for (uint32_t at = sequence - sequence % kCycleLength; at < sequence; ++at) slot += SlotOf(at) == Slot::kDescription;
  // A serial shorter than eight characters is filled with spaces, and characters after the eighth
  // are not sent.
  auto pair = [&](size_t at) {
    const auto high = static_cast<uint8_t>(at < settings_.serial.size() ? settings_.serial[at] : ' ');
    const auto low = static_cast<uint8_t>(at + 1 < settings_.serial.size() ? settings_.serial[at + 1] : ' ');
    return static_cast<uint16_t>(high << 8 | low);
  };
  // The divisor sits in the high byte and the register it belongs to in the low one: 4 for
  // register 17 gives 0x0411.
  auto divisor = [](uint8_t d, uint8_t field) { return static_cast<uint16_t>(d << 8 | field); };
  constexpr uint32_t kEntries = 16;
  // Seven entries go out per turn, so the list of 16 takes a little over two turns and starts at a
  // different slot each time. A new entry needs kEntries raised, or the remainder never reaches
  // it.
  switch ((turn * kDescriptionSlots + slot) % kEntries) {
    case 0: index = 1, value = 300; break;
    case 1: index = 4, value = settings_.appFlags; break;
    case 2: index = 5, value = static_cast<uint16_t>(settings_.firmwareRevision << 8 | settings_.hardwareRevision); break;
    case 3: index = 6, value = settings_.protocolRevision; break;
    case 4: index = 7, value = settings_.config; break;
    // Only the low 16 bits fit, so this value wraps every 65536 frames.
    case 5: index = 8, value = static_cast<uint16_t>(sequence); break;
    case 6: index = 15, value = divisor(ZentrSettings::kSkinDivisor, 2); break;
    case 7: index = 15, value = divisor(ZentrSettings::kSkinDivisor, 3); break;
    case 8: index = 15, value = divisor(ZentrSettings::kMotionDivisor, 17); break;
    case 9: index = 15, value = divisor(ZentrSettings::kSkinDivisor, 27); break;
    case 10: index = 16, value = settings_.batteryMillivolts; break;
    case 11: index = 23, value = pair(0); break;
    case 12: index = 24, value = pair(2); break;
    case 13: index = 25, value = pair(4); break;
    case 14: index = 26, value = pair(6); break;
    default: index = 11, value = 0; break;  // the status mark
  }
}

void ZentrStream::RegisterOf(uint32_t sequence, uint8_t& index, uint16_t& value) const {
  const Slot slot = SlotOf(sequence);
  // The EEG device has no skin conductance or temperature: empty slots.
  const bool skin = slot == Slot::kSkinConductance || slot == Slot::kTemperature;
  if (skin && settings_.model == ZentrModel::OskrEEG) {
    // The slot is filled rather than skipped, so the cycle keeps the same positions for both
    // models.
    index = 12, value = 0;
    return;
  }
  // Both words carry one reading of the three axes: the first word's frame's.
  const uint32_t reading = slot == Slot::kMotionSecond ? sequence - 1 : sequence;
  // Masking keeps the two's complement form in ten bits: -5 becomes 0x3FB. The source is asked
  // again for each word, so it must give the same answer for the same channel and number.
  auto tenBits = [&](int channel) { return static_cast<uint16_t>(source_(channel, reading) & 0x3FF); };
  switch (slot) {
    case Slot::kSkinConductance: index = 2, value = static_cast<uint16_t>(source_(1, sequence)); break;
    case Slot::kTemperature: index = 3, value = static_cast<uint16_t>(source_(2, sequence)); break;
    case Slot::kMotionFirst: index = 17, value = static_cast<uint16_t>((tenBits(3) & 0xFF) << 8 | (tenBits(4) & 0xFF)); break;
    case Slot::kMotionSecond: {
      index = 18;
      const uint16_t x = tenBits(3), y = tenBits(4), z = tenBits(5);
      // The low byte of Z, then the top two bits of Z, Y and X. The default axes -5, 100 and 511
      // give 0xFB64 in the first word and 0xFF13 here.
      value = static_cast<uint16_t>((z & 0xFF) << 8 | (z >> 8) << 4 | (y >> 8) << 2 | (x >> 8));
      break;
    }
    case Slot::kPulseBias: index = 27, value = static_cast<uint16_t>(source_(6, sequence)); break;
    case Slot::kDescription: DescriptionRegister(sequence, index, value); break;
  }
}

void ZentrStream::AppendFrame(std::vector<uint8_t>& out) {
  // Taken once, so the samples and the register of a frame belong to the same number.
  const uint32_t sequence = sequence_++;
  std::vector<uint8_t> frame;
  frame.reserve(11);
  uint8_t index = 0;
  uint16_t value = 0;
  RegisterOf(sequence, index, value);
  if (settings_.model == ZentrModel::Zentr) {
    const auto pulse = static_cast<uint16_t>(source_(0, sequence));
    // The pulse goes low byte first and makes a frame of 7 bytes in all; the EEG branch makes 11.
    frame = {0x00, static_cast<uint8_t>(pulse & 0xFF), static_cast<uint8_t>(pulse >> 8)};
  } else {
    frame = {0x80};
    for (int channel = 0; channel < 2; ++channel) {
      // Each EEG sample is 24 bits, high byte first, unlike the register after it: -500 goes out
      // as FF FE 0C.
      const auto sample = static_cast<uint32_t>(source_(channel + 7, sequence));
      frame.push_back(static_cast<uint8_t>(sample >> 16));
      frame.push_back(static_cast<uint8_t>(sample >> 8));
      frame.push_back(static_cast<uint8_t>(sample));
    }
  }
  frame.push_back(static_cast<uint8_t>(value & 0xFF));
  frame.push_back(static_cast<uint8_t>(value >> 8));
  frame.push_back(index);
  uint8_t sum = 0;
  for (uint8_t byte : frame) sum = static_cast<uint8_t>(sum + byte);
  // All bytes of the frame, the leading 0x00 or 0x80 included, then sum to zero modulo 256.
  frame.push_back(static_cast<uint8_t>(0 - sum));
  Emit(frame, out);
}

}  // namespace sim

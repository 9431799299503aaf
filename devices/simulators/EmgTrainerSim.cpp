/*
 * Answers the trainer's HID reports from simulated memories and produces its sample stream. Output
 * takes a host report, dispatches on the command byte and appends the reply to the caller's list
 * of input reports; commands 0x29 and 0x2A also switch the stream that Tick then fills as time
 * passes. Response builds the common start of the replies, which Answer and Fail complete. The
 * public fault switches are consulted along the way, so a test can change the behaviour between
 * calls.
 */
#include "devices/simulators/EmgTrainerSim.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

constexpr uint8_t kErrorPacket = 0;
constexpr uint8_t kDataPacket = 0x29;
constexpr uint8_t kTestPacket = 0x44;

// Reads without a length check, so callers first make sure that the bytes are there; a width above
// 4 would push out the top bytes.
uint32_t Big(const uint8_t* bytes, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value = value << 8 | bytes[i];
  return value;
}

void PutBig(std::vector<uint8_t>& out, uint32_t value, size_t width) {
  for (size_t i = width; i-- > 0;) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One value item of the vendor page: usage, 8-bit fields, its report id.
void Item(std::vector<uint8_t>& d, uint8_t usage, uint8_t reportId, uint16_t count, uint8_t main) {
  if (count == 0) return;
  // The count goes low byte first, as HID descriptors want, unlike the big-endian commands: 523
  // (0x020B) is sent as 0x0B, 0x02.
  d.insert(d.end(), {0x85, reportId, 0x09, usage, 0x75, 0x08, 0x96, static_cast<uint8_t>(count),
                     static_cast<uint8_t>(count >> 8), main, 0x02});
}

}  // namespace

EmgTrainerSim::EmgTrainerSim(EmgTrainerConfig config)
    : config_(std::move(config)), ram_(0x10000, 0), flash_(0x10000, 0xFF), eeprom_(0x1000, 0), picFlash_(0x1000, 0) {
  const auto& block = config_.descriptionBlock;
  // A block that runs past the end of RAM is cut: at 0xFFF0 only its first 16 bytes are placed.
  const size_t room = ram_.size() - std::min<size_t>(config_.blockAddress, ram_.size());
  std::copy_n(block.begin(), std::min(block.size(), room), ram_.begin() + config_.blockAddress);
}

std::vector<uint8_t> EmgTrainerSim::Descriptor() const {
  std::vector<uint8_t> d{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00};
  Item(d, 0xA6, kReportIds[0], config_.shortCommand, 0x91);
  Item(d, 0xA7, kReportIds[1], config_.longCommand, 0x91);
  Item(d, 0xA8, kReportIds[2], config_.shortResponse, 0x81);
  Item(d, 0xA9, kReportIds[3], config_.longResponse, 0x81);
  Item(d, 0xAA, kReportIds[4], config_.feature, 0xB1);
  Item(d, 0xAB, kReportIds[5], config_.stream, 0x81);
  d.push_back(0xC0);
  return d;
}

std::optional<std::u16string> EmgTrainerSim::String(int index) const {
  switch (index) {
    case 1: return u"Veltrane";
    case 2: return config_.product;
    case 3: return config_.serial;
    case 4: return config_.firmware;
    case 5: return config_.hardware;
    default: return std::nullopt;
  }
}

bool EmgTrainerSim::Feature(const uint8_t* report, size_t size) {
  if (size < 3 || report[0] != kReportIds[4]) return false;
  lastFeature = static_cast<uint16_t>(Big(report + 1, 2));
  return true;
}

Report EmgTrainerSim::Response(uint8_t command, bool longResponse) const {
  // The inequality acts as an exclusive or: the fault swaps long for short and short for long, and
  // the report's length changes along with its id.
  const bool useLong = longResponse != faults.wrongReportId;
  Report report(size_t{useLong ? config_.longResponse : config_.shortResponse} + 1, 0);
  report[0] = useLong ? kReportIds[3] : kReportIds[2];
  report[1] = faults.wrongEcho ? static_cast<uint8_t>(command + 1) : command;
  return report;
}

void EmgTrainerSim::Answer(uint8_t command, const std::vector<uint8_t>& results, bool longResponse,
                           std::vector<Report>& inputs) {
  Report report = Response(command, longResponse);
  // Results start after the id and the echoed command. What does not fit is dropped without an
  // error: a 63-byte response carries at most 62 result bytes.
  std::copy_n(results.begin(), std::min(results.size(), report.size() - 2), report.begin() + 2);
  inputs.push_back(std::move(report));
}

void EmgTrainerSim::Fail(uint8_t command, int16_t code, std::vector<Report>& inputs, bool longResponse) {
  Report report = Response(command, longResponse);
  // A zero in place of the echo marks an error, so wrongEcho does not show here. The code follows
  // in two's complement, high byte first: -201 is sent as 0xFF, 0x37. The configured response must
  // hold at least 3 bytes after the id.
  report[1] = 0;
  report[2] = static_cast<uint8_t>(static_cast<uint16_t>(code) >> 8);
  report[3] = static_cast<uint8_t>(code);
  inputs.push_back(std::move(report));
}

void EmgTrainerSim::Output(const uint8_t* report, size_t size, std::vector<Report>& inputs) {
  if (size < 2 || faults.silent) return;
  // Commands that end in an error are counted too, but not those swallowed by the silent fault.
  ++commands_;
  const uint8_t command = report[1];
  const uint8_t* p = report + 2;
  const size_t left = size - 2;
  // Returns before the dispatch, so a command answered with the forced error changes neither
  // memory nor the stream state.
  if (faults.errorCode != 0) return Fail(command, faults.errorCode, inputs);
  std::vector<uint8_t> out;
  const auto needs = [&](size_t bytes) { return left >= bytes; };
  // A block command: memory, address width, whether it reads, word units.
  const auto block = [&](std::vector<uint8_t>& memory, size_t addressWidth, bool reads, bool words) {
    if (!needs(addressWidth + 2)) return Fail(command, -122, inputs, reads);
    const uint32_t address = Big(p, addressWidth);
    // Only the length is in words, two bytes each; the address stays in bytes.
    const uint32_t bytes = Big(p + addressWidth, 2) * (words ? 2 : 1);
    // Added in 64 bits, because in 32 bits address 0xFFFFFFFF plus 2 would wrap to 1 and pass the
    // check.
    if (uint64_t{address} + bytes > memory.size()) return Fail(command, -201, inputs, reads);
    if (reads) {
      out.assign(memory.begin() + address, memory.begin() + address + bytes);
      return Answer(command, out, true, inputs);
    }
    // Tested before the copy, so a write with too little data leaves the memory untouched.
    if (!needs(addressWidth + 2 + bytes)) return Fail(command, -341, inputs);
    std::copy_n(p + addressWidth + 2, bytes, memory.begin() + address);
    Answer(command, out, false, inputs);
  };
  switch (command) {
    case 0x0A: return Answer(command, std::vector<uint8_t>(p, p + left), true, inputs);
    case 0x0C: PutBig(out, streaming_ ? 0x11 : 0x10, 4); return Answer(command, out, false, inputs);
    case 0x0D: PutBig(out, needs(6) ? Big(p + 2, 4) + 1 : 0, 4); return Answer(command, out, false, inputs);
    case 0x14:
      // Unlike the block commands, an address outside RAM is no error here: the write is skipped
      // and still acknowledged, and 0x15 reads 0.
      if (needs(5) && Big(p, 4) < ram_.size()) ram_[Big(p, 4)] = p[4];
      return Answer(command, out, false, inputs);
    case 0x15: out.push_back(needs(4) && Big(p, 4) < ram_.size() ? ram_[Big(p, 4)] : 0); return Answer(command, out, false, inputs);
    case 0x1E: return block(ram_, 4, false, false);
    case 0x1F: return block(ram_, 4, true, false);
    case 0x22: return block(flash_, 4, false, true);
    case 0x23: return block(flash_, 4, true, true);
    case 0x24: return block(eeprom_, 2, false, false);
    case 0x25: return block(eeprom_, 2, true, false);
    case 0x26: return block(picFlash_, 2, false, false);
    case 0x27: return block(picFlash_, 2, true, false);
    // The stream output is switched on (0x29) and the acquisition run (0x2A)
    // apart; packets flow while both are on.
    case 0x29:
    case 0x2A:
      (command == 0x29 ? outputOn_ : running_) = left > 0 && p[0] != 0;
      // Either command can stop the stream, but it takes both to start it.
      streaming_ = outputOn_ && running_;
      // Restarts the schedule at the present, so the time spent stopped is not made up with a
      // burst of packets.
      nextPacket_ = std::chrono::steady_clock::now();
      return Answer(command, out, false, inputs);
    case 0x2B: {
      // The sound is answered in the report of its command.
      Report answer = Response(command, false);
      answer[0] = report[0];
      return inputs.push_back(std::move(answer));
    }
    case 0x37:
    case 0x38: {
      // A missing variable number counts as 0 and so ends in error -310. For variable 11, 0x37
      // answers 0x104 and 0x38 the block's length.
      const uint32_t variable = needs(2) ? Big(p, 2) : 0;
      const bool address = command == 0x37;
      // Variable 10 names the description block: its address is the block's.
      if (variable == 10) PutBig(out, config_.blockAddress, 4);
      else if (variable == 11) PutBig(out, address ? 0x104 : static_cast<uint32_t>(config_.descriptionBlock.size()), 4);
      else return Fail(command, -310, inputs);
      return Answer(command, out, false, inputs);
    }
    case 0x43:
      out.push_back(powerSource);
      PutBig(out, supplyMillivolts, 2);
      out.push_back(chargingState);
      return Answer(command, out, false, inputs);
    case 0x3D:
    case 0x3F: out.push_back(7); return Answer(command, out, false, inputs);
    case 0x35: PutBig(out, 0, 4); return Answer(command, out, false, inputs);
    case 0x2D:
    case 0x2E: PutBig(out, 0x0123, 2); return Answer(command, out, false, inputs);
    case 0x2F: out.assign(7, 0); return Answer(command, out, false, inputs);
    case 0x2C: return Answer(command, std::vector<uint8_t>(p, p + left), true, inputs);
    case 0x44: {
      // The test packet is queued ahead of the response, whether or not the stream runs. It shows
      // the current sequence number without using it up, so the next data packet carries the same
      // one.
      Report packet(size_t{config_.stream} + 1, 0);
      packet[0] = kReportIds[5];
      packet[1] = kTestPacket;
      packet[2] = sequence_;
      inputs.push_back(std::move(packet));
      return Answer(command, out, false, inputs);
    }
    case 0x28: case 0x30: case 0x31: case 0x34: case 0x39: case 0x3A: case 0x3B: case 0x3C: case 0x3E: case 0x42:
      return Answer(command, out, false, inputs);
    default: return Fail(command, -121, inputs);
  }
}

Report EmgTrainerSim::StreamPacket() {
  Report packet(size_t{config_.stream} + 1, 0);
  packet[0] = kReportIds[5];
  packet[1] = kDataPacket;
  // Tick advances the sequence after this call, since it still compares the number with the lost
  // ones.
  packet[2] = sequence_;
  if (config_.frameChannels > 0) {
    for (size_t i = 3; i < packet.size(); ++i) packet[i] = NextStreamByte();
    return packet;
  }
  // The default 66 bytes leave 64 for samples, so a packet holds 32 counter values; an odd last
  // byte stays 0.
  for (size_t i = 3; i + 1 < packet.size(); i += 2) {
    const uint16_t sample = static_cast<uint16_t>(sampleCounter_++);
    packet[i] = static_cast<uint8_t>(sample >> 8);
    packet[i + 1] = static_cast<uint8_t>(sample);
  }
  return packet;
}

// The frame mode's byte stream: sampleCounter_ counts frames.
uint8_t EmgTrainerSim::NextStreamByte() {
  // Two channels make 5-byte frames, so 64 sample bytes hold 12 frames and 4 bytes of the next,
  // which goes on in the following packet.
  const uint32_t frameLength = 2 * static_cast<uint32_t>(config_.frameChannels) + 1;
  const uint32_t at = frameByte_;
  frameByte_ = (frameByte_ + 1) % frameLength;
  if (at == 0) return 0x80;
  const auto sample = static_cast<uint16_t>(FrameSample(sampleCounter_, static_cast<int>((at - 1) / 2)) & 0x3FFF);
  // The counter moves on only after the frame's last byte has its sample, so both halves of a
  // sample come from one frame. In frame 2, channel 1 is 1628 and is sent as 12 and 92.
  if (frameByte_ == 0) ++sampleCounter_;
  return static_cast<uint8_t>(at % 2 == 1 ? sample >> 7 : sample & 0x7F);
}

void EmgTrainerSim::Tick(std::chrono::steady_clock::time_point now, std::vector<Report>& inputs) {
  // Below 2 bytes there is no room for the packet type and the sequence.
  if (!streaming_ || config_.stream < 2) return;
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / config_.packetsPerSecond));
  // Only packets made here advance nextPacket_, so those beyond the limit stay due for later
  // calls. At 250 a second, a one-second delay leaves about 250 due, which takes four calls.
  for (int burst = 0; nextPacket_ <= now && burst < kMostPacketsPerTick; ++burst, nextPacket_ += period) {
    ++packets_;
    // An error packet uses up neither a sequence number nor samples, so it leaves no gap in the
    // data. It takes precedence when a gap falls on the same packet.
    if (faults.errorPacketEvery && packets_ % faults.errorPacketEvery == 0) {
      Report packet(size_t{config_.stream} + 1, 0);
      packet[0] = kReportIds[5];
      packet[1] = kErrorPacket;
      packet[2] = static_cast<uint8_t>(faults.errorPacketStatus >> 8);
      packet[3] = static_cast<uint8_t>(faults.errorPacketStatus);
      inputs.push_back(std::move(packet));
      continue;
    }
    // Built even when it will be lost, so that samples and sequence move on and the host can
    // notice the loss. The sequence has 8 bits, so a number in lostSequences is hit again after
    // 256 data packets.
    Report packet = StreamPacket();
    const bool lost = std::find(faults.lostSequences.begin(), faults.lostSequences.end(), sequence_) !=
                      faults.lostSequences.end();
    ++sequence_;
    if (lost || (faults.gapEvery && packets_ % faults.gapEvery == 0)) continue;
    inputs.push_back(std::move(packet));
  }
}

}  // namespace sim

// The maker's EMG trainer as its HID command set shows it: command and
// response reports (usages 0xA6 to 0xA9), a feature report (0xAA) and a
// sample stream (0xAB), big-endian commands, memories, variables 10 and 11
// pointing at the description block, the power state, and switches for the
// faults a test needs (silence, a wrong report, an error answer, gaps and
// error packets in the stream).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/simulators/HidSimulatorServer.h"

namespace sim {

struct EmgTrainerConfig {
  std::u16string product = u"Corvix Aurelon";
  std::u16string serial = u"CA000001";
  std::u16string firmware = u"FW 2.14";
  std::u16string hardware = u"HW C";
  // Report counts (bytes after the report id) of each usage; 0 leaves the
  // usage out of the descriptor.
  uint16_t shortCommand = 63, longCommand = 523, shortResponse = 63, longResponse = 523, feature = 2;
  uint16_t stream = 66;  // packet type, sequence and 64 sample bytes
  double packetsPerSecond = 250;
  // Above 0 the stream's sample bytes carry the trainer's frames of this
  // many active channels (a marker byte with bit 7 set, then two 7-bit
  // bytes of a 14-bit sample per channel), running on across packets; 0
  // fills them with a 16-bit counter.
  int frameChannels = 0;
  // The trainer's description block, placed in its RAM at `blockAddress`.
  std::vector<uint8_t> descriptionBlock;
  uint32_t blockAddress = 0x2000;
};

struct EmgTrainerFaults {
  bool silent = false;           // answers no command
  bool wrongReportId = false;    // answers in the other response report
  bool wrongEcho = false;        // echoes another command code
  int16_t errorCode = 0;         // answers every command with this device error
  uint32_t gapEvery = 0;         // every n-th stream packet is lost
  std::vector<uint8_t> lostSequences;  // packets lost by their sequence number
  uint32_t errorPacketEvery = 0;  // every n-th stream packet is an error packet
  uint16_t errorPacketStatus = 0;
};

class EmgTrainerSim final : public HidModel {
 public:
  explicit EmgTrainerSim(EmgTrainerConfig config = {});

  std::vector<uint8_t> Descriptor() const override;
  std::optional<std::u16string> String(int index) const override;
  void Output(const uint8_t* report, size_t size, std::vector<Report>& inputs) override;
  bool Feature(const uint8_t* report, size_t size) override;
  void Tick(std::chrono::steady_clock::time_point now, std::vector<Report>& inputs) override;

  EmgTrainerFaults faults;
  // Power: source, supply voltage in mV, charging state.
  uint8_t powerSource = 1;
  uint16_t supplyMillivolts = 4120;
  uint8_t chargingState = 0;
  uint16_t lastFeature = 0;
  bool Streaming() const { return streaming_; }
  // The 14-bit sample of active channel k in frame f of the frame mode.
  // Four levels per channel in turn, so a lost frame and a doubled one
  // show apart.
  static int16_t FrameSample(uint32_t frame, int k) { return static_cast<int16_t>(1000 + 500 * k + (frame % 4) * 64); }
  uint32_t CommandsSeen() const { return commands_; }
  // The stream packets made since the model was created, lost ones too.
  uint32_t PacketsMade() const { return packets_; }
  const std::vector<uint8_t>& Ram() const { return ram_; }

  // The most stream packets one Tick makes, however late it comes.
  static constexpr int kMostPacketsPerTick = 64;
  // Report ids of the usages, in the order 0xA6 to 0xAB.
  static constexpr uint8_t kReportIds[6] = {1, 2, 3, 4, 5, 6};

 private:
  Report Response(uint8_t command, bool longResponse) const;
  void Answer(uint8_t command, const std::vector<uint8_t>& results, bool longResponse, std::vector<Report>& inputs);
  // A device error, in the response report the command expects.
  void Fail(uint8_t command, int16_t code, std::vector<Report>& inputs, bool longResponse = false);
  Report StreamPacket();
  uint8_t NextStreamByte();

  EmgTrainerConfig config_;
  std::vector<uint8_t> ram_, flash_, eeprom_, picFlash_;
  bool outputOn_ = false, running_ = false, streaming_ = false;
  uint8_t sequence_ = 0;
  uint32_t packets_ = 0;
  uint32_t commands_ = 0;
  uint32_t sampleCounter_ = 0;
  uint32_t frameByte_ = 0;  // position within the current frame
  std::chrono::steady_clock::time_point nextPacket_{};
};

}  // namespace sim

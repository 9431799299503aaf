// Generates the byte stream of the maker's current encoders: the ten-channel
// "Flex" stream (25-byte frames, all channels every frame) and the "Pro"
// stream (11-byte frames, A and B every frame, C to J multiplexed), 2048
// frames per second with a 16-bit frame counter and a 128-byte status block
// spread one byte per frame. Fault switches corrupt checksums, drop bytes
// and make the counter jump, so decoders can be tested against known damage.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devices/simulators/EncoderStream.h"

namespace sim {

enum class AurelonModel {
  Flex,  // ten channels at 2048 samples per second
  Pro,   // ten channels: A and B at 2048, C to J at 256
  Pro8,  // the eight-channel Pro model (status block byte 51 = 5)
};

struct DeviceClock {
  int year = 2026;  // 2000 to 2099
  int month = 12;
  int day = 16;
  int hour = 21;
  int minute = 0;
  int second = 0;
};

struct AurelonSettings {
  AurelonModel model = AurelonModel::Flex;
  std::string serial = "DA000001";  // 8 characters
  uint16_t hardwareVersion = 0x0003;
  uint32_t firmwareVersion = 0x01040002;
  uint16_t statusWord = 5300;  // battery, millivolts
  std::array<uint8_t, 10> sensorStates{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::array<uint8_t, 10> sensorTypes{2, 2, 6, 4, 5, 17, 10, 8, 9, 13};
  DeviceClock clock;
  uint32_t firstSequence = 0;  // 32-bit frame counter of the first frame
  bool outputOn = false;       // event output state echoed in header bit 3
};

// The raw sample of a channel (0 = A) in the frame with a 32-bit sequence.
using SampleSource = std::function<int16_t(int channel, uint32_t sequence)>;

// A default signal: a different slow ramp on each channel.
int16_t RampSample(int channel, uint32_t sequence);

class AurelonStream final : public EncoderStream {
 public:
  explicit AurelonStream(AurelonSettings settings, SampleSource source = RampSample);

  static size_t FrameSize(AurelonModel model) { return model == AurelonModel::Flex ? 25 : 11; }
  size_t FrameSize() const override { return FrameSize(settings_.model); }
  static constexpr double kFrameRate = 2048.0;
  double FrameRate() const override { return kFrameRate; }
  int ChannelCount() const { return settings_.model == AurelonModel::Pro8 ? 8 : 10; }
  // Samples per second of a channel.
  double ChannelRate(int channel) const;
  AurelonSettings& Settings() { return settings_; }

  void AppendFrame(std::vector<uint8_t>& out) override;
  // The 32-bit sequence of the next frame.
  uint32_t NextSequence() const { return sequence_; }
  // The channel (C to J) a Pro frame of this sequence multiplexes.
  static int MultiplexedChannel(uint32_t sequence) { return static_cast<int>(sequence % 8) + 2; }

  void JumpCounter(uint32_t skipped) override { sequence_ += skipped; }
  void SetEventOutput(bool on) override { settings_.outputOn = on; }
  bool EventOutput() const override { return settings_.outputOn; }

 private:
  uint8_t StatusByte(uint32_t sequence) const;
  void WriteSample(std::vector<uint8_t>& frame, size_t at, int channel, uint32_t sequence) const;

  AurelonSettings settings_;
  SampleSource source_;
  uint32_t sequence_;
  uint32_t framesMade_ = 0;
};

}  // namespace sim

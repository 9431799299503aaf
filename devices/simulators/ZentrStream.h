// Generates the frame streams of the maker's wireless devices: the Zentr
// physiology device (7-byte frames at 300 per second, the blood volume pulse
// in every frame) and the Oskr EEG device (11-byte frames at 256 per second,
// two EEG samples in every frame). Each frame also carries one register of a
// fixed cycle of twenty frames, at the rates the device announces in its
// description: the skin conductance, the temperature and the pulse bias
// once (15 a second on the Zentr), the accelerometer's two words five times
// (75 readings of the three axes a second), and the device description and
// its 16-bit frame counter in the slots between.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "devices/simulators/EncoderStream.h"

namespace sim {

enum class ZentrModel { Zentr, OskrEEG };

// A channel's raw value in the frame with a sequence: Zentr 0 the pulse
// (16 bits), 1 the skin conductance register, 2 the temperature register,
// 3 to 5 the accelerometer axes (10-bit signed), 6 the pulse bias; Oskr 7
// and 8 the EEG samples (24-bit signed).
using ZentrSource = std::function<int32_t(int channel, uint32_t sequence)>;

int32_t ZentrDefaultSample(int channel, uint32_t sequence);

struct ZentrSettings {
  ZentrModel model = ZentrModel::Zentr;
  std::string serial = "ZT000001";  // 8 characters
  uint8_t firmwareRevision = 26;
  uint8_t hardwareRevision = 3;
  uint16_t protocolRevision = 0x0102;
  uint16_t config = 0x0001;
  uint16_t appFlags = 0;
  uint16_t batteryMillivolts = 4100;
  // The slow channels run at the frame rate / these: the skin's (and the
  // pulse bias) and the accelerometer's.
  static constexpr uint8_t kSkinDivisor = 20;
  static constexpr uint8_t kMotionDivisor = 4;
  uint32_t firstSequence = 0;
};

class ZentrStream final : public EncoderStream {
 public:
  explicit ZentrStream(ZentrSettings settings, ZentrSource source = ZentrDefaultSample);

  size_t FrameSize() const override { return settings_.model == ZentrModel::Zentr ? 7 : 11; }
  double FrameRate() const override { return settings_.model == ZentrModel::Zentr ? 300.0 : 256.0; }
  void AppendFrame(std::vector<uint8_t>& out) override;
  void JumpCounter(uint32_t skipped) override { sequence_ += skipped; }
  // Both devices are probed at 19200 bit/s on serial ports.
  unsigned LineSpeed() const override { return 19200; }
  uint32_t NextSequence() const { return sequence_; }
  ZentrSettings& Settings() { return settings_; }
  // Frames in one turn of the register cycle.
  static constexpr uint32_t kCycleLength = 20;

  // The register (index, value) a frame of this sequence carries.
  void RegisterOf(uint32_t sequence, uint8_t& index, uint16_t& value) const;

 private:
  void DescriptionRegister(uint32_t sequence, uint8_t& index, uint16_t& value) const;

  ZentrSettings settings_;
  ZentrSource source_;
  uint32_t sequence_;
};

}  // namespace sim

// Generates the two-channel EMG trainer's Corvix3 stream: 9-byte frames at
// 20 a second with two 14-bit channel values and a status word, the 16-bit
// serial number sent one bit a frame, its first bit marked.
#pragma once

#include "devices/simulators/EncoderStream.h"
#include "devices/simulators/LegacySettings.h"

namespace sim {

class Corvix3Stream final : public EncoderStream {
 public:
  // `graphic`: the Corvix3 G model (flag bits 0-1 = 0) rather than the
  // plain one (1).
  explicit Corvix3Stream(LegacySettings settings = {}, bool graphic = false, LegacySource source = LegacyRampSample);

  size_t FrameSize() const override { return 9; }
  double FrameRate() const override { return 20.0; }
  unsigned LineSpeed() const override { return 9600; }
  void AppendFrame(std::vector<uint8_t>& out) override;
  void JumpCounter(uint32_t skipped) override { tick_ += skipped; }

 protected:
  // A spoilt frame: model bits 3, which no device sends.
  void Corrupt(std::vector<uint8_t>& frame) const override { frame[0] |= 0x03; }

 private:
  LegacySettings settings_;
  bool graphic_;
  LegacySource source_;
  uint32_t tick_ = 0;
};

}  // namespace sim

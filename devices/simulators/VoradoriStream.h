// Generates the older eight-channel encoder's Voradori stream: 20 packets a
// second, each with ten ticks of A and B and one sample of each of C to H
// (as far as the channel flag byte names them), one character of the
// identification text, a packet counter 0 to 9 and the status value for
// that counter (8 the status word, 9 the serial number).
#pragma once

#include <string>

#include "devices/simulators/EncoderStream.h"
#include "devices/simulators/LegacySettings.h"

namespace sim {

class VoradoriStream final : public EncoderStream {
 public:
  explicit VoradoriStream(LegacySettings settings, LegacySource source = LegacyRampSample,
                          std::string text = "QUORVEL PLUS");

  size_t FrameSize() const override;
  double FrameRate() const override { return 20.0; }
  unsigned LineSpeed() const override { return 19200; }
  void AppendFrame(std::vector<uint8_t>& out) override;
  // Skips packets: the counter and the ticks move on.
  void JumpCounter(uint32_t skipped) override;
  // Channel flag byte F of the packets made from now on.
  void SetFlags(uint8_t flags) { settings_.sensorStatus = flags; }

 private:
  LegacySettings settings_;
  LegacySource source_;
  std::string text_;
  uint32_t packet_ = 0;
};

}  // namespace sim

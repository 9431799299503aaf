// Generates the older eight-channel encoder's Somnexa, Brevant and Lumeric
// streams: short frames of channels A and B and one multiplexed word, whose
// superframe (24 frames, Brevant 30) carries C to H three times, status
// values, a checksum and an end marker.
#pragma once

#include <array>
#include <optional>

#include "devices/simulators/EncoderStream.h"
#include "devices/simulators/LegacySettings.h"

namespace sim {

enum class MultiplexedModel { Somnexa, Brevant, Lumeric };

class MultiplexedStream final : public EncoderStream {
 public:
  explicit MultiplexedStream(MultiplexedModel model, LegacySettings settings = {},
                             LegacySource source = LegacyRampSample);

  size_t FrameSize() const override { return model_ == MultiplexedModel::Lumeric ? 8 : 6; }
  double FrameRate() const override { return model_ == MultiplexedModel::Brevant ? 200.0 : 256.0; }
  unsigned LineSpeed() const override { return model_ == MultiplexedModel::Somnexa ? 19200 : 38400; }
  size_t FramesPerSuperframe() const { return model_ == MultiplexedModel::Brevant ? 30 : 24; }
  void AppendFrame(std::vector<uint8_t>& out) override;
  void JumpCounter(uint32_t skipped) override;
  LegacySettings& Settings() { return settings_; }
  // Brevant: the detect word of an input (below -3045 means a sensor);
  // by default -4000 for the inputs of the sensor status, else 0.
  void SetDetectWord(int input, int32_t value) { detect_[static_cast<size_t>(input)] = value; }

 protected:
  // A spoilt frame: channel A's second byte gets bit 7, so it is no word.
  void Corrupt(std::vector<uint8_t>& frame) const override { frame[1] |= 0x80; }

 private:
  void BuildSuperframe();
  int32_t XWord(size_t frame, uint32_t tick) const;
  void PutX(std::vector<uint8_t>& out, size_t frame, uint32_t tick) const;
  int32_t DetectWord(int input) const;

  MultiplexedModel model_;
  LegacySettings settings_;
  LegacySource source_;
  std::array<std::optional<int32_t>, 8> detect_{};
  std::vector<uint8_t> superframe_;
  size_t frame_ = 0;
  uint32_t tick_ = 0;
};

}  // namespace sim

// Generates the 8-byte frame stream of a Zentr wireless sensor as its
// wireless library receives it (not the encoder's 7-byte register frames of
// ZentrStream, which only share the name): the primary sample in every
// frame, scrambled, and one multiplexed field per frame on a fixed schedule:
// the two three-axis words every 4 frames, conductance and temperature every
// 20, the auxiliary value every 60, and in the remaining slots the key index,
// the battery, the identifier characters and the seed pairs (10 then 11)
// that carry the scrambler's state, so that a receiver synchronises its
// descrambler to the sensor's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "devices/simulators/EncoderStream.h"

namespace sim {

struct ZentrSensorSettings {
  uint16_t keyIndex = 0x21;
  uint32_t key = 0x8E3A61B5;
  uint32_t seed = 0x5A17C3E9;  // the scrambler's first state
  std::string identifier = "Ze123456";  // up to 8 characters
  uint8_t firstSequence = 0;
};

// The raw values the sensor sends, as they go on the wire before scrambling.
struct ZentrSensorValues {
  int16_t primarySample = 900;  // 35 % after the receiver's scaling
  uint16_t conductanceRaw = 1000;
  uint16_t temperatureRaw = 1800;
  std::array<int16_t, 3> axes{64, -32, 5};  // 10-bit signed counts
  uint16_t batteryMillivolts = 3900;
  uint16_t auxiliary = 77;
};

// A key file ("index key" in hexadecimal, one pair a line) holding the
// sensor's key among eight made-up ones, as a test or simulator writes it
// beside the wireless library.
std::string ZentrKeyFileText(const ZentrSensorSettings& sensor);

class ZentrSensorFrames final : public EncoderStream {
 public:
  static constexpr uint32_t kFramesPerSecond = 300;

  explicit ZentrSensorFrames(ZentrSensorSettings settings = {});

  size_t FrameSize() const override { return 8; }
  double FrameRate() const override { return kFramesPerSecond; }
  void AppendFrame(std::vector<uint8_t>& out) override;
  // The sensor sends this many frames that never arrive: its sequence and
  // scrambler move on.
  void JumpCounter(uint32_t skipped) override;
  // Sends the last frame again, byte for byte (a repeated sequence number).
  void RepeatLast(std::vector<uint8_t>& out) const { out.insert(out.end(), last_.begin(), last_.end()); }
  // Noise on the line: bytes that cannot start a frame.
  static void AppendStray(std::vector<uint8_t>& out, size_t count);

  ZentrSensorValues& Values() { return values_; }
  const ZentrSensorSettings& Settings() const { return settings_; }
  uint8_t NextSequence() const { return sequence_; }
  // The field id and raw value in the schedule's frame of this index.
  std::pair<uint8_t, uint16_t> FieldOf(uint32_t index) const;
  // The two field words that carry three 10-bit axis counts.
  static std::pair<uint16_t, uint16_t> AxisWords(const std::array<int16_t, 3>& axes);
  // One frame from its parts, with its checksum: for hand-built streams.
  static std::array<uint8_t, 8> Frame(uint16_t sample, uint16_t field, uint8_t id, uint8_t sequence);

 private:
  std::array<uint8_t, 8> MakeFrame();

  ZentrSensorSettings settings_;
  ZentrSensorValues values_;
  uint32_t index_ = 0;
  uint8_t sequence_;
  uint32_t scrambler_;
  uint16_t seedLow_ = 0;
  std::array<uint8_t, 8> last_{};
};

}  // namespace sim

// The Zentr framing: 8-byte frames (start byte 0, scrambled primary sample,
// a multiplexed field with its id, sequence number, checksum) cut from the
// receive buffer, checked, descrambled once the sensor's seed pairs have
// been seen, scanned for lost frames and converted to physical units.
#pragma once

#include <array>
#include <mutex>

#include "devices/wireless/Protocol.h"
#include "devices/wireless/ZentrKeyTable.h"

namespace QZR {

class ZentrProtocol final : public Protocol {
 public:
  static constexpr size_t kFrameLength = 8;
  // A gap longer than this many frames loses synchronisation.
  static constexpr unsigned kLongestGap = 150;

  explicit ZentrProtocol(ZentrDeviceRecord& owner, const ZentrKeyTable& keys = ZentrKeyTable::Library());
  ~ZentrProtocol() override = default;

  void Reset() override;
  void Start(int32_t mode) override;
  void AppendBytes(const uint8_t* data, size_t length) override;
  // Back to waiting for two seed pairs: on a long gap, a silent link, Reset.
  void ResetSync();
  bool Synchronised() const;

 protected:
  bool ParseBuffer() override;

 private:
  enum Stream { kPrimary, kAuxiliary, kTemperature, kConductance, kAxisFirst, kAxisSecond, kStreams };
  enum class Gap { kCounted, kTooLong, kRepeated };

  bool ProcessFrame();
  void CheckFrame(Zentr_Frame& frame) const;
  void DecodeField(Zentr_Frame& frame);
  Gap HandleSequenceGap(Zentr_Frame& frame);
  void ClassifyFrame(Zentr_Frame& frame);
  void PairThreeAxis(Zentr_Frame& frame);
  void ScaleMeasurement(Zentr_Frame& frame);
  void ScaleTemperature(Zentr_Frame& frame);
  void WriteSerialNumber();
  void Step(unsigned words);
  void ResetSyncLocked();

  const ZentrKeyTable& keys_;
  std::array<uint8_t, kFrameLength> frame_{};
  mutable std::mutex syncLock_;
  bool synchronised_ = false;
  bool resynchronising_ = false;
  uint8_t expectedSequence_ = 0;
  // Field decoder.
  uint16_t previousFieldId_ = 12;
  uint16_t lastSeedHigh_ = 0;
  uint16_t seedCount_ = 0;
  uint32_t scrambler_ = 0;
  uint32_t key_ = 0;
  bool keyKnown_ = false;
  uint8_t expectedSeedSequence_ = 0;
  std::array<uint16_t, 4> identifier_{};
  // Three-axis pairing, which keeps its own previous field.
  uint16_t pairPreviousId_ = 12;
  uint16_t pairPreviousValue_ = 0;
  float lastValidCelsius_ = -1;
  std::array<uint8_t, kStreams> lastSequence_{};
};

}  // namespace QZR

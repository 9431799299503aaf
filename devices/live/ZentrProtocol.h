// The Zentr parser as a whole: owns the frame and register parser, moves
// through its states (waiting for sync, collecting the description, normal),
// keeps the link statistics and turns each normal frame into channel values
// for an encoder protocol.
#pragma once

#include <cstdint>
#include <memory>

#include "devices/live/ZentrFrameCallbacks.h"
#include "devices/live/ZentrPacket.h"

namespace com_veltrane_zentr_parser {

struct ZentrStatistics {
  int32_t bytesParsed = 0;
  int32_t frames = 0;
  int32_t framesSinceSync = 0;
  int32_t statusBlocks = 0;
  int32_t syncLosses = 0;
};

class ZentrProtocol final : public ZentrFrameCallbacks {
 public:
  ZentrProtocol(ZentrParserCallbacks* owner, int32_t acceptedType);

  void Parse(const uint8_t* bytes, int32_t count);
  ZentrPacket& Packet() { return *m_pPacket; }
  const ZentrPacket& Packet() const { return *m_pPacket; }
  const ZentrStatistics& Statistics() const { return m_Statistics; }
  void ResetStatistics() { m_Statistics = {}; }

  void onFrame(const uint8_t* frame, int32_t frameType, int32_t registerIndex, uint16_t registerValue) override;
  void onFrameSyncFound() override;
  void onFrameSyncLost() override;
  void onFrameCountMismatch() override;
  void onStatusBlock() override;
  void onGap(int64_t frames, int64_t milliseconds) override;

  // The three accelerometer axes packed in two register words: each a
  // 10-bit two's-complement value, the high bits from W2's low six bits.
  static void UnpackAccelerometer(uint16_t w1, uint16_t w2, int32_t axes[3]);

 private:
  void DeliverSamples(const uint8_t* frame, int32_t frameType, int32_t registerIndex, uint16_t registerValue);

  std::unique_ptr<ZentrPacket> m_pPacket;
  ZentrParserCallbacks* m_pOwner;
  uint16_t m_wAccData1 = 0;
  bool m_bAccData1 = false;
  uint16_t m_wBvpBias = 0;
  ZentrStatistics m_Statistics;
};

}  // namespace com_veltrane_zentr_parser

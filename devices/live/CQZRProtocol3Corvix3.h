// The protocol of the two-channel EMG trainer of the Corvix3 line: 9-byte
// frames at 20 a second, both channels in every frame, the 16-bit serial
// number sent one bit a frame.
#pragma once

#include "devices/live/CQZRPacket3Corvix3Frame.h"
#include "devices/live/CQZRProtocol3OwnDelivery.h"

class CQZRProtocol3Corvix3 : public CQZRProtocol3OwnDelivery {
 public:
  CQZRProtocol3Corvix3() { SetClassName(u"CQZRProtocol3Corvix3"); }

  void Initialize() override;
  bool IsDetected() const override { return HasStatusBlock() || (m_pPacket && m_pPacket->GetGoodRun() >= 5); }
  int32_t GetSensorType(int32_t) const override;
  // A channel value: first byte x 128 + second byte.
  static uint16_t DecodeValue(const uint8_t* word) { return static_cast<uint16_t>(word[0] * 128 + word[1]); }

 protected:
  void OnPacket(CQZRPacket3* packet) override;
  void OnPacketError(CQZRPacket3* packet) override;

 private:
  void TakeSerialBit(uint8_t flags);

  uint32_t m_dwSerialAccumulator = 0;
  uint8_t m_bySerialInProgress = 0;
  int32_t m_liSerialBits = 0;
};

// The protocol of the older eight-channel encoder's variable-length packets:
// 20 packets a second, each ten ticks of channels A and B and one sample of
// each of C to H, plus one status value by packet counter (8 the status
// word, 9 the serial number).
#pragma once

#include "devices/live/CQZRPacket3Voradori.h"
#include "devices/live/CQZRProtocol3OwnDelivery.h"

class CQZRProtocol3Voradori : public CQZRProtocol3OwnDelivery {
 public:
  CQZRProtocol3Voradori() { SetClassName(u"CQZRProtocol3Voradori"); }

  void Initialize() override;
  bool IsDetected() const override { return HasStatusBlock() || (m_pPacket && m_pPacket->GetGoodRun() >= 2); }

 protected:
  void OnPacket(CQZRPacket3* packet) override;

 private:
  CQZRPacket3Voradori& Packet() const { return static_cast<CQZRPacket3Voradori&>(*m_pPacket); }
};

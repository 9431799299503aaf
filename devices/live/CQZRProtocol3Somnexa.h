// The protocol of the older eight-channel encoder's Somnexa stream: 6-byte
// frames at 256 a second in superframes of 24. Lumeric is the same over
// 8-byte frames with its own superframe.
#pragma once

#include "devices/live/CQZRPacket3Somnexa.h"
#include "devices/live/CQZRProtocol3Multiplexed.h"

class CQZRProtocol3Somnexa : public CQZRProtocol3Multiplexed {
 public:
  CQZRProtocol3Somnexa() { SetClassName(u"CQZRProtocol3Somnexa"); }
  void Initialize() override;

 protected:
  CQZRPacket3Superframe& Superframe() override { return m_Superframe; }
  int32_t ChannelOfFrame(int32_t frame) const override;
  void TakeSuperframeStatus() override { ParseSuperframeStatus(); }
  void ParseSuperframeStatus();

 private:
  CQZRPacket3Somnexa m_Superframe;
};

class CQZRProtocol3Lumeric : public CQZRProtocol3Somnexa {
 public:
  CQZRProtocol3Lumeric() { SetClassName(u"CQZRProtocol3Lumeric"); }
  void Initialize() override;

 protected:
  CQZRPacket3Superframe& Superframe() override { return m_LumericSuperframe; }

 private:
  CQZRPacket3Lumeric m_LumericSuperframe;
};

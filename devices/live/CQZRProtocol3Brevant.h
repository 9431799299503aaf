// The protocol of the older eight-channel encoder's Brevant stream: 6-byte
// frames at 200 a second in superframes of 30, whose sensor detect words
// say which inputs have a sensor.
//
// A frame error sends the superframe back to the search here too, as for
// the Somnexa stream: left synchronised, the superframe would count the
// frames after the error from index 0 while they still sit further on in
// the running superframe, and their X words would reach channels C to H
// that they do not belong to until the superframe failed its check.
#pragma once

#include "devices/live/CQZRPacket3Brevant.h"
#include "devices/live/CQZRProtocol3Multiplexed.h"

class CQZRProtocol3Brevant : public CQZRProtocol3Multiplexed {
 public:
  CQZRProtocol3Brevant() { SetClassName(u"CQZRProtocol3Brevant"); }
  void Initialize() override;

 protected:
  CQZRPacket3Superframe& Superframe() override { return m_Superframe; }
  int32_t ChannelOfFrame(int32_t frame) const override;
  void TakeFrameStatus(int32_t frame, uint16_t x) override;
  void TakeSuperframeStatus() override;

 private:
  CQZRPacket3Brevant m_Superframe;
};

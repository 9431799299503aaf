// A 9-byte frame of the two-channel EMG trainer, 20 a second: a flag byte
// (model, one bit of the serial number), channels A and B as two 7-bit
// halves each, a 13-bit status word and two bytes not interpreted.
#pragma once

#include "devices/live/CQZRPacket3.h"

class CQZRPacket3Corvix3Frame : public CQZRPacket3 {
 public:
  CQZRPacket3Corvix3Frame() { SetClassName(u"CQZRPacket3Corvix3Frame"); }
  void Init() override;
  bool Validate() override;
  uint8_t GetFlags() const { return m_Data[0]; }
};

// An 11-byte frame of the Pro stream: header, frame counter, status-block
// byte, channels A and B and one multiplexed channel (C to J), checksum.
#pragma once

#include "devices/live/CQZRPacket3AurelonFlexFrame.h"

class CQZRPacket3AurelonProFrame : public CQZRPacket3AurelonFlexFrame {
 public:
  CQZRPacket3AurelonProFrame() { SetClassName(u"CQZRPacket3AurelonProFrame"); }
  void Init() override;
};

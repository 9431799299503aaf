// The Somnexa superframe: 24 frames, ten a second. Its X words carry C to H
// three times each (frames 0-5, 8-13, 16-21), the status word (6), the
// sensor status bits (7, control 0xC0), a control 0xC2 (14), the serial
// number (15), the checksum (22) and the end marker (23). The Lumeric
// superframe is the same over 8-byte frames.
#pragma once

#include "devices/live/CQZRPacket3Superframe.h"

class CQZRPacket3Somnexa : public CQZRPacket3Superframe {
 public:
  CQZRPacket3Somnexa() { SetClassName(u"CQZRPacket3Somnexa"); }
  void Init() override { InitAs(6, 24, 10.0f, 0.1); }
  bool Validate() override;
};

class CQZRPacket3Lumeric : public CQZRPacket3Somnexa {
 public:
  CQZRPacket3Lumeric() { SetClassName(u"CQZRPacket3Lumeric"); }
  void Init() override { InitAs(8, 24, 10.0f, 0.1); }
};

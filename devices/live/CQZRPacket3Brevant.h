// The Brevant superframe: 30 frames, six a second. Its X words carry C to H
// three times each (frames 0-5, 10-15, 20-25), the sensor detect words of A
// to D (6-9) and E to H (16-19), the status word (26), the serial number
// (27), the checksum (28) and the end marker (29).
#pragma once

#include "devices/live/CQZRPacket3Superframe.h"

class CQZRPacket3Brevant : public CQZRPacket3Superframe {
 public:
  CQZRPacket3Brevant() { SetClassName(u"CQZRPacket3Brevant"); }
  void Init() override { InitAs(6, 30, 6.0f, 1.0 / 6); }
  bool Validate() override {
    return HasEndAndChecksum() && XIsData(6, 9) && XIsData(16, 19) && XIsData(26, 26) && XIsShortControl(27);
  }
};

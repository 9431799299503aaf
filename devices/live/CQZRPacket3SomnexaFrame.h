// A frame of the Somnexa stream: channel A, channel B and one multiplexed
// word X, each a 7-bit word; 256 frames a second. Also the base of the
// Brevant and Lumeric frames.
#pragma once

#include "devices/live/CQZRPacket3.h"

class CQZRPacket3SomnexaFrame : public CQZRPacket3 {
 public:
  CQZRPacket3SomnexaFrame() { SetClassName(u"CQZRPacket3SomnexaFrame"); }
  void Init() override { InitAs(6, 256.0f); }
  bool Validate() override;

  int32_t GetSampleA() const;
  int32_t GetSampleB() const;
  uint16_t GetMultiplexedWord() const;

 protected:
  void InitAs(int32_t length, float framesPerSecond);
};

class CQZRPacket3BrevantFrame : public CQZRPacket3SomnexaFrame {
 public:
  CQZRPacket3BrevantFrame() { SetClassName(u"CQZRPacket3BrevantFrame"); }
  void Init() override { InitAs(6, 200.0f); }
};

// The Lumeric frame adds a fixed fourth word, 0x0080.
class CQZRPacket3LumericFrame : public CQZRPacket3SomnexaFrame {
 public:
  CQZRPacket3LumericFrame() { SetClassName(u"CQZRPacket3LumericFrame"); }
  void Init() override { InitAs(8, 256.0f); }
  bool Validate() override;
};

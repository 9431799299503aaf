// A frame of the EMG trainer's stream: a marker byte with bit 7 set, then
// two 7-bit bytes per active channel forming a 14-bit two's-complement
// sample. 2N + 1 bytes for N active channels, 2048 frames per second.
#pragma once

#include "devices/live/CQZRPacket3.h"

class CQZRPacket3AurelonCorvixFrame : public CQZRPacket3 {
 public:
  explicit CQZRPacket3AurelonCorvixFrame(int32_t activeChannels);
  void Init() override;
  bool Validate() override;
  int32_t GetSample(int32_t activeChannel) const;

 private:
  int32_t m_liActiveChannels;
};

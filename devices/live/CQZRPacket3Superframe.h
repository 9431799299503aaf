// A superframe of the older eight-channel streams: a run of consecutive
// frames whose multiplexed X words carry the slow channels, status values,
// a checksum over everything before it and, in the last frame, the end
// marker 0xFF. The protocol feeds it the bytes of every good frame.
#pragma once

#include "devices/live/CQZRPacket3.h"

class CQZRPacket3Superframe : public CQZRPacket3 {
 public:
  int32_t FrameCount() const { return m_liFrameCount; }
  int32_t LastFrame() const { return m_liFrameCount - 1; }
  uint16_t XWord(int32_t frame) const;
  // The 13-bit value and signed sample of a frame's X word.
  int32_t XValue(int32_t frame) const;
  int32_t XSample(int32_t frame) const;

 protected:
  void InitAs(int32_t frameLength, int32_t frameCount, float rate, double period);
  // The last frame's X word starts with 0xFF and the one before it is the
  // checksum, control 0xC0, of every byte before it.
  bool HasEndAndChecksum() const;
  bool FramesHaveDataSamples() const;
  bool XIsData(int32_t first, int32_t last) const;
  bool XIsControl(int32_t frame, uint8_t firstByte) const;
  bool XIsShortControl(int32_t frame) const;

 private:
  int32_t m_liFrameLength = 6;
  int32_t m_liFrameCount = 24;
};

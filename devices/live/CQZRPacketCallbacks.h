// What a packet reports to its protocol, and a protocol to its consumer (the
// encoder engine).
#pragma once

class CQZRPacket3;

class CQZRPacketCallbacks {
 public:
  virtual ~CQZRPacketCallbacks() = default;
  virtual void OnStatusUpdate() = 0;
  // Layouts: 0 a block of one channel, 1 one sample of one channel, 2 A and
  // B, 3 A, B and the channel given, 4 A to J, 12 one sample at a tick,
  // 13 a marker at a tick.
  virtual void OnSamples(int layout, float* values, int channel, int count) = 0;
  // ticks <= 0: the stream was lost.
  virtual void OnGap(int ticks) = 0;
  virtual void OnFrameIndexReset() = 0;
  virtual void OnPacket(CQZRPacket3* packet) = 0;
  virtual void OnPacketError(CQZRPacket3* packet) = 0;
};

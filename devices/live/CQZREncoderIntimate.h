// The encoder's interface towards its channels, queues and status-byte
// handler.
#pragma once

#include <cstdint>

class CQZRChannel;

class CQZREncoderIntimate {
 public:
  virtual double GetChannelOffsetAdjustment(int32_t index) = 0;
  virtual void OnEventSwitch(bool on) = 0;
  virtual void OnEventOutputFailure(bool requestedState) = 0;
  // What channels and queues read from their encoder.
  virtual int32_t GetBufferLengthMs() const = 0;
  virtual int32_t GetHandle() const = 0;
  virtual double GetCountsToVoltsGain() const = 0;
  virtual int32_t GetCurrentTickCount() const = 0;
  // A channel going away leaves the encoder's inputs, so the encoder never
  // reaches it again, whichever of the two goes first. Listeners that keep
  // no table of channels have nothing to do.
  virtual void DetachChannel(CQZRChannel& channel) {}

 protected:
  ~CQZREncoderIntimate() = default;
};

// The live control's side as the engine and its channels see it: the
// notifications they send and the control settings they read. The COM
// control implements it; tests and tools can implement it plainly.
#pragma once

#include <cstdint>

class CQZRLiveIntimate {
 public:
  virtual ~CQZRLiveIntimate() = default;

  // Encoder notifications (encoder handle first).
  virtual void EventSwitch(int32_t encoder, int32_t tick) = 0;
  virtual void EventSwitchOff(int32_t encoder, int32_t tick) = 0;
  virtual void EncoderStateChange(int32_t encoder, int32_t publicState) = 0;
  virtual void DataError(int32_t encoder, int32_t detail) = 0;
  virtual void DataTimeOut(int32_t encoder, int32_t detail) = 0;
  virtual void DataGap(int32_t encoder, int32_t gapStartTick, int32_t gapSize) = 0;
  virtual void EventOutputFailure(int32_t encoder, bool requestedState) = 0;
  // Channel notifications (channel handle first).
  virtual void ChannelData(int32_t channel, int32_t samplesAvailable) = 0;
  virtual void DataOverflow(int32_t channel, int32_t detail) = 0;
  virtual void SensorStateChange(int32_t channel, int32_t state) = 0;
  // A channel's impedance check published a new result set.
  virtual void ImpCheckResults(int32_t channel, int32_t detail) = 0;

  // Control settings.
  virtual bool IsRunning() const = 0;
  virtual int32_t GlobalTickRate() const = 0;
  virtual float GapFillValue() const = 0;
  virtual bool GapChannelFill() const = 0;
  virtual bool GapChannelForceFill() const = 0;
  virtual bool GapEncoderOfflineFill() const = 0;
  virtual bool GapEncoderFill() const = 0;
  virtual bool GapEncoderLateFill() const = 0;
  virtual int32_t GapLateFillLatency() const = 0;
  virtual int32_t SDASyncMode() const = 0;
};

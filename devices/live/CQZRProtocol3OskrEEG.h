// The protocol of the Oskr EEG device: 11-byte frames at 256 per second,
// each with two EEG samples, presented as a Pro encoder whose EEG arrives
// on inputs C and D.
#pragma once

#include "devices/live/CQZRProtocol3ZentrBase.h"

class CQZRProtocol3OskrEEG : public CQZRProtocol3ZentrBase {
 public:
  CQZRProtocol3OskrEEG();
  void Initialize() override;
  float GetChannelSampleRate(int32_t index) const override;
  int32_t GetSensorType(int32_t index) const override { return index == 2 || index == 3 ? 2 : 1; }

 protected:
  bool MapSample(int32_t channel, double value, int32_t& input, float& converted) const override;
};

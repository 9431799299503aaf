// The protocol of the Zentr wireless physiology device: 7-byte frames at 300
// per second carrying the blood volume pulse, with skin conductance,
// temperature, the accelerometer and the pulse bias in the register cycle.
#pragma once

#include "devices/live/CQZRProtocol3ZentrBase.h"

class CQZRProtocol3Zentr : public CQZRProtocol3ZentrBase {
 public:
  CQZRProtocol3Zentr();
  void Initialize() override;
  float GetChannelSampleRate(int32_t index) const override;
  int32_t GetSensorType(int32_t index) const override;

  // Register value (0 to 4018) to the skin conductance the engine scales.
  static double SkinConductance(int32_t n);
  // Register value (1773 to 3127) to the temperature the engine scales.
  static double Temperature(int32_t n);

 protected:
  bool MapSample(int32_t channel, double value, int32_t& input, float& converted) const override;
};

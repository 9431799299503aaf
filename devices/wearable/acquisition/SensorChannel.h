// A channel with the description of the sensor plugged into it: its samples
// are scaled by that description, and a gap in the stream is filled with
// copies of the last value stored.
#pragma once

#include "devices/wearable/acquisition/AnalogChannel.h"
#include "devices/wearable/acquisition/Sensor.h"

namespace QZR::Utils {

class SensorChannel : public AnalogChannel {
 public:
  // Enabled by the application and a sensor plugged in.
  bool IsActive() const override { return enabled != 0 && record_.connected != 0; }
  float Scale(float x) const override { return Sensors::Scale(sensor_, x); }
  void Push(float x, bool skipScaling) override;
  virtual void SetStatus(const Orvo::Commands::ChannelStatusRecord& record, const Sensors::Sensor& sensor);
  virtual void Repeat(uint32_t n);

  const Sensors::Sensor& Sensor() const { return sensor_; }

 private:
  Sensors::Sensor sensor_ = Sensors::GetSensor(Sensors::kSensorUnknown);
  float last_ = 0.0f;
};

}  // namespace QZR::Utils

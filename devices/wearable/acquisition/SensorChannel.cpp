/*
 * Scales and stores samples, and refills gaps from the value last stored.
 */
#include "devices/wearable/acquisition/SensorChannel.h"

namespace QZR::Utils {

void SensorChannel::Push(float x, bool skipScaling) {
  if (!skipScaling) x = Scale(x);
  last_ = x;
  ring.Write(x);
}

void SensorChannel::SetStatus(const Orvo::Commands::ChannelStatusRecord& record, const Sensors::Sensor& sensor) {
  SetRecord(record);
  sensor_ = sensor;
}

void SensorChannel::Repeat(uint32_t n) {
  // Already scaled when stored, so not scaled again; 0 before the first Push.
  for (uint32_t i = 0; i < n; ++i) ring.Write(last_);
}

}  // namespace QZR::Utils

// One input channel of a recorder: its status record (which channel,
// whether a sensor is plugged in, which one, the recorder's status word).
#pragma once

#include "devices/wearable/commands/ChannelStatusCommands.h"
#include "devices/wearable/acquisition/Sensor.h"

namespace QZR::Utils {

class Channel {
 public:
  virtual ~Channel() = default;

  // Nothing plugged in: the "Unconnected" sensor.
  virtual void ResetChannel() {
    record_.connected = 0;
    record_.sensorId = Sensors::kSensorUnconnected;
  }
  virtual bool IsActive() const { return record_.connected != 0; }
  virtual void SetRecord(const Orvo::Commands::ChannelStatusRecord& record) { record_ = record; }

  const Orvo::Commands::ChannelStatusRecord& Record() const { return record_; }

 protected:
  Orvo::Commands::ChannelStatusRecord record_;
};

}  // namespace QZR::Utils

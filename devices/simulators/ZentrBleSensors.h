// Zentr sensors on the simulated Bluetooth stack: each a paired LE
// peripheral with the GATT layout of its kind, advertising its name and
// streaming its frame generator's bytes in real time, in notifications of at
// most 20 bytes, from its data characteristic (dropped while the
// characteristic does not notify, as a radio's would be).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/simulators/StreamPump.h"
#include "devices/simulators/ZentrSensorFrames.h"
#include "io/SimulatedBluetooth.h"

namespace sim {

// The GATT layout of a Zentr sensor (the standard set, or the vendor set
// that a first manufacturer byte of '1' announces) or, for a name beginning
// with "Vanth", of a Vanth device.
io::SimulatedPeripheral ZentrBlePeripheral(uint64_t address, const std::string& name, bool vendor = false);

class ZentrBleSensors {
 public:
  static constexpr size_t kNotificationBytes = 20;

  explicit ZentrBleSensors(io::SimulatedBluetooth& bluetooth) : bluetooth_(bluetooth) {}
  ~ZentrBleSensors();
  ZentrBleSensors(const ZentrBleSensors&) = delete;
  ZentrBleSensors& operator=(const ZentrBleSensors&) = delete;

  // A sensor advertised as "Zentr" and the number, whose frames carry "Ze"
  // and the number as its identifier; it streams from now on.
  ZentrSensorFrames& Add(uint64_t address, const std::string& number, ZentrSensorSettings settings = {});
  // One advertisement of every sensor.
  void AdvertiseAll(int16_t rssi = -60);
  StreamPump& Pump(size_t index) { return *sensors_.at(index)->pump; }

 private:
  struct Sensor {
    uint64_t address;
    std::string name;
    std::unique_ptr<ZentrSensorFrames> frames;
    std::unique_ptr<StreamPump> pump;
  };

  io::SimulatedBluetooth& bluetooth_;
  std::vector<std::unique_ptr<Sensor>> sensors_;
};

}  // namespace sim

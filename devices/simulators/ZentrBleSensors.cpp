/*
 * Puts each sensor together from a frame generator, a pump that runs it and a simulated peripheral
 * of the same address. The pump's callback cuts the generated bytes into notifications for that
 * address. Add registers the peripheral before it starts the pump, so the first notification
 * already has its target.
 */
#include "devices/simulators/ZentrBleSensors.h"

#include <algorithm>

namespace sim {

io::SimulatedPeripheral ZentrBlePeripheral(uint64_t address, const std::string& name, bool vendor) {
  static const std::string kBluetoothBase = "-0000-1000-8000-00805f9b34fb";
  static const std::string kVendorBase = "-4202-eba1-ed11-5e727adcdef0";
  io::SimulatedPeripheral p;
  p.address = address;
  p.name = name;
  if (name.rfind("Vanth", 0) == 0) {
    p.service = "00001855" + kVendorBase;
    p.dataCharacteristic = "00002b0a" + kVendorBase;
    p.commandCharacteristic = "00002b0b" + kVendorBase;
    p.descriptor = "00002902" + kVendorBase;
    return p;
  }
  const std::string& base = vendor ? kVendorBase : kBluetoothBase;
  p.service = (vendor ? "0200180d" : "00001854") + base;
  p.dataCharacteristic = (vendor ? "02002b08" : "00002b08") + base;
  p.commandCharacteristic = (vendor ? "02002b09" : "00002b09") + base;
  // The vendor set keeps its descriptor on the Bluetooth base; the Vanth layout above has it on
  // the vendor base.
  p.descriptor = "00002902" + kBluetoothBase;
  return p;
}

// The pumps' callbacks use this object and the generators, so all are stopped before any member
// goes.
ZentrBleSensors::~ZentrBleSensors() {
  for (auto& sensor : sensors_) sensor->pump->Stop();
}

ZentrSensorFrames& ZentrBleSensors::Add(uint64_t address, const std::string& number, ZentrSensorSettings settings) {
  settings.identifier = "Ze" + number;
  auto sensor = std::make_unique<Sensor>();
  sensor->address = address;
  sensor->name = "Zentr" + number;
  sensor->frames = std::make_unique<ZentrSensorFrames>(settings);
  sensor->pump = std::make_unique<StreamPump>(*sensor->frames);
  bluetooth_.Add(ZentrBlePeripheral(address, sensor->name));
  sensor->pump->Start([this, address](const uint8_t* bytes, size_t count) {
    // A run of 48 bytes goes out as 20, 20 and 8.
    for (size_t at = 0; at < count; at += kNotificationBytes)
      bluetooth_.Notify(address, bytes + at, std::min(kNotificationBytes, count - at));
    return true;
  });
  sensors_.push_back(std::move(sensor));
  // The generator lives on the heap, so this reference stays valid when the vector grows.
  return *sensors_.back()->frames;
}

void ZentrBleSensors::AdvertiseAll(int16_t rssi) {
  for (const auto& sensor : sensors_) bluetooth_.Advertise({sensor->address, sensor->name, rssi, {}});
}

}  // namespace sim

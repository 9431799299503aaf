// The Bluetooth source with the listed stand-in ports (ListedBluetoothPorts.h)
// added to what the system's stack knows: each listed port is a paired
// classic device named after its port, whose serial link is that port and
// whose serial port service is the port's tty. Everything else is the
// system's.
#pragma once

#include "io/BluetoothSource.h"

namespace io {

class ListedBluetoothSource final : public BluetoothSource {
 public:
  explicit ListedBluetoothSource(BluetoothSource& system) : system_(system) {}

  std::vector<uint64_t> AuthenticatedDevices() override;
  std::vector<BluetoothSerialLink> SerialLinks() override;
  std::vector<BluetoothDevice> PairedDevices() override;
  int ConnectSerialPort(uint64_t address, int* error) override;
  std::vector<BluetoothDevice> PairedLowEnergyDevices() override { return system_.PairedLowEnergyDevices(); }
  std::vector<BluetoothDevice> PairedClassicDevices() override;
  std::unique_ptr<BluetoothAdvertisementWatcher> CreateAdvertisementWatcher() override {
    return system_.CreateAdvertisementWatcher();
  }
  std::shared_ptr<BluetoothLeDevice> OpenLowEnergyDevice(uint64_t address, LeLookup* result) override {
    return system_.OpenLowEnergyDevice(address, result);
  }

 private:
  BluetoothSource& system_;
};

}  // namespace io

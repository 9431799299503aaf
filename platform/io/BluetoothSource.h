// What the Bluetooth stack knows of paired devices and their serial links:
// BlueZ (over D-Bus) for the authenticated devices, and the RFCOMM tty
// devices bound to a remote address for the links. Replaceable, so tests run
// without a Bluetooth stack.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/BluetoothLowEnergy.h"

namespace io {

struct BluetoothSerialLink {
  // The remote address as 12 upper-case hexadecimal digits, "_" and the
  // RFCOMM channel ("0011223344AA_C00000001").
  std::u16string entryName;
  // "COM12" for a port the COM port map names, else the kernel's name.
  std::u16string portName;
};

struct BluetoothDevice {
  uint64_t address = 0;  // 48 bits
  std::string name;      // UTF-8, as the stack reports it
  std::string id{};      // the stack's identifier of the device
};

class BluetoothSource {
 public:
  virtual ~BluetoothSource() = default;
  // Addresses of the paired devices (48 bits); empty without a stack.
  virtual std::vector<uint64_t> AuthenticatedDevices() = 0;
  virtual std::vector<BluetoothSerialLink> SerialLinks() = 0;
  // The paired devices with their names; by default the addresses alone.
  virtual std::vector<BluetoothDevice> PairedDevices();
  // A connected stream to the serial port service of a paired device, as a
  // descriptor the caller owns; -1 with the system's error code in *error.
  // By default there is no Bluetooth to connect over.
  virtual int ConnectSerialPort(uint64_t address, int* error);
  // The paired devices that speak Bluetooth LE, and those that speak
  // classic Bluetooth (a dual-mode device is in both); empty without a
  // stack or when the query fails. By default none are LE and every paired
  // device is classic.
  virtual std::vector<BluetoothDevice> PairedLowEnergyDevices();
  virtual std::vector<BluetoothDevice> PairedClassicDevices();
  // A watcher of LE advertisements; null when the stack cannot make one
  // (by default there is no LE radio).
  virtual std::unique_ptr<BluetoothAdvertisementWatcher> CreateAdvertisementWatcher();
  // The LE peripheral of this address, connected to when it is not; null
  // with the reason in *result when there is none.
  virtual std::shared_ptr<BluetoothLeDevice> OpenLowEnergyDevice(uint64_t address, LeLookup* result);
};

class BluezSource final : public BluetoothSource {
 public:
  std::vector<uint64_t> AuthenticatedDevices() override;
  std::vector<BluetoothSerialLink> SerialLinks() override;
  std::vector<BluetoothDevice> PairedDevices() override;
  // An RFCOMM socket to the channel that the device's service discovery
  // gives for the serial port profile.
  int ConnectSerialPort(uint64_t address, int* error) override;
  // Devices of BlueZ: LE when its address type is random or it reports no
  // device class, classic when it reports one.
  std::vector<BluetoothDevice> PairedLowEnergyDevices() override;
  std::vector<BluetoothDevice> PairedClassicDevices() override;
  // Discovery on the first adapter with an LE filter; each report of a
  // device's RSSI is an advertisement.
  std::unique_ptr<BluetoothAdvertisementWatcher> CreateAdvertisementWatcher() override;
  // Device1, its GattService1, GattCharacteristic1 and GattDescriptor1
  // objects; notifications by StartNotify and StopNotify read back from
  // Notifying, values and links from their property changes.
  std::shared_ptr<BluetoothLeDevice> OpenLowEnergyDevice(uint64_t address, LeLookup* result) override;
};

// Replaces the source every check uses; null returns to BlueZ, with the
// Bluetooth serial ports of AURELON_BLUETOOTH_PORTS as paired devices when
// it lists some (ListedBluetoothSource.h). The source must outlive its use.
void SetBluetoothSource(BluetoothSource* source);
BluetoothSource& CurrentBluetoothSource();

}  // namespace io

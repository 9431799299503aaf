// What the Bluetooth stack knows of paired devices and their serial links:
// BlueZ (over D-Bus) for the authenticated devices, and the RFCOMM tty
// devices bound to a remote address for the links. Replaceable, so tests run
// without a Bluetooth stack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
};

class BluezSource final : public BluetoothSource {
 public:
  std::vector<uint64_t> AuthenticatedDevices() override;
  std::vector<BluetoothSerialLink> SerialLinks() override;
  std::vector<BluetoothDevice> PairedDevices() override;
  // An RFCOMM socket to the channel that the device's service discovery
  // gives for the serial port profile.
  int ConnectSerialPort(uint64_t address, int* error) override;
};

// Replaces the source every check uses; null returns to BlueZ. The source
// must outlive its use.
void SetBluetoothSource(BluetoothSource* source);
BluetoothSource& CurrentBluetoothSource();

}  // namespace io

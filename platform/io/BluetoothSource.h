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

class BluetoothSource {
 public:
  virtual ~BluetoothSource() = default;
  // Addresses of the paired devices (48 bits); empty without a stack.
  virtual std::vector<uint64_t> AuthenticatedDevices() = 0;
  virtual std::vector<BluetoothSerialLink> SerialLinks() = 0;
};

class BluezSource final : public BluetoothSource {
 public:
  std::vector<uint64_t> AuthenticatedDevices() override;
  std::vector<BluetoothSerialLink> SerialLinks() override;
};

// Replaces the source every check uses; null returns to BlueZ. The source
// must outlive its use.
void SetBluetoothSource(BluetoothSource* source);
BluetoothSource& CurrentBluetoothSource();

}  // namespace io

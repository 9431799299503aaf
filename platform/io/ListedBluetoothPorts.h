// Bluetooth serial ports that stand in for a paired device's serial link:
// AURELON_BLUETOOTH_PORTS names each port and the tty behind it
// ("COM12=/dev/pts/5;COM13=/dev/pts/6"), so a pseudo-terminal with a
// simulated wireless device behind it is a paired device's port as the
// serial port checks and the device lists see one. Each listed port is a
// serial port of the COM port map (ComPortMap.h) and, in the Bluetooth
// source (BluetoothSource.h), a paired classic device whose serial link it
// is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace io {

inline constexpr const char* kBluetoothPortsVariable = "AURELON_BLUETOOTH_PORTS";

struct ListedBluetoothPort {
  int number = 0;     // COMn
  std::string path;   // the tty
  uint64_t address = 0;  // the stand-in device's, one for each port
};

// The listed ports whose names are COM port names, in order.
std::vector<ListedBluetoothPort> ListedBluetoothPorts();

}  // namespace io

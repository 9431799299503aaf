// The tty devices udev knows, with the attributes the port sources read.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace io {

struct UdevTtyDevice {
  std::string sysname;  // "ttyS0", "ttyUSB0", "rfcomm0"
  std::string devnode;  // "/dev/ttyS0"
  bool hasHardware = false;  // a device below it, or an RFCOMM link
  std::string model;  // udev's model name, or empty
  std::string address;  // RFCOMM: the remote address ("00:11:22:33:44:AA")
  std::string channel;  // RFCOMM: the channel
};

// None when udev cannot be asked.
std::optional<std::vector<UdevTtyDevice>> UdevTtyDevices();

// "COMn" when the COM port map names the device node, else the sysname.
std::u16string PortNameOf(const UdevTtyDevice& device);

}  // namespace io

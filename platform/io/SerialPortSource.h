// Where the serial ports of this machine come from: udev's tty devices,
// named by the COM port map (ComPortMap.h), plus the map's own entries that
// exist (a pseudo-terminal standing in for a port has no udev device).
// Replaceable, so tests can list the ports they want.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace io {

struct PresentSerialPort {
  // "COM3" for a port the map names, else the kernel's name ("ttyUSB0").
  std::u16string portName;
  // None when the device has no readable description.
  std::optional<std::u16string> description;
};

class SerialPortSource {
 public:
  virtual ~SerialPortSource() = default;
  // The present ports, or none when the enumeration cannot start.
  virtual std::optional<std::vector<PresentSerialPort>> PresentPorts() = 0;
};

class UdevSerialPortSource final : public SerialPortSource {
 public:
  std::optional<std::vector<PresentSerialPort>> PresentPorts() override;
};

// Replaces the source every enumeration uses; null returns to udev. The
// source must outlive its use.
void SetSerialPortSource(SerialPortSource* source);
SerialPortSource& CurrentSerialPortSource();

}  // namespace io

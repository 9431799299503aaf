// Where a Windows serial port name ("COM3", "\\.\COM12") lives on this
// machine. By default COMn is /dev/ttySn-1; the environment variable
// AURELON_COM_PORTS ("COM3=/dev/pts/4;COM7=/dev/ttyUSB0"), the Bluetooth
// serial ports of AURELON_BLUETOOTH_PORTS (ListedBluetoothPorts.h) and
// SetComPortPath override single ports, so a pseudo-terminal can stand in
// for a port.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace io {

// The port number of a COM name ("COM3" and "\\.\COM3" give 3), or none.
std::optional<int> ComPortNumber(std::u16string_view name);
// The same for a name of the environment's lists (ASCII).
std::optional<int> ComPortNumber(const std::string& name);
// The device path of a COM name, or none when the name is not a COM port.
std::optional<std::string> ComPortPath(std::u16string_view name);
// The ports named explicitly (environment and SetComPortPath), by number.
std::map<int, std::string> MappedComPorts();
// The COM port number a device path has: an explicit entry, else ttySn as
// COMn+1 unless that name is mapped elsewhere.
std::optional<int> ComPortOfPath(const std::string& path);
// Maps port n to a path; an empty path removes the mapping.
void SetComPortPath(int port, const std::string& path);

}  // namespace io

#include "devices/live/CSerialPortDiscriminator.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>

#include "devices/live/IQZRLive.h"
#include "io/BluetoothSource.h"
#include "io/SerialPortSource.h"
#include "win32/Utf.h"

namespace {

char16_t UpperPortLetter(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

bool StartsWithCom(std::u16string_view text) {
  return text.size() >= 3 && UpperPortLetter(text[0]) == u'C' && UpperPortLetter(text[1]) == u'O' &&
         UpperPortLetter(text[2]) == u'M';
}

// The digits after "COM", when all of `text` after it is digits.
std::optional<int32_t> PortNameNumber(std::u16string_view text) {
  if (text.size() <= 3 || !StartsWithCom(text)) return std::nullopt;
  int32_t number = 0;
  for (size_t i = 3; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9' || number > 100000) return std::nullopt;
    number = number * 10 + (text[i] - u'0');
  }
  return number;
}

// The port number of a connection name: "COM" (or "\\.\COM") and at least one
// digit from its start, ignoring case; what follows the digits does not count.
// The device-path form counts too: the scan of the ports above COM8 names
// them so, and without it no such port would pass the port check, nor would
// a paired Bluetooth port among them be opened as the plain serial link its
// wireless encoder needs.
std::optional<int32_t> ConnectionPortNumber(std::u16string_view name) {
  if (name.substr(0, 4) == u"\\\\.\\") name.remove_prefix(4);
  if (!StartsWithCom(name) || name.size() < 4 || name[3] < u'0' || name[3] > u'9') return std::nullopt;
  int32_t number = 0;
  for (size_t i = 3; i < name.size() && name[i] >= u'0' && name[i] <= u'9'; ++i) {
    if (number > 100000) return std::nullopt;
    number = number * 10 + (name[i] - u'0');
  }
  return number;
}

std::u16string ComName(int32_t number) { return u"COM" + win32::FromUtf8(std::to_string(number)); }

std::u16string UpperCased(std::u16string text) {
  std::transform(text.begin(), text.end(), text.begin(), UpperPortLetter);
  return text;
}

}  // namespace

bool CSerialPortDiscriminator::EnumeratePorts(const GUID& deviceInterface, COMPortList& list) const {
  list.clear();
  const auto ports = io::CurrentSerialPortSource().PresentPorts();
  if (!ports) return false;
  if (deviceInterface != GUID_DEVINTERFACE_COMPORT) return true;
  for (const io::PresentSerialPort& port : *ports) {
    const auto number = PortNameNumber(port.portName);
    if (number && port.description) list.push_back({*number, *port.description});
  }
  return true;
}

bool CSerialPortDiscriminator::IsBluetoothComPort(const TCHAR* name, bool pairedOnly) const {
  const auto number = ConnectionPortNumber(name ? name : u"");
  if (!number) return false;
  COMPortList ports;
  EnumerateComPorts(ports);
  const bool present =
      std::any_of(ports.begin(), ports.end(), [&](const COMPortEntry& port) { return port.number == *number; });
  if (!present) return false;
  return !pairedOnly || IsPairedDevicePort(*number);
}

bool CSerialPortDiscriminator::IsPairedDevicePort(int32_t number) {
  io::BluetoothSource& bluetooth = io::CurrentBluetoothSource();
  const std::vector<uint64_t> devices = bluetooth.AuthenticatedDevices();
  if (devices.empty()) return false;
  const std::vector<io::BluetoothSerialLink> links = bluetooth.SerialLinks();
  const std::u16string wanted = ComName(number);
  for (uint64_t address : devices) {
    // A link entry names its device by the address; the low 32 bits, in
    // upper-case hexadecimal and followed by "_", pick it out.
    char text[16];
    std::snprintf(text, sizeof text, "%X_", static_cast<unsigned>(address & 0xFFFFFFFFu));
    const std::u16string key = win32::FromUtf8(text);
    for (const io::BluetoothSerialLink& link : links) {
      if (UpperCased(link.entryName).find(key) == std::u16string::npos) continue;
      if (link.portName.find(u"COM") != std::u16string::npos && link.portName == wanted) return true;
    }
  }
  return false;
}

bool CSerialPortDiscriminator::IsCommandPortPresent(uint32_t commandBit, bool pairedOnly) const {
  if (commandBit < QZRAPI_OCCMD_COM1 || commandBit > QZRAPI_OCCMD_COM8 || !std::has_single_bit(commandBit))
    return false;
  const int32_t number = std::countr_zero(commandBit) - 1;
  return IsBluetoothComPort(ComName(number).c_str(), pairedOnly);
}

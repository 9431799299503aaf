/*
 * Lists the ports in two passes: udev's tty devices that have hardware, then the entries of the
 * COM port map that the first pass did not name and whose path exists. The source in use is one
 * process-wide pointer; while it is null, a udev source made at first use answers.
 */
#include "io/SerialPortSource.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>

#include "io/ComPortMap.h"
#include "io/ListedBluetoothPorts.h"
#include "io/UdevTty.h"
#include "win32/Utf.h"

namespace io {
namespace {

std::atomic<SerialPortSource*> g_serialPortSource{nullptr};

constexpr const char16_t* kBluetoothLink = u"Standard Serial over Bluetooth link";
constexpr const char16_t* kSerialPort = u"Communications Port";

std::u16string DescriptionOf(const UdevTtyDevice& device) {
  // The model wins over the address, so a Bluetooth device that reports a model is described by
  // it.
  if (!device.model.empty()) return win32::FromUtf8(device.model);
  if (!device.address.empty()) return kBluetoothLink;
  return kSerialPort;
}

// A mapped port is described as the kind of port it stands in for.
std::u16string DescriptionOfMapped(int number) {
  const auto listed = ListedBluetoothPorts();
  const bool bluetooth = std::any_of(listed.begin(), listed.end(), [&](const auto& p) { return p.number == number; });
  return bluetooth ? kBluetoothLink : kSerialPort;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::optional<std::vector<PresentSerialPort>> UdevSerialPortSource::PresentPorts() {
  const auto devices = UdevTtyDevices();
  // No list at all is passed on as none, so that the caller can tell a failed enumeration from a
  // machine without ports.
  if (!devices) return std::nullopt;
  std::vector<PresentSerialPort> ports;
  for (const UdevTtyDevice& device : *devices)
    if (device.hasHardware) ports.push_back({PortNameOf(device), DescriptionOf(device)});
  // Ports named by the map that udev does not know (pseudo-terminals).
  for (const auto& [number, path] : MappedComPorts()) {
    const std::u16string name = u"COM" + win32::FromUtf8(std::to_string(number));
    // Names are compared, not paths: once udev's pass has given "COM3", the map's entry 3 adds
    // nothing.
    const bool listed = std::any_of(ports.begin(), ports.end(), [&](const auto& p) { return p.portName == name; });
    if (!listed && Exists(path)) ports.push_back({name, DescriptionOfMapped(number)});
  }
  return ports;
}

void SetSerialPortSource(SerialPortSource* source) { g_serialPortSource = source; }

SerialPortSource& CurrentSerialPortSource() {
  static UdevSerialPortSource udev;
  SerialPortSource* source = g_serialPortSource;
  return source ? *source : udev;
}

}  // namespace io

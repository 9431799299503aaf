#include "io/SerialPortSource.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>

#include "io/ComPortMap.h"
#include "io/UdevTty.h"
#include "win32/Utf.h"

namespace io {
namespace {

std::atomic<SerialPortSource*> g_serialPortSource{nullptr};

std::u16string DescriptionOf(const UdevTtyDevice& device) {
  if (!device.model.empty()) return win32::FromUtf8(device.model);
  if (!device.address.empty()) return u"Standard Serial over Bluetooth link";
  return u"Communications Port";
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::optional<std::vector<PresentSerialPort>> UdevSerialPortSource::PresentPorts() {
  const auto devices = UdevTtyDevices();
  if (!devices) return std::nullopt;
  std::vector<PresentSerialPort> ports;
  for (const UdevTtyDevice& device : *devices)
    if (device.hasHardware) ports.push_back({PortNameOf(device), DescriptionOf(device)});
  // Ports named by the map that udev does not know (pseudo-terminals).
  for (const auto& [number, path] : MappedComPorts()) {
    const std::u16string name = u"COM" + win32::FromUtf8(std::to_string(number));
    const bool listed = std::any_of(ports.begin(), ports.end(), [&](const auto& p) { return p.portName == name; });
    if (!listed && Exists(path)) ports.push_back({name, u"Communications Port"});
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

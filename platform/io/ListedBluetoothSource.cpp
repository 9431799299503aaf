#include "io/ListedBluetoothSource.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "io/ListedBluetoothPorts.h"
#include "win32/Utf.h"

namespace io {
namespace {

std::string PortName(const ListedBluetoothPort& port) { return "COM" + std::to_string(port.number); }

std::vector<BluetoothDevice> ListedDevices() {
  std::vector<BluetoothDevice> devices;
  for (const ListedBluetoothPort& port : ListedBluetoothPorts())
    devices.push_back({port.address, "Serial port " + PortName(port), PortName(port)});
  return devices;
}

// Takes the first list by value, since it is extended and returned.
template <class T>
std::vector<T> Joined(std::vector<T> first, const std::vector<T>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

std::vector<uint64_t> ListedBluetoothSource::AuthenticatedDevices() {
  std::vector<uint64_t> addresses = system_.AuthenticatedDevices();
  for (const ListedBluetoothPort& port : ListedBluetoothPorts()) addresses.push_back(port.address);
  return addresses;
}

// A link entry as the stack's own: the address in twelve digits and the
// serial port service's channel, 1.
std::vector<BluetoothSerialLink> ListedBluetoothSource::SerialLinks() {
  std::vector<BluetoothSerialLink> links = system_.SerialLinks();
  for (const ListedBluetoothPort& port : ListedBluetoothPorts()) {
    char entry[48];
    // COM12 has the address 0x02AE5100000C, so its entry reads "02AE5100000C_C00000001".
    std::snprintf(entry, sizeof entry, "%012llX_C%08u", static_cast<unsigned long long>(port.address), 1u);
    links.push_back({win32::FromUtf8(entry), win32::FromUtf8(PortName(port))});
  }
  return links;
}

std::vector<BluetoothDevice> ListedBluetoothSource::PairedDevices() {
  return Joined(system_.PairedDevices(), ListedDevices());
}

std::vector<BluetoothDevice> ListedBluetoothSource::PairedClassicDevices() {
  return Joined(system_.PairedClassicDevices(), ListedDevices());
}

int ListedBluetoothSource::ConnectSerialPort(uint64_t address, int* error) {
  for (const ListedBluetoothPort& port : ListedBluetoothPorts()) {
    // Listed ports are tried first; the system is asked only for an address that none of them has.
    if (port.address != address) continue;
    // O_NOCTTY keeps the tty from becoming the process's controlling terminal. The caller gets the
    // descriptor, or -1 with errno in error.
    const int fd = ::open(port.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && error) *error = errno;
    return fd;
  }
  return system_.ConnectSerialPort(address, error);
}

}  // namespace io

#include "io/ListedBluetoothPorts.h"

#include "io/ComPortMap.h"
#include "io/NamedPaths.h"

namespace io {
namespace {

// The stand-in devices' addresses: a locally administered prefix and the
// port number, so that their low 32 bits, by which a port's link entry is
// found, differ from port to port and from a real device's.
constexpr uint64_t kStandInAddresses = 0x02AE51000000ull;

}  // namespace

std::vector<ListedBluetoothPort> ListedBluetoothPorts() {
  std::vector<ListedBluetoothPort> ports;
  for (const NamedPath& entry : NamedPathsOf(kBluetoothPortsVariable))
    if (const auto number = ComPortNumber(entry.name))
      ports.push_back({*number, entry.path, kStandInAddresses | static_cast<uint64_t>(*number)});
  return ports;
}

}  // namespace io

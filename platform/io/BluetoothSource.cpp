#include "io/BluetoothSource.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "io/BluezObjects.h"
#include "io/ListedBluetoothPorts.h"
#include "io/ListedBluetoothSource.h"
#include "io/UdevTty.h"
#include "win32/Utf.h"

#ifdef AURELON_HAVE_GIO
#include <gio/gio.h>
#endif

namespace io {
namespace {

std::atomic<BluetoothSource*> g_bluetoothSource{nullptr};

}  // namespace

// "00:11:22:33:44:AA" as a number; none for anything else.
std::optional<uint64_t> ParseBluetoothAddress(const std::string& text) {
  if (text.size() != 17) return std::nullopt;
  uint64_t address = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i % 3 == 2) {
      if (c != ':') return std::nullopt;
      continue;
    }
    const int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    address = address << 4 | static_cast<uint64_t>(digit);
  }
  return address;
}

#ifdef AURELON_HAVE_GIO
BusPtr SystemBus() {
  GError* error = nullptr;
  BusPtr bus(g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error));
  g_clear_error(&error);
  // A bus that goes away ends our calls, not the process.
  if (bus) g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
  return bus;
}

VariantPtr ManagedObjects(GDBusConnection* bus) {
  GError* error = nullptr;
  VariantPtr reply(g_dbus_connection_call_sync(bus, "org.bluez", "/", "org.freedesktop.DBus.ObjectManager",
                                               "GetManagedObjects", nullptr, G_VARIANT_TYPE("(a{oa{sa{sv}}})"),
                                               G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, &error));
  g_clear_error(&error);
  return reply;
}

namespace {

VariantPtr BluezObjects() {
  const BusPtr bus = SystemBus();
  return bus ? ManagedObjects(bus.get()) : nullptr;
}

enum class Mode { kAny, kLowEnergy, kClassic };

// A BlueZ device object that is paired and speaks the mode, with its name
// (empty when it has none) and its object path as its identifier.
std::optional<BluetoothDevice> PairedDevice(const char* path, GVariant* properties, Mode mode) {
  gboolean paired = FALSE;
  const char* address = nullptr;
  if (!g_variant_lookup(properties, "Paired", "b", &paired) || !paired) return std::nullopt;
  if (!g_variant_lookup(properties, "Address", "&s", &address)) return std::nullopt;
  const auto number = ParseBluetoothAddress(address);
  if (!number) return std::nullopt;
  guint32 deviceClass = 0;
  const bool classic = g_variant_lookup(properties, "Class", "u", &deviceClass);
  const char* addressType = nullptr;
  g_variant_lookup(properties, "AddressType", "&s", &addressType);
  const bool lowEnergy = !classic || (addressType && std::string(addressType) == "random");
  if ((mode == Mode::kLowEnergy && !lowEnergy) || (mode == Mode::kClassic && !classic)) return std::nullopt;
  const char* name = nullptr;
  g_variant_lookup(properties, "Name", "&s", &name);
  return BluetoothDevice{*number, name ? name : "", path};
}

}  // namespace
#endif

namespace {

std::vector<BluetoothDevice> BluezPairedDevices([[maybe_unused]] int mode) {
  std::vector<BluetoothDevice> devices;
#ifdef AURELON_HAVE_GIO
  const VariantPtr reply = BluezObjects();
  if (!reply) return devices;
  VariantPtr objects(g_variant_get_child_value(reply.get(), 0));
  GVariantIter objectIter;
  g_variant_iter_init(&objectIter, objects.get());
  const char* path = nullptr;
  GVariant* interfaces = nullptr;
  while (g_variant_iter_next(&objectIter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
    VariantPtr owned(interfaces);
    VariantPtr device(g_variant_lookup_value(interfaces, "org.bluez.Device1", G_VARIANT_TYPE("a{sv}")));
    if (!device) continue;
    if (auto paired = PairedDevice(path, device.get(), static_cast<Mode>(mode))) devices.push_back(std::move(*paired));
  }
#endif
  return devices;
}

}  // namespace

std::vector<BluetoothDevice> BluetoothSource::PairedDevices() {
  std::vector<BluetoothDevice> devices;
  for (uint64_t address : AuthenticatedDevices()) devices.push_back({address, {}});
  return devices;
}

int BluetoothSource::ConnectSerialPort(uint64_t, int* error) {
  if (error) *error = EAFNOSUPPORT;
  return -1;
}

std::vector<uint64_t> BluezSource::AuthenticatedDevices() {
  std::vector<uint64_t> addresses;
  for (const auto& device : PairedDevices()) addresses.push_back(device.address);
  return addresses;
}

std::vector<BluetoothDevice> BluetoothSource::PairedLowEnergyDevices() { return {}; }

std::vector<BluetoothDevice> BluetoothSource::PairedClassicDevices() { return PairedDevices(); }

std::unique_ptr<BluetoothAdvertisementWatcher> BluetoothSource::CreateAdvertisementWatcher() { return nullptr; }

std::shared_ptr<BluetoothLeDevice> BluetoothSource::OpenLowEnergyDevice(uint64_t, LeLookup* result) {
  if (result) *result = LeLookup::kNotCompleted;
  return nullptr;
}

std::vector<BluetoothDevice> BluezSource::PairedDevices() { return BluezPairedDevices(0); }
std::vector<BluetoothDevice> BluezSource::PairedLowEnergyDevices() { return BluezPairedDevices(1); }
std::vector<BluetoothDevice> BluezSource::PairedClassicDevices() { return BluezPairedDevices(2); }

std::vector<BluetoothSerialLink> BluezSource::SerialLinks() {
  std::vector<BluetoothSerialLink> links;
  const auto devices = UdevTtyDevices();
  if (!devices) return links;
  for (const UdevTtyDevice& device : *devices) {
    const auto address = ParseBluetoothAddress(device.address);
    if (!address) continue;
    char entry[48];
    std::snprintf(entry, sizeof entry, "%012llX_C%08u", static_cast<unsigned long long>(*address),
                  static_cast<unsigned>(std::strtoul(device.channel.c_str(), nullptr, 10)));
    links.push_back({win32::FromUtf8(entry), PortNameOf(device)});
  }
  return links;
}

void SetBluetoothSource(BluetoothSource* source) { g_bluetoothSource = source; }

BluetoothSource& CurrentBluetoothSource() {
  static BluezSource bluez;
  static ListedBluetoothSource listed(bluez);
  if (BluetoothSource* source = g_bluetoothSource) return *source;
  if (ListedBluetoothPorts().empty()) return bluez;
  return listed;
}

}  // namespace io

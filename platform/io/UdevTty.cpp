/*
 * Lists the tty devices through libudev and turns them into plain records, from which PortNameOf
 * derives a port name. UdevTtyDevices scans the tty subsystem and hands what it finds to Describe,
 * which copies the attributes into owned strings before the udev objects are released. Built
 * without AURELON_HAVE_LIBUDEV, the query answers nullopt, while PortNameOf works as before.
 */
#include "io/UdevTty.h"

#include "io/ComPortMap.h"
#include "win32/Utf.h"

#ifdef AURELON_HAVE_LIBUDEV
#include <libudev.h>

#include <memory>
#endif

namespace io {

#ifdef AURELON_HAVE_LIBUDEV
namespace {

struct UdevRelease {
  void operator()(udev* u) const { udev_unref(u); }
  void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
  void operator()(udev_device* d) const { udev_device_unref(d); }
};

// udev returns null for an attribute the device lacks, and a std::string must not be built from
// null.
std::string Text(const char* value) { return value ? value : ""; }

UdevTtyDevice Describe(udev_device* device) {
  UdevTtyDevice tty;
  tty.sysname = Text(udev_device_get_sysname(device));
  tty.devnode = Text(udev_device_get_devnode(device));
  tty.model = Text(udev_device_get_property_value(device, "ID_MODEL_FROM_DATABASE"));
  if (tty.model.empty()) tty.model = Text(udev_device_get_property_value(device, "ID_MODEL"));
  const bool rfcomm = tty.sysname.rfind("rfcomm", 0) == 0;
  if (rfcomm) {
    tty.address = Text(udev_device_get_sysattr_value(device, "address"));
    tty.channel = Text(udev_device_get_sysattr_value(device, "channel"));
  }
  // Legacy serial ports are listed whether a UART answers or not; type 0
  // means none does.
  const std::string type = Text(udev_device_get_sysattr_value(device, "type"));
  // A tty with a parent and type "0" is rejected; one with a parent but no type attribute reads as
  // "" and passes. RFCOMM needs neither.
  tty.hasHardware = rfcomm || (udev_device_get_parent(device) != nullptr && type != "0");
  return tty;
}

}  // namespace

std::optional<std::vector<UdevTtyDevice>> UdevTtyDevices() {
  std::unique_ptr<udev, UdevRelease> context(udev_new());
  if (!context) return std::nullopt;
  std::unique_ptr<udev_enumerate, UdevRelease> enumeration(udev_enumerate_new(context.get()));
  if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "tty") < 0 ||
      udev_enumerate_scan_devices(enumeration.get()) < 0)
    return std::nullopt;
  std::vector<UdevTtyDevice> devices;
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
    std::unique_ptr<udev_device, UdevRelease> device(
        udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
    // A device removed since the scan gives null here and is left out; the rest of the list stays
    // valid.
    if (device) devices.push_back(Describe(device.get()));
  }
  return devices;
}
#else
std::optional<std::vector<UdevTtyDevice>> UdevTtyDevices() { return std::nullopt; }
#endif

std::u16string PortNameOf(const UdevTtyDevice& device) {
  if (const auto number = ComPortOfPath(device.devnode)) return u"COM" + win32::FromUtf8(std::to_string(*number));
  return win32::FromUtf8(device.sysname);
}

}  // namespace io

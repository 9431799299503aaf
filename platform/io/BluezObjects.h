// What the BlueZ back end's files share: the address texts BlueZ uses and,
// where GIO is built in, the system bus and BlueZ's managed objects.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#ifdef AURELON_HAVE_GIO
#include <gio/gio.h>
#endif

namespace io {

// "00:11:22:33:44:AA" as a number; none for anything else.
std::optional<uint64_t> ParseBluetoothAddress(const std::string& text);

#ifdef AURELON_HAVE_GIO
template <class T, void (*Free)(T*)>
struct GRelease {
  void operator()(T* value) const { Free(value); }
};
inline void UnrefBus(GDBusConnection* bus) { g_object_unref(bus); }
using BusPtr = std::unique_ptr<GDBusConnection, GRelease<GDBusConnection, UnrefBus>>;
using VariantPtr = std::unique_ptr<GVariant, GRelease<GVariant, g_variant_unref>>;

// The system bus (DBUS_SYSTEM_BUS_ADDRESS where it is set); null without.
BusPtr SystemBus();
// BlueZ's objects as (a{oa{sa{sv}}}); null when BlueZ does not answer.
VariantPtr ManagedObjects(GDBusConnection* bus);
#endif

}  // namespace io

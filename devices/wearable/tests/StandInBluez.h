// A stand-in BlueZ for tests: a private dbus-daemon of its own, reached as
// the system bus through DBUS_SYSTEM_BUS_ADDRESS (never the machine's bus),
// and a small GDBus server owning "org.bluez" that exports an adapter and
// the devices a test names through ObjectManager. The adapter discovers
// (SetDiscoveryFilter, StartDiscovery, StopDiscovery); devices connect
// (Connect), advertise (RSSI and ManufacturerData changes, or a new device
// announced by InterfacesAdded), and a device with a GATT layout has one
// Zentr service with its data characteristic (and its configuration
// descriptor) and command characteristic, whose StartNotify and StopNotify
// switch Notifying and whose value notifications the test sends.
#pragma once

#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"

namespace orvotest {

// One device a test puts on the bus. Its position in the list given to StandInBluez is the index
// used in object paths and in the methods that take one; the address is just a property.
struct StandInDevice {
  std::string address;  // "00:11:22:33:44:55"
  std::string name;
  bool paired = true;
  uint32_t deviceClass = 0;  // a classic device's class; 0 for an LE device
  bool gatt = false;         // the Zentr service, characteristics and descriptor
};

// D-Bus calls are answered on a thread of its own while the test drives it from another, so the
// changing state of adapter and devices is guarded by lock_. Setup problems do not throw: a test
// has to check Ready() before it uses the bus.
class StandInBluez {
 public:
  explicit StandInBluez(std::vector<StandInDevice> devices) : devices_(std::move(devices)) {
    StartDaemon();
    // Without an address no thread or loop exists, and Ready() stays false.
    if (address_.empty()) return;
    environment_.Set("DBUS_SYSTEM_BUS_ADDRESS", address_);
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    thread_ = std::thread([this] { Serve(); });
    std::unique_lock lock(lock_);
    // Waits for either outcome, so a failure ends the wait early. The condition is checked first,
    // which covers a name acquired before the wait began.
    ready_.wait_for(lock, std::chrono::seconds(10), [this] { return owned_ || failed_; });
  }
  ~StandInBluez() {
    if (loop_) {
      // Hands the quit to the context, so it runs on the serving thread inside its loop.
      g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      }, loop_);
      // Serve still uses the loop and the context while it cleans up, so both are released after
      // the join. The daemon goes last, so the name and the connection are given up while the bus
      // still runs.
      thread_.join();
      g_main_loop_unref(loop_);
      g_main_context_unref(context_);
    }
    // A failed fork leaves -1 here, and kill with -1 would signal every process the user may
    // signal.
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      // Reaps the child, so no zombie stays behind for the rest of the test run.
      waitpid(daemon_, nullptr, 0);
    }
  }
  // The daemon runs and the stand-in owns "org.bluez" on it.
  bool Ready() const { return owned_; }

  // The path carries the index, not the address as on a real BlueZ: index 2 is
  // /org/bluez/hci0/dev_2. IndexOf reads it back, so the two must change together.
  static std::string DevicePath(size_t index) { return "/org/bluez/hci0/dev_" + std::to_string(index); }
  static std::string DataPath(size_t index) { return DevicePath(index) + "/service0/char0"; }

  // The adapter's discovery and the transport its filter asked for.
  bool Discovering() {
    std::lock_guard guard(lock_);
    return discovering_;
  }
  std::string DiscoveryTransport() {
    std::lock_guard guard(lock_);
    return transport_;
  }
  bool Notifying(size_t index) {
    std::lock_guard guard(lock_);
    return states_[index].notifying;
  }
  bool Connected(size_t index) {
    std::lock_guard guard(lock_);
    return states_[index].connected;
  }
  // A known device heard advertising: its RSSI and manufacturer data change.
  void Advertise(size_t index, int16_t rssi, const std::vector<uint8_t>& manufacturerData) {
    {
      // The state is stored before the signal goes out, so a client that answers the signal with a
      // query gets the new values. The inner scope frees the lock before the signal is flushed,
      // and the serving thread can go on meanwhile.
      std::lock_guard guard(lock_);
      states_[index].rssi = rssi;
      states_[index].manufacturerData = manufacturerData;
    }
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&changed, "{sv}", "RSSI", g_variant_new_int16(rssi));
    g_variant_builder_add(&changed, "{sv}", "ManufacturerData", ManufacturerData(manufacturerData));
    EmitChanged(DevicePath(index), "org.bluez.Device1", g_variant_builder_end(&changed));
  }
  // A device heard for the first time, announced with its properties.
  void Announce(const std::string& address, const std::string& name, int16_t rssi) {
    GVariant* properties = g_variant_new_parsed("{'org.bluez.Device1': {'Address': <%s>, 'Name': <%s>, 'RSSI': <%n>}}",
                                                address.c_str(), name.c_str(), rssi);
    // This is a signal alone: the new device has no entry in devices_, no object is registered at
    // its path and GetManagedObjects does not list it. Repeated calls announce the same path.
    Emit("/", "org.freedesktop.DBus.ObjectManager", "InterfacesAdded",
         g_variant_new("(o@a{sa{sv}})", "/org/bluez/hci0/dev_new", properties));
  }
  // A value notification of the data characteristic; sent only while it
  // notifies, as BlueZ does.
  bool Notify(size_t index, const std::vector<uint8_t>& value) {
    {
      std::lock_guard guard(lock_);
      // False tells the test that nothing was sent.
      if (!states_[index].notifying) return false;
    }
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&changed, "{sv}", "Value", Bytes(value));
    EmitChanged(DataPath(index), "org.bluez.GattCharacteristic1", g_variant_builder_end(&changed));
    return true;
  }
  void SetConnected(size_t index, bool connected) {
    {
      std::lock_guard guard(lock_);
      states_[index].connected = connected;
      // A dropped link ends the notifications, so Notify returns false until the client connects
      // and calls StartNotify again.
      if (!connected) states_[index].notifying = false;
    }
    EmitChanged(DevicePath(index), "org.bluez.Device1",
                g_variant_new_parsed("{'Connected': <%b>}", static_cast<gboolean>(connected)));
  }

 private:
  // Writes a configuration, starts dbus-daemon with its standard output on a pipe and reads the
  // address it prints there. On failure address_ stays empty, which the constructor checks.
  void StartDaemon() {
    const auto config = folder_.path() / "bus.conf";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the daemon reads it. With unix:dir the daemon makes its socket in the temporary
    // folder, and the policy lets a client own names and send freely.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>custom</type><listen>unix:dir="
                          << folder_.path().string()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n";
    int fds[2];
    if (pipe(fds) != 0) return;
    daemon_ = fork();
    if (daemon_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      const std::string file = "--config-file=" + config.string();
      // The daemon inherits the pipe as its standard output. With --nofork it keeps the pid that
      // fork returned, which the destructor signals and reaps.
      execlp("dbus-daemon", "dbus-daemon", file.c_str(), "--nofork", "--print-address", nullptr);
      // Reached when the daemon cannot be started. _exit leaves out the exit handlers and buffered
      // output copied from the test process.
      _exit(127);
    }
    // The parent must drop its write end, or the read below would never see the end of the pipe
    // when the daemon exits without printing an address.
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    char line[512] = {};
    if (fgets(line, sizeof line, out)) address_ = std::string(line, strcspn(line, "\n"));
    fclose(out);
  }

  // Builds the whole object tree for GetManagedObjects. It takes the lock itself, so it must be
  // called without it. One device with GATT gives six objects: the adapter, the device, its
  // service, two characteristics and a descriptor.
  GVariant* ManagedObjects() const {
    GVariantBuilder objects;
    g_variant_builder_init(&objects, G_VARIANT_TYPE("a{oa{sa{sv}}}"));
    g_variant_builder_add_parsed(&objects, "{%o, {'org.bluez.Adapter1': {'Powered': <true>}}}", "/org/bluez/hci0");
    std::lock_guard guard(lock_);
    for (size_t index = 0; index < devices_.size(); ++index) {
      const std::string path = DevicePath(index);
      g_variant_builder_add(&objects, "{o@a{sa{sv}}}", path.c_str(),
                            g_variant_new_parsed("{'org.bluez.Device1': %@a{sv}}", DeviceProperties(index)));
      if (!devices_[index].gatt) continue;
      // The tail of the Bluetooth base UUID, which turns a short form such as 00002902, the client
      // characteristic configuration descriptor, into a full UUID.
      constexpr const char* kBase = "-0000-1000-8000-00805f9b34fb";
      const std::string service = path + "/service0", data = DataPath(index), command = service + "/char1";
      g_variant_builder_add_parsed(&objects, "{%o, {'org.bluez.GattService1': {'UUID': <%s>, 'Device': <%o>}}}",
                                   service.c_str(), ("00001854" + std::string(kBase)).c_str(), path.c_str());
      g_variant_builder_add(&objects, "{o@a{sa{sv}}}", data.c_str(),
                            g_variant_new_parsed("{'org.bluez.GattCharacteristic1': %@a{sv}}",
                                                 CharacteristicProperties(index, "00002b08")));
      g_variant_builder_add(&objects, "{o@a{sa{sv}}}", command.c_str(),
                            g_variant_new_parsed("{'org.bluez.GattCharacteristic1': %@a{sv}}",
                                                 CharacteristicProperties(index, "00002b09")));
      // The descriptor and the service appear in this listing alone; Serve registers no objects at
      // their paths.
      g_variant_builder_add_parsed(
          &objects, "{%o, {'org.bluez.GattDescriptor1': {'UUID': <%s>, 'Characteristic': <%o>}}}",
          (data + "/desc0").c_str(), ("00002902" + std::string(kBase)).c_str(), data.c_str());
    }
    return g_variant_new("(a{oa{sa{sv}}})", &objects);
  }

  // The changing part of a device, kept at the same index as its entry in devices_ and guarded by
  // lock_.
  struct DeviceState {
    bool connected = false;
    bool notifying = false;
    // Empty until Advertise is called. Until then DeviceProperties leaves out both the RSSI and
    // the manufacturer data, as for a device not yet heard.
    std::optional<int16_t> rssi;
    std::vector<uint8_t> manufacturerData;
  };

  // Copies the bytes into an array of type ay, so the vector may go away afterwards. The result is
  // floating and is taken over by the container it is added to.
  static GVariant* Bytes(const std::vector<uint8_t>& bytes) {
    return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1);
  }
  static GVariant* ManufacturerData(const std::vector<uint8_t>& bytes) {
    GVariantBuilder sections;
    g_variant_builder_init(&sections, G_VARIANT_TYPE("a{qv}"));
    // No bytes give an empty dictionary, not an entry with an empty array.
    if (!bytes.empty()) g_variant_builder_add(&sections, "{qv}", static_cast<guint16>(0x0A55), Bytes(bytes));
    return g_variant_builder_end(&sections);
  }
  // Device1's properties; the caller holds the lock.
  GVariant* DeviceProperties(size_t index) const {
    const StandInDevice& device = devices_[index];
    const DeviceState& state = states_[index];
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "Address", g_variant_new_string(device.address.c_str()));
    g_variant_builder_add(&properties, "{sv}", "Name", g_variant_new_string(device.name.c_str()));
    g_variant_builder_add(&properties, "{sv}", "Paired", g_variant_new_boolean(device.paired));
    g_variant_builder_add(&properties, "{sv}", "Connected", g_variant_new_boolean(state.connected));
    // There is no separate discovery of services here, so they count as resolved as soon as the
    // device is connected.
    g_variant_builder_add(&properties, "{sv}", "ServicesResolved", g_variant_new_boolean(state.connected));
    if (device.deviceClass) g_variant_builder_add(&properties, "{sv}", "Class", g_variant_new_uint32(device.deviceClass));
    if (state.rssi) {
      g_variant_builder_add(&properties, "{sv}", "RSSI", g_variant_new_int16(*state.rssi));
      g_variant_builder_add(&properties, "{sv}", "ManufacturerData", ManufacturerData(state.manufacturerData));
    }
    return g_variant_builder_end(&properties);
  }
  // GattCharacteristic1's properties; the caller holds the lock.
  GVariant* CharacteristicProperties(size_t index, const char* prefix) const {
    const std::string uuid = std::string(prefix) + "-0000-1000-8000-00805f9b34fb";
    const std::string service = DevicePath(index) + "/service0";
    // The data characteristic mirrors the device's flag; the command characteristic reads false
    // even while the device notifies.
    const bool data = std::strcmp(prefix, "00002b08") == 0;
    return g_variant_new_parsed("{'UUID': <%s>, 'Service': <%o>, 'Notifying': <%b>}", uuid.c_str(), service.c_str(),
                                static_cast<gboolean>(data && states_[index].notifying));
  }
  // The device index of an object path under a device, or -1.
  static int IndexOf(const char* path) {
    int index = -1;
    // The scan stops after the number, so /org/bluez/hci0/dev_3/service0/char0 gives 3, while the
    // adapter's path and dev_new give -1.
    return std::sscanf(path, "/org/bluez/hci0/dev_%d", &index) == 1 ? index : -1;
  }

  void Emit(const std::string& path, const char* interface, const char* signal, GVariant* parameters) {
    g_dbus_connection_emit_signal(bus_, nullptr, path.c_str(), interface, signal, parameters, nullptr);
    // Blocks until the signal has been written to the bus, so it is on its way when the test
    // continues.
    g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
  }
  void EmitChanged(const std::string& path, const char* interface, GVariant* changed) {
    // The changed values travel in the signal itself, and the list of invalidated names stays
    // empty.
    Emit(path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
         g_variant_new("(s@a{sv}@as)", interface, changed, g_variant_new_strv(nullptr, 0)));
  }

  static GVariant* OnGetProperty(GDBusConnection*, const char*, const char* path, const char* interface,
                                 const char* name, GError**, gpointer data) {
    auto* self = static_cast<StandInBluez*>(data);
    const int index = IndexOf(path);
    if (index < 0 || index >= static_cast<int>(self->devices_.size())) return nullptr;
    std::lock_guard guard(self->lock_);
    // Builds the full dictionary and picks one value, so a property read agrees with what
    // GetManagedObjects reports. For a characteristic, char0 in the path selects the data one.
    GVariant* all = std::string(interface) == "org.bluez.Device1"
                        ? self->DeviceProperties(index)
                        : self->CharacteristicProperties(index, std::strstr(path, "char0") ? "00002b08" : "00002b09");
    // The new dictionary is floating. Sinking it makes the reference ours, so the unref below
    // frees it, while the looked-up value holds a reference of its own that passes to GDBus.
    g_variant_ref_sink(all);
    GVariant* value = g_variant_lookup_value(all, name, nullptr);
    g_variant_unref(all);
    return value;
  }

  // Adapter, device and characteristic methods; the caller holds no lock.
  GVariant* Method(const char* path, const std::string& method, GVariant* parameters) {
    // Calls are told apart by method name alone, without the interface, so a name added to two
    // interfaces would share one branch. A null result becomes a D-Bus error in OnCall.
    std::lock_guard guard(lock_);
    if (method == "SetDiscoveryFilter") {
      const char* transport = "";
      VariantPtrLike filter(g_variant_get_child_value(parameters, 0));
      // The text is borrowed from the filter and must be copied to transport_ before the filter is
      // released at the end of this block. A filter without Transport leaves it empty.
      g_variant_lookup(filter.value, "Transport", "&s", &transport);
      transport_ = transport;
    } else if (method == "StartDiscovery" || method == "StopDiscovery") {
      discovering_ = method == "StartDiscovery";
    } else if (method == "Connect" || method == "Disconnect") {
      // The index needs no check, since Device1 is registered just at the paths of known devices.
      // The call changes the state without a signal; SetConnected is what sends one.
      states_[IndexOf(path)].connected = method == "Connect";
    } else if (method == "StartNotify" || method == "StopNotify") {
      DeviceState& state = states_[IndexOf(path)];
      // Notifications need a connection, so the caller gets an error instead.
      if (!state.connected) return nullptr;
      state.notifying = method == "StartNotify";
    } else {
      return nullptr;
    }
    return g_variant_new("()");
  }
  // Gives up one reference at the end of its scope, for the child value that
  // g_variant_get_child_value hands over.
  struct VariantPtrLike {
    explicit VariantPtrLike(GVariant* v) : value(v) {}
    ~VariantPtrLike() { g_variant_unref(value); }
    GVariant* value;
  };

  static void OnCall(GDBusConnection*, const char*, const char* path, const char*, const char* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    // Runs on the serving thread and replies at once. ManagedObjects and Method each take the
    // lock, so it must not be held here.
    auto* self = static_cast<StandInBluez*>(data);
    GVariant* reply = std::string(method) == "GetManagedObjects" ? self->ManagedObjects()
                                                                 : self->Method(path, method, parameters);
    if (reply)
      g_dbus_method_invocation_return_value(invocation, reply);
    else
      g_dbus_method_invocation_return_dbus_error(invocation, "org.bluez.Error.Failed", method);
  }

  // The body of the serving thread: it connects, registers the objects, asks for the name, runs
  // the loop until the destructor quits it and then undoes these steps.
  void Serve() {
    // GDBus delivers calls and name events to the context that is the thread's default at
    // registration, so this has to come first.
    g_main_context_push_thread_default(context_);
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    // Stored before the name is requested, so it is set by the time the constructor sees owned_
    // and a test can emit signals.
    bus_ = bus;
    // The registrations below pick interfaces by their position in this text: 0 ObjectManager, 1
    // Adapter1, 2 Device1, 3 GattCharacteristic1. GDBus checks calls against it, so a new method
    // or property must be declared here as well as handled.
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
        "<node><interface name='org.freedesktop.DBus.ObjectManager'><method name='GetManagedObjects'>"
        "<arg type='a{oa{sa{sv}}}' direction='out'/></method></interface>"
        "<interface name='org.bluez.Adapter1'><method name='SetDiscoveryFilter'><arg type='a{sv}' direction='in'/>"
        "</method><method name='StartDiscovery'/><method name='StopDiscovery'/></interface>"
        "<interface name='org.bluez.Device1'><method name='Connect'/><method name='Disconnect'/>"
        "<property name='Address' type='s' access='read'/><property name='Name' type='s' access='read'/>"
        "<property name='Paired' type='b' access='read'/><property name='Connected' type='b' access='read'/>"
        "<property name='ServicesResolved' type='b' access='read'/><property name='RSSI' type='n' access='read'/>"
        "<property name='ManufacturerData' type='a{qv}' access='read'/></interface>"
        "<interface name='org.bluez.GattCharacteristic1'><method name='StartNotify'/><method name='StopNotify'/>"
        "<property name='UUID' type='s' access='read'/><property name='Service' type='o' access='read'/>"
        "<property name='Notifying' type='b' access='read'/></interface></node>",
        nullptr);
    static const GDBusInterfaceVTable vtable = {&StandInBluez::OnCall, &StandInBluez::OnGetProperty, nullptr, {}};
    guint owner = 0;
    if (bus && node) {
      g_dbus_connection_register_object(bus, "/", node->interfaces[0], &vtable, this, nullptr, nullptr);
      g_dbus_connection_register_object(bus, "/org/bluez/hci0", node->interfaces[1], &vtable, this, nullptr, nullptr);
      for (size_t index = 0; index < devices_.size(); ++index) {
        g_dbus_connection_register_object(bus, DevicePath(index).c_str(), node->interfaces[2], &vtable, this, nullptr,
                                          nullptr);
        if (!devices_[index].gatt) continue;
        // These are the two characteristic paths that ManagedObjects lists, and the two places
        // must stay in step.
        for (const std::string& path : {DataPath(index), DevicePath(index) + "/service0/char1"})
          g_dbus_connection_register_object(bus, path.c_str(), node->interfaces[3], &vtable, this, nullptr, nullptr);
      }
      // Requested after the objects are registered, so a client that sees the name appear finds
      // them in place.
      owner = g_bus_own_name_on_connection(bus, "org.bluez", G_BUS_NAME_OWNER_FLAGS_NONE,
                                           [](GDBusConnection*, const char*, gpointer self) {
                                             auto* me = static_cast<StandInBluez*>(self);
                                             std::lock_guard guard(me->lock_);
                                             me->owned_ = true;
                                             me->ready_.notify_all();
                                           },
                                           [](GDBusConnection*, const char*, gpointer self) {
                                             auto* me = static_cast<StandInBluez*>(self);
                                             std::lock_guard guard(me->lock_);
                                             // The name could not be had or the connection closed;
                                             // either way the constructor stops waiting.
                                             me->failed_ = true;
                                             me->ready_.notify_all();
                                           },
                                           this, nullptr);
    } else {
      // Reports the failure at once instead of letting the constructor wait its ten seconds.
      std::lock_guard guard(lock_);
      failed_ = true;
      ready_.notify_all();
    }
    g_clear_error(&error);
    // Runs after a failure too, so the destructor can stop the thread the same way in each case.
    g_main_loop_run(loop_);
    if (owner) g_bus_unown_name(owner);
    if (node) g_dbus_node_info_unref(node);
    if (bus) {
      g_dbus_connection_close_sync(bus, nullptr, nullptr);
      g_object_unref(bus);
    }
    g_main_context_pop_thread_default(context_);
  }

  // Not changed after construction, so the serving thread reads it without the lock.
  std::vector<StandInDevice> devices_;
  // One state for each device. It is sized from devices_, which therefore has to be declared
  // before it.
  std::vector<DeviceState> states_{devices_.size()};
  GDBusConnection* bus_ = nullptr;
  bool discovering_ = false;
  std::string transport_;
  // Holds the configuration and the daemon's socket. The destructor's body ends the daemon before
  // this member is destroyed.
  TempDir folder_;
  ScopedEnvironment environment_;
  std::string address_;
  pid_t daemon_ = -1;
  GMainContext* context_ = nullptr;
  // Null when the daemon gave no address, which tells the destructor that there is no thread to
  // join.
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
  mutable std::mutex lock_;  // the readiness, and the state of the adapter and devices
  std::condition_variable ready_;
  bool owned_ = false;
  bool failed_ = false;
};

}  // namespace orvotest

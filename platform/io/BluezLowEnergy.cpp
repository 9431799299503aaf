// Bluetooth LE on BlueZ over GDBus: discovery on the first adapter with an
// LE filter, Device1 with its GATT objects, and the signals of their
// property changes delivered on a GLib loop of the watcher's or device's
// own.
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "io/BluetoothSource.h"
#include "io/BluezObjects.h"
#include "win32/Time.h"

namespace io {

#ifdef AURELON_HAVE_GIO
namespace {

constexpr const char* kBluez = "org.bluez";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kDevice = "org.bluez.Device1";
constexpr const char* kService = "org.bluez.GattService1";
constexpr const char* kCharacteristic = "org.bluez.GattCharacteristic1";
constexpr const char* kDescriptor = "org.bluez.GattDescriptor1";

// A method call; its reply, or null when it failed.
VariantPtr Call(GDBusConnection* bus, const std::string& path, const char* interface, const char* method,
                GVariant* parameters, const GVariantType* reply = nullptr) {
  GError* error = nullptr;
  VariantPtr result(g_dbus_connection_call_sync(bus, kBluez, path.c_str(), interface, method, parameters, reply,
                                                G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, &error));
  g_clear_error(&error);
  return result;
}

VariantPtr Property(GDBusConnection* bus, const std::string& path, const char* interface, const char* name) {
  VariantPtr reply = Call(bus, path, kProperties, "Get", g_variant_new("(ss)", interface, name), G_VARIANT_TYPE("(v)"));
  if (!reply) return nullptr;
  GVariant* value = nullptr;
  g_variant_get(reply.get(), "(v)", &value);
  return VariantPtr(value);
}

bool BooleanProperty(GDBusConnection* bus, const std::string& path, const char* interface, const char* name) {
  const VariantPtr value = Property(bus, path, interface, name);
  return value && g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value.get());
}

// The path of the first object with this interface whose properties hold
// every text pair asked for; empty when none does.
std::string FindObject(GVariant* reply, const char* interface,
                       const std::vector<std::pair<const char*, std::string>>& match) {
  VariantPtr objects(g_variant_get_child_value(reply, 0));
  GVariantIter iter;
  g_variant_iter_init(&iter, objects.get());
  const char* path = nullptr;
  GVariant* interfaces = nullptr;
  while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
    VariantPtr owned(interfaces);
    VariantPtr properties(g_variant_lookup_value(interfaces, interface, G_VARIANT_TYPE("a{sv}")));
    if (!properties) continue;
    bool all = true;
    for (const auto& [name, wanted] : match) {
      VariantPtr value(g_variant_lookup_value(properties.get(), name, nullptr));
      const bool text = value && (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING) ||
                                  g_variant_is_of_type(value.get(), G_VARIANT_TYPE_OBJECT_PATH));
      all = all && text && g_ascii_strcasecmp(g_variant_get_string(value.get(), nullptr), wanted.c_str()) == 0;
    }
    if (all) return path;
  }
  return {};
}

// The object of this interface matching the pairs, looked up afresh.
std::string LookUp(GDBusConnection* bus, const char* interface,
                   const std::vector<std::pair<const char*, std::string>>& match) {
  const VariantPtr reply = ManagedObjects(bus);
  return reply ? FindObject(reply.get(), interface, match) : std::string();
}

// A GLib loop on a thread of its own, where the signals subscribed through
// it are delivered. Callbacks run under a lock that Unsubscribe takes, so a
// callback is not running, and never runs again, once its subscription has
// been removed.
class SignalLoop {
 public:
  using Callback = std::function<void(const char* path, GVariant* parameters)>;

  explicit SignalLoop(BusPtr bus)
      : bus_(std::move(bus)), context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
    thread_ = std::thread([this] {
      g_main_context_push_thread_default(context_);
      g_main_loop_run(loop_);
      g_main_context_pop_thread_default(context_);
    });
  }
  ~SignalLoop() {
    RunOnLoop([this] { g_main_loop_quit(loop_); });
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }
  SignalLoop(const SignalLoop&) = delete;
  SignalLoop& operator=(const SignalLoop&) = delete;

  GDBusConnection* Bus() const { return bus_.get(); }

  // Signals of BlueZ of this interface and member, on one path or any
  // (null), whose first argument is arg0 when one is given.
  guint Subscribe(const char* interface, const char* member, const char* path, const char* arg0, Callback callback) {
    const uint64_t key = ++lastKey_;
    {
      std::lock_guard guard(lock_);
      callbacks_[key] = std::move(callback);
    }
    guint id = 0;
    // Signals go to the main context that is the thread's default where
    // they are subscribed: the loop's.
    RunOnLoop([&] {
      id = g_dbus_connection_signal_subscribe(bus_.get(), kBluez, interface, member, path, arg0,
                                              G_DBUS_SIGNAL_FLAGS_NONE, &SignalLoop::OnSignal,
                                              new Subscription{this, key}, &Subscription::Free);
    });
    // The bus daemon takes a connection's messages in order: once it has
    // answered a call sent after the match rule, the rule is in force.
    GError* error = nullptr;
    VariantPtr(g_dbus_connection_call_sync(bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                           -1, nullptr, &error));
    g_clear_error(&error);
    std::lock_guard guard(lock_);
    keys_[id] = key;
    return id;
  }
  void Unsubscribe(guint id) {
    if (id == 0) return;
    g_dbus_connection_signal_unsubscribe(bus_.get(), id);
    std::lock_guard guard(lock_);
    callbacks_.erase(keys_[id]);
    keys_.erase(id);
  }

 private:
  struct Subscription {
    SignalLoop* loop;
    uint64_t key;
    static void Free(gpointer self) { delete static_cast<Subscription*>(self); }
  };

  static void OnSignal(GDBusConnection*, const char*, const char* path, const char*, const char*,
                       GVariant* parameters, gpointer data) {
    auto* subscription = static_cast<Subscription*>(data);
    SignalLoop* self = subscription->loop;
    std::lock_guard guard(self->lock_);
    const auto found = self->callbacks_.find(subscription->key);
    if (found != self->callbacks_.end()) found->second(path, parameters);
  }

  template <class F>
  void RunOnLoop(F&& work) {
    struct Task {
      std::function<void()> work;
      std::promise<void> done;
    } task{std::forward<F>(work), {}};
    auto done = task.done.get_future();
    g_main_context_invoke(
        context_,
        [](gpointer data) -> gboolean {
          auto* t = static_cast<Task*>(data);
          t->work();
          t->done.set_value();
          return G_SOURCE_REMOVE;
        },
        &task);
    done.wait();
  }

  BusPtr bus_;
  GMainContext* context_;
  GMainLoop* loop_;
  std::thread thread_;
  std::mutex lock_;
  uint64_t lastKey_ = 0;
  std::map<uint64_t, Callback> callbacks_;
  std::map<guint, uint64_t> keys_;
};

// The changed properties of a PropertiesChanged signal, (sa{sv}as).
VariantPtr ChangedProperties(GVariant* parameters) { return VariantPtr(g_variant_get_child_value(parameters, 1)); }

// One subscription to the property changes of one object, ended with it.
class PropertyWatch {
 public:
  PropertyWatch(std::shared_ptr<SignalLoop> loop, std::string path, const char* interface)
      : loop_(std::move(loop)), path_(std::move(path)), interface_(interface) {}
  ~PropertyWatch() { Set(nullptr); }
  void Set(std::function<void(GVariant* changed)> handler) {
    loop_->Unsubscribe(id_);
    id_ = 0;
    if (!handler) return;
    id_ = loop_->Subscribe(kProperties, "PropertiesChanged", path_.c_str(), interface_,
                           [handler = std::move(handler)](const char*, GVariant* parameters) {
                             handler(ChangedProperties(parameters).get());
                           });
  }

 private:
  std::shared_ptr<SignalLoop> loop_;
  std::string path_;
  const char* interface_;
  guint id_ = 0;
};

class BluezCharacteristic final : public GattCharacteristic {
 public:
  BluezCharacteristic(std::shared_ptr<SignalLoop> loop, std::string path)
      : loop_(loop), path_(path), values_(std::move(loop), std::move(path), kCharacteristic) {}
  std::optional<bool> HasDescriptor(const std::string& uuid) override {
    const VariantPtr reply = ManagedObjects(loop_->Bus());
    if (!reply) return std::nullopt;
    return !FindObject(reply.get(), kDescriptor, {{"Characteristic", path_}, {"UUID", uuid}}).empty();
  }
  bool WriteNotifications(bool enable) override {
    return Call(loop_->Bus(), path_, kCharacteristic, enable ? "StartNotify" : "StopNotify", nullptr) != nullptr;
  }
  std::optional<bool> ReadNotifying() override {
    const VariantPtr value = Property(loop_->Bus(), path_, kCharacteristic, "Notifying");
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN)) return std::nullopt;
    return g_variant_get_boolean(value.get()) != FALSE;
  }
  void SetValueHandler(ValueHandler handler) override {
    if (!handler) return values_.Set(nullptr);
    values_.Set([handler = std::move(handler)](GVariant* changed) {
      VariantPtr value(g_variant_lookup_value(changed, "Value", G_VARIANT_TYPE_BYTESTRING));
      if (!value) return;
      gsize count = 0;
      const auto* bytes = static_cast<const uint8_t*>(g_variant_get_fixed_array(value.get(), &count, 1));
      handler(bytes, count);
    });
  }

 private:
  std::shared_ptr<SignalLoop> loop_;
  std::string path_;
  PropertyWatch values_;
};

class BluezService final : public GattService {
 public:
  BluezService(std::shared_ptr<SignalLoop> loop, std::string path) : loop_(std::move(loop)), path_(std::move(path)) {}
  std::shared_ptr<GattCharacteristic> Characteristic(const std::string& uuid) override {
    const std::string path = LookUp(loop_->Bus(), kCharacteristic, {{"Service", path_}, {"UUID", uuid}});
    return path.empty() ? nullptr : std::make_shared<BluezCharacteristic>(loop_, path);
  }

 private:
  std::shared_ptr<SignalLoop> loop_;
  std::string path_;
};

class BluezDevice final : public BluetoothLeDevice {
 public:
  BluezDevice(std::shared_ptr<SignalLoop> loop, std::string path)
      : loop_(loop), path_(path), links_(std::move(loop), std::move(path), kDevice) {}
  bool IsConnected() override { return BooleanProperty(loop_->Bus(), path_, kDevice, "Connected"); }
  std::shared_ptr<GattService> Service(const std::string& uuid) override {
    const std::string path = LookUp(loop_->Bus(), kService, {{"Device", path_}, {"UUID", uuid}});
    return path.empty() ? nullptr : std::make_shared<BluezService>(loop_, path);
  }
  void SetConnectionHandler(ConnectionHandler handler) override {
    if (!handler) return links_.Set(nullptr);
    links_.Set([handler = std::move(handler)](GVariant* changed) {
      VariantPtr connected(g_variant_lookup_value(changed, "Connected", G_VARIANT_TYPE_BOOLEAN));
      if (connected) handler();
    });
  }

 private:
  std::shared_ptr<SignalLoop> loop_;
  std::string path_;
  PropertyWatch links_;
};

// An advertisement from a device object's properties; none without RSSI.
std::optional<BluetoothAdvertisement> Advertisement(GVariant* properties) {
  const char* address = nullptr;
  gint16 rssi = 0;
  if (!g_variant_lookup(properties, "Address", "&s", &address) || !g_variant_lookup(properties, "RSSI", "n", &rssi))
    return std::nullopt;
  const auto number = ParseBluetoothAddress(address);
  if (!number) return std::nullopt;
  BluetoothAdvertisement advertisement;
  advertisement.address = *number;
  advertisement.rssi = rssi;
  const char* name = nullptr;
  if (g_variant_lookup(properties, "Name", "&s", &name)) advertisement.name = name;
  VariantPtr sections(g_variant_lookup_value(properties, "ManufacturerData", G_VARIANT_TYPE("a{qv}")));
  if (sections && g_variant_n_children(sections.get()) > 0) {
    guint16 company = 0;
    GVariant* data = nullptr;
    g_variant_get_child(sections.get(), 0, "{qv}", &company, &data);
    VariantPtr owned(data);
    if (g_variant_is_of_type(data, G_VARIANT_TYPE_BYTESTRING)) {
      gsize count = 0;
      const auto* bytes = static_cast<const uint8_t*>(g_variant_get_fixed_array(data, &count, 1));
      advertisement.manufacturerData.assign(bytes, bytes + count);
    }
  }
  return advertisement;
}

class BluezWatcher final : public BluetoothAdvertisementWatcher {
 public:
  BluezWatcher(BusPtr bus, std::string adapter) : loop_(std::move(bus)), adapter_(std::move(adapter)) {}
  ~BluezWatcher() override { Stop(); }

  bool Start(Handler handler) override {
    Stop();
    handler_ = std::move(handler);
    added_ = loop_.Subscribe("org.freedesktop.DBus.ObjectManager", "InterfacesAdded", nullptr, nullptr,
                             [this](const char*, GVariant* parameters) {
                               VariantPtr interfaces(g_variant_get_child_value(parameters, 1));
                               VariantPtr device(
                                   g_variant_lookup_value(interfaces.get(), kDevice, G_VARIANT_TYPE("a{sv}")));
                               if (device) Report(device.get());
                             });
    changed_ = loop_.Subscribe(kProperties, "PropertiesChanged", nullptr, kDevice,
                               [this](const char* path, GVariant* parameters) {
                                 VariantPtr rssi(g_variant_lookup_value(ChangedProperties(parameters).get(), "RSSI",
                                                                        G_VARIANT_TYPE_INT16));
                                 if (!rssi) return;
                                 VariantPtr all = Call(loop_.Bus(), path, kProperties, "GetAll",
                                                       g_variant_new("(s)", kDevice), G_VARIANT_TYPE("(a{sv})"));
                                 if (!all) return;
                                 VariantPtr properties(g_variant_get_child_value(all.get(), 0));
                                 Report(properties.get());
                               });
    GVariantBuilder filter;
    g_variant_builder_init(&filter, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&filter, "{sv}", "Transport", g_variant_new_string("le"));
    g_variant_builder_add(&filter, "{sv}", "DuplicateData", g_variant_new_boolean(TRUE));
    Call(loop_.Bus(), adapter_, "org.bluez.Adapter1", "SetDiscoveryFilter", g_variant_new("(a{sv})", &filter));
    started_ = Call(loop_.Bus(), adapter_, "org.bluez.Adapter1", "StartDiscovery", nullptr) != nullptr;
    if (!started_) Unsubscribe();
    return started_;
  }
  void Stop() override {
    if (!started_) return;
    Call(loop_.Bus(), adapter_, "org.bluez.Adapter1", "StopDiscovery", nullptr);
    Unsubscribe();
    started_ = false;
  }
  bool Started() const override { return started_; }

 private:
  void Unsubscribe() {
    loop_.Unsubscribe(added_);
    loop_.Unsubscribe(changed_);
    added_ = changed_ = 0;
  }
  void Report(GVariant* properties) {
    if (auto advertisement = Advertisement(properties)) handler_(*advertisement);
  }

  SignalLoop loop_;
  std::string adapter_;
  Handler handler_;
  guint added_ = 0;
  guint changed_ = 0;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<BluetoothAdvertisementWatcher> BluezSource::CreateAdvertisementWatcher() {
  BusPtr bus = SystemBus();
  if (!bus) return nullptr;
  const std::string adapter = LookUp(bus.get(), "org.bluez.Adapter1", {});
  if (adapter.empty()) return nullptr;
  return std::make_unique<BluezWatcher>(std::move(bus), adapter);
}

std::shared_ptr<BluetoothLeDevice> BluezSource::OpenLowEnergyDevice(uint64_t address, LeLookup* result) {
  *result = LeLookup::kNotCompleted;
  BusPtr bus = SystemBus();
  if (!bus) return nullptr;
  const VariantPtr objects = ManagedObjects(bus.get());
  if (!objects) return nullptr;
  char text[18];
  std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", unsigned(address >> 40 & 0xFF),
                unsigned(address >> 32 & 0xFF), unsigned(address >> 24 & 0xFF), unsigned(address >> 16 & 0xFF),
                unsigned(address >> 8 & 0xFF), unsigned(address & 0xFF));
  const std::string path = FindObject(objects.get(), kDevice, {{"Address", text}});
  if (path.empty()) {
    *result = LeLookup::kNoDevice;
    return nullptr;
  }
  // GATT objects appear once the device is connected and its services are
  // resolved; a device that cannot connect is still handed back, and its
  // link reported down.
  if (!BooleanProperty(bus.get(), path, kDevice, "Connected")) Call(bus.get(), path, kDevice, "Connect", nullptr);
  for (int wait = 0; wait < 100 && BooleanProperty(bus.get(), path, kDevice, "Connected") &&
                     !BooleanProperty(bus.get(), path, kDevice, "ServicesResolved");
       ++wait)
    win32::CurrentClock().SleepFor(std::chrono::milliseconds(100));
  *result = LeLookup::kFound;
  return std::make_shared<BluezDevice>(std::make_shared<SignalLoop>(std::move(bus)), path);
}

#else

std::unique_ptr<BluetoothAdvertisementWatcher> BluezSource::CreateAdvertisementWatcher() { return nullptr; }

std::shared_ptr<BluetoothLeDevice> BluezSource::OpenLowEnergyDevice(uint64_t address, LeLookup* result) {
  return BluetoothSource::OpenLowEnergyDevice(address, result);
}

#endif

}  // namespace io

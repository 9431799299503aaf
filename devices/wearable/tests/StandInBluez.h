// A stand-in BlueZ for tests: a private dbus-daemon of its own, reached as
// the system bus through DBUS_SYSTEM_BUS_ADDRESS (never the machine's bus),
// and a small GDBus server owning "org.bluez" that exports an adapter and
// the devices a test names through ObjectManager.
#pragma once

#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"

namespace orvotest {

struct StandInDevice {
  std::string address;  // "00:11:22:33:44:55"
  std::string name;
  bool paired = true;
};

class StandInBluez {
 public:
  explicit StandInBluez(std::vector<StandInDevice> devices) : devices_(std::move(devices)) {
    StartDaemon();
    if (address_.empty()) return;
    environment_.Set("DBUS_SYSTEM_BUS_ADDRESS", address_);
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    thread_ = std::thread([this] { Serve(); });
    std::unique_lock lock(lock_);
    ready_.wait_for(lock, std::chrono::seconds(10), [this] { return owned_ || failed_; });
  }
  ~StandInBluez() {
    if (loop_) {
      g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      }, loop_);
      thread_.join();
      g_main_loop_unref(loop_);
      g_main_context_unref(context_);
    }
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      waitpid(daemon_, nullptr, 0);
    }
  }
  // The daemon runs and the stand-in owns "org.bluez" on it.
  bool Ready() const { return owned_; }

 private:
  void StartDaemon() {
    const auto config = folder_.path() / "bus.conf";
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
      execlp("dbus-daemon", "dbus-daemon", file.c_str(), "--nofork", "--print-address", nullptr);
      _exit(127);
    }
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    char line[512] = {};
    if (fgets(line, sizeof line, out)) address_ = std::string(line, strcspn(line, "\n"));
    fclose(out);
  }

  GVariant* ManagedObjects() const {
    GVariantBuilder objects;
    g_variant_builder_init(&objects, G_VARIANT_TYPE("a{oa{sa{sv}}}"));
    g_variant_builder_add_parsed(&objects, "{%o, {'org.bluez.Adapter1': {'Powered': <true>}}}", "/org/bluez/hci0");
    int index = 0;
    for (const auto& device : devices_) {
      const std::string path = "/org/bluez/hci0/dev_" + std::to_string(index++);
      g_variant_builder_add_parsed(&objects,
                                   "{%o, {'org.bluez.Device1': {'Address': <%s>, 'Name': <%s>, 'Paired': <%b>}}}",
                                   path.c_str(), device.address.c_str(), device.name.c_str(), device.paired);
    }
    return g_variant_new("(a{oa{sa{sv}}})", &objects);
  }

  static void OnCall(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant*,
                     GDBusMethodInvocation* invocation, gpointer self) {
    if (std::string(method) == "GetManagedObjects")
      g_dbus_method_invocation_return_value(invocation, static_cast<StandInBluez*>(self)->ManagedObjects());
    else
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
  }

  void Serve() {
    g_main_context_push_thread_default(context_);
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
        "<node><interface name='org.freedesktop.DBus.ObjectManager'><method name='GetManagedObjects'>"
        "<arg type='a{oa{sa{sv}}}' direction='out'/></method></interface></node>",
        nullptr);
    static const GDBusInterfaceVTable vtable = {&StandInBluez::OnCall, nullptr, nullptr, {}};
    guint owner = 0;
    if (bus && node) {
      g_dbus_connection_register_object(bus, "/", node->interfaces[0], &vtable, this, nullptr, nullptr);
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
                                             me->failed_ = true;
                                             me->ready_.notify_all();
                                           },
                                           this, nullptr);
    } else {
      std::lock_guard guard(lock_);
      failed_ = true;
      ready_.notify_all();
    }
    g_clear_error(&error);
    g_main_loop_run(loop_);
    if (owner) g_bus_unown_name(owner);
    if (node) g_dbus_node_info_unref(node);
    if (bus) {
      g_dbus_connection_close_sync(bus, nullptr, nullptr);
      g_object_unref(bus);
    }
    g_main_context_pop_thread_default(context_);
  }

  std::vector<StandInDevice> devices_;
  TempDir folder_;
  ScopedEnvironment environment_;
  std::string address_;
  pid_t daemon_ = -1;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable ready_;
  bool owned_ = false;
  bool failed_ = false;
};

}  // namespace orvotest

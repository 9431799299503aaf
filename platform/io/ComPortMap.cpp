/*
 * Translates between COM port numbers and device paths in both directions. A name is first reduced
 * to its number, which is then looked up in the overrides set at run time, next in the entries
 * gathered from the environment and the Bluetooth list, and last turned into a /dev/ttyS path. The
 * overrides are shared by the whole process and guarded by one mutex.
 */
#include "io/ComPortMap.h"

#include <map>
#include <mutex>

#include "io/ListedBluetoothPorts.h"
#include "io/NamedPaths.h"

namespace io {
namespace {

std::mutex& MapLock() {
  static std::mutex lock;
  return lock;
}

// Holds no lock of its own: callers take MapLock() before touching the map.
std::map<int, std::string>& Overrides() {
  static std::map<int, std::string> map;
  return map;
}

// The entries of AURELON_COM_PORTS ("COM3=/dev/pts/4;COM7=/dev/ttyUSB0"),
// then the Bluetooth serial ports that stand in for paired devices' links.
std::map<int, std::string> EnvironmentEntries() {
  std::map<int, std::string> entries;
  for (const NamedPath& entry : NamedPathsOf("AURELON_COM_PORTS"))
    if (const auto number = ComPortNumber(entry.name))
      entries.emplace(*number, entry.path);
  // emplace keeps an entry that is already there, so AURELON_COM_PORTS wins over a Bluetooth port
  // of the same number.
  for (const ListedBluetoothPort& port : ListedBluetoothPorts()) entries.emplace(port.number, port.path);
  return entries;
}

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

std::optional<int> ComPortNumber(std::u16string_view name) {
  if (name.substr(0, 4) == u"\\\\.\\") name.remove_prefix(4);
  if (name.size() < 4 || Upper(name[0]) != u'C' || Upper(name[1]) != u'O' || Upper(name[2]) != u'M') return std::nullopt;
  int number = 0;
  for (size_t i = 3; i < name.size(); ++i) {
    // The limit is tested before the multiplication: 100000 still passes and grows to at most
    // 1000009, so number cannot overflow.
    if (name[i] < u'0' || name[i] > u'9' || number > 100000) return std::nullopt;
    number = number * 10 + (name[i] - u'0');
  }
  if (number < 1) return std::nullopt;
  return number;
}

std::optional<int> ComPortNumber(const std::string& name) {
  return ComPortNumber(std::u16string(name.begin(), name.end()));
}

void SetComPortPath(int port, const std::string& path) {
  std::lock_guard guard(MapLock());
  if (path.empty())
    Overrides().erase(port);
  else
    Overrides()[port] = path;
}

std::optional<std::string> ComPortPath(std::u16string_view name) {
  const auto number = ComPortNumber(name);
  if (!number) return std::nullopt;
  {
    // The path is copied out while the lock is held, and the lock ends before the environment is
    // read.
    std::lock_guard guard(MapLock());
    auto found = Overrides().find(*number);
    if (found != Overrides().end()) return found->second;
  }
  const auto entries = EnvironmentEntries();
  if (const auto found = entries.find(*number); found != entries.end()) return found->second;
  return "/dev/ttyS" + std::to_string(*number - 1);
}

std::map<int, std::string> MappedComPorts() {
  std::map<int, std::string> mapped = EnvironmentEntries();
  std::lock_guard guard(MapLock());
  for (const auto& [port, path] : Overrides()) mapped[port] = path;
  return mapped;
}

// The map is ordered, so when several ports share a path the lowest number is returned.
std::optional<int> ComPortOfPath(const std::string& path) {
  const auto mapped = MappedComPorts();
  for (const auto& [port, mappedPath] : mapped)
    if (mappedPath == path) return port;
  constexpr std::string_view kLegacy = "/dev/ttyS";
  if (path.size() <= kLegacy.size() || path.compare(0, kLegacy.size(), kLegacy) != 0) return std::nullopt;
  int port = 1;  // ttyS0 is COM1
  for (size_t i = kLegacy.size(); i < path.size(); ++i) {
    if (path[i] < '0' || path[i] > '9' || port > 100000) return std::nullopt;
    // port stays one above the digits read so far: for "/dev/ttyS12" it goes 1, 2, 13, which gives
    // COM13.
    port = (port - 1) * 10 + (path[i] - '0') + 1;
  }
  if (mapped.count(port)) return std::nullopt;  // that name points elsewhere
  return port;
}

}  // namespace io

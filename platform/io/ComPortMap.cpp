#include "io/ComPortMap.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace io {
namespace {

std::mutex& MapLock() {
  static std::mutex lock;
  return lock;
}

std::map<int, std::string>& Overrides() {
  static std::map<int, std::string> map;
  return map;
}

std::optional<std::string> FromEnvironment(int port) {
  const char* text = std::getenv("AURELON_COM_PORTS");
  if (!text) return std::nullopt;
  std::string_view rest(text);
  const std::string key = "COM" + std::to_string(port) + "=";
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    std::string_view entry = rest.substr(0, end);
    if (entry.size() > key.size() && entry.substr(0, key.size()) == key) return std::string(entry.substr(key.size()));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return std::nullopt;
}

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

std::optional<int> ComPortNumber(std::u16string_view name) {
  if (name.substr(0, 4) == u"\\\\.\\") name.remove_prefix(4);
  if (name.size() < 4 || Upper(name[0]) != u'C' || Upper(name[1]) != u'O' || Upper(name[2]) != u'M') return std::nullopt;
  int number = 0;
  for (size_t i = 3; i < name.size(); ++i) {
    if (name[i] < u'0' || name[i] > u'9' || number > 100000) return std::nullopt;
    number = number * 10 + (name[i] - u'0');
  }
  if (number < 1) return std::nullopt;
  return number;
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
    std::lock_guard guard(MapLock());
    auto found = Overrides().find(*number);
    if (found != Overrides().end()) return found->second;
  }
  if (auto path = FromEnvironment(*number)) return path;
  return "/dev/ttyS" + std::to_string(*number - 1);
}

}  // namespace io

#include "win32/ProcessSession.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string_view>

namespace win32 {
namespace {

constexpr std::string_view kSessionVariable = "AURELON_WINDOW_SESSION";

// The session named by a process's own session and display variables, or
// none where it made one of its own.
std::optional<std::string> NamedSession(const char* joined, const char* display) {
  const bool fresh = joined && std::string_view(joined) == "new";
  if (joined && *joined && !fresh) return std::string(joined);
  if (!fresh && display && *display) return std::string("display ") + display;
  return std::nullopt;
}

std::string JoinSession() {
  std::optional<std::string> session = NamedSession(getenv(kSessionVariable.data()), getenv("DISPLAY"));
  if (!session) {
    std::random_device random;
    session = "process " + std::to_string(getpid()) + " " + std::to_string(random()) + std::to_string(random());
  }
  setenv(kSessionVariable.data(), session->c_str(), 1);
  return *session;
}

[[maybe_unused]] const bool kProcessSessionSettled = !CurrentProcessSession().empty();

// The value of `name` in an environment block ("NAME=value\0..."), or null.
const char* ValueIn(const std::string& environment, std::string_view name) {
  for (size_t start = 0; start < environment.size();) {
    const size_t end = environment.find('\0', start);
    const std::string_view entry(environment.data() + start, (end == std::string::npos ? environment.size() : end) - start);
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
      return entry.data() + name.size() + 1;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return nullptr;
}

}  // namespace

const std::string& CurrentProcessSession() {
  static const std::string session = JoinSession();
  return session;
}

bool InCurrentProcessSession(DWORD processId) {
  if (processId == static_cast<DWORD>(getpid())) return true;
  std::ifstream file("/proc/" + std::to_string(processId) + "/environ", std::ios::binary);
  if (!file) return false;
  // Each entry ends in a NUL, so the values found end there too.
  const std::string environment{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::optional<std::string> session = NamedSession(ValueIn(environment, kSessionVariable), ValueIn(environment, "DISPLAY"));
  return session && *session == CurrentProcessSession();
}

}  // namespace win32

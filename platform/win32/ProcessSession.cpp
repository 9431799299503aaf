#include "win32/ProcessSession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string_view>

namespace win32 {
namespace {

constexpr std::string_view kSessionVariable = "AURELON_WINDOW_SESSION";

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The display a DISPLAY value names: its host and display number, without
// the screen, since the screens of one display are one desktop. The local
// socket's two spellings (":0" and "unix:0") are one display; a value of
// another form is taken as it stands.
std::string DisplayOf(std::string_view value) {
  const size_t colon = value.rfind(':');
  if (colon == std::string_view::npos) return std::string(value);
  std::string_view host = value.substr(0, colon);
  const std::string_view rest = value.substr(colon + 1);
  const std::string_view number = rest.substr(0, rest.find('.'));
  if (!IsDigits(number) || number.size() > 9) return std::string(value);
  if (host == "unix") host = {};
  return std::string(host) + ":" + std::to_string(std::stoul(std::string(number)));
}

// The session named by a process's own session and display variables, or
// none where it made one of its own. The programs a user starts without a
// display (from a console, a service of the user's) share one session.
std::optional<std::string> NamedSession(const char* joined, const char* display, uid_t user) {
  const bool fresh = joined && std::string_view(joined) == "new";
  if (joined && *joined && !fresh) return std::string(joined);
  if (fresh) return std::nullopt;
  if (display && *display) return "display " + DisplayOf(display);
  return "user " + std::to_string(user);
}

std::string JoinSession() {
  std::optional<std::string> session = NamedSession(getenv(kSessionVariable.data()), getenv("DISPLAY"), getuid());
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
  const std::string folder = "/proc/" + std::to_string(processId);
  std::ifstream file(folder + "/environ", std::ios::binary);
  struct stat owner {};
  if (!file || ::stat(folder.c_str(), &owner) != 0) return false;
  // Each entry ends in a NUL, so the values found end there too.
  const std::string environment{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::optional<std::string> session =
      NamedSession(ValueIn(environment, kSessionVariable), ValueIn(environment, "DISPLAY"), owner.st_uid);
  return session && *session == CurrentProcessSession();
}

}  // namespace win32

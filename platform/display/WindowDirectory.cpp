#include "WindowDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "win32/Utf.h"

namespace display {
namespace {

namespace fs = std::filesystem;

// The user's own folder for the listings, made private; empty when it
// cannot be (another user's, or a link someone planted).
fs::path ListingFolder() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  const fs::path base = runtime && *runtime ? fs::path(runtime) : fs::path("/tmp") / ("aurelon-" + std::to_string(getuid()));
  const fs::path folder = base / "aurelon-windows";
  for (const fs::path& step : {base, folder}) {
    mkdir(step.c_str(), 0700);
    struct stat info {};
    if (lstat(step.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return {};
  }
  chmod(folder.c_str(), 0700);
  return folder;
}

fs::path ListingOf(const fs::path& folder, const std::string& pid) { return folder / (pid + ".windows"); }
fs::path LockOf(const fs::path& folder, const std::string& pid) { return folder / (pid + ".lock"); }

bool SameClass(std::u16string_view a, std::u16string_view b) {
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) {
           return fold(x) == fold(y);
         });
}

// A listing's owner is alive while it holds the lock.
bool OwnerAlive(const fs::path& lock) {
  const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

// One line a window: its handle, class and title, tab-separated (tabs and
// line ends in a title become spaces).
std::string Line(HWND hwnd, const ListedWindow& window) {
  std::string title = win32::ToUtf8(window.title);
  for (char& c : title)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return std::to_string(reinterpret_cast<uintptr_t>(hwnd)) + '\t' + win32::ToUtf8(window.className) + '\t' + title;
}

HWND MatchIn(const fs::path& listing, LPCTSTR className, LPCTSTR title) {
  std::ifstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string handle, windowClass, windowTitle;
    if (!std::getline(fields, handle, '\t') || !std::getline(fields, windowClass, '\t')) continue;
    std::getline(fields, windowTitle);
    if (className && !SameClass(win32::FromUtf8(windowClass), className)) continue;
    if (title && win32::FromUtf8(windowTitle) != title) continue;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(handle)));
  }
  return nullptr;
}

}  // namespace

WindowDirectory::~WindowDirectory() { Clear(); }

bool WindowDirectory::Open() {
  if (lockFd_ >= 0) return true;
  folder_ = ListingFolder();
  if (folder_.empty()) return false;
  const std::string pid = std::to_string(getpid());
  lockFd_ = open(LockOf(folder_, pid).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0) return false;
  flock(lockFd_, LOCK_EX);
  return true;
}

void WindowDirectory::Write() {
  if (!Open()) return;
  const std::string pid = std::to_string(getpid());
  const fs::path listing = ListingOf(folder_, pid);
  const fs::path fresh = folder_ / (pid + ".windows.new");
  {
    std::ofstream out(fresh, std::ios::trunc);
    for (const auto& [hwnd, window] : windows_) out << Line(hwnd, window) << '\n';
  }
  chmod(fresh.c_str(), 0600);
  // Readers see the old listing or the new one, never half of one.
  std::error_code error;
  fs::rename(fresh, listing, error);
}

void WindowDirectory::Publish(HWND hwnd, ListedWindow window) {
  std::lock_guard lock(mutex_);
  windows_[hwnd] = std::move(window);
  Write();
}

void WindowDirectory::Withdraw(HWND hwnd) {
  std::lock_guard lock(mutex_);
  if (!windows_.erase(hwnd)) return;
  Write();
}

void WindowDirectory::Clear() {
  std::lock_guard lock(mutex_);
  windows_.clear();
  if (lockFd_ < 0) return;
  const std::string pid = std::to_string(getpid());
  std::error_code error;
  fs::remove(ListingOf(folder_, pid), error);
  fs::remove(LockOf(folder_, pid), error);
  close(lockFd_);
  lockFd_ = -1;
}

HWND WindowDirectory::FindInOtherProcesses(LPCTSTR className, LPCTSTR title) const {
  const fs::path folder = ListingFolder();
  if (folder.empty()) return nullptr;
  const std::string self = std::to_string(getpid());
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".lock") continue;
    const std::string pid = entry.path().stem().string();
    if (pid == self || pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!OwnerAlive(entry.path())) {
      fs::remove(ListingOf(folder, pid), error);
      fs::remove(entry.path(), error);
      continue;
    }
    if (HWND found = MatchIn(ListingOf(folder, pid), className, title)) return found;
  }
  return nullptr;
}

}  // namespace display

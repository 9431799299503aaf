#include "WindowDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>
#include <fstream>
#include <sstream>

#include "win32/Utf.h"

namespace display {
namespace {

namespace fs = std::filesystem;

// Windows find each other on one desktop, as on Windows: programs shown
// on another X display (another seat, or a test's own server) are not
// listed together.
std::string DesktopName() {
  const char* display = getenv("DISPLAY");
  std::string name = display && *display ? display : "none";
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c)) && c != '.') c = '_';
  return name;
}

// The user's own folder for the listings of this desktop, made private;
// empty when it cannot be (another user's, or a link someone planted).
fs::path ListingFolder() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  const fs::path base = runtime && *runtime ? fs::path(runtime) : fs::path("/tmp") / ("aurelon-" + std::to_string(getuid()));
  const fs::path windows = base / "aurelon-windows";
  const fs::path folder = windows / DesktopName();
  for (const fs::path& step : {base, windows, folder}) {
    mkdir(step.c_str(), 0700);
    struct stat info {};
    if (lstat(step.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return {};
  }
  chmod(folder.c_str(), 0700);
  return folder;
}

fs::path ListingOf(const fs::path& folder, const std::string& pid) { return folder / (pid + ".windows"); }
fs::path LockOf(const fs::path& folder, const std::string& pid) { return folder / (pid + ".lock"); }

char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameClass(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

// How long a second start waits for the first one's window.
constexpr auto kClaimPatience = std::chrono::seconds(15);

// The claim file of a class and title: named by a hash of both (the class
// in either letter case), so that any text makes a safe file name.
std::string ClaimName(std::u16string_view className, std::u16string_view title) {
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](char16_t c) {
    hash ^= c;
    hash *= 1099511628211ull;
  };
  for (char16_t c : className) mix(Fold(c));
  mix(u'\t');
  for (char16_t c : title) mix(c);
  char name[40];
  std::snprintf(name, sizeof name, "claim-%016llx.lock", static_cast<unsigned long long>(hash));
  return name;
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
  const auto listed = windows_.find(hwnd);
  if (listed == windows_.end()) return;
  EndClaimsOf(listed->second);
  windows_.erase(listed);
  Write();
}

void WindowDirectory::EndClaimsOf(const ListedWindow& window) {
  // The file stays: removing it could let two processes lock two files of
  // one name.
  std::erase_if(claims_, [&window](const auto& entry) {
    const Claim& claim = entry.second;
    if (!SameClass(claim.window.className, window.className) || claim.window.title != window.title) return false;
    close(claim.fd);
    return true;
  });
}

void WindowDirectory::Clear() {
  std::lock_guard lock(mutex_);
  for (const auto& [name, claim] : claims_) close(claim.fd);
  claims_.clear();
  windows_.clear();
  if (lockFd_ < 0) return;
  const std::string pid = std::to_string(getpid());
  std::error_code error;
  fs::remove(ListingOf(folder_, pid), error);
  fs::remove(LockOf(folder_, pid), error);
  close(lockFd_);
  lockFd_ = -1;
}

HWND WindowDirectory::FindInOtherProcesses(LPCTSTR className, LPCTSTR title) {
  if (HWND found = FindListed(className, title)) return found;
  if (!className || !title) return nullptr;
  return ClaimOrAwait(className, title);
}

HWND WindowDirectory::ClaimOrAwait(LPCTSTR className, LPCTSTR title) {
  const std::string name = ClaimName(className, title);
  {
    std::lock_guard lock(mutex_);
    if (claims_.count(name)) return nullptr;
  }
  const fs::path folder = ListingFolder();
  if (folder.empty()) return nullptr;
  const int fd = open((folder / name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  const auto deadline = std::chrono::steady_clock::now() + kClaimPatience;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::lock_guard lock(mutex_);
      claims_[name] = Claim{ListedWindow{className, title}, fd};
      return nullptr;
    }
    // Another process claimed it first: its window is the one to find.
    if (HWND found = FindListed(className, title)) {
      close(fd);
      return found;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      close(fd);
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

HWND WindowDirectory::FindListed(LPCTSTR className, LPCTSTR title) const {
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

#include "win32/UserWindowDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <fstream>
#include <optional>
#include <sstream>

#include "win32/NameHash.h"
#include "win32/ProcessSession.h"
#include "win32/Utf.h"
#include "win32/WindowClass.h"
#include "win32/WindowObject.h"

namespace win32 {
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

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// The prefix of this session's files.
const std::string& SessionPrefix() {
  static const std::string prefix = Hex(Fnv1a(CurrentProcessSession())) + "-";
  return prefix;
}
[[maybe_unused]] const bool kSessionJoined = !SessionPrefix().empty();

fs::path ListingOf(const fs::path& folder, const std::string& owner) { return folder / (owner + ".windows"); }
fs::path LockOf(const fs::path& folder, const std::string& owner) { return folder / (owner + ".lock"); }
std::string OwnName() { return SessionPrefix() + std::to_string(getpid()); }

char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameClass(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

// How long a second start waits for the first one's window.
constexpr auto kClaimPatience = std::chrono::seconds(15);

// The claim file of a class and title in the session: named by a hash of
// the three (the class in either letter case), so that any text makes a
// safe file name.
std::string ClaimName(std::u16string_view className, std::u16string_view title) {
  uint64_t hash = Fnv1a(SessionPrefix());
  auto mix = [&hash](char16_t c) {
    hash ^= c;
    hash *= kNameHashPrime;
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

// Holds the lock of a claim file: true when the lock is on the file that
// bears the name now (a claimant that ended removes its file, and one that
// locked the removed file must try again on a new one).
bool LockClaimFile(const fs::path& file, int& fd) {
  for (;;) {
    fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    struct stat held {}, named {};
    if (fstat(fd, &held) == 0 && stat(file.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
      return true;
    close(fd);
  }
}

void EndClaim(const fs::path& file, int fd) {
  std::error_code error;
  fs::remove(file, error);
  close(fd);
}

}  // namespace

WindowDirectory::~WindowDirectory() { Close(); }

bool WindowDirectory::Open() {
  if (lockFd_ >= 0) return true;
  if (closed_) return false;
  folder_ = ListingFolder();
  if (folder_.empty()) return false;
  // Locked before it bears its name: a lock file nobody holds is a dead
  // process's, which others remove.
  const fs::path lock = LockOf(folder_, OwnName());
  const fs::path fresh = lock.string() + ".new";
  lockFd_ = open(fresh.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0) return false;
  std::error_code error;
  const bool locked = flock(lockFd_, LOCK_EX) == 0;
  if (locked) fs::rename(fresh, lock, error);
  if (locked && !error) return true;
  close(lockFd_);
  lockFd_ = -1;
  fs::remove(fresh, error);
  return false;
}

void WindowDirectory::Write() {
  if (!Open()) return;
  const std::string owner = OwnName();
  const fs::path listing = ListingOf(folder_, owner);
  const fs::path fresh = folder_ / (owner + ".windows.new");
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
  if (closed_) return;
  const auto listed = windows_.find(hwnd);
  if (listed != windows_.end() && listed->second == window) return;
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
  std::erase_if(claims_, [&window](const auto& entry) {
    const Claim& claim = entry.second;
    if (!SameClass(claim.window.className, window.className) || claim.window.title != window.title) return false;
    EndClaim(claim.file, claim.fd);
    return true;
  });
}

void WindowDirectory::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  for (const auto& [name, claim] : claims_) EndClaim(claim.file, claim.fd);
  claims_.clear();
  windows_.clear();
  if (lockFd_ < 0) return;
  std::error_code error;
  fs::remove(ListingOf(folder_, OwnName()), error);
  fs::remove(LockOf(folder_, OwnName()), error);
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
    if (closed_ || claims_.count(name)) return nullptr;
  }
  const fs::path folder = ListingFolder();
  if (folder.empty()) return nullptr;
  const fs::path file = folder / name;
  const auto deadline = std::chrono::steady_clock::now() + kClaimPatience;
  for (;;) {
    int fd = -1;
    if (LockClaimFile(file, fd)) {
      std::lock_guard lock(mutex_);
      claims_[name] = Claim{ListedWindow{className, title}, file, fd};
      return nullptr;
    }
    if (fd >= 0) close(fd);
    // Another process claimed it first: its window is the one to find.
    if (HWND found = FindListed(className, title)) return found;
    if (std::chrono::steady_clock::now() > deadline) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

HWND WindowDirectory::FindListed(LPCTSTR className, LPCTSTR title) const {
  const fs::path folder = ListingFolder();
  if (folder.empty()) return nullptr;
  const std::string self = OwnName();
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".lock") continue;
    const std::string owner = entry.path().stem().string();
    if (owner == self || owner.rfind("claim-", 0) == 0) continue;
    // Dead processes' listings go, of whichever session.
    if (!OwnerAlive(entry.path())) {
      fs::remove(ListingOf(folder, owner), error);
      fs::remove(entry.path(), error);
      continue;
    }
    if (owner.rfind(SessionPrefix(), 0) != 0) continue;
    if (HWND found = MatchIn(ListingOf(folder, owner), className, title)) return found;
  }
  return nullptr;
}

namespace {

// The process's directory lives as long as any window may (windows of
// static objects go after the statics of this library); the process's
// listing goes at its end.
WindowDirectory& TheDirectory() {
  static WindowDirectory* const directory = new WindowDirectory;
  return *directory;
}

struct ListingRemovedAtExit {
  ~ListingRemovedAtExit() { TheDirectory().Close(); }
} listingRemovedAtExit;

// The class and text of a top-level window; none for another window or
// one gone. Read as they are stored: no message is sent, as the window may
// be of another thread.
std::optional<ListedWindow> TopLevelWindow(HWND hwnd) {
  std::lock_guard lock(UserLock());
  const WindowPtr window = LookupWindow(hwnd);
  if (!window || window->IsChild() || window->parent != DesktopHandle()) return std::nullopt;
  return ListedWindow{window->windowClass->name, window->text};
}

}  // namespace

void RelistWindow(HWND hwnd) {
  if (std::optional<ListedWindow> window = TopLevelWindow(hwnd)) return TheDirectory().Publish(hwnd, std::move(*window));
  TheDirectory().Withdraw(hwnd);
}

void UnlistWindow(HWND hwnd) { TheDirectory().Withdraw(hwnd); }

HWND FindWindowOfOtherProcess(LPCTSTR className, LPCTSTR title) {
  return TheDirectory().FindInOtherProcesses(className, title);
}

}  // namespace win32

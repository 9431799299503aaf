#include "win32/OpenDatabases.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace win32 {
namespace {

using DatabaseFileId = std::pair<dev_t, ino_t>;

struct Registration {
  int count = 0;
  // Remembered so that a file that vanished behind our back (another
  // process) can still be unregistered.
  std::string path;
  // Hold the shared lock that tells other processes the file is open; all
  // are closed together once the file is no longer open here, since
  // closing any descriptor of the file drops the engine's own locks on it.
  std::vector<int> lockFds;
};

// The byte the open mark locks: far past any byte a database engine locks
// in its file, so the mark never meets the engine's own locks. It is an
// open-file-description lock, which neither the engine's per-process locks
// nor this process's exclusive opens (flock) conflict with.
constexpr off_t kOpenMarkByte = off_t{1} << 62;

struct flock OpenMark(short type) {
  struct flock mark {};
  mark.l_type = type;
  mark.l_whence = SEEK_SET;
  mark.l_start = kOpenMarkByte;
  mark.l_len = 1;
  return mark;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the open descriptor is still the file its path names: a file
// replaced or moved away while we waited for its lock is an orphan.
bool StillNamedBy(int fd, const std::string& nativePath, struct stat& st) {
  struct stat named;
  return ::fstat(fd, &st) == 0 && ::stat(nativePath.c_str(), &named) == 0 && SameFile(st, named);
}

// A shared lock on the open mark for as long as this process has the file
// open, with the file's identity; -1 when the file cannot be opened for it
// (then only this process knows). The lock waits for a replacement under
// way to end and is then taken again on whatever file took the path, so
// it never marks an orphan.
int TakeSharedLock(const std::string& nativePath, struct stat& st) {
  for (;;) {
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct flock mark = OpenMark(F_RDLCK);
    int locked;
    while ((locked = ::fcntl(fd, F_OFD_SETLKW, &mark)) != 0 && errno == EINTR) {
    }
    if (locked == 0 && StillNamedBy(fd, nativePath, st)) return fd;
    ::close(fd);
    if (locked != 0) return -1;
  }
}

// Whether another process holds the file open as a database: its shared
// lock on the open mark keeps an exclusive one out.
bool LockedElsewhere(const std::string& nativePath) {
  const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock mark = OpenMark(F_WRLCK);
  const bool locked = ::fcntl(fd, F_OFD_GETLK, &mark) == 0 && mark.l_type != F_UNLCK;
  ::close(fd);
  return locked;
}

struct DatabaseRegistry {
  std::mutex mutex;
  std::map<DatabaseFileId, Registration> files;
};

// Never destroyed: databases held by other static objects close after the
// static destructors have run, and must still find the registry intact.
DatabaseRegistry& TheDatabaseRegistry() {
  static DatabaseRegistry* const registry = new DatabaseRegistry;
  return *registry;
}

std::optional<DatabaseFileId> DatabaseIdOf(const std::string& nativePath) {
  struct stat st;
  if (stat(nativePath.c_str(), &st) != 0) return std::nullopt;
  return DatabaseFileId{st.st_dev, st.st_ino};
}

bool RegisteredHere(const std::string& nativePath) {
  const auto id = DatabaseIdOf(nativePath);
  if (!id) return false;
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.files.count(*id) != 0;
}

// Counts one more registration of a file registered already; false when
// it is not. No descriptor is opened for it: closing one would drop the
// engine's own locks on the file, which belong to the whole process.
bool CountAgain(const std::string& nativePath) {
  const auto id = DatabaseIdOf(nativePath);
  if (!id) return false;
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  const auto it = registry.files.find(*id);
  if (it == registry.files.end()) return false;
  ++it->second.count;
  it->second.path = nativePath;
  return true;
}

}  // namespace

bool RegisterOpenDatabase(const std::string& nativePath) {
  if (CountAgain(nativePath)) return true;
  // The lock is taken outside the registry's mutex: it may wait for another
  // process's replacement to end.
  struct stat st;
  const int lockFd = TakeSharedLock(nativePath, st);
  if (lockFd < 0 && ::stat(nativePath.c_str(), &st) != 0) return false;
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  auto& registration = registry.files[DatabaseFileId{st.st_dev, st.st_ino}];
  ++registration.count;
  if (lockFd >= 0) registration.lockFds.push_back(lockFd);  // another thread may have registered it meanwhile
  registration.path = nativePath;
  return true;
}

void UnregisterOpenDatabase(const std::string& nativePath) {
  const auto id = DatabaseIdOf(nativePath);
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = id ? registry.files.find(*id) : registry.files.end();
  if (it == registry.files.end()) {
    for (it = registry.files.begin(); it != registry.files.end(); ++it) {
      if (it->second.path == nativePath) break;
    }
  }
  if (it == registry.files.end()) return;
  if (--it->second.count > 0) return;
  for (const int fd : it->second.lockFds) ::close(fd);
  registry.files.erase(it);
}

bool IsOpenDatabase(const std::string& nativePath) {
  return RegisteredHere(nativePath) || LockedElsewhere(nativePath);
}

ReplacementClaim::ReplacementClaim(const std::string& nativePath) {
  struct stat named;
  if (::lstat(nativePath.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;  // no database
  if (RegisteredHere(nativePath)) {
    held_ = false;
    return;
  }
  fd_ = ::open(nativePath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) {
    // A file we may not write is only probed: no lock can be held on it.
    held_ = !LockedElsewhere(nativePath);
    return;
  }
  struct flock mark = OpenMark(F_WRLCK);
  struct stat st;
  held_ = ::fcntl(fd_, F_OFD_SETLK, &mark) == 0 && StillNamedBy(fd_, nativePath, st) && SameFile(st, named);
}

ReplacementClaim::~ReplacementClaim() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace win32

#include "win32/OpenDatabases.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace win32 {
namespace {

using DatabaseFileId = std::pair<dev_t, ino_t>;

struct Registration {
  int count = 0;
  // Remembered so that a file that vanished behind our back (another
  // process) can still be unregistered.
  std::string path;
  // Holds the shared lock that tells other processes the file is open.
  int lockFd = -1;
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

// A shared lock on the open mark for as long as this process has the file
// open; -1 when the file cannot be opened for it (then only this process
// knows).
int TakeSharedLock(const std::string& nativePath) {
  const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct flock mark = OpenMark(F_RDLCK);
  while (::fcntl(fd, F_OFD_SETLKW, &mark) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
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

}  // namespace

bool RegisterOpenDatabase(const std::string& nativePath) {
  const auto id = DatabaseIdOf(nativePath);
  if (!id) return false;
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  auto& registration = registry.files[*id];
  if (registration.count++ == 0) registration.lockFd = TakeSharedLock(nativePath);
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
  if (it->second.lockFd >= 0) ::close(it->second.lockFd);
  registry.files.erase(it);
}

bool IsOpenDatabase(const std::string& nativePath) {
  const auto id = DatabaseIdOf(nativePath);
  if (!id) return false;
  {
    auto& registry = TheDatabaseRegistry();
    std::lock_guard lock(registry.mutex);
    if (registry.files.count(*id) != 0) return true;
  }
  return LockedElsewhere(nativePath);
}

}  // namespace win32

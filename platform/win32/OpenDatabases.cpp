#include "win32/OpenDatabases.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace win32 {
namespace {

using DatabaseFileId = std::pair<dev_t, ino_t>;

struct Registration {
  int count = 0;
  // Opened while this process claimed the file: the claim marks it then,
  // and the registration takes its own mark when the claim ends.
  bool underClaim = false;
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
// A claimer that may not write the file cannot lock the mark exclusively
// (an exclusive lock needs a descriptor open for writing): it holds a
// shared lock on the byte after it instead, which an opener that may write
// waits out with an exclusive lock of its own.
constexpr off_t kReadOnlyClaimByte = kOpenMarkByte + 1;

struct flock LockOn(off_t byte, short type) {
  struct flock mark {};
  mark.l_type = type;
  mark.l_whence = SEEK_SET;
  mark.l_start = byte;
  mark.l_len = 1;
  return mark;
}

struct flock OpenMark(short type) { return LockOn(kOpenMarkByte, type); }

// Takes the lock, waiting for it; false when it cannot be had.
bool AwaitLock(int fd, struct flock lock) {
  int locked;
  while ((locked = ::fcntl(fd, F_OFD_SETLKW, &lock)) != 0 && errno == EINTR) {
  }
  return locked == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the open descriptor is still the file its path names: a file
// replaced or moved away while we waited for its lock is an orphan.
bool StillNamedBy(int fd, const std::string& nativePath, struct stat& st) {
  struct stat named;
  return ::fstat(fd, &st) == 0 && ::stat(nativePath.c_str(), &named) == 0 && SameFile(st, named);
}

// Waits out a claim by a process that may not write the file, when this
// one may: only an opener that can write has rows to lose to the
// replacement. The exclusive lock is dropped at once with its descriptor.
bool AwaitReadOnlyClaim(const std::string& nativePath) {
  const int fd = ::open(nativePath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  const bool waited = AwaitLock(fd, LockOn(kReadOnlyClaimByte, F_WRLCK));
  ::close(fd);
  return waited;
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
    const bool locked = AwaitLock(fd, OpenMark(F_RDLCK)) && AwaitReadOnlyClaim(nativePath);
    if (locked && StillNamedBy(fd, nativePath, st)) return fd;
    ::close(fd);
    if (!locked) return -1;
  }
}

// Whether another open file description holds a lock on the byte that an
// exclusive one would meet: on the open mark, a process that holds the
// file open as a database or claims it.
bool LockedElsewhere(const std::string& nativePath, off_t byte = kOpenMarkByte) {
  const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock mark = LockOn(byte, F_WRLCK);
  const bool locked = ::fcntl(fd, F_OFD_GETLK, &mark) == 0 && mark.l_type != F_UNLCK;
  ::close(fd);
  return locked;
}

struct DatabaseRegistry {
  std::mutex mutex;
  std::map<DatabaseFileId, Registration> files;
  // The files this process claims, each by one thread (the one that
  // replaces it), with the count of that thread's claims on it.
  struct Claim {
    int count = 0;
    std::thread::id owner;
  };
  std::map<DatabaseFileId, Claim> claims;
};

// Whether this thread claims the file; expects the registry's mutex held.
bool ClaimedByThisThread(const DatabaseRegistry& registry, const DatabaseFileId& id) {
  const auto it = registry.claims.find(id);
  return it != registry.claims.end() && it->second.owner == std::this_thread::get_id();
}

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

// Registers a file this thread claims: it is the one that replaces the
// file, and its claim keeps the others out meanwhile (another thread's
// claim is waited out like another process's). False when it does not
// claim it.
bool RegisterUnderClaim(const std::string& nativePath) {
  const auto id = DatabaseIdOf(nativePath);
  if (!id) return false;
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  if (!ClaimedByThisThread(registry, *id)) return false;
  auto& registration = registry.files[*id];
  ++registration.count;
  registration.underClaim = true;
  registration.path = nativePath;
  return true;
}

void AddRegistration(const std::string& nativePath, const struct stat& st, int lockFd) {
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  auto& registration = registry.files[DatabaseFileId{st.st_dev, st.st_ino}];
  ++registration.count;
  if (lockFd >= 0) registration.lockFds.push_back(lockFd);  // another thread may have registered it meanwhile
  registration.path = nativePath;
}

// Counts a claim of a file this thread claims already; false when it
// does not.
bool ClaimAgain(const DatabaseFileId& id) {
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  if (!ClaimedByThisThread(registry, id)) return false;
  ++registry.claims[id].count;
  return true;
}

void AddClaim(const DatabaseFileId& id) {
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  registry.claims[id] = {1, std::this_thread::get_id()};
}

// Ends one claim; after the last, a file still open here (it was not
// replaced after all) takes the mark the claim gave it.
void EndClaim(const DatabaseFileId& id) {
  std::string stillOpen;
  {
    auto& registry = TheDatabaseRegistry();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.claims.find(id);
    if (it == registry.claims.end() || --it->second.count > 0) return;
    registry.claims.erase(it);
    const auto open = registry.files.find(id);
    if (open == registry.files.end() || !open->second.underClaim) return;
    open->second.underClaim = false;
    stillOpen = open->second.path;
  }
  struct stat st;
  const int lockFd = TakeSharedLock(stillOpen, st);
  if (lockFd < 0) return;
  auto& registry = TheDatabaseRegistry();
  std::lock_guard lock(registry.mutex);
  const auto open = registry.files.find(id);
  if (open != registry.files.end() && DatabaseFileId{st.st_dev, st.st_ino} == id)
    open->second.lockFds.push_back(lockFd);
  else
    ::close(lockFd);
}

}  // namespace

bool RegisterOpenDatabase(const std::string& nativePath) {
  if (CountAgain(nativePath) || RegisterUnderClaim(nativePath)) return true;
  // The lock is taken outside the registry's mutex: it may wait for another
  // process's replacement to end.
  struct stat st;
  const int lockFd = TakeSharedLock(nativePath, st);
  if (lockFd < 0 && ::stat(nativePath.c_str(), &st) != 0) return false;
  AddRegistration(nativePath, st, lockFd);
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

namespace {

// Locks the file's mark for its replacement through a descriptor of its
// own (fd), and says whether the file is held. A file that cannot be opened
// at all is only probed: no lock can be held on it.
bool LockForReplacement(const std::string& nativePath, const struct stat& named, int& fd) {
  bool locked = false;
  fd = ::open(nativePath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    struct flock mark = OpenMark(F_WRLCK);
    locked = ::fcntl(fd, F_OFD_SETLK, &mark) == 0 && !LockedElsewhere(nativePath, kReadOnlyClaimByte);
  } else {
    fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return !LockedElsewhere(nativePath);
    struct flock claim = LockOn(kReadOnlyClaimByte, F_RDLCK);
    locked = ::fcntl(fd, F_OFD_SETLK, &claim) == 0 && !LockedElsewhere(nativePath);
  }
  struct stat st;
  return locked && StillNamedBy(fd, nativePath, st) && SameFile(st, named);
}

}  // namespace

ReplacementClaim::ReplacementClaim(const std::string& nativePath) {
  struct stat named;
  if (::lstat(nativePath.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;  // no database
  if (RegisteredHere(nativePath)) {
    held_ = false;
    return;
  }
  device_ = named.st_dev;
  inode_ = named.st_ino;
  // A replacement inside a longer one of this thread: that claim holds it.
  counted_ = ClaimAgain({device_, inode_});
  if (counted_) return;
  held_ = LockForReplacement(nativePath, named, fd_);
  if (!held_ || fd_ < 0) return;
  AddClaim({device_, inode_});
  counted_ = true;
}

ReplacementClaim::~ReplacementClaim() {
  // The lock goes first: a file still open here marks itself anew.
  if (fd_ >= 0) ::close(fd_);
  if (counted_) EndClaim({device_, inode_});
}

}  // namespace win32

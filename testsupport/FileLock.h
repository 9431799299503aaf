// An exclusive lock on a file, held for the life of the object. Test
// programs run side by side in separate processes; tests that use something
// every process shares (a named kernel object, a file beside the programs)
// take the same lock file so that they run one at a time.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace testx {

class FileLock {
 public:
  // Shared holders run side by side; an exclusive holder runs alone.
  enum Kind { kExclusive, kShared };

  // Every holder first passes a turnstile (a second lock file): an
  // exclusive holder keeps it until the shared holders before it are done,
  // so that shared holders arriving after it wait for it instead of
  // keeping it waiting for as long as their turns overlap.
  //
  // A shared holder on a thread that already holds the lock shared (a
  // fixture and a helper of one test) skips the turnstile: waiting there
  // behind an exclusive holder that waits for this very thread would never
  // end.
  explicit FileLock(const std::filesystem::path& file, Kind kind = kExclusive)
      : fd_(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)), file_(file), kind_(kind) {
    const bool nested = kind == kShared && CountSharedHolds(file, 0) > 0;
    const std::filesystem::path turnstilePath = file.string() + ".turnstile";
    const int turnstile = nested ? -1 : open(turnstilePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (turnstile >= 0) flock(turnstile, LOCK_EX);
    if (fd_ >= 0) flock(fd_, kind == kShared ? LOCK_SH : LOCK_EX);
    if (turnstile >= 0) close(turnstile);
    if (kind == kShared) CountSharedHolds(file, 1);
  }
  ~FileLock() {
    if (kind_ == kShared) CountSharedHolds(file_, -1);
    if (fd_ >= 0) close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  // How many shared holders of the lock file this thread has, after
  // adding `change`.
  static int CountSharedHolds(const std::filesystem::path& file, int change) {
    thread_local std::map<std::string, int> holds;
    return holds[file.string()] += change;
  }

  int fd_;
  std::filesystem::path file_;
  Kind kind_;
};

// The folder of the locks on what the whole machine shares: fixed, not the
// temporary folder, which each test run may choose for itself, so that test
// runs with different temporary folders still take turns.
inline std::filesystem::path MachineLockFolder() { return "/tmp"; }

}  // namespace testx

// Files that this process holds open as databases.
//
// A database engine opens its files itself, past CreateFile, so the file
// functions can't see those opens. The database layer registers each file it
// opens here; while registered, deleting it, renaming it, copying or moving
// another file onto it, and CreateFile with CREATE_ALWAYS or
// TRUNCATE_EXISTING fail with ERROR_SHARING_VIOLATION, as they do on Windows
// for a database another handle holds open. Reading and copying it stay
// allowed.
//
// Other processes see the registration too: a registered file holds a
// shared advisory lock while it is open, and a file whose exclusive lock
// cannot be had counts as open. Without it a database replaced while
// another process has it open would be written on by that process as an
// orphan, its changes lost. A file is marked before the engine opens it,
// and a replacement claims the file from its check until the file is in
// place, so no opener can slip in between and write to an orphan.
#pragma once

#include <sys/types.h>

#include <string>

namespace win32 {

// Registrations are counted: a file opened twice stays registered until it
// is unregistered twice. A file is known by its device and inode, so any
// spelling of its path (or a hard link) finds it. False (nothing registered)
// when the file doesn't exist.
bool RegisterOpenDatabase(const std::string& nativePath);
void UnregisterOpenDatabase(const std::string& nativePath);
bool IsOpenDatabase(const std::string& nativePath);

// Claims a file that is about to be deleted, renamed or replaced: while the
// claim lives no process can mark the file open (a process that tries waits
// and then marks whatever file took the path). Not held when the file is
// open as a database here or in another process. A path that names no
// regular file has nothing to claim and counts as held.
//
// A file this thread claims already is held again by that claim, and this
// thread may open it as a database meanwhile: it reads the file it is about
// to replace, while no other process or thread may open it. A file this process may
// not write is claimed all the same against the processes that may write
// it (the ones with rows to lose); one it may not even read is only probed.
class ReplacementClaim {
 public:
  explicit ReplacementClaim(const std::string& nativePath);
  ~ReplacementClaim();
  ReplacementClaim(const ReplacementClaim&) = delete;
  ReplacementClaim& operator=(const ReplacementClaim&) = delete;

  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = true;
  bool counted_ = false;  // among this process's claims
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace win32

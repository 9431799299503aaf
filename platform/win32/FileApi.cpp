/*
 * Carries out the Win32 file calls (open, read, seek, copy, move, delete, attributes, temporary
 * names) with POSIX system calls. CreateFile turns the name into a native path, checks the request
 * against the process-wide share table, and wraps the descriptor in a FileObject that a handle
 * then stands for; ReadFile, Seek and the time and size calls look the object up again by that
 * handle. Moving and deleting consult the same table under its lock, and also claim the path so
 * that it stays free until they finish. Closing the object takes its entry out of the table.
 * Failures are reported through the thread's last error, translated from errno.
 */
#include "win32/FileApi.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "win32/Failure.h"
#include "win32/OpenDatabases.h"
#include "win32/Path.h"
#include "win32/Sync.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

using OpenFileId = std::pair<dev_t, ino_t>;

// Device and inode together identify a file whatever path led to it, so two spellings or two hard
// links of one file meet in the same share table entries.
OpenFileId OpenFileIdOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// Any one of the bits is enough. An access of 0 reads, writes and deletes nothing, so other
// holders need not share anything with it, though its own share mode still binds them.
bool ReadsData(DWORD access) { return access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA); }
bool WritesData(DWORD access) {
  return access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA);
}
bool Deletes(DWORD access) { return access & (DELETE | GENERIC_ALL); }

// Windows keeps the read-only attribute apart from who may write; here the
// owner's write bit stands for it, and it binds root too.
bool IsReadOnly(const struct stat& st) { return !(st.st_mode & S_IWUSR); }

// One open as the share rules see it: what it does with the file, and what it lets others do at
// the same time.
struct Opener {
  DWORD access;
  DWORD share;
};

// Whether two opens of one file may coexist: each must share what the other
// does with the file.
bool Compatible(const Opener& a, const Opener& b) {
  // Example: a holder that reads with FILE_SHARE_READ meets another that wants to write.
  // WritesData(other) is true and the holder lacks FILE_SHARE_WRITE, so the answer is false,
  // however generous the newcomer's own share mode is.
  auto allows = [](const Opener& holder, const Opener& other) {
    return (!ReadsData(other.access) || (holder.share & FILE_SHARE_READ)) &&
           (!WritesData(other.access) || (holder.share & FILE_SHARE_WRITE)) &&
           (!Deletes(other.access) || (holder.share & FILE_SHARE_DELETE));
  };
  // Both directions count: the newcomer must also tolerate the access that the earlier opener
  // already has.
  return allows(a, b) && allows(b, a);
}

// The files this process holds open through CreateFile, with their access
// and share modes. One lock covers checking and opening, so two threads
// can't both get a file that allows only one.
class ShareTable {
 public:
  using Entry = std::multimap<OpenFileId, Opener>::iterator;

  // The mutex is not recursive. Code that holds this lock must not call OpenObject or let the last
  // reference to a FileObject go, since both take the lock themselves and would wait forever.
  std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

  // The calls below expect Lock() held.
  bool Allows(const OpenFileId& id, const Opener& opener) const {
    // One file can have several openers at once, and the new one must suit them all. For a file
    // that isn't open the range is empty and all_of answers true.
    const auto [first, last] = openers_.equal_range(id);
    return std::all_of(first, last, [&](const auto& entry) { return Compatible(entry.second, opener); });
  }
  // Multimap iterators stay valid while other entries come and go, so a FileObject can keep its
  // own and later remove exactly that entry, even when others have the same id.
  Entry Add(const OpenFileId& id, const Opener& opener) { return openers_.emplace(id, opener); }
  void Remove(Entry entry) { openers_.erase(entry); }

 private:
  // Guards openers_. It is taken through Lock() by the callers, not inside the methods, so that a
  // check and the open that follows form one step.
  std::mutex mutex_;
  std::multimap<OpenFileId, Opener> openers_;
};

// The one table of the process, built on first use; the language makes that first call safe
// between threads.
ShareTable& Shares() {
  static ShareTable table;
  return table;
}

// Deleting or renaming takes delete access, and nothing else.
constexpr Opener kDeleter{DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};

// ERROR_SUCCESS when a file may be deleted, renamed or replaced now. The
// claim is kept until that is done, so that no other process opens the file
// as a database in between. Expects the share table locked.
DWORD InUseError(const std::string& nativePath, const struct stat& st, std::optional<ReplacementClaim>& claim) {
  // The claim is made in the caller's optional, so it outlives this call and ends when the caller
  // resets it or leaves its scope.
  claim.emplace(nativePath);
  // kDeleter shares everything, so the table refuses exactly when some opener of the file did not
  // give FILE_SHARE_DELETE.
  if (!claim->Held() || !Shares().Allows(OpenFileIdOf(st), kDeleter)) {
    return ERROR_SHARING_VIOLATION;
  }
  return ERROR_SUCCESS;
}

// An open file behind a handle. It owns the descriptor and its entry in the share table, and gives
// both up in the destructor.
class FileObject final : public ReadWriteObject {
 public:
  // The entry must already be in the table. An empty deleteOnClose means the file stays; otherwise
  // it is the native path to unlink at the end.
  FileObject(int fd, DWORD access, ShareTable::Entry entry, std::string deleteOnClose)
      : fd_(fd), access_(access), entry_(entry), deleteOnClose_(std::move(deleteOnClose)) {}
  // A copy would close the descriptor and erase the table entry a second time.
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  // Takes the share lock, so it must not run on a thread that already holds it. Removing the
  // entry, unlinking and closing happen under one lock, so no other open of this process sees a
  // state in between. Closing also drops a flock held through this descriptor.
  ~FileObject() override {
    auto lock = Shares().Lock();
    Shares().Remove(entry_);
    if (!deleteOnClose_.empty()) unlink(deleteOnClose_.c_str());
    close(fd_);
  }

  int Fd() const { return fd_; }
  bool CanWrite() const { return WritesData(access_); }

  // Without an OVERLAPPED the read starts at the file position and moves it; with one it starts at
  // the given offset and leaves the position alone. After a failure `done` still tells how much
  // arrived before it.
  bool Read(void* buffer, DWORD size, DWORD& done, LPOVERLAPPED overlapped) override {
    done = 0;
    if (!ReadsData(access_)) return Fail(ERROR_ACCESS_DENIED);
    auto* out = static_cast<char*>(buffer);
    while (done < size) {
      // pread doesn't advance anything, so after a short read the bytes already done are added to
      // the offset as well as to the buffer.
      const ssize_t n = overlapped ? pread(fd_, out + done, size - done, OffsetOf(*overlapped) + done)
                                   : read(fd_, out + done, size - done);
      // A signal that interrupted the call before any data moved is no failure; the same piece is
      // asked for again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return FailErrno();
      // The end of the file is a success with fewer bytes: asking for 100 bytes 30 before the end
      // gives true with `done` 30, and the next plain read gives true with 0.
      if (n == 0) break;
      done += static_cast<DWORD>(n);
    }
    if (overlapped) Complete(*overlapped, done);
    return true;
  }

  // Loops because write may take fewer bytes than offered. As in Read, an OVERLAPPED supplies the
  // offset and `done` holds the partial count on failure.
  bool Write(const void* buffer, DWORD size, DWORD& done, LPOVERLAPPED overlapped) override {
    done = 0;
    if (!CanWrite()) return Fail(ERROR_ACCESS_DENIED);
    const auto* in = static_cast<const char*>(buffer);
    while (done < size) {
      const ssize_t n = overlapped ? pwrite(fd_, in + done, size - done, OffsetOf(*overlapped) + done)
                                   : write(fd_, in + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return FailErrno();
      done += static_cast<DWORD>(n);
    }
    if (overlapped) Complete(*overlapped, done);
    return true;
  }

  // Needs write access, like Write; a handle opened for reading gets ERROR_ACCESS_DENIED without
  // reaching fsync.
  bool Flush() override {
    if (!CanWrite()) return Fail(ERROR_ACCESS_DENIED);
    return fsync(fd_) == 0 || FailErrno();
  }

 private:
  // Hides the template of the same name within the class, so the methods here answer a plain bool.
  static bool Fail(DWORD error) {
    SetLastError(error);
    return false;
  }
  static bool FailErrno() {
    SetLastErrorFromErrno();
    return false;
  }
  // The high half is widened before the shift, which would otherwise lose it. OffsetHigh 1 and
  // Offset 0x10 give 0x100000010.
  static off_t OffsetOf(const OVERLAPPED& o) {
    return static_cast<off_t>((static_cast<uint64_t>(o.OffsetHigh) << 32) | o.Offset);
  }
  // The operation is done before the call returns; whoever waits on the
  // OVERLAPPED's event must still see it complete.
  static void Complete(OVERLAPPED& o, DWORD done) {
    // The result fields are filled in before the event is set, because a waiting thread may read
    // them as soon as it wakes.
    o.Internal = 0;
    o.InternalHigh = done;
    if (o.hEvent) SetEvent(o.hEvent);
  }

  int fd_;
  DWORD access_;
  ShareTable::Entry entry_;
  std::string deleteOnClose_;
};

// The shared pointer keeps the object, and so its descriptor, alive while the caller works with
// it. Null comes with ERROR_INVALID_HANDLE set, so callers just return their failure value.
std::shared_ptr<FileObject> FileOf(HANDLE handle) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

// open has no mode for "neither read nor write", so an access with no data bits, such as DELETE
// alone or 0, opens for reading. FileObject still refuses reads then, since it goes by the access
// and not by the descriptor.
int OpenFlags(DWORD access, DWORD flags) {
  int result = O_CLOEXEC;
  if (ReadsData(access) && WritesData(access)) {
    result |= O_RDWR;
  } else if (WritesData(access)) {
    result |= O_WRONLY;
  } else {
    result |= O_RDONLY;
  }
  // O_DSYNC makes a write return only after the data has been handed to the storage.
  if (flags & FILE_FLAG_WRITE_THROUGH) result |= O_DSYNC;
  return result;
}

// The checks Windows makes before it opens an existing file; a truncating
// open comes with the claim it keeps until the file is truncated. Expects
// the share table locked.
DWORD CheckOpenExisting(const struct stat& st, const Opener& opener, DWORD disposition, DWORD flags,
                        const ReplacementClaim* truncation = nullptr) {
  // A folder gets a handle only with FILE_FLAG_BACKUP_SEMANTICS and without write access. This
  // test comes first, so CREATE_NEW on a folder's name usually answers ERROR_ACCESS_DENIED and not
  // ERROR_FILE_EXISTS.
  if (S_ISDIR(st.st_mode)) {
    const bool folderHandle = (flags & FILE_FLAG_BACKUP_SEMANTICS) && !WritesData(opener.access);
    if (!folderHandle) return ERROR_ACCESS_DENIED;
  }
  if (disposition == CREATE_NEW) return ERROR_FILE_EXISTS;
  const bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  // Truncating changes the contents, so the read-only attribute forbids it even when the access
  // asked for has no write bits.
  if (IsReadOnly(st) && (truncates || WritesData(opener.access))) return ERROR_ACCESS_DENIED;
  // A missing claim counts like one that isn't held. Callers that never truncate can therefore
  // leave the argument out.
  if (truncates && !(truncation && truncation->Held())) return ERROR_SHARING_VIOLATION;
  if (!Shares().Allows(OpenFileIdOf(st), opener)) return ERROR_SHARING_VIOLATION;
  return ERROR_SUCCESS;
}

std::shared_ptr<FileObject> FailOpen(DWORD error) {
  SetLastError(error);
  return nullptr;
}

std::shared_ptr<FileObject> FailOpenForPath(int err, const std::string& native) {
  SetLastErrorForPath(err, native);
  return nullptr;
}

// An open that shares nothing excludes the other processes too, as Windows
// does for every process: it holds an exclusive lock on the file for as long
// as the handle lives (the share table covers this process).
bool ExcludesOtherProcesses(int fd, const struct stat& st, const Opener& opener) {
  // Folders and devices are not locked, nor are files whose opener shares reading or writing.
  // FILE_SHARE_DELETE alone still counts as sharing nothing here.
  if (!S_ISREG(st.st_mode) || (opener.share & (FILE_SHARE_READ | FILE_SHARE_WRITE))) return true;
  // LOCK_NB makes a conflict fail at once instead of waiting for the other holder. The lock
  // belongs to the open file, so closing the descriptor releases it.
  return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Expects the share lock held and the checks passed. From here on the object owns the descriptor,
// and the caller must not close it.
std::shared_ptr<FileObject> MakeFileObject(int fd, const struct stat& st, const std::string& native, Opener opener,
                                           DWORD flags) {
  const auto entry = Shares().Add(OpenFileIdOf(st), opener);
  return std::make_shared<FileObject>(fd, opener.access, entry,
                                      (flags & FILE_FLAG_DELETE_ON_CLOSE) ? native : std::string());
}

// Opening a file that must exist: open first and check the open file, one
// stat fewer than looking before opening. The caller holds the share lock.
// The descriptor, or -1 with the last error set.
int OpenExistingDescriptor(const std::string& native, const Opener& opener, DWORD flags, struct stat& st) {
  // The flags contain neither O_CREAT nor O_TRUNC, so the file is unchanged if a check below turns
  // the open down.
  const int fd = open(native.c_str(), OpenFlags(opener.access, flags));
  if (fd < 0) {
    // Opening a folder for writing fails inside open, before CheckOpenExisting could see it; the
    // answer is made the same as there.
    if (errno == EISDIR)
      SetLastError(ERROR_ACCESS_DENIED);
    else
      SetLastErrorForPath(errno, native);
    return -1;
  }
  DWORD error = fstat(fd, &st) == 0 ? CheckOpenExisting(st, opener, OPEN_EXISTING, flags)
                                    : win32::ErrorFromErrno(errno);
  // The lock between processes is tried last, once the rules within this process have allowed the
  // open.
  if (!error && !ExcludesOtherProcesses(fd, st, opener)) error = ERROR_SHARING_VIOLATION;
  if (error) {
    close(fd);
    SetLastError(error);
    return -1;
  }
  return fd;
}

// Joins the checked descriptor to a table entry; the caller's share lock spans both. Success
// clears the last error, so an error left from an earlier try by another spelling doesn't linger.
std::shared_ptr<FileObject> OpenExisting(const std::string& native, Opener opener, DWORD flags) {
  struct stat st;
  const int fd = OpenExistingDescriptor(native, opener, flags, st);
  if (fd < 0) return nullptr;
  auto file = MakeFileObject(fd, st, native, opener, flags);
  SetLastError(ERROR_SUCCESS);
  return file;
}

// CreateFile without the handle; null with the last error set on failure.
std::shared_ptr<FileObject> OpenObject(const std::string& native, Opener opener, DWORD disposition, DWORD flags) {
  // The five dispositions are consecutive numbers, so the two ends bound the valid range.
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) return FailOpen(ERROR_INVALID_PARAMETER);
  if (disposition == TRUNCATE_EXISTING && !WritesData(opener.access)) return FailOpen(ERROR_INVALID_PARAMETER);
  // Deleting on close is delete access for the share rules: earlier openers must have given
  // FILE_SHARE_DELETE, and later ones must give it too.
  if (flags & FILE_FLAG_DELETE_ON_CLOSE) opener.access |= DELETE;

  // Held until the function returns, so the check, the open and the new table entry are one step
  // for other threads.
  auto lock = Shares().Lock();
  if (disposition == OPEN_EXISTING) return OpenExisting(native, opener, flags);
  struct stat st;
  const bool exists = stat(native.c_str(), &st) == 0;
  // ENOENT alone means there is no file yet. With other errors, such as a folder that may not be
  // searched, nothing is known about the file, so nothing is created.
  if (!exists && errno != ENOENT) return FailOpenForPath(errno, native);
  int oflags = OpenFlags(opener.access, flags);
  // Declared outside the branch so that the claim lasts past the open with O_TRUNC below, which is
  // what empties the file.
  std::optional<ReplacementClaim> truncation;
  if (exists) {
    const bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    if (truncates) truncation.emplace(native);
    const DWORD error = CheckOpenExisting(st, opener, disposition, flags, truncation ? &*truncation : nullptr);
    if (error) return FailOpen(error);
    if (truncates) oflags |= O_TRUNC;
  } else {
    if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) return FailOpenForPath(ENOENT, native);
    // O_EXCL covers the time since stat: if another process creates the file in between, open
    // fails with EEXIST instead of handing over a file that was never checked.
    oflags |= O_CREAT | O_EXCL;
  }
  // Takes effect only when the file is created, and the umask is taken off it. A new read-only
  // file can still be written through this first descriptor, as the mode is tested at later opens.
  const mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  const int fd = open(native.c_str(), oflags, mode);
  if (fd < 0) return errno == EEXIST ? FailOpen(ERROR_FILE_EXISTS) : FailOpenForPath(errno, native);
  // Read again from the descriptor, because a file just created had no status before and the table
  // needs its device and inode.
  fstat(fd, &st);
  if (!ExcludesOtherProcesses(fd, st, opener)) {
    close(fd);
    return FailOpen(ERROR_SHARING_VIOLATION);
  }
  auto file = MakeFileObject(fd, st, native, opener, flags);
  // These two dispositions succeed whether or not the file was there, and the last error is how
  // the caller learns which it was.
  const bool reportsExisting = exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return file;
}

// An existing file is opened by its path as written first; only when that
// is not found are the components matched without case. `open` answers
// something that tests false, with the last error set, when it fails.
template <class Open>
auto OpenNamed(std::u16string_view name, DWORD disposition, Open&& open) {
  if (disposition == OPEN_EXISTING) {
    auto opened = open(LiteralNativePath(name));
    // Only a name that wasn't found is worth a second try. A sharing violation or a refused access
    // concerns a file that does exist, so it is final.
    const DWORD error = GetLastError();
    if (opened || (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)) return opened;
  }
  return open(NativePath(name));
}

}  // namespace

namespace {

// Opens an existing file for reading as CreateFile(..., OPEN_EXISTING, ...)
// opens it, hands its descriptor and status to `read`, which answers the
// error of its reading, and closes it again. False when it can't be opened.
template <class Read>
bool ReadExistingFile(LPCTSTR fileName, DWORD shareMode, Read&& read) {
  // A null name is treated as an empty one, and both fail with ERROR_PATH_NOT_FOUND.
  const std::u16string_view name = fileName ? fileName : u"";
  if (name.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const Opener opener{GENERIC_READ, shareMode};
  return OpenNamed(name, OPEN_EXISTING, [&](const std::string& native) {
    // The share lock is held until the file is closed again, so no other
    // open of this process comes between: the file needs no entry of its
    // own in the table.
    auto lock = Shares().Lock();
    struct stat st;
    const int fd = OpenExistingDescriptor(native, opener, 0, st);
    if (fd < 0) return false;
    // The result of the reading goes into the last error while the function still answers true:
    // true means the file was opened, not that it was read.
    const DWORD error = read(fd, st);
    close(fd);
    SetLastError(error);
    return true;
  });
}

// Reads up to `size` bytes from `start` on; the error of a failed read.
DWORD ReadAt(int fd, char* out, size_t size, off_t start, size_t& done) {
  // Works by offset and ignores the file position. ERROR_SUCCESS with `done` below `size` means
  // the file ended early.
  done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, out + done, size - done, start + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErrorFromErrno(errno);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return ERROR_SUCCESS;
}

}  // namespace

// Reads the last `size` bytes. With size 128, a file of 1000 bytes is read from offset 872. A file
// of 100 bytes is too short: `length` is 100, `read` stays 0 and the answer is still true. A read
// error also answers true and shows in the last error, so callers compare `read` with `size`.
bool ReadFileEnd(LPCTSTR fileName, DWORD shareMode, void* buffer, DWORD size, int64_t& length, DWORD& read) {
  length = 0;
  read = 0;
  return ReadExistingFile(fileName, shareMode, [&](int fd, const struct stat& st) -> DWORD {
    length = st.st_size;
    if (length < static_cast<int64_t>(size)) return ERROR_SUCCESS;
    size_t done = 0;
    const DWORD error = ReadAt(fd, static_cast<char*>(buffer), size, static_cast<off_t>(length - size), done);
    read = static_cast<DWORD>(done);
    return error;
  });
}

// Unlike ReadFileEnd, this answers false for a failed read too, and `bytes` is then empty, so
// partial contents never reach the caller.
bool ReadWholeFile(LPCTSTR fileName, DWORD shareMode, std::vector<char>& bytes) {
  bytes.clear();
  DWORD error = ERROR_SUCCESS;
  const bool opened = ReadExistingFile(fileName, shareMode, [&](int fd, const struct stat& st) {
    // The size is taken once, at opening; bytes appended after that are not read.
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    error = ReadAt(fd, bytes.data(), bytes.size(), 0, done);
    // A file that shrank while it was read is not taken as read.
    if (error == ERROR_SUCCESS && done != bytes.size()) error = ERROR_READ_FAULT;
    return error;
  });
  if (opened && error == ERROR_SUCCESS) return true;
  bytes.clear();
  return false;
}

namespace {

// Shared by both SetFilePointer forms. `position` is written on success only.
bool Seek(HANDLE handle, int64_t distance, DWORD method, int64_t& position) {
  const auto file = FileOf(handle);
  if (!file) return false;
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // The method indexes kWhence, so it has to be checked first. It is unsigned, so the upper bound
  // is enough.
  if (method > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const off_t result = lseek(file->Fd(), static_cast<off_t>(distance), kWhence[method]);
  if (result < 0) {
    // With a valid method, EINVAL from lseek stands for a position before the start of the file.
    SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno));
    return false;
  }
  position = result;
  return true;
}

// Copies one buffer's worth at a time; answers false with errno set.
bool CopyBytes(int from, int to) {
  // 1 << 18 is 262144 bytes, 256 KiB.
  std::vector<char> buffer(1 << 18);
  for (;;) {
    const ssize_t n = read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t written = 0; written < n;) {
      // write may accept only part of the buffer; the inner loop sends the rest before more is
      // read.
      const ssize_t w = write(to, buffer.data() + written, n - written);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      written += w;
    }
  }
}

// futimens expects the access time first and the modification time second. Call it after the
// contents are written, as writing sets the modification time anew.
bool CopyTimes(const struct stat& from, int to) {
  const timespec times[2] = {from.st_atim, from.st_mtim};
  return futimens(to, times) == 0;
}

// Copies a file's contents, permissions and times, both files open the way
// Windows opens them for a copy (so the share and read-only rules apply);
// sets the last error on failure.
bool CopyContents(const std::string& from, const std::string& to, bool failIfExists, bool writeThrough) {
  // The source doesn't share writing, so a file that someone in this process has open for writing
  // can't be copied. For the same reason a copy onto itself ends in ERROR_SHARING_VIOLATION at the
  // target's open, before anything is truncated.
  const auto source = OpenObject(from, {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE}, OPEN_EXISTING, 0);
  if (!source) return false;
  const auto target = OpenObject(to, {GENERIC_WRITE, 0}, failIfExists ? CREATE_NEW : CREATE_ALWAYS, 0);
  if (!target) return false;
  struct stat st;
  // The order matters. The status is read before the copy, while the source's times are still the
  // old ones; the permissions and times follow the bytes, as writing would alter them; fsync comes
  // last so that it covers everything. A read-only mode does no harm, as the target is already
  // open.
  const bool ok = fstat(source->Fd(), &st) == 0 && CopyBytes(source->Fd(), target->Fd()) &&
                  fchmod(target->Fd(), st.st_mode & 07777) == 0 && CopyTimes(st, target->Fd()) &&
                  (!writeThrough || fsync(target->Fd()) == 0);
  if (!ok) SetLastErrorFromErrno();
  return ok;
}

// "/x/y" gives "/x", "/y" gives "/", and a bare "y" gives ".", so the result can always be passed
// to a system call.
std::string ParentFolderOf(const std::string& native) {
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

// A new or vanished name is part of the folder's data, and syncing the file doesn't cover it.
// Failures are ignored: by now the rename itself has succeeded.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The last component of a path as the caller wrote it.
std::string LastComponentAsWritten(std::u16string_view path) {
  // Accepts both separators; a path that ends in one gives an empty string.
  const size_t sep = path.find_last_of(u"\\/");
  return ToUtf8(sep == std::u16string_view::npos ? path : path.substr(sep + 1));
}

BOOL FailForPath(int err, const std::string& native) {
  SetLastErrorForPath(err, native);
  return FALSE;
}

// Windows' buffer convention: the length copied without the terminating
// zero, or the size needed with it when the buffer is too small.
DWORD CopyPathOut(std::u16string_view text, DWORD size, LPTSTR buffer) {
  // A text of 5 characters needs a size of 6. Size 5 answers 6 and writes nothing; size 6 answers
  // 5. A result below `size` therefore means it was copied. A null buffer just asks for the size.
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = u'\0';
  return static_cast<DWORD>(text.size());
}

DWORD AttributesOf(const struct statx& stx, std::string_view name) {
  DWORD attributes = S_ISDIR(stx.stx_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (!(stx.stx_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  // Names with a leading dot count as hidden, except "." and "..". An empty name never does.
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes;
}

FILETIME FileTimeOf(const statx_timestamp& t) {
  return ToFileTime(timespec{static_cast<time_t>(t.tv_sec), static_cast<long>(t.tv_nsec)});
}

void FillAttributeData(const struct statx& stx, std::string_view name, WIN32_FILE_ATTRIBUTE_DATA& info) {
  info.dwFileAttributes = AttributesOf(stx, name);
  // Without a birth time the older of the two others is the best guess.
  const statx_timestamp& earlier =
      stx.stx_ctime.tv_sec < stx.stx_mtime.tv_sec ? stx.stx_ctime : stx.stx_mtime;
  // File systems needn't record a birth time; the mask in the answer tells whether this one did.
  info.ftCreationTime = FileTimeOf((stx.stx_mask & STATX_BTIME) ? stx.stx_btime : earlier);
  info.ftLastAccessTime = FileTimeOf(stx.stx_atime);
  info.ftLastWriteTime = FileTimeOf(stx.stx_mtime);
  // Folders report size 0, not the space their listing takes up.
  const uint64_t size = S_ISDIR(stx.stx_mode) ? 0 : stx.stx_size;
  info.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  info.nFileSizeLow = static_cast<DWORD>(size);
}

constexpr unsigned kStatxMask = STATX_BASIC_STATS | STATX_BTIME;

// The view points into the string passed in, so it is valid only while that string lives and is
// unchanged.
std::string_view TempBaseName(const std::string& native) {
  const size_t slash = native.rfind('/');
  return std::string_view(native).substr(slash == std::string::npos ? 0 : slash + 1);
}

std::string TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, so the string is never empty and back() below is valid.
  std::string folder = (tmp && *tmp) ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

// The descriptor still belongs to the file object: the caller must not close it or use it once the
// handle is closed. An unknown handle gives -1.
int FileDescriptorOf(HANDLE file) {
  const auto object = FileOf(file);
  return object ? object->Fd() : -1;
}

// 100 ns steps between 1601-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochInFileTime = 116444736000000000LL;

FILETIME ToFileTime(const timespec& time) {
  // Times before 1601 become 0, since a FILETIME here doesn't go below it. One second after the
  // Unix epoch gives 116444736010000000; anything finer than 100 ns is cut off.
  const int64_t ticks = std::max<int64_t>(
      0, static_cast<int64_t>(time.tv_sec) * 10000000 + time.tv_nsec / 100 + kUnixEpochInFileTime);
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32)};
}

timespec ToTimespec(const FILETIME& time) {
  const int64_t ticks =
      static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) -
      kUnixEpochInFileTime;
  int64_t seconds = ticks / 10000000;
  int64_t rest = ticks % 10000000;
  // Division rounds towards zero, so times before 1970 leave a negative rest, which timespec
  // doesn't allow. One tick before the epoch gives seconds 0 and rest -1, corrected to seconds -1
  // and rest 9999999, that is 999999900 ns.
  if (rest < 0) {
    rest += 10000000;
    --seconds;
  }
  return timespec{static_cast<time_t>(seconds), static_cast<long>(rest * 100)};
}

// Leaves the reason of a failure in errno and doesn't touch the last error, so the caller must
// read errno before making another call.
bool QueryFileInfo(const std::string& nativePath, WIN32_FILE_ATTRIBUTE_DATA& info) {
  struct statx stx;
  if (statx(AT_FDCWD, nativePath.c_str(), AT_STATX_SYNC_AS_STAT, kStatxMask, &stx) != 0) return false;
  FillAttributeData(stx, TempBaseName(nativePath), info);
  return true;
}

// Windows tells a missing file from a missing folder, where Linux has just ENOENT; looking at the
// parent decides. The error comes as an argument because the stat here would overwrite errno.
// OpenNamed relies on these two codes to try again without case.
void SetLastErrorForPath(int err, const std::string& nativePath) {
  if (err != ENOENT) {
    SetLastErrorFromErrno(err);
    return;
  }
  struct stat st;
  const bool folderExists = stat(ParentFolderOf(nativePath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  SetLastError(folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
}

}  // namespace win32

using win32::Fail;
using win32::FailForPath;

HANDLE CreateFile(LPCTSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
  const std::u16string_view name = fileName ? fileName : u"";
  if (name.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const win32::Opener opener{desiredAccess, shareMode};
  auto file = win32::OpenNamed(name, creationDisposition, [&](const std::string& native) {
    return win32::OpenObject(native, opener, creationDisposition, flagsAndAttributes);
  });
  if (!file) return INVALID_HANDLE_VALUE;
  // Saved because creating the handle comes in between and may set the last error itself.
  const DWORD lastError = GetLastError();  // whether the file existed
  const HANDLE handle = win32::NewHandle(std::move(file));
  SetLastError(lastError);
  return handle;
}

// Works for any handle whose object is a ReadWriteObject, not just for files. The count is stored
// on failure too, and is 0 for an invalid handle.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  DWORD done = 0;
  const auto object = win32::LookupHandleAs<win32::ReadWriteObject>(file);
  const bool ok = object ? object->Read(buffer, bytesToRead, done, overlapped) : Fail(ERROR_INVALID_HANDLE);
  if (bytesRead) *bytesRead = done;
  return ok;
}

// The counterpart of ReadFile: after a failed write the count tells how many bytes had already
// gone out.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  DWORD done = 0;
  const auto object = win32::LookupHandleAs<win32::ReadWriteObject>(file);
  const bool ok = object ? object->Write(buffer, bytesToWrite, done, overlapped) : Fail(ERROR_INVALID_HANDLE);
  if (bytesWritten) *bytesWritten = done;
  return ok;
}

BOOL FlushFileBuffers(HANDLE file) {
  const auto object = win32::LookupHandleAs<win32::ReadWriteObject>(file);
  if (!object) return Fail(ERROR_INVALID_HANDLE);
  return object->Flush();
}

DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod) {
  // With a high part the low part is taken as unsigned; without one it is a signed 32-bit
  // distance. A low part of -1 thus means 4294967295 with a high part of 0, but one byte back when
  // the pointer is null.
  const int64_t distance =
      distanceToMoveHigh
          ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceToMoveHigh)) << 32) |
                                 static_cast<uint32_t>(distanceToMove))
          : distanceToMove;
  int64_t position = 0;
  if (!win32::Seek(file, distance, moveMethod, position)) return INVALID_SET_FILE_POINTER;
  if (distanceToMoveHigh) *distanceToMoveHigh = static_cast<LONG>(position >> 32);
  // A position whose low part is 0xFFFFFFFF is told from a failure this way.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(position);
}

// The success is in the return value, so there is no need to clear the last error as
// SetFilePointer does.
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove, PLARGE_INTEGER newFilePointer,
                      DWORD moveMethod) {
  int64_t position = 0;
  if (!win32::Seek(file, distanceToMove.QuadPart, moveMethod, position)) return FALSE;
  if (newFilePointer) newFilePointer->QuadPart = position;
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize) {
  const auto object = win32::FileOf(file);
  if (!object) return FALSE;
  struct stat st;
  if (fstat(object->Fd(), &st) != 0) return Fail(win32::ErrorFromErrno(errno));
  if (fileSize) fileSize->QuadPart = st.st_size;
  return TRUE;
}

// A file of 5368709120 bytes gives 1073741824 with a high part of 1. The low part can equal
// INVALID_FILE_SIZE on success, and the cleared last error then tells the two apart.
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) return INVALID_FILE_SIZE;
  if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) >> 32);
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(size.QuadPart);
}

BOOL SetEndOfFile(HANDLE file) {
  const auto object = win32::FileOf(file);
  if (!object) return FALSE;
  if (!object->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
  // Moving by 0 from the current place just reads the position, which becomes the new length. The
  // file is cut there, or extended with zeros if the position lies beyond its end.
  const off_t position = lseek(object->Fd(), 0, SEEK_CUR);
  if (position < 0 || ftruncate(object->Fd(), position) != 0) return Fail(win32::ErrorFromErrno(errno));
  return TRUE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creationTime, LPFILETIME lastAccessTime, LPFILETIME lastWriteTime) {
  const auto object = win32::FileOf(file);
  if (!object) return FALSE;
  struct statx stx;
  // An empty path with AT_EMPTY_PATH asks about the descriptor itself, so the answer holds even if
  // the file was renamed since.
  if (statx(object->Fd(), "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, win32::kStatxMask, &stx) != 0) {
    return Fail(win32::ErrorFromErrno(errno));
  }
  WIN32_FILE_ATTRIBUTE_DATA info;
  // The name serves only to detect hidden files, and the attributes aren't used here.
  win32::FillAttributeData(stx, {}, info);
  if (creationTime) *creationTime = info.ftCreationTime;
  if (lastAccessTime) *lastAccessTime = info.ftLastAccessTime;
  if (lastWriteTime) *lastWriteTime = info.ftLastWriteTime;
  return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* lastAccessTime, const FILETIME* lastWriteTime) {
  const auto object = win32::FileOf(file);
  if (!object) return FALSE;
  const auto convert = [](const FILETIME* time) {
    // UTIME_OMIT leaves that time as it is, which is what a null pointer asks for. The creation
    // time argument is ignored.
    return time ? win32::ToTimespec(*time) : timespec{0, UTIME_OMIT};
  };
  const timespec times[2] = {convert(lastAccessTime), convert(lastWriteTime)};
  if (futimens(object->Fd(), times) != 0) return Fail(win32::ErrorFromErrno(errno));
  return TRUE;
}

BOOL CopyFile(LPCTSTR existingFileName, LPCTSTR newFileName, BOOL failIfExists) {
  if (!existingFileName || !newFileName) return Fail(ERROR_INVALID_PARAMETER);
  if (!win32::CopyContents(win32::NativePath(existingFileName), win32::NativePath(newFileName), failIfExists,
                           false)) {
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail; moving a file to
// another file system is allowed.
BOOL MoveFile(LPCTSTR existingFileName, LPCTSTR newFileName) {
  return MoveFileEx(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileEx(LPCTSTR existingFileName, LPCTSTR newFileName, DWORD flags) {
  if (!existingFileName || !newFileName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string from = win32::NativePath(existingFileName);
  std::string to = win32::NativePath(newFileName);
  auto lock = win32::Shares().Lock();
  struct stat source;
  // lstat looks at a symbolic link itself, which is also what rename moves.
  if (lstat(from.c_str(), &source) != 0) return FailForPath(errno, from);
  // Both files stay claimed until the move is done.
  std::optional<win32::ReplacementClaim> sourceClaim, targetClaim;
  if (const DWORD error = win32::InUseError(from, source, sourceClaim)) return Fail(error);
  struct stat target;
  if (lstat(to.c_str(), &target) == 0) {
    // NativePath matches names without case, so moving "a.txt" to "A.TXT" can resolve the target
    // to the source. The wanted spelling is then put back from the caller's text; if that changes
    // nothing, the move is already done.
    if (win32::OpenFileIdOf(target) == win32::OpenFileIdOf(source)) {
      // The same file under another spelling: a change of case only.
      to = win32::ParentFolderOf(to) + "/" + win32::LastComponentAsWritten(newFileName);
      if (to == from) return TRUE;
    } else {
      if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
      // Replacing works from file to file only, and a read-only target is protected as it is from
      // DeleteFile.
      if (S_ISDIR(target.st_mode) || S_ISDIR(source.st_mode) || win32::IsReadOnly(target)) {
        return Fail(ERROR_ACCESS_DENIED);
      }
      if (const DWORD error = win32::InUseError(to, target, targetClaim)) return Fail(error);
    }
  }
  const bool writeThrough = flags & MOVEFILE_WRITE_THROUGH;
  if (rename(from.c_str(), to.c_str()) != 0) {
    // EXDEV means the two paths are on different file systems, where rename can't work. Files may
    // then be copied and the source removed; folders are refused.
    if (errno != EXDEV) return FailForPath(errno, to);
    if (!(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(source.st_mode)) return Fail(ERROR_NOT_SAME_DEVICE);
    // CopyContents takes the share lock for its own opens, and would wait forever if it were still
    // held here.
    lock.unlock();
    targetClaim.reset();  // the copy claims the target for itself
    if (!win32::CopyContents(from, to, false, writeThrough)) return FALSE;
    // Reached only after the copy succeeded, so a failed move leaves the source in place.
    unlink(from.c_str());
  }
  if (writeThrough) {
    // The folder with the new name is synced before the one that lost the old name.
    win32::SyncFolder(win32::ParentFolderOf(to));
    win32::SyncFolder(win32::ParentFolderOf(from));
  }
  return TRUE;
}

BOOL DeleteFile(LPCTSTR fileName) {
  if (!fileName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string native = win32::NativePath(fileName);
  auto lock = win32::Shares().Lock();
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) return FailForPath(errno, native);
  // The mode of a symbolic link says nothing about being read-only, so links skip that test;
  // unlink removes the link and not what it points to.
  if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && win32::IsReadOnly(st))) return Fail(ERROR_ACCESS_DENIED);
  std::optional<win32::ReplacementClaim> claim;
  if (const DWORD error = win32::InUseError(native, st, claim)) return Fail(error);
  if (unlink(native.c_str()) != 0) return FailForPath(errno, native);
  return TRUE;
}

BOOL CreateDirectory(LPCTSTR pathName, LPSECURITY_ATTRIBUTES) {
  if (!pathName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string native = win32::NativePath(pathName);
  if (native.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  if (mkdir(native.c_str(), 0777) != 0) {
    // A missing parent is a missing path, whatever the new name.
    return errno == ENOENT ? Fail(ERROR_PATH_NOT_FOUND) : FailForPath(errno, native);
  }
  return TRUE;
}

// Removes empty folders only. A file's name gives ERROR_DIRECTORY, and a link to a folder does
// too, as lstat doesn't follow it.
BOOL RemoveDirectory(LPCTSTR pathName) {
  if (!pathName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string native = win32::NativePath(pathName);
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) return FailForPath(errno, native);
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
  if (rmdir(native.c_str()) != 0) {
    // POSIX lets a system report a folder that isn't empty with either of these codes.
    return errno == ENOTEMPTY || errno == EEXIST ? Fail(ERROR_DIR_NOT_EMPTY) : FailForPath(errno, native);
  }
  return TRUE;
}

DWORD GetFileAttributes(LPCTSTR fileName) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!GetFileAttributesEx(fileName, GetFileExInfoStandard, &info)) return INVALID_FILE_ATTRIBUTES;
  return info.dwFileAttributes;
}

BOOL GetFileAttributesEx(LPCTSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel, LPVOID fileInformation) {
  if (!fileName || !fileInformation || infoLevel != GetFileExInfoStandard) return Fail(ERROR_INVALID_PARAMETER);
  const std::string native = win32::NativePath(fileName);
  if (native.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  if (!win32::QueryFileInfo(native, *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(fileInformation))) {
    // errno still comes from the failed statx in QueryFileInfo, so no call may be put in between.
    return FailForPath(errno, native);
  }
  return TRUE;
}

BOOL SetFileAttributes(LPCTSTR fileName, DWORD fileAttributes) {
  if (!fileName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string native = win32::NativePath(fileName);
  struct stat st;
  if (stat(native.c_str(), &st) != 0) return FailForPath(errno, native);
  // On a folder Windows keeps the read-only attribute as a mere mark; taking
  // away the write permission would block creating files in it.
  if (S_ISDIR(st.st_mode)) return TRUE;
  // Read-only takes the write bit from everyone, but clearing it gives back the owner's alone:
  // 0664 becomes 0444 and then 0644. Other attributes are ignored.
  const mode_t mode = (fileAttributes & FILE_ATTRIBUTE_READONLY) ? (st.st_mode & ~mode_t{0222})
                                                                 : (st.st_mode | S_IWUSR);
  if (chmod(native.c_str(), mode & 07777) != 0) return FailForPath(errno, native);
  return TRUE;
}

BOOL GetDiskFreeSpaceEx(LPCTSTR directoryName, ULARGE_INTEGER* freeBytesAvailableToCaller,
                        ULARGE_INTEGER* totalNumberOfBytes, ULARGE_INTEGER* totalNumberOfFreeBytes) {
  struct statvfs fs;
  const std::string native = win32::NativePath(directoryName && *directoryName ? directoryName : u".");
  if (statvfs(native.c_str(), &fs) != 0) return FailForPath(errno, native);
  // f_bavail leaves out the blocks reserved for the superuser, while f_bfree below includes them.
  // The counts are in units of f_frsize and are widened to 64 bits before multiplying.
  if (freeBytesAvailableToCaller) freeBytesAvailableToCaller->QuadPart = uint64_t{fs.f_bavail} * fs.f_frsize;
  if (totalNumberOfBytes) totalNumberOfBytes->QuadPart = uint64_t{fs.f_blocks} * fs.f_frsize;
  if (totalNumberOfFreeBytes) totalNumberOfFreeBytes->QuadPart = uint64_t{fs.f_bfree} * fs.f_frsize;
  return TRUE;
}

BOOL PathFileExists(LPCTSTR path) {
  if (!path) return FALSE;
  struct stat st;
  // Folders count as existing too. stat follows links, so a link whose target is gone does not.
  return stat(win32::NativePath(path).c_str(), &st) == 0;
}

DWORD GetFullPathName(LPCTSTR fileName, DWORD bufferLength, LPTSTR buffer, LPTSTR* filePart) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  const std::u16string full = win32::WindowsPath(win32::NativePath(fileName));
  const DWORD result = win32::CopyPathOut(full, bufferLength, buffer);
  // True only if the path was copied, since a buffer that is too small answers size + 1. filePart
  // is then left untouched, as there is nothing to point into.
  if (filePart && result == full.size()) {
    // In "C:\Data\a.txt" the last separator is at 7, so the file part starts at 8. Without a
    // separator npos + 1 wraps to 0, the whole text. A path that ends in a separator has no file
    // part and gives null.
    const size_t start = full.find_last_of(u"\\/") + 1;
    *filePart = start < full.size() ? buffer + start : nullptr;
  }
  return result;
}

DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer) {
  // A current folder that was removed has no path: 0, as on Windows, rather
  // than some other folder's.
  std::unique_ptr<char, decltype(&free)> current(getcwd(nullptr, 0), &free);
  // getcwd allocated the text, hence free as the deleter above. FailForPath answers FALSE, which
  // is the 0 this function reports failure with.
  if (!current) return FailForPath(errno, ".");
  return win32::CopyPathOut(win32::WindowsPath(current.get()), bufferLength, buffer);
}

BOOL SetCurrentDirectory(LPCTSTR pathName) {
  if (!pathName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string native = win32::NativePath(pathName);
  // The current folder belongs to the whole process, so this changes what relative paths mean for
  // the other threads as well.
  if (chdir(native.c_str()) != 0) return FailForPath(errno, native);
  return TRUE;
}

DWORD GetTempPath(DWORD bufferLength, LPTSTR buffer) {
  return win32::CopyPathOut(win32::WindowsPath(win32::TempFolder()), bufferLength, buffer);
}

// The number given decides the work: a nonzero one only builds the name, with no look at the disk,
// while 0 searches for a free name and creates an empty file under it. tempFileName must have room
// for MAX_PATH characters.
UINT GetTempFileName(LPCTSTR pathName, LPCTSTR prefixString, UINT unique, LPTSTR tempFileName) {
  if (!pathName || !tempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string folder = pathName;
  if (folder.empty() || (folder.back() != u'/' && folder.back() != u'\\')) folder += u'/';
  // At most three characters of the prefix are used; a null prefix counts as empty.
  const std::u16string prefix = std::u16string(prefixString ? prefixString : u"").substr(0, 3);
  const auto nameFor = [&](UINT number) {
    // Room for the eight hex digits of a 32-bit number and the terminating zero.
    char hex[9];
    snprintf(hex, sizeof hex, "%X", number);
    return folder + prefix + win32::FromUtf8(hex) + u".tmp";
  };
  // All names have the same length: the longest number has 4 digits.
  if (nameFor(0xFFFF).size() >= MAX_PATH) return Fail(ERROR_FILENAME_EXCED_RANGE);
  if (unique != 0) {
    win32::CopyPathOut(nameFor(unique & 0xFFFF), MAX_PATH, tempFileName);
    // Only the low 16 bits take part: 0x12345 gives the name and the answer for 0x2345.
    return unique & 0xFFFF;
  }
  // Numbers are 16 bits and never 0; start somewhere that differs between
  // processes so parallel runs don't walk the same sequence.
  const auto seed = static_cast<UINT>(getpid()) ^
                    static_cast<UINT>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (UINT attempt = 0; attempt < 0xFFFF; ++attempt) {
    // Keeps the number between 1 and 0xFFFF, since 0 would mean failure to the caller: a sum of
    // 65534 gives 65535, and 65535 gives 1.
    const UINT number = (seed + attempt) % 0xFFFF + 1;
    const std::u16string name = nameFor(number);
    const std::string native = win32::NativePath(name);
    // O_EXCL tests for the name and creates the file in one step, so two programs can't be given
    // the same name. A taken name moves on to the next number; other errors end the search.
    const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return FailForPath(errno, native);
    // The empty file stays behind to keep the name reserved for the caller.
    close(fd);
    win32::CopyPathOut(name, MAX_PATH, tempFileName);
    return number;
  }
  return Fail(ERROR_FILE_EXISTS);
}

/*
 * Mappings come in three kinds: over a file, over anonymous memory, and over named shared memory
 * that other processes can open. CreateFileMapping and OpenFileMapping wrap a descriptor, a size
 * and a protection in a FileMappingObject, whatever the kind, and MapViewOfFile checks each
 * request against these before calling mmap. Each view is entered in a process-wide table by its
 * base address, together with a reference to its mapping, so a view stays usable after the
 * mapping's handle is closed. UnmapViewOfFile and FlushViewOfFile take only an address and depend
 * on that table. For named memory, locks on a byte of the object show whether any process still
 * uses it.
 */
#include "win32/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "win32/Failure.h"
#include "win32/FileApi.h"
#include "win32/Sync.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

using Lock = NamedLockFile::Lock;

// A named shared-memory object. Every process that has it open holds a
// shared lock on its first byte; the one that finds no other holder when it
// leaves removes it. Creating, opening and leaving a name are decided under
// the name's guard lock, so none of them sees another half done.
class SharedMemory {
 public:
  // existed tells whether another process has the memory open; otherwise it
  // is new and zero-filled (also over an object a crashed process left).
  static std::unique_ptr<SharedMemory> Create(std::u16string_view name, uint64_t size, bool& existed);
  // ERROR_FILE_NOT_FOUND when no live process has the name.
  static std::unique_ptr<SharedMemory> Open(std::u16string_view name);
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  int fd() const { return fd_; }
  // Asks the descriptor, because a process that joins existing memory doesn't know the size its
  // creator chose.
  uint64_t Size() const {
    struct stat info {};
    return fstat(fd_, &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
  }

 private:
  static constexpr off_t kPresenceByte = 0;

  SharedMemory(std::unique_ptr<NamedLockFile> lockFile, std::string shmName, int fd)
      : lockFile_(std::move(lockFile)), shmName_(std::move(shmName)), fd_(fd) {}

  // Tries for the exclusive lock without waiting, and takes any failure as a sign of another
  // holder. Success leaves this descriptor holding the exclusive lock, so the caller must go on to
  // MarkUsed or close the descriptor. Call it only with the guard lock held.
  static bool IsUsedElsewhere(int fd) { return !NamedLockFile::LockFileByte(fd, kPresenceByte, Lock::Exclusive, false); }
  static void MarkUsed(int fd) { NamedLockFile::LockFileByte(fd, kPresenceByte, Lock::Shared, true); }

  // Kept for the whole life of the object, since the destructor needs the guard lock once more.
  std::unique_ptr<NamedLockFile> lockFile_;
  std::string shmName_;
  int fd_;
};

std::unique_ptr<SharedMemory> SharedMemory::Create(std::u16string_view name, uint64_t size, bool& existed) {
  auto lockFile = NamedLockFile::Open(name);
  if (!lockFile) return nullptr;
  std::string shmName = SharedMemoryName(name);
  int fd = -1;
  {
    // The guard covers everything from shm_open to MarkUsed. Without it, a leaving process could
    // find no other holder in between and unlink the name, and this process would keep memory that
    // nobody can find by name.
    NamedLockGuard guard(*lockFile);
    fd = shm_open(shmName.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0) {
      SetLastErrorFromErrno();
      return nullptr;
    }
    existed = IsUsedElsewhere(fd);
    // Cutting to 0 first throws away what a crashed process left; growing again then yields zero
    // bytes. Memory in use elsewhere keeps its contents and size, and `size` is ignored.
    if (!existed && (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)) {
      close(fd);
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    MarkUsed(fd);
  }
  return std::unique_ptr<SharedMemory>(new SharedMemory(std::move(lockFile), std::move(shmName), fd));
}

std::unique_ptr<SharedMemory> SharedMemory::Open(std::u16string_view name) {
  auto lockFile = NamedLockFile::Open(name);
  if (!lockFile) return nullptr;
  std::string shmName = SharedMemoryName(name);
  int fd = -1;
  {
    NamedLockGuard guard(*lockFile);
    fd = shm_open(shmName.c_str(), O_RDWR, 0);
    if (fd < 0) {
      SetLastErrorFromErrno();
      return nullptr;
    }
    // An object without a holder is a leftover, as locks vanish with their process. It is removed
    // and reported as if it had never been there.
    if (!IsUsedElsewhere(fd)) {
      shm_unlink(shmName.c_str());
      close(fd);
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    MarkUsed(fd);
  }
  return std::unique_ptr<SharedMemory>(new SharedMemory(std::move(lockFile), std::move(shmName), fd));
}

SharedMemory::~SharedMemory() {
  NamedLockGuard guard(*lockFile_);
  // This object's own shared lock doesn't count as another user. The check, the unlinking and the
  // close all happen under the guard, so nobody can join the memory halfway through.
  if (!IsUsedElsewhere(fd_)) shm_unlink(shmName_.c_str());
  close(fd_);
}

struct Protection {
  bool writable = false;
  bool copyOnWrite = false;
};

bool ParseProtection(DWORD protect, Protection& protection) {
  constexpr DWORD kExecuteWriteCopy = 0x80;
  // Only the low byte selects the page access; higher bits, such as SEC_COMMIT, are ignored.
  switch (protect & 0xFF) {
    case PAGE_READONLY:
    case PAGE_EXECUTE_READ: protection = {false, false}; return true;
    case PAGE_READWRITE:
    case PAGE_EXECUTE_READWRITE: protection = {true, false}; return true;
    // Not writable, so ViewMode refuses FILE_MAP_WRITE on such a mapping but grants FILE_MAP_COPY.
    case PAGE_WRITECOPY:
    case kExecuteWriteCopy: protection = {false, true}; return true;
    default: return false;
  }
}

// Holds either shared memory or a descriptor of its own, never both. With shared memory fd_ stays
// -1 and SharedMemory closes the descriptor, which is why the destructor checks shared_ first.
class FileMappingObject final : public KernelObject {
 public:
  // Over a descriptor of its own (a file's duplicate, anonymous memory).
  FileMappingObject(int fd, uint64_t size, Protection protection) : fd_(fd), size_(size), protection_(protection) {}
  FileMappingObject(std::unique_ptr<SharedMemory> shared, uint64_t size, Protection protection)
      : shared_(std::move(shared)), size_(size), protection_(protection) {}
  ~FileMappingObject() override {
    if (!shared_) close(fd_);
  }

  int fd() const { return shared_ ? shared_->fd() : fd_; }
  uint64_t size() const { return size_; }
  const Protection& protection() const { return protection_; }

 private:
  std::unique_ptr<SharedMemory> shared_;
  int fd_ = -1;
  const uint64_t size_;
  const Protection protection_;
};

// Reads errno before calling close, which could overwrite it. Pass -1 when there is nothing to
// close.
std::shared_ptr<KernelObject> FailFromErrno(int fd) {
  SetLastErrorFromErrno();
  if (fd >= 0) close(fd);
  return nullptr;
}

bool CanAccess(int fd, bool write) {
  const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
  // Writing needs O_RDWR, since mmap wants a readable descriptor even for a writable shared view;
  // one opened write-only fails both checks.
  return write ? mode == O_RDWR : mode != O_WRONLY;
}

std::shared_ptr<KernelObject> MapFile(HANDLE file, uint64_t requested, Protection protection) {
  const int fileFd = FileDescriptorOf(file);
  if (fileFd < 0) return nullptr;
  if (!CanAccess(fileFd, protection.writable)) return Fail<std::shared_ptr<KernelObject>>(ERROR_ACCESS_DENIED);
  // A descriptor of our own: the mapping outlives the file's handle.
  const int fd = fcntl(fileFd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return FailFromErrno(-1);
  struct stat info {};
  if (fstat(fd, &info) != 0) return FailFromErrno(fd);
  const auto fileSize = static_cast<uint64_t>(info.st_size);
  // A request of 0 takes the file's whole length. For a file of 1000 bytes, a request of 500 gives
  // a mapping of 500; a request of 4096 grows the file to 4096 if the protection is writable and
  // otherwise fails with ERROR_ACCESS_DENIED.
  uint64_t size = requested ? requested : fileSize;
  // Only an empty file mapped without a size gets here; mmap can't map zero bytes.
  if (size == 0) {
    close(fd);
    return Fail<std::shared_ptr<KernelObject>>(ERROR_FILE_INVALID);
  }
  if (size > fileSize) {
    if (!protection.writable) {
      close(fd);
      return Fail<std::shared_ptr<KernelObject>>(ERROR_ACCESS_DENIED);
    }
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) return FailFromErrno(fd);
  }
  return std::make_shared<FileMappingObject>(fd, size, protection);
}

// A memfd has no name to open it by and reads as zeros after ftruncate, so unnamed memory can go
// through the same descriptor-based path as a file.
std::shared_ptr<KernelObject> PrivateMemory(uint64_t size, Protection protection) {
  const int fd = memfd_create("aurelon-mapping", MFD_CLOEXEC);
  if (fd < 0) return FailFromErrno(-1);
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    return Fail<std::shared_ptr<KernelObject>>(ERROR_NOT_ENOUGH_MEMORY);
  }
  return std::make_shared<FileMappingObject>(fd, size, protection);
}

// ---- Views ----

struct View {
  size_t length;
  // A view keeps its mapping (and so named memory) alive.
  std::shared_ptr<FileMappingObject> mapping;
};

struct ViewTable {
  std::mutex mutex;
  std::map<uintptr_t, View> views;

  // With the mutex held: the view that contains an address.
  std::map<uintptr_t, View>::iterator Containing(uintptr_t address) {
    // upper_bound finds the first view starting after the address, so only the one before it can
    // contain it. With a view at 0x1000 of length 0x2000, 0x2FFF is inside and 0x3000 is not.
    auto it = views.upper_bound(address);
    if (it == views.begin()) return views.end();
    --it;
    return address < it->first + it->second.length ? it : views.end();
  }
};

ViewTable& Views() {
  static ViewTable table;
  return table;
}

// How a view maps its pages: mmap protection and flags, or false when the
// access is not allowed on the mapping.
bool ViewMode(DWORD access, const Protection& protection, int& prot, int& flags) {
  flags = MAP_SHARED;
  // Tested before FILE_MAP_COPY, so an access with both bits gets a shared, writable view.
  if (access & FILE_MAP_WRITE) {
    prot = PROT_READ | PROT_WRITE;
    return protection.writable;
  }
  // Allowed under every protection, because MAP_PRIVATE keeps written pages in this process and
  // never changes the file or the shared memory.
  if (access & FILE_MAP_COPY) {
    prot = PROT_READ | PROT_WRITE;
    flags = MAP_PRIVATE;
    return true;
  }
  prot = PROT_READ;
  return (access & FILE_MAP_READ) != 0;
}

}  // namespace
}  // namespace win32

HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                         DWORD maximumSizeLow, LPCTSTR name) {
  using namespace win32;
  Protection protection;
  // The two halves form one 64-bit size: high 1 and low 0 mean 4 GiB.
  const uint64_t size = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
  const bool memory = file == INVALID_HANDLE_VALUE;
  // Memory has no file to take a length from, so it needs a size.
  if (!ParseProtection(protect, protection) || (memory && size == 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool existed = false;
  bool existedElsewhere = false;
  auto mapping = FindOrCreateObject<FileMappingObject>(name, existed, [&]() -> std::shared_ptr<KernelObject> {
    if (!memory) return MapFile(file, size, protection);
    if (!name || !*name) return PrivateMemory(size, protection);
    auto shared = SharedMemory::Create(name, size, existedElsewhere);
    if (!shared) return nullptr;
    // If the memory already existed, its real size counts and not the requested one; views are
    // checked against this value.
    const uint64_t sharedSize = shared->Size();
    return std::make_shared<FileMappingObject>(std::move(shared), sharedSize, protection);
  });
  return mapping ? NewHandleForCreated(std::move(mapping), existed || existedElsewhere) : nullptr;
}

HANDLE OpenFileMapping(DWORD, BOOL, LPCTSTR name) {
  using namespace win32;
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool existed = false;
  auto mapping = FindOrCreateObject<FileMappingObject>(name, existed, [&]() -> std::shared_ptr<KernelObject> {
    auto shared = SharedMemory::Open(name);
    if (!shared) return nullptr;
    const uint64_t size = shared->Size();
    // The protection chosen by the creator isn't stored with the shared memory, so an object
    // opened from another process allows writable views.
    return std::make_shared<FileMappingObject>(std::move(shared), size, Protection{true, false});
  });
  return mapping ? NewHandle(std::move(mapping)) : nullptr;
}

LPVOID MapViewOfFile(HANDLE handle, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T bytesToMap) {
  using namespace win32;
  auto mapping = LookupHandleAs<FileMappingObject>(handle);
  if (!mapping) return nullptr;
  const uint64_t offset = (static_cast<uint64_t>(fileOffsetHigh) << 32) | fileOffsetLow;
  if (offset % kAllocationGranularity != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  int prot = 0;
  int flags = 0;
  const bool allowed = ViewMode(desiredAccess, mapping->protection(), prot, flags);
  // 0 bytes means the rest of the mapping: size 0x30000 and offset 0x10000 give 0x20000. An offset
  // at or past the end gives 0, which is refused below; the comparison keeps the unsigned
  // subtraction from wrapping.
  const uint64_t length = bytesToMap ? bytesToMap : (offset < mapping->size() ? mapping->size() - offset : 0);
  if (!allowed || length == 0 || offset + length > mapping->size()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  void* base = mmap(nullptr, length, prot, flags, mapping->fd(), static_cast<off_t>(offset));
  if (base == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto& table = Views();
  std::lock_guard lock(table.mutex);
  // The mapping is moved into the table only now, because mmap above still needed its descriptor.
  table.views.emplace(reinterpret_cast<uintptr_t>(base), View{length, std::move(mapping)});
  return base;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
  using namespace win32;
  std::shared_ptr<FileMappingObject> mapping;  // released outside the table lock
  auto& table = Views();
  std::lock_guard lock(table.mutex);
  // Only the exact address answered by MapViewOfFile matches; one inside the view fails.
  const auto it = table.views.find(reinterpret_cast<uintptr_t>(baseAddress));
  if (it == table.views.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // Unmapped while the table is locked: the system may hand the freed address to another thread at
  // once, and that thread's emplace would be ignored if the old entry were still there.
  munmap(const_cast<void*>(baseAddress), it->second.length);
  mapping = std::move(it->second.mapping);
  table.views.erase(it);
  return TRUE;
}

BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T bytesToFlush) {
  using namespace win32;
  const auto address = reinterpret_cast<uintptr_t>(baseAddress);
  uintptr_t end = 0;
  {
    // The lock covers only the lookup, so waiting for the disk in msync doesn't hold up other
    // threads that map or unmap.
    auto& table = Views();
    std::lock_guard lock(table.mutex);
    const auto it = table.Containing(address);
    if (it == table.views.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    end = it->first + it->second.length;
  }
  // 0 bytes flushes up to the end of the view, and a longer request is cut there.
  if (bytesToFlush) end = std::min<uintptr_t>(end, address + bytesToFlush);
  const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // msync wants a start on a page boundary. With pages of 4096 bytes, address 0x11234 and 0x100
  // bytes, the start is 0x11000, the end 0x11334 and the length 0x334.
  const uintptr_t start = address & ~(pageSize - 1);
  if (msync(reinterpret_cast<void*>(start), end - start, MS_SYNC) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

#include "win32/Sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "win32/NameHash.h"
#include "win32/ProcessSession.h"
#include "win32/Thread.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

// ---- Critical sections ----

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&section->mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
  InitializeCriticalSection(section);
  return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_lock(&section->mutex); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  return pthread_mutex_trylock(&section->mutex) == 0 ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_unlock(&section->mutex); }

void DeleteCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_destroy(&section->mutex); }

namespace win32 {

// ---- Names ----

std::u16string KernelObjectName(std::u16string_view name) {
  for (const std::u16string_view prefix : {std::u16string_view(u"Local\\"), std::u16string_view(u"Global\\")})
    if (name.starts_with(prefix)) return std::u16string(name.substr(prefix.size()));
  return std::u16string(name);
}

namespace {

bool IsPortableChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

// A name without "Global\" belongs to the window session of the processes
// that use it, as on Windows it belongs to their session: the programs of
// one session (a desktop's, or a test program's with the programs it
// starts) meet over it, those of another do not.
std::string NameScope(std::u16string_view name) {
  if (name.starts_with(u"Global\\")) return "global-";
  char scope[24];
  std::snprintf(scope, sizeof scope, "%016llx-", static_cast<unsigned long long>(Fnv1a(CurrentProcessSession())));
  return scope;
}

}  // namespace

std::string PortableObjectName(std::u16string_view name) {
  // Room for a prefix and a suffix within a file name of 255 bytes.
  constexpr size_t kMaxLength = 200;
  constexpr size_t kKeptWhenShortened = 180;
  const std::string utf8 = ToUtf8(KernelObjectName(name));
  std::string portable = NameScope(name);
  for (const unsigned char c : utf8) {
    if (IsPortableChar(c)) {
      portable += static_cast<char>(c);
      continue;
    }
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "%%%02X", c);
    portable += escaped;
  }
  if (portable.size() <= kMaxLength) return portable;
  char hash[20];
  std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(Fnv1a(utf8)));
  return portable.substr(0, kKeptWhenShortened) + hash;
}

// ---- The per-process table of named objects ----

namespace {

struct NamedObjectTable {
  std::mutex mutex;
  std::map<std::u16string, std::weak_ptr<KernelObject>> objects;

  // With the mutex held.
  std::shared_ptr<KernelObject> Find(const std::u16string& name) {
    const auto it = objects.find(name);
    if (it == objects.end()) return nullptr;
    auto object = it->second.lock();
    if (!object) objects.erase(it);
    return object;
  }
};

NamedObjectTable& NamedObjects() {
  static NamedObjectTable table;
  return table;
}

}  // namespace

std::shared_ptr<KernelObject> FindNamedObject(const std::u16string& name) {
  auto& table = NamedObjects();
  std::lock_guard lock(table.mutex);
  return table.Find(name);
}

HANDLE NewHandleForCreated(std::shared_ptr<KernelObject> object, bool existed) {
  HANDLE handle = NewHandle(std::move(object));
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

std::shared_ptr<KernelObject> FindOrCreateNamedObject(const std::u16string& name, bool& existed,
                                                      const std::function<std::shared_ptr<KernelObject>()>& make) {
  auto& table = NamedObjects();
  std::lock_guard lock(table.mutex);
  auto object = table.Find(name);
  existed = object != nullptr;
  if (existed) return object;
  object = make();
  if (object) table.objects[name] = object;
  return object;
}

// ---- Lock files ----

namespace {

bool IsUsableFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) == 0) return true;
  struct stat info {};
  return errno == EEXIST && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

const std::string& RuntimeFolder() {
  static const std::string folder = [] {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
      std::string candidate = std::string(runtime) + "/aurelon";
      if (IsUsableFolder(candidate)) return candidate;
    }
    std::string fallback = "/tmp/aurelon-" + std::to_string(getuid());
    IsUsableFolder(fallback);
    return fallback;
  }();
  return folder;
}

}  // namespace

std::string SharedMemoryName(std::u16string_view name) {
  char folder[20];
  std::snprintf(folder, sizeof folder, "%016llx", static_cast<unsigned long long>(Fnv1a(RuntimeFolder())));
  return "/aurelon-" + std::to_string(getuid()) + "-" + folder + "-" + PortableObjectName(name);
}

std::unique_ptr<NamedLockFile> NamedLockFile::Open(std::u16string_view name) {
  const std::string path = RuntimeFolder() + "/" + PortableObjectName(name) + ".lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    SetLastErrorFromErrno();
    return nullptr;
  }
  return std::unique_ptr<NamedLockFile>(new NamedLockFile(fd));
}

NamedLockFile::~NamedLockFile() { ::close(fd_); }

bool NamedLockFile::LockFileByte(int fd, off_t byte, Lock lock, bool wait) {
  struct flock range {};
  range.l_type = lock == Lock::None ? F_UNLCK : lock == Lock::Shared ? F_RDLCK : F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = byte;
  range.l_len = 1;
  // Open-file-description locks: they belong to this descriptor, so two
  // objects of one process exclude each other like two processes would, and
  // closing some other descriptor of the file does not drop them.
  while (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

NamedLockGuard::NamedLockGuard(const NamedLockFile& file) : file_(file) {
  file_.LockByte(NamedLockFile::kGuardByte, NamedLockFile::Lock::Exclusive, true);
}

NamedLockGuard::~NamedLockGuard() { file_.LockByte(NamedLockFile::kGuardByte, NamedLockFile::Lock::None, true); }

namespace {

// A handle to the named object of kind T open in this process.
template <class T>
HANDLE OpenNamedObject(LPCTSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = FindNamedObject(KernelObjectName(name));
  if (!object) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (!std::dynamic_pointer_cast<T>(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return NewHandle(std::move(object));
}

void EraseOne(std::vector<DWORD>& ids, DWORD id) {
  const auto it = std::find(ids.begin(), ids.end(), id);
  if (it != ids.end()) ids.erase(it);
}

bool EraseAll(std::vector<DWORD>& ids, DWORD id) { return std::erase(ids, id) > 0; }

bool ContainsThread(const std::vector<DWORD>& ids, DWORD id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// ---- Events ----

class EventObject final : public KernelObject {
 public:
  EventObject(bool manualReset, bool signaled) : manualReset_(manualReset), signaled_(signaled) {}

  bool IsWaitable() const override { return true; }
  bool IsSignaled() override { return signaled_ || ContainsThread(pulsed_, GetCurrentThreadId()); }
  void OnWaitSatisfied() override {
    if (EraseAll(pulsed_, GetCurrentThreadId())) {
      // One pulse of an auto-reset event releases one thread only.
      if (!manualReset_) pulsed_.clear();
      return;
    }
    if (!manualReset_) signaled_ = false;
  }
  void OnWaitBegin() override { waiters_.push_back(GetCurrentThreadId()); }
  void OnWaitEnd() override {
    const DWORD self = GetCurrentThreadId();
    EraseOne(waiters_, self);
    // A pulse that did not end this wait (a wait for all objects) is lost.
    EraseAll(pulsed_, self);
  }

  // The rest with the wait lock held.
  void Set(bool signaled) { signaled_ = signaled; }
  void Pulse() {
    signaled_ = false;
    for (const DWORD waiter : waiters_) {
      if (ContainsThread(pulsed_, waiter)) continue;
      pulsed_.push_back(waiter);
      if (!manualReset_) return;
    }
  }

 private:
  const bool manualReset_;
  bool signaled_;
  // Threads waiting now, and those a pulse released that have not yet woken.
  std::vector<DWORD> waiters_;
  std::vector<DWORD> pulsed_;
};

template <class Change>
BOOL ChangeEvent(HANDLE handle, Change change) {
  auto event = LookupHandleAs<EventObject>(handle);
  if (!event) return FALSE;
  {
    std::lock_guard lock(WaitLock());
    change(*event);
  }
  SignalWaiters();
  return TRUE;
}

// ---- Mutexes ----

// The part of a named mutex that other processes see. Byte 1 of the lock
// file is held shared by every process that has the mutex open, byte 2
// exclusively by the process whose thread owns it. The file's first content
// byte is 1 while an owner holds the mutex; a new owner that finds it set
// knows the previous owner's process died holding it.
class SharedMutexLock {
 public:
  // Opens the mutex among processes; existed tells whether another live
  // process has it open. Without create, a name that no process has open
  // fails with ERROR_FILE_NOT_FOUND.
  static std::unique_ptr<SharedMutexLock> Join(std::u16string_view name, bool create, bool& existed) {
    auto file = NamedLockFile::Open(name);
    if (!file) return nullptr;
    std::unique_ptr<SharedMutexLock> joined;
    {
      NamedLockGuard guard(*file);
      existed = !file->LockByte(kPresenceByte, NamedLockFile::Lock::Exclusive, false);
      if (!existed && !create) {
        file->LockByte(kPresenceByte, NamedLockFile::Lock::None, false);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
      }
      joined.reset(new SharedMutexLock(std::move(file)));
      // A mark left by a process that died when nobody else had the mutex
      // open belongs to a mutex that no longer exists.
      if (!existed) joined->SetOwnedMark(false);
      joined->file_->LockByte(kPresenceByte, NamedLockFile::Lock::Shared, true);
    }
    return joined;
  }

  // Takes the ownership lock unless another process holds it; abandoned
  // tells whether the last owner died holding the mutex.
  bool TryLock(bool& abandoned) {
    if (!file_->LockByte(kOwnerByte, NamedLockFile::Lock::Exclusive, false)) return false;
    char mark = 0;
    abandoned = pread(file_->fd(), &mark, 1, 0) == 1 && mark == 1;
    return true;
  }
  void Unlock() { file_->LockByte(kOwnerByte, NamedLockFile::Lock::None, false); }
  void SetOwnedMark(bool owned) {
    const char mark = owned ? 1 : 0;
    // Without the mark only the abandoned report is lost; nothing to undo.
    [[maybe_unused]] const auto written = pwrite(file_->fd(), &mark, 1, 0);
  }

 private:
  static constexpr off_t kPresenceByte = 1;
  static constexpr off_t kOwnerByte = 2;

  explicit SharedMutexLock(std::unique_ptr<NamedLockFile> file) : file_(std::move(file)) {}

  std::unique_ptr<NamedLockFile> file_;
};

class MutexObject;

// The mutexes the thread owns, so that they are abandoned when it ends,
// whether CreateThread started it or not.
struct OwnedMutexes {
  std::vector<std::shared_ptr<MutexObject>> mutexes;
  ~OwnedMutexes();
};

thread_local OwnedMutexes t_owned;

class MutexObject final : public KernelObject, public std::enable_shared_from_this<MutexObject> {
 public:
  explicit MutexObject(std::unique_ptr<SharedMutexLock> shared = nullptr) : shared_(std::move(shared)) {}

  bool IsWaitable() const override { return true; }
  bool NeedsPolling() const override { return shared_ != nullptr; }
  bool IsSignaled() override {
    if (owner_ == GetCurrentThreadId()) return true;
    return owner_ == 0 && HoldProcessLock();
  }
  void OnWaitSatisfied() override { Acquire(); }
  bool TakeAbandoned() override { return std::exchange(abandoned_, false); }
  // A process lock taken for a wait that another object then failed is
  // given back, so that other processes are not kept out.
  void OnWaitEnd() override {
    if (owner_ == 0) DropProcessLock();
  }

  // The rest with the wait lock held; Acquire only after IsSignaled.
  void Acquire() {
    const DWORD self = GetCurrentThreadId();
    if (owner_ == self) {
      ++count_;
      return;
    }
    owner_ = self;
    count_ = 1;
    if (shared_) shared_->SetOwnedMark(true);
    t_owned.mutexes.push_back(shared_from_this());
  }

  bool Release() {
    if (owner_ != GetCurrentThreadId()) return false;
    if (--count_ > 0) return true;
    owner_ = 0;
    if (shared_) shared_->SetOwnedMark(false);
    DropProcessLock();
    std::erase(t_owned.mutexes, shared_from_this());
    return true;
  }

  // The owner thread ended; the mark in the lock file stays set for other
  // processes.
  void Abandon() {
    owner_ = 0;
    count_ = 0;
    abandoned_ = true;
    DropProcessLock();
  }

 private:
  bool HoldProcessLock() {
    if (!shared_ || holdsProcessLock_) return true;
    bool abandonedElsewhere = false;
    holdsProcessLock_ = shared_->TryLock(abandonedElsewhere);
    abandoned_ |= holdsProcessLock_ && abandonedElsewhere;
    return holdsProcessLock_;
  }

  void DropProcessLock() {
    if (!holdsProcessLock_) return;
    shared_->Unlock();
    holdsProcessLock_ = false;
  }

  const std::unique_ptr<SharedMutexLock> shared_;
  DWORD owner_ = 0;
  LONG count_ = 0;
  bool abandoned_ = false;
  bool holdsProcessLock_ = false;
};

OwnedMutexes::~OwnedMutexes() {
  if (mutexes.empty()) return;
  {
    std::lock_guard lock(WaitLock());
    AbandonOwnedMutexes();
  }
  SignalWaiters();
}

// ---- Semaphores ----

class SemaphoreObject final : public KernelObject {
 public:
  SemaphoreObject(LONG count, LONG maximum) : count_(count), maximum_(maximum) {}

  bool IsWaitable() const override { return true; }
  bool IsSignaled() override { return count_ > 0; }
  void OnWaitSatisfied() override { --count_; }

  // With the wait lock held.
  bool Release(LONG count, LONG& previous) {
    if (count > maximum_ - count_) return false;
    previous = count_;
    count_ += count;
    return true;
  }

 private:
  LONG count_;
  const LONG maximum_;
};

}  // namespace

void AbandonOwnedMutexes() {
  const auto owned = std::exchange(t_owned.mutexes, {});
  for (const auto& mutex : owned) mutex->Abandon();
}

}  // namespace win32

// ---- Events ----

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCTSTR name) {
  bool existed = false;
  auto event = win32::FindOrCreateObject<win32::EventObject>(name, existed, [&] {
    return std::make_shared<win32::EventObject>(manualReset != FALSE, initialState != FALSE);
  });
  return event ? win32::NewHandleForCreated(std::move(event), existed) : nullptr;
}

HANDLE OpenEvent(DWORD, BOOL, LPCTSTR name) { return win32::OpenNamedObject<win32::EventObject>(name); }

BOOL SetEvent(HANDLE event) {
  return win32::ChangeEvent(event, [](win32::EventObject& e) { e.Set(true); });
}

BOOL ResetEvent(HANDLE event) {
  return win32::ChangeEvent(event, [](win32::EventObject& e) { e.Set(false); });
}

BOOL PulseEvent(HANDLE event) {
  return win32::ChangeEvent(event, [](win32::EventObject& e) { e.Pulse(); });
}

// ---- Mutexes ----

namespace win32 {
namespace {

// The named mutex of this process, or one joined among processes.
std::shared_ptr<MutexObject> FindOrJoinMutex(LPCTSTR name, bool create, bool& existed) {
  const std::u16string key = KernelObjectName(name);
  bool existedElsewhere = false;
  auto mutex = FindOrCreateObject<MutexObject>(name, existed, [&]() -> std::shared_ptr<KernelObject> {
    auto shared = SharedMutexLock::Join(key, create, existedElsewhere);
    if (!shared) return nullptr;
    return std::make_shared<MutexObject>(std::move(shared));
  });
  existed |= existedElsewhere;
  return mutex;
}

}  // namespace
}  // namespace win32

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCTSTR name) {
  bool existed = false;
  std::shared_ptr<win32::MutexObject> mutex;
  if (name && *name)
    mutex = win32::FindOrJoinMutex(name, true, existed);
  else
    mutex = std::make_shared<win32::MutexObject>();
  if (!mutex) return nullptr;
  // Only the creator of a mutex receives the initial ownership it asks for.
  if (initialOwner && !existed) {
    std::lock_guard lock(win32::WaitLock());
    if (mutex->IsSignaled()) mutex->Acquire();
  }
  return win32::NewHandleForCreated(std::move(mutex), existed);
}

HANDLE OpenMutex(DWORD, BOOL, LPCTSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool existed = false;
  auto mutex = win32::FindOrJoinMutex(name, false, existed);
  return mutex ? win32::NewHandle(std::move(mutex)) : nullptr;
}

BOOL ReleaseMutex(HANDLE handle) {
  auto mutex = win32::LookupHandleAs<win32::MutexObject>(handle);
  if (!mutex) return FALSE;
  bool released = false;
  {
    std::lock_guard lock(win32::WaitLock());
    released = mutex->Release();
  }
  if (!released) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  win32::SignalWaiters();
  return TRUE;
}

// ---- Semaphores ----

HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCTSTR name) {
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool existed = false;
  auto semaphore = win32::FindOrCreateObject<win32::SemaphoreObject>(
      name, existed, [&] { return std::make_shared<win32::SemaphoreObject>(initialCount, maximumCount); });
  return semaphore ? win32::NewHandleForCreated(std::move(semaphore), existed) : nullptr;
}

HANDLE OpenSemaphore(DWORD, BOOL, LPCTSTR name) { return win32::OpenNamedObject<win32::SemaphoreObject>(name); }

BOOL ReleaseSemaphore(HANDLE handle, LONG releaseCount, LPLONG previousCount) {
  auto semaphore = win32::LookupHandleAs<win32::SemaphoreObject>(handle);
  if (!semaphore) return FALSE;
  if (releaseCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LONG previous = 0;
  bool released = false;
  {
    std::lock_guard lock(win32::WaitLock());
    released = semaphore->Release(releaseCount, previous);
  }
  if (!released) {
    SetLastError(ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  if (previousCount) *previousCount = previous;
  win32::SignalWaiters();
  return TRUE;
}

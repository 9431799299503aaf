// Synchronisation: critical sections, events, mutexes, semaphores and the
// interlocked operations.
//
// Named objects share one namespace per process, as on Windows: creating a
// name that is taken answers the existing object with ERROR_ALREADY_EXISTS,
// and a name taken by an object of another kind fails with
// ERROR_INVALID_HANDLE. The "Local\" and "Global\" prefixes are accepted and
// mean the same as no prefix (one user, one session).
//
// Named events and semaphores are shared within the process only. A named
// mutex is shared between processes: another process's CreateMutex of the
// name answers ERROR_ALREADY_EXISTS, and ownership excludes the other
// processes. It lives on byte-range locks of a small file per name in the
// user's runtime folder, which the system drops when a process dies; a mutex
// whose owner process died is reported as abandoned to the next owner.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "win32/KernelObject.h"
#include "win32/WinTypes.h"

#ifndef ERROR_TOO_MANY_POSTS
#define ERROR_TOO_MANY_POSTS 298L
#endif

#define SYNCHRONIZE 0x00100000u
#define EVENT_MODIFY_STATE 0x0002u
#define EVENT_ALL_ACCESS 0x001F0003u
#define MUTEX_MODIFY_STATE 0x0001u
#define MUTEX_ALL_ACCESS 0x001F0001u
#define SEMAPHORE_MODIFY_STATE 0x0002u
#define SEMAPHORE_ALL_ACCESS 0x001F0003u

// ---- Critical sections (recursive, within the process) ----

struct CRITICAL_SECTION {
  pthread_mutex_t mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
// The spin count has no meaning here; always succeeds.
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

// ---- Events ----

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCTSTR name);
// ERROR_FILE_NOT_FOUND when no event of that name is open in the process.
HANDLE OpenEvent(DWORD access, BOOL inherit, LPCTSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Releases the threads waiting at this moment (all of them for a
// manual-reset event, one for an auto-reset event) and leaves the event reset.
BOOL PulseEvent(HANDLE event);

// ---- Mutexes ----

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCTSTR name);
inline HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCWSTR name) {
  return CreateMutex(security, initialOwner, name);
}
// Finds the name in this process or in another live process;
// ERROR_FILE_NOT_FOUND when no process has it open.
HANDLE OpenMutex(DWORD access, BOOL inherit, LPCTSTR name);
// ERROR_NOT_OWNER unless the calling thread owns the mutex.
BOOL ReleaseMutex(HANDLE mutex);

// ---- Semaphores (within the process) ----

HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES security, LONG initialCount, LONG maximumCount, LPCTSTR name);
HANDLE OpenSemaphore(DWORD access, BOOL inherit, LPCTSTR name);
// ERROR_TOO_MANY_POSTS when the count would pass the maximum.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);

// ---- Interlocked operations (sequentially consistent) ----

inline LONG InterlockedIncrement(volatile LONG* target) { return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(volatile LONG* target) { return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchange(volatile LONG* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(volatile LONG* target, LONG value) {
  return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
// Stores exchange when *target equals comparand; answers the value before.
inline LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
inline PVOID InterlockedExchangePointer(PVOID volatile* target, PVOID value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* target, PVOID exchange, PVOID comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}

// ---- Shared by the named kernel objects of this layer ----

namespace win32 {

// With the wait lock held: gives up every mutex the calling thread owns and
// marks it abandoned. Called when a thread ends.
void AbandonOwnedMutexes();

// The name an object is registered under: the "Local\" or "Global\" prefix
// removed.
std::u16string KernelObjectName(std::u16string_view name);
// The name as one safe file-name component, scoped to the window session
// unless it is "Global\" (UTF-8; characters outside
// [A-Za-z0-9._-] escaped; very long names shortened with a hash).
std::string PortableObjectName(std::u16string_view name);
// The name of the shared memory behind a named object, as shm_open takes
// it: like the object's lock file it belongs to the user's runtime folder,
// so that programs of one login session share the object and those of
// another, with a runtime folder of their own, have their own.
std::string SharedMemoryName(std::u16string_view name);

// The per-process table of named objects. FindOrCreate answers the live
// object registered under the name (existed = true) or registers and answers
// what make() creates (existed = false; make may answer null after setting
// the last error). The table holds no reference: an object leaves it when
// its last handle closes.
std::shared_ptr<KernelObject> FindNamedObject(const std::u16string& name);
std::shared_ptr<KernelObject> FindOrCreateNamedObject(const std::u16string& name, bool& existed,
                                                      const std::function<std::shared_ptr<KernelObject>()>& make);

// What a Create call answers: a new object when the name is null or empty,
// else the named one, found or made. Null with the last error set on
// failure, ERROR_INVALID_HANDLE for a name that an object of another kind
// has.
template <class T>
std::shared_ptr<T> FindOrCreateObject(LPCTSTR name, bool& existed,
                                      const std::function<std::shared_ptr<KernelObject>()>& make) {
  existed = false;
  const bool named = name && *name;
  auto object = named ? FindOrCreateNamedObject(KernelObjectName(name), existed, make) : make();
  if (!object) return nullptr;
  auto typed = std::dynamic_pointer_cast<T>(object);
  if (!typed) SetLastErrorInvalidHandle();
  return typed;
}

// A handle to a created object; the last error becomes ERROR_ALREADY_EXISTS
// when the object existed, else ERROR_SUCCESS, which callers test.
HANDLE NewHandleForCreated(std::shared_ptr<KernelObject> object, bool existed);

// A lock file per name in the user's runtime folder ($XDG_RUNTIME_DIR/aurelon,
// else /tmp/aurelon-<uid>), on which processes take byte-range locks that
// belong to the open file and vanish when the process dies. Byte 0 guards
// the create/open/close decisions of the name; the others are the object's.
class NamedLockFile {
 public:
  enum class Lock { None, Shared, Exclusive };
  static constexpr off_t kGuardByte = 0;

  // Null (with the last error set) when the file cannot be opened.
  static std::unique_ptr<NamedLockFile> Open(std::u16string_view name);
  ~NamedLockFile();
  NamedLockFile(const NamedLockFile&) = delete;
  NamedLockFile& operator=(const NamedLockFile&) = delete;

  int fd() const { return fd_; }
  // Takes, changes or drops the lock on one byte. Without wait, answers
  // false when another holder conflicts. Changing a lock is atomic.
  bool LockByte(off_t byte, Lock lock, bool wait) const { return LockFileByte(fd_, byte, lock, wait); }
  // The same on any file descriptor (a shared-memory object, for instance).
  static bool LockFileByte(int fd, off_t byte, Lock lock, bool wait);

 private:
  explicit NamedLockFile(int fd) : fd_(fd) {}
  int fd_;
};

// Holds the guard byte of a lock file for one decision.
class NamedLockGuard {
 public:
  explicit NamedLockGuard(const NamedLockFile& file);
  ~NamedLockGuard();
  NamedLockGuard(const NamedLockGuard&) = delete;
  NamedLockGuard& operator=(const NamedLockGuard&) = delete;

 private:
  const NamedLockFile& file_;
};

}  // namespace win32

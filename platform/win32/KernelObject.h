// Kernel objects behind HANDLE values, and the one wait machinery that all
// waitable objects (events, mutexes, threads, processes, ...) share.
//
// A HANDLE is an entry of a process-wide handle table; every call validates
// it, so a stale or foreign handle gives ERROR_INVALID_HANDLE instead of a
// crash. Several handles may share one object (DuplicateHandle, named objects).
#pragma once

#include <memory>
#include <mutex>

#include "win32/WinTypes.h"

namespace win32 {

class KernelObject {
 public:
  virtual ~KernelObject() = default;

  // Waiting. Everything below is called with WaitLock() held.
  virtual bool IsWaitable() const { return false; }
  // Whether a wait on the object would be satisfied now.
  virtual bool IsSignaled() { return false; }
  // The wait was satisfied by this object: take what the wait takes
  // (an auto-reset event resets, a mutex becomes owned by the waiter).
  virtual void OnWaitSatisfied() {}
  // A wait whose state can change without SignalWaiters() (another process)
  // is re-checked periodically.
  virtual bool NeedsPolling() const { return false; }
  // WAIT_ABANDONED instead of WAIT_OBJECT_0 for the satisfied wait (a mutex
  // whose owner thread ended). Called right after OnWaitSatisfied().
  virtual bool TakeAbandoned() { return false; }
  // A thread starts or ends a wait that includes the object. Objects that
  // must know who waits (a pulsed event releases only the threads waiting at
  // that moment; a named mutex gives back a lock it took for a wait that was
  // not satisfied) hook in here; both run on the waiting thread.
  virtual void OnWaitBegin() {}
  virtual void OnWaitEnd() {}
};

// Adds an object to the handle table and answers its new handle.
HANDLE NewHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle, or null (with ERROR_INVALID_HANDLE set) when the
// handle is not open.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
// Sets ERROR_INVALID_HANDLE (here, so that this header needs no error codes).
void SetLastErrorInvalidHandle();
// Takes a handle out of the table; answers its object, or null.
std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle);

// The same for an object of kind T; a handle to another kind of object also
// gives ERROR_INVALID_HANDLE, as on Windows.
template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<T>(LookupHandle(handle));
  if (!object) SetLastErrorInvalidHandle();
  return object;
}

// The lock under which waitable state changes, and the call that wakes the
// waiters after such a change.
std::mutex& WaitLock();
void SignalWaiters();

}  // namespace win32

// Every call that creates a kernel object takes these; the descriptor is
// ignored (one user, file permissions decide), the inherit flag is kept only
// where a call says so.
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using PSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

BOOL CloseHandle(HANDLE handle);
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target,
                     DWORD access, BOOL inherit, DWORD options);

#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002

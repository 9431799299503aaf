#include "win32/Thread.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <thread>

#include "win32/Sync.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

const HANDLE kCurrentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

class ThreadObject final : public KernelObject {
 public:
  explicit ThreadObject(bool suspended) : suspended_(suspended) {}

  bool IsWaitable() const override { return true; }
  bool IsSignaled() override { return finished_; }

  // Runs on the new thread: publishes its id, waits while suspended, runs the
  // thread function and records how it ended.
  void Run(LPTHREAD_START_ROUTINE start, LPVOID parameter, std::promise<DWORD>& started);

  DWORD Resume();
  // With the wait lock held.
  DWORD ExitCode() const { return finished_ ? exitCode_ : STILL_ACTIVE; }

  std::atomic<int> priority{THREAD_PRIORITY_NORMAL};

 private:
  std::mutex startMutex_;
  std::condition_variable startCondition_;
  bool suspended_;
  // Under the wait lock.
  bool finished_ = false;
  DWORD exitCode_ = 0;
};

// The object of the calling thread when CreateThread started it; other
// threads (the main thread, library threads) keep their priority here.
thread_local ThreadObject* t_currentThread = nullptr;
thread_local int t_foreignPriority = THREAD_PRIORITY_NORMAL;

void ThreadObject::Run(LPTHREAD_START_ROUTINE start, LPVOID parameter, std::promise<DWORD>& started) {
  t_currentThread = this;
  started.set_value(GetCurrentThreadId());
  {
    std::unique_lock lock(startMutex_);
    startCondition_.wait(lock, [this] { return !suspended_; });
  }
  const DWORD code = start(parameter);
  {
    // Mutexes the thread still owns are abandoned before its handle is
    // signalled, so whoever waited for the thread finds them free.
    std::lock_guard lock(WaitLock());
    AbandonOwnedMutexes();
    exitCode_ = code;
    finished_ = true;
  }
  SignalWaiters();
  t_currentThread = nullptr;
}

DWORD ThreadObject::Resume() {
  std::lock_guard lock(startMutex_);
  if (!suspended_) return 0;
  suspended_ = false;
  startCondition_.notify_all();
  return 1;
}

}  // namespace
}  // namespace win32

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_shared<win32::ThreadObject>((creationFlags & CREATE_SUSPENDED) != 0);
  std::promise<DWORD> started;
  auto id = started.get_future();
  try {
    // The thread owns its object, so it outlives every handle that is closed
    // while the thread still runs.
    std::thread([object, start, parameter, started = std::move(started)]() mutable {
      object->Run(start, parameter, started);
    }).detach();
  } catch (const std::system_error&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const DWORD newId = id.get();
  if (threadId) *threadId = newId;
  return win32::NewHandle(std::move(object));
}

DWORD ResumeThread(HANDLE thread) {
  auto object = win32::LookupHandleAs<win32::ThreadObject>(thread);
  return object ? object->Resume() : static_cast<DWORD>(-1);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (thread == win32::kCurrentThreadPseudoHandle) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto object = win32::LookupHandleAs<win32::ThreadObject>(thread);
  if (!object) return FALSE;
  std::lock_guard lock(win32::WaitLock());
  *exitCode = object->ExitCode();
  return TRUE;
}

DWORD GetCurrentThreadId() {
  thread_local const DWORD id = static_cast<DWORD>(gettid());
  return id;
}

HANDLE GetCurrentThread() { return win32::kCurrentThreadPseudoHandle; }

BOOL SetThreadPriority(HANDLE thread, int priority) {
  if (thread == win32::kCurrentThreadPseudoHandle) {
    if (win32::t_currentThread)
      win32::t_currentThread->priority = priority;
    else
      win32::t_foreignPriority = priority;
    return TRUE;
  }
  auto object = win32::LookupHandleAs<win32::ThreadObject>(thread);
  if (!object) return FALSE;
  object->priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  if (thread == win32::kCurrentThreadPseudoHandle)
    return win32::t_currentThread ? win32::t_currentThread->priority.load() : win32::t_foreignPriority;
  auto object = win32::LookupHandleAs<win32::ThreadObject>(thread);
  return object ? object->priority.load() : THREAD_PRIORITY_ERROR_RETURN;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

BOOL SwitchToThread() { return sched_yield() == 0 ? TRUE : FALSE; }

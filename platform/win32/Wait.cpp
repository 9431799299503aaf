#include "win32/Wait.h"

#include <chrono>
#include <condition_variable>
#include <vector>

#include "win32/KernelObject.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

std::condition_variable& WaitCondition() {
  static std::condition_variable condition;
  return condition;
}

// Objects whose state another process changes are re-checked this often.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

using Objects = std::vector<std::shared_ptr<KernelObject>>;

// With the wait lock held: the index of the object that satisfies the wait,
// or -1. A wait for all objects is satisfied only when every one is.
int FindSatisfied(const Objects& objects, bool waitAll) {
  if (!waitAll) {
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i]->IsSignaled()) return static_cast<int>(i);
    return -1;
  }
  for (const auto& object : objects)
    if (!object->IsSignaled()) return -1;
  return 0;
}

DWORD Satisfy(const Objects& objects, bool waitAll, int index) {
  bool abandoned = false;
  if (waitAll) {
    for (const auto& object : objects) {
      object->OnWaitSatisfied();
      abandoned |= object->TakeAbandoned();
    }
    return abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
  }
  objects[index]->OnWaitSatisfied();
  abandoned = objects[index]->TakeAbandoned();
  return (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + index;
}

// Tells the objects that the calling thread waits on them for as long as the
// wait lasts. Constructed and destroyed with the wait lock held.
class WaitRegistration {
 public:
  explicit WaitRegistration(const Objects& objects) : objects_(objects) {
    for (const auto& object : objects_) object->OnWaitBegin();
  }
  ~WaitRegistration() {
    for (const auto& object : objects_) object->OnWaitEnd();
  }
  WaitRegistration(const WaitRegistration&) = delete;
  WaitRegistration& operator=(const WaitRegistration&) = delete;

 private:
  const Objects& objects_;
};

}  // namespace

std::mutex& WaitLock() {
  static std::mutex lock;
  return lock;
}

void SignalWaiters() { WaitCondition().notify_all(); }

}  // namespace win32

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  using namespace win32;
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  Objects objects;
  bool polling = false;
  for (DWORD i = 0; i < count; ++i) {
    auto object = LookupHandle(handles[i]);
    if (!object || !object->IsWaitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    polling |= object->NeedsPolling();
    objects.push_back(std::move(object));
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock lock(WaitLock());
  const WaitRegistration registration(objects);
  for (;;) {
    const int index = FindSatisfied(objects, waitAll != FALSE);
    if (index >= 0) return Satisfy(objects, waitAll != FALSE, index);
    if (milliseconds == 0) return WAIT_TIMEOUT;
    if (milliseconds == INFINITE) {
      if (polling)
        WaitCondition().wait_for(lock, kPollInterval);
      else
        WaitCondition().wait(lock);
      continue;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return WAIT_TIMEOUT;
    auto until = deadline;
    if (polling) until = std::min(deadline, now + kPollInterval);
    WaitCondition().wait_until(lock, until);
  }
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

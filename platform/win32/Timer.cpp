#include "win32/Timer.h"

#include "win32/MessageQueue.h"
#include "win32/WinError.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

// The queue that holds a window's timers (its thread's), or the calling
// thread's for thread timers.
std::shared_ptr<MessageQueue> TimerQueue(HWND hwnd) {
  if (!hwnd) return CurrentQueuePtr();
  auto window = LookupWindow(hwnd);
  return window ? window->queue : nullptr;
}

}  // namespace
}  // namespace win32

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback) {
  auto queue = win32::TimerQueue(hwnd);
  if (!queue) return 0;
  return queue->SetTimer(hwnd, id, elapse, callback);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto queue = win32::TimerQueue(hwnd);
  if (!queue) return FALSE;
  if (queue->KillTimer(hwnd, id)) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

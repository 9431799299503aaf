/*
 * Passes window changes to the display host's table, if one is installed, and the host's input
 * back to the thread that owns the window. The table's address is atomic, so the notifiers read it
 * without a lock.
 */
#include "win32/DisplayHooks.h"

#include <atomic>

#include "win32/MessageQueue.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

std::atomic<const DisplayHooks*> installed{nullptr};

}  // namespace

void InstallDisplayHooks(const DisplayHooks* hooks) { installed = hooks; }

const DisplayHooks* InstalledDisplayHooks() { return installed; }

void NotifyWindowChanged(HWND hwnd) {
  // One load serves both the test and the call, so removing the table in between cannot make this
  // pointer null.
  if (const DisplayHooks* hooks = installed) hooks->windowChanged(hwnd);
}

void NotifyWindowDestroyed(HWND hwnd) {
  if (const DisplayHooks* hooks = installed) hooks->windowDestroyed(hwnd);
}

void NotifyPainted(HWND hwnd, const RECT& area) {
  if (const DisplayHooks* hooks = installed) hooks->painted(hwnd, area);
}

void NotifyCursorChanged() {
  if (const DisplayHooks* hooks = installed) hooks->cursorChanged();
}

bool PostDeviceInput(DeviceInput input) {
  std::shared_ptr<MessageQueue> queue;
  {
    std::lock_guard lock(UserLock());
    auto window = LookupWindow(input.top);
    if (!window || !window->queue) return false;
    // The shared pointer keeps the queue alive once the user lock is released, so posting happens
    // outside it.
    queue = window->queue;
  }
  return queue->PostDevice(std::move(input));
}

}  // namespace win32

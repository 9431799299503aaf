/*
 * Answers a window's size state and restored rectangle from its table entry, and gathers position
 * changes in a heap batch that is replayed through SetWindowPos. The batch pointer is handed from
 * Begin through each Defer to End, and no window moves before End runs. Reading a placement takes
 * the user lock, while a batch belongs to its caller and is filled without it.
 */
#include "win32/WindowPlacement.h"

#include <memory>
#include <mutex>
#include <vector>

#include "win32/WinError.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"
#include "win32/WindowState.h"

using win32::LookupWindow;
using win32::UserLock;

BOOL GetWindowPlacement(HWND hwnd, LPWINDOWPLACEMENT placement) {
  if (placement == nullptr) return FALSE;
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window) return FALSE;
  *placement = WINDOWPLACEMENT{};
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->showCmd = window->minimized   ? SW_SHOWMINIMIZED
                       : window->maximized ? SW_SHOWMAXIMIZED
                                           : SW_SHOWNORMAL;
  placement->rcNormalPosition = window->minimized || window->maximized ? window->restoreRect : window->rect;
  return TRUE;
}

namespace {

struct DeferredPosition {
  HWND hwnd;
  HWND insertAfter;
  int x, y, cx, cy;
  UINT flags;
};

struct DeferredBatch {
  std::vector<DeferredPosition> positions;
};

}  // namespace

struct HDWP__ {
  DeferredBatch batch;
};

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto batch = std::make_unique<HDWP__>();
  batch->batch.positions.reserve(static_cast<size_t>(count));
  return batch.release();
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (batch == nullptr) return nullptr;
  if (!IsWindow(hwnd)) {
    // The batch is freed here, so the pointer the caller passed in is dead and must not be ended
    // as well.
    delete batch;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  batch->batch.positions.push_back({hwnd, insertAfter, x, y, cx, cy, flags});
  return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
  if (batch == nullptr) return FALSE;
  // Owning the batch frees it however the loop ends. A window that fails, say one destroyed since
  // it was deferred, turns the answer to FALSE but does not stop the ones after it.
  const std::unique_ptr<HDWP__> owned(batch);
  BOOL all = TRUE;
  for (const DeferredPosition& p : owned->batch.positions) {
    if (!SetWindowPos(p.hwnd, p.insertAfter, p.x, p.y, p.cx, p.cy, p.flags)) all = FALSE;
  }
  return all;
}

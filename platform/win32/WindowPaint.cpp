// The invalid area of windows, from which WM_PAINT is made. The window
// keeps the bounding rectangle; the drawing layer, through its paint hooks,
// keeps the exact update region and hands out the device contexts.
#include "win32/DisplayHooks.h"
#include "win32/Message.h"
#include "win32/MessageQueue.h"
#include "win32/PaintHooks.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

void MarkInvalid(Window& window, const RECT& area, bool erase) {
  if (const PaintHooks* hooks = InstalledPaintHooks()) hooks->invalidate(window.handle, area);
  if (!window.needsPaint) {
    window.needsPaint = true;
    window.invalid = area;
    window.queue->AddPaintWindow(1);
  } else {
    UnionRect(&window.invalid, &window.invalid, &area);
  }
  window.eraseOnPaint |= erase;
}

// Marks the window as needing no WM_PAINT; its update region stays with
// the drawing layer (BeginPaint takes it from there).
void ClearPaintNeed(Window& window) {
  if (!window.needsPaint) return;
  window.needsPaint = false;
  window.eraseOnPaint = false;
  SetRectEmpty(&window.invalid);
  window.queue->AddPaintWindow(-1);
}

void MarkValid(Window& window) {
  if (const PaintHooks* hooks = InstalledPaintHooks()) hooks->validate(window.handle, nullptr);
  ClearPaintNeed(window);
}

// Validates part of the invalid area: exactly with the drawing layer's
// region, else only when the part covers the whole invalid rectangle.
void MarkValid(Window& window, const RECT& part) {
  if (!window.needsPaint) return;
  if (const PaintHooks* hooks = InstalledPaintHooks()) {
    const RECT left = hooks->validate(window.handle, &part);
    if (IsRectEmpty(&left)) {
      ClearPaintNeed(window);
    } else {
      window.invalid = left;
    }
    return;
  }
  RECT covered;
  if (UnionRect(&covered, &part, &window.invalid) && EqualRect(&covered, &part)) ClearPaintNeed(window);
}

RECT WholeClient(const Window& window) {
  const RECT client = ClientRectOf(window);
  return RECT{0, 0, client.right - client.left, client.bottom - client.top};
}

}  // namespace
}  // namespace win32

using win32::LookupWindow;
using win32::UserLock;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window || win32::IsRootWindow(hwnd) || !window->queue) return FALSE;
  const RECT whole = win32::WholeClient(*window);
  RECT area = whole;
  if (rect && !IntersectRect(&area, rect, &whole)) return TRUE;
  win32::MarkInvalid(*window, area, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window || !window->queue) return FALSE;
  if (rect)
    win32::MarkValid(*window, *rect);
  else
    win32::MarkValid(*window);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window) return FALSE;
  if (rect) *rect = window->needsPaint ? window->invalid : RECT{};
  return window->needsPaint && !IsRectEmpty(&window->invalid) ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
  {
    auto window = LookupWindow(hwnd);
    if (!window) return FALSE;
    std::lock_guard lock(UserLock());
    if (!window->needsPaint) return TRUE;
  }
  if (!IsWindowVisible(hwnd)) return TRUE;
  SendMessage(hwnd, WM_PAINT, 0, 0);
  ValidateRect(hwnd, nullptr);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  if (!paint) return nullptr;
  *paint = PAINTSTRUCT{};
  {
    std::lock_guard lock(UserLock());
    auto window = LookupWindow(hwnd);
    if (!window) return nullptr;
    paint->rcPaint = window->needsPaint ? window->invalid : RECT{};
    paint->fErase = window->eraseOnPaint ? TRUE : FALSE;
    win32::ClearPaintNeed(*window);
  }
  if (const win32::PaintHooks* hooks = win32::InstalledPaintHooks()) paint->hdc = hooks->beginPaint(hwnd, *paint);
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  if (const win32::PaintHooks* hooks = win32::InstalledPaintHooks(); hooks && paint->hdc) hooks->endPaint(hwnd, *paint);
  if (!IsWindow(hwnd)) return FALSE;
  win32::NotifyPainted(hwnd, paint->rcPaint);
  return TRUE;
}

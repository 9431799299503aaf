// The invalid area of windows, from which WM_PAINT is made.
#include "win32/Message.h"
#include "win32/MessageQueue.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

void MarkInvalid(Window& window, const RECT& area, bool erase) {
  if (!window.needsPaint) {
    window.needsPaint = true;
    window.invalid = area;
    window.queue->AddPaintWindow(1);
  } else {
    UnionRect(&window.invalid, &window.invalid, &area);
  }
  window.eraseOnPaint |= erase;
}

void MarkValid(Window& window) {
  if (!window.needsPaint) return;
  window.needsPaint = false;
  window.eraseOnPaint = false;
  SetRectEmpty(&window.invalid);
  window.queue->AddPaintWindow(-1);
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
  // Without regions, a part validated leaves the whole invalid rectangle
  // unless it covers it.
  RECT covered;
  if (!rect || (UnionRect(&covered, rect, &window->invalid) && EqualRect(&covered, rect)))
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
    win32::MarkValid(*window);
  }
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) { return IsWindow(hwnd) && paint ? TRUE : FALSE; }

#include "win32/UserCaret.h"

#include <atomic>

#include "win32/Thread.h"
#include "win32/WinError.h"
#include "win32/Window.h"

namespace win32 {
namespace {

struct Caret {
  HWND owner = nullptr;
  HBITMAP bitmap = nullptr;
  SIZE size{};
  POINT position{};
  int hideCount = 0;
};

thread_local Caret caret;
std::atomic<UINT> blinkTime{530};

// The caller names the caret's window, or null for the thread's caret.
bool Owns(HWND hwnd) { return caret.owner && (!hwnd || hwnd == caret.owner); }

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

CaretState CurrentCaret() {
  const RECT rect{caret.position.x, caret.position.y, caret.position.x + caret.size.cx,
                  caret.position.y + caret.size.cy};
  return CaretState{caret.owner, caret.bitmap, rect, caret.owner && caret.hideCount == 0};
}

void ForgetCaretOf(HWND hwnd) {
  if (caret.owner == hwnd) caret = Caret{};
}

}  // namespace win32

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!IsWindow(hwnd)) return win32::Fail(ERROR_INVALID_WINDOW_HANDLE);
  if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return win32::Fail(ERROR_ACCESS_DENIED);
  win32::caret = win32::Caret{hwnd, bitmap,
                              SIZE{width ? width : GetSystemMetrics(SM_CXBORDER),
                                   height ? height : GetSystemMetrics(SM_CYBORDER)},
                              POINT{0, 0}, 1};
  return TRUE;
}

BOOL DestroyCaret() {
  if (!win32::caret.owner) return win32::Fail(ERROR_ACCESS_DENIED);
  win32::caret = win32::Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!win32::Owns(hwnd)) return win32::Fail(ERROR_ACCESS_DENIED);
  if (win32::caret.hideCount == 0) return FALSE;  // already showing: nothing to undo
  --win32::caret.hideCount;
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!win32::Owns(hwnd)) return win32::Fail(ERROR_ACCESS_DENIED);
  ++win32::caret.hideCount;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!win32::caret.owner) return win32::Fail(ERROR_ACCESS_DENIED);
  win32::caret.position = POINT{x, y};
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (!point) return win32::Fail(ERROR_INVALID_PARAMETER);
  *point = win32::caret.position;
  return TRUE;
}

UINT GetCaretBlinkTime() { return win32::blinkTime; }

BOOL SetCaretBlinkTime(UINT milliseconds) {
  win32::blinkTime = milliseconds;
  return TRUE;
}

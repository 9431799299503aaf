#include "win32/UserCaret.h"

#include <atomic>

#include "win32/Failure.h"
#include "win32/Thread.h"
#include "win32/Timer.h"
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
  // The half of the blink it is in: drawn, or not.
  bool lit = true;
};

thread_local Caret caret;
std::atomic<UINT> blinkTime{530};

// The caret blinks on a timer of its window whose callback takes it, so
// the window's own procedure never sees the blinking.
constexpr UINT_PTR kBlinkTimer = 0xCA7E;

RECT CaretRect() {
  return RECT{caret.position.x, caret.position.y, caret.position.x + caret.size.cx, caret.position.y + caret.size.cy};
}

// The caret is drawn over the window when it composes: its place is
// painted again to show it or take it away.
void Redraw() {
  const RECT rect = CaretRect();
  if (caret.owner) InvalidateRect(caret.owner, &rect, FALSE);
}

void Blink(HWND hwnd, UINT, UINT_PTR, DWORD) {
  if (caret.owner != hwnd || caret.hideCount) return;
  caret.lit = !caret.lit;
  Redraw();
}

void StartBlinking() {
  caret.lit = true;
  SetTimer(caret.owner, kBlinkTimer, blinkTime, Blink);
}

void StopBlinking() {
  if (caret.owner) KillTimer(caret.owner, kBlinkTimer);
}

// The caller names the caret's window, or null for the thread's caret.
bool Owns(HWND hwnd) { return caret.owner && (!hwnd || hwnd == caret.owner); }

}  // namespace

CaretState CurrentCaret() {
  return CaretState{caret.owner, caret.bitmap, CaretRect(), caret.owner && caret.hideCount == 0 && caret.lit};
}

void ForgetCaretOf(HWND hwnd) {
  if (caret.owner != hwnd) return;
  StopBlinking();
  caret = Caret{};
}

}  // namespace win32

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!IsWindow(hwnd)) return win32::Fail(ERROR_INVALID_WINDOW_HANDLE);
  if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return win32::Fail(ERROR_ACCESS_DENIED);
  if (win32::caret.owner) DestroyCaret();
  win32::caret = win32::Caret{hwnd, bitmap,
                              SIZE{width ? width : GetSystemMetrics(SM_CXBORDER),
                                   height ? height : GetSystemMetrics(SM_CYBORDER)},
                              POINT{0, 0}, 1};
  return TRUE;
}

BOOL DestroyCaret() {
  if (!win32::caret.owner) return win32::Fail(ERROR_ACCESS_DENIED);
  win32::StopBlinking();
  if (win32::caret.hideCount == 0) win32::Redraw();
  win32::caret = win32::Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!win32::Owns(hwnd)) return win32::Fail(ERROR_ACCESS_DENIED);
  if (win32::caret.hideCount == 0) return FALSE;  // already showing: nothing to undo
  if (--win32::caret.hideCount == 0) {
    win32::StartBlinking();
    win32::Redraw();
  }
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!win32::Owns(hwnd)) return win32::Fail(ERROR_ACCESS_DENIED);
  if (win32::caret.hideCount++ == 0) {
    win32::StopBlinking();
    win32::Redraw();
  }
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!win32::caret.owner) return win32::Fail(ERROR_ACCESS_DENIED);
  const bool shown = win32::caret.hideCount == 0;
  if (shown) win32::Redraw();
  win32::caret.position = POINT{x, y};
  // A caret that moves shows at once at its new place.
  if (shown) {
    win32::StartBlinking();
    win32::Redraw();
  }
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
  if (win32::caret.owner && win32::caret.hideCount == 0) win32::StartBlinking();
  return TRUE;
}

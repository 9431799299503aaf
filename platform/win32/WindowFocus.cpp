// Focus, activation and capture.
#include "win32/DisplayHooks.h"
#include "win32/Message.h"
#include "win32/MessageQueue.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"
#include "win32/WindowState.h"

namespace win32 {
namespace {

// Kept per thread, so a thread sees only its own focus, active window and capture. The setters
// return null for a window whose queue is not the calling thread's.
struct InputState {
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
};

thread_local InputState inputState;
HWND foreground = nullptr;  // under the user lock

bool OwnedByThisThread(HWND hwnd) {
  auto window = LookupWindow(hwnd);
  return window && window->queue == CurrentQueuePtr();
}

// Focus on a descendant counts too: hiding a dialog whose edit has the focus clears it. The active
// window stays as it was.
void LeaveIfFocusInside(HWND hwnd) {
  const HWND focus = inputState.focus;
  if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
}

}  // namespace

// The caller holds the user lock, which guards foreground. No messages go out from here.
void ForgetWindowInInputState(HWND hwnd) {
  auto& state = inputState;
  for (HWND* slot : {&state.focus, &state.active, &state.capture, &foreground})
    if (*slot == hwnd) *slot = nullptr;
}

void OnWindowHidden(HWND hwnd) { LeaveIfFocusInside(hwnd); }

void OnWindowDisabled(HWND hwnd) { LeaveIfFocusInside(hwnd); }

}  // namespace win32

HWND SetFocus(HWND hwnd) {
  using win32::inputState;
  if (hwnd && !win32::OwnedByThisThread(hwnd)) return nullptr;
  const HWND old = inputState.focus;
  if (old == hwnd) return old;
  if (hwnd) {
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    // Activation sends WM_ACTIVATE, whose default handling focuses the root unless it is
    // minimized, so the focus can change during this call.
    if (root != inputState.active) SetActiveWindow(root);
    if (inputState.focus == hwnd) return old;  // the activation put the focus there
  }
  // Stored before the messages, so a handler calling GetFocus already sees the new window.
  inputState.focus = hwnd;
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The WM_KILLFOCUS handler may have moved the focus or destroyed the window.
  if (hwnd && inputState.focus == hwnd && IsWindow(hwnd))
    SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return win32::inputState.focus; }

HWND SetActiveWindow(HWND hwnd) {
  using win32::inputState;
  if (hwnd && !win32::OwnedByThisThread(hwnd)) return nullptr;
  const HWND old = inputState.active;
  if (old == hwnd) return old;
  // Set before WM_ACTIVATE goes out: the SetFocus in its default handling then finds the root
  // active and does not activate it again.
  inputState.active = hwnd;
  if (hwnd) win32::RaiseWithOwnedWindows(hwnd);
  {
    std::lock_guard lock(win32::UserLock());
    // Passing null deactivates the thread's window but leaves the foreground one.
    if (hwnd) win32::foreground = hwnd;
  }
  if (old && IsWindow(old))
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  if (hwnd && IsWindow(hwnd))
    SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd)), reinterpret_cast<LPARAM>(old));
  if (hwnd && IsWindow(hwnd)) win32::NotifyWindowChanged(hwnd);
  return old;
}

HWND GetActiveWindow() { return win32::inputState.active; }

BOOL SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  // For another thread's window only the foreground handle changes, with no activation messages.
  if (win32::OwnedByThisThread(root)) SetActiveWindow(root);
  std::lock_guard lock(win32::UserLock());
  win32::foreground = root;
  return TRUE;
}

HWND GetForegroundWindow() {
  std::lock_guard lock(win32::UserLock());
  return win32::foreground;
}

HWND SetCapture(HWND hwnd) {
  using win32::inputState;
  if (hwnd && !win32::OwnedByThisThread(hwnd)) return nullptr;
  const HWND old = inputState.capture;
  inputState.capture = hwnd;
  // Capturing again for the same window sends nothing; a release sends a null handle.
  if (old && old != hwnd && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

HWND GetCapture() { return win32::inputState.capture; }

BOOL ReleaseCapture() {
  SetCapture(nullptr);
  return TRUE;
}

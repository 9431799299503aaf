// The session window's keyboard hooks on the user-interface thread: in a
// live window every key goes first to the window (message 34138), which
// may take it for a marker, a script step or F11/F12; in review the keys
// move the review cursor and the shown window, then go on as usual.
#include "session/CMainFrame.h"
#include "review/SessionWindowIds.h"
#include "win32/Hook.h"
#include "win32/Thread.h"

namespace {

HHOOK g_liveKeyboardHook = nullptr;
HHOOK g_reviewKeyboardHook = nullptr;

constexpr LPARAM kKeyUpBit = LPARAM(1) << 31;
constexpr LPARAM kWasDownBit = LPARAM(1) << 30;

LRESULT CALLBACK LiveKeyboardHook(int code, WPARAM key, LPARAM flags) {
  CMainFrame* frame = CMainFrame::Current();
  // A key reaches the window while it records, and while a ready open
  // display waits for its start (F12 starts it); during the window's set-up
  // a key must not start anything.
  const bool awaitingStart = frame && frame->m_bOpenDisplay && frame->m_bInitialised;
  if (code == HC_ACTION && frame && frame->m_hWnd && (frame->m_bRunning || awaitingStart) &&
      frame->SendMessage(sessionwnd::kRelayedKey, key, flags) == 1)
    return 1;
  return CallNextHookEx(g_liveKeyboardHook, code, key, flags);
}

LRESULT CALLBACK ReviewKeyboardHook(int code, WPARAM key, LPARAM flags) {
  CMainFrame* frame = CMainFrame::Current();
  if (code == HC_ACTION && frame && frame->m_hWnd) {
    const bool down = (flags & kKeyUpBit) == 0;
    frame->HandleReviewKey(static_cast<UINT>(key), down, down && (flags & kWasDownBit) != 0);
  }
  return CallNextHookEx(g_reviewKeyboardHook, code, key, flags);
}

}  // namespace

// A hook still set is kept: a thread never holds two hooks of one kind.
void CMainFrame::InstallKeyboardHooks() {
  switch (TheReviewState().sessionMode) {
    case kSessionLive:
      if (!g_liveKeyboardHook)
        g_liveKeyboardHook = SetWindowsHookEx(WH_KEYBOARD, LiveKeyboardHook, nullptr, GetCurrentThreadId());
      break;
    case kSessionReview:
      if (!g_reviewKeyboardHook)
        g_reviewKeyboardHook = SetWindowsHookEx(WH_KEYBOARD, ReviewKeyboardHook, nullptr, GetCurrentThreadId());
      break;
    default:
      break;
  }
}

void CMainFrame::RemoveKeyboardHooks() {
  for (HHOOK* hook : {&g_liveKeyboardHook, &g_reviewKeyboardHook}) {
    if (*hook) UnhookWindowsHookEx(*hook);
    *hook = nullptr;
  }
}

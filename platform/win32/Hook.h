// Hooks in the message path of this process.
//
// A hook is set for one thread or, with thread id 0, for every thread of the
// process; a thread's own hooks run before the process-wide ones, the newest
// first, each passing on with CallNextHookEx. The kinds that exist:
// - WH_KEYBOARD: a key message (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN,
//   WM_SYSKEYUP) is about to be taken from the queue; wParam is the virtual
//   key, lParam the key flags; a nonzero answer throws the message away.
// - WH_MOUSE: a mouse message is about to be taken; wParam is the message,
//   lParam a MOUSEHOOKSTRUCT; a nonzero answer throws it away.
// - WH_GETMESSAGE: GetMessage or PeekMessage is about to return a message
//   (lParam, which the hook may change); wParam is PM_REMOVE or PM_NOREMOVE.
// - WH_MSGFILTER: a modal loop of the system (a dialog box, a message box, a
//   popup menu) got a message; CallMsgFilter runs the hooks, and a nonzero
//   answer means the message was handled and is not dispatched.
// - WH_CBT: HCBT_CREATEWND before a window gets its first message (lParam a
//   CBT_CREATEWND, wParam the new window); HCBT_DESTROYWND before a window is
//   destroyed. A nonzero answer stops the creation or destruction.
#pragma once

#include "win32/UserConstants.h"

#define WH_CBT 5
#define HCBT_CREATEWND 3
#define HCBT_DESTROYWND 4

struct CBT_CREATEWND {
  CREATESTRUCT* lpcs;
  HWND hwndInsertAfter;
};

// The module handle is ignored: hooks are functions of this process.
HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL CallMsgFilter(LPMSG msg, int code);

namespace win32 {
// Runs the hooks of a kind that apply to the calling thread; 0 without any.
LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);
}  // namespace win32

// Messages and queues.
//
// Every thread has one queue. A message posted to a window goes to the queue
// of the window's thread; a message sent to a window of another thread waits
// until that thread runs it, which it does inside any of its message calls
// (GetMessage, PeekMessage, WaitMessage, a modal loop, or while it waits on
// a send of its own), so a worker can send to a window that is running a
// modal dialog without deadlock. When a thread ends, its windows disappear
// and the sends waiting on it return 0.
#pragma once

#include "win32/UserConstants.h"

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Fails with ERROR_INVALID_THREAD_ID when the thread has no queue (it has
// made no user call yet).
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                           PDWORD_PTR result);
// Sends without waiting when the window belongs to another thread.
BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The same name gives the same number (0xC000..0xFFFF) throughout the process.
UINT RegisterWindowMessage(LPCTSTR name);

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL WaitMessage();
DWORD GetQueueStatus(UINT flags);
BOOL InSendMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();

// Waits for kernel objects or for input of the QS_ kinds in wakeMask (new
// input, unless MWMO_INPUTAVAILABLE); input answers WAIT_OBJECT_0 + count.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags);

#include <functional>

namespace win32 {

// A wait of a user-interface thread that goes on running the thread's
// messages (so posted events and input arrive meanwhile): until done holds
// or timeoutMs pass on the platform's clock, sleeping while no message
// waits; a quit message ends the wait and is posted again. Answers done().
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs);

}  // namespace win32

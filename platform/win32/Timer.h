// Timers. A window timer sends WM_TIMER to its window (or calls its callback
// when one is given); a thread timer (no window) reaches the thread's queue
// as WM_TIMER with no window and calls its callback when DispatchMessage
// gets it. Timers run on GetTickCount(), so a test that replaces the clock
// (win32::SetClockForTesting) steps them; see TimerList.h for the order.
#pragma once

#include "win32/UserConstants.h"

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

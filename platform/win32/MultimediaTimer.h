// The multimedia timer: a callback called on a thread of the timer's own,
// once after a delay or every period, on the clock of win32/Time.h (so a
// test that steps the clock steps the timer). A late timer skips the ticks
// it missed instead of calling back for each of them.
#pragma once

#include "win32/Time.h"

using LPTIMECALLBACK = void (*)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2);

#define TIME_ONESHOT 0x0000u
#define TIME_PERIODIC 0x0001u
#define TIME_CALLBACK_FUNCTION 0x0000u

// The resolution is ignored: the clock is finer than any. Answers the
// timer's number, or 0 for a delay of 0 or no callback.
MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
// Stops the timer; once this returns its callback runs no more (unless the
// callback itself asked, whose call goes on to its end). TIMERR_NOCANDO for
// no such timer.
MMRESULT timeKillEvent(UINT timerId);

// The input state of each thread: focus, active window and mouse capture
// (internal to the user half). As on Windows these belong to the thread
// whose windows they are; the foreground window is one for the process.
#pragma once

#include "win32/UserTypes.h"

namespace win32 {

// A window is going away: it stops being focus, active, capture or
// foreground. With the user lock held; sends nothing.
void ForgetWindowInInputState(HWND hwnd);
// A window was hidden or disabled: the focus leaves it and its children.
void OnWindowHidden(HWND hwnd);
void OnWindowDisabled(HWND hwnd);

// An activated top-level window comes to the top of the z-order (of its
// band: topmost or not), with the windows it owns just above it. With the
// user lock free; sends nothing.
void RaiseWithOwnedWindows(HWND hwnd);

// The user drags the thumb of a window's own scroll bar (SB_THUMBTRACK) or
// lets it go (any other code): the track position GetScrollInfo reports.
void TrackFrameScroll(HWND hwnd, int bar, UINT code, int position);

}  // namespace win32

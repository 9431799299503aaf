// The user's presses on a window's own scroll bars (WS_VSCROLL, WS_HSCROLL):
// where they are and what they ask of the window (internal to the window
// system).
#pragma once

#include "win32/UserTypes.h"

namespace win32 {

// HTVSCROLL or HTHSCROLL where a screen point lies on one of the window's
// shown bars, else 0.
LRESULT FrameScrollBarHit(HWND hwnd, POINT screen);

// A press on the bar `hit` names, at a screen point: an arrow or the track
// tells the window once (WM_VSCROLL or WM_HSCROLL: SB_LINEUP ...
// SB_PAGEDOWN, then SB_ENDSCROLL); the thumb follows the mouse until the
// button is let go, told as SB_THUMBTRACK each step, then SB_THUMBPOSITION
// and SB_ENDSCROLL.
void TrackFrameScrollBar(HWND hwnd, LRESULT hit, POINT screen);

}  // namespace win32

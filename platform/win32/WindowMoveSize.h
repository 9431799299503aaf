// The user moving a top-level window by its caption or sizing it by an
// edge of its frame (internal to the window system).
#pragma once

#include "win32/UserConstants.h"

namespace win32 {

// Runs SC_MOVE, or SC_SIZE with the edge (WMSZ_) in its low bits, from the
// screen point the button went down at (`lParam`): the window follows the
// mouse, each step offered to it in WM_MOVING or WM_SIZING (which may
// change the rectangle) before it is placed, until the button is let go;
// Escape puts it back. WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE frame it.
void TrackMoveSize(HWND hwnd, WPARAM command, LPARAM lParam);

// The system command a press on a frame part starts: SC_MOVE for the
// caption, SC_SIZE with its edge for a sizing border, else 0.
WPARAM MoveSizeCommandFor(LRESULT hit);

}  // namespace win32

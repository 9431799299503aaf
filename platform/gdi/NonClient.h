// The frame of a window (internal): borders, 3-D edges, caption and menu
// bar, drawn when a window is rendered, in the sizes the window system
// lays client areas out with.
#pragma once

#include "gdi/Gdi.h"

namespace gdi {

// Draws the frame of `hwnd` with its top-left corner at `at` (device
// coordinates of the DC), never outside `clip`.
void DrawNonClient(HWND hwnd, HDC hdc, POINT at, const RECT& clip);

}  // namespace gdi

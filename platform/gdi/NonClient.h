// The frame of a window (internal): borders, 3-D edges, caption and menu
// bar, drawn when a window is rendered, in the sizes the window system
// lays client areas out with.
#pragma once

#include <string_view>

#include "gdi/Gdi.h"

namespace gdi {

// Draws the frame of `hwnd` with its top-left corner at `at` (device
// coordinates of the DC), never outside `clip`.
void DrawNonClient(HWND hwnd, HDC hdc, POINT at, const RECT& clip);

// Pieces of a frame, each drawn at the outside of `r`, which shrinks past it.
// A raised frame `width` pixels wide.
void DrawFrameRing(HDC hdc, RECT& r, int width);
// The active caption with its text and, when asked, the close box.
void DrawCaptionBar(HDC hdc, RECT& r, std::u16string_view text, bool closeBox);

}  // namespace gdi

// A window's border drawn in a colour of its own rather than the system's
// frame colours: a thin border becomes a line of that colour and a sizing
// frame a ring of it; or not drawn at all, so that what lies behind the
// window shows there, as for a window that paints no frame of its own. The
// window system reads it whenever it draws the frame; nothing else changes.
#pragma once

#include <optional>

#include "win32/WinTypes.h"

namespace gdi {

void SetFrameColour(HWND hwnd, COLORREF colour);
void SetFrameUnpainted(HWND hwnd);
void ClearFrameColour(HWND hwnd);
bool IsFrameUnpainted(HWND hwnd);
std::optional<COLORREF> FrameColourOf(HWND hwnd);

}  // namespace gdi

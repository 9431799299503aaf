// A window's border drawn in a colour of its own rather than the system's
// frame colours: a thin border becomes a line of that colour and a sizing
// frame a ring of it. The window system reads it whenever it draws the
// frame; nothing else changes.
#pragma once

#include <optional>

#include "win32/WinTypes.h"

namespace gdi {

void SetFrameColour(HWND hwnd, COLORREF colour);
void ClearFrameColour(HWND hwnd);
std::optional<COLORREF> FrameColourOf(HWND hwnd);

}  // namespace gdi

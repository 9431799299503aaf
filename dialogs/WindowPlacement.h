// Where a small window opened from an instrument goes: its top-left corner
// at the point the user pointed at, or its top-right corner there when the
// window would reach past the right edge of the screen the point lies on.
#pragma once

#include "mfc/CWnd.h"

// The top-left corner for a window of that width at that point. A point
// left of the primary screen has that screen's left edge, 0, as its limit.
// A point at the primary screen's left edge lies on that screen: with 0 as
// its limit the window would be put wholly off the screen.
CPoint CornerAtPoint(CPoint at, int width);

// Moves the window, keeping its size, to the point by that rule.
void PlaceAtPoint(CWnd& window, CPoint at);
// The same at the mouse cursor.
void PlaceAtCursor(CWnd& window);

// What the drawing layer keeps per window (internal): the image surface
// the window paints into and its update region. Kept under the window
// system's lock, which the paint hooks are called with.
#pragma once

#include "gdi/Region.h"

using cairo_surface_t = struct _cairo_surface;

namespace gdi {

// The window's surface, sized to its window rectangle (made or resized as
// needed, keeping what was drawn); a new reference the caller destroys, or
// null for an unknown window.
cairo_surface_t* WindowSurface(HWND hwnd);
// The surface as it is, without making or resizing it (a new reference, or
// null when the window never drew).
cairo_surface_t* ExistingWindowSurface(HWND hwnd);

// The update region in client coordinates.
void AddToUpdateRegion(HWND hwnd, const RECT& area);
// Takes part (null: all) out of the update region; answers the bounding
// box of what remains.
RECT RemoveFromUpdateRegion(HWND hwnd, const RECT* area);
Region UpdateRegionOf(HWND hwnd);
// Answers the update region and empties it.
Region TakeUpdateRegion(HWND hwnd);

// Device contexts handed out for windows, so ReleaseDC and WindowFromDC
// know them. `client` chooses the client area or the whole window.
HDC MakeWindowDc(HWND hwnd, bool client);
void ForgetWindowDc(HDC hdc);

}  // namespace gdi

// What the drawing layer keeps per window (internal): the image surface
// the window paints into and its update region. Kept under the window
// system's lock, which the paint hooks are called with.
#pragma once

#include <algorithm>

#include "gdi/Region.h"
#include "win32/WinError.h"
#include "win32/Window.h"

using cairo_surface_t = struct _cairo_surface;

namespace gdi {

// The window's surface, sized to its window rectangle (made or resized as
// needed, keeping what was drawn); a new reference the caller destroys, or
// null for an unknown window.
cairo_surface_t* WindowSurface(HWND hwnd);
// The surface as it is, without making or resizing it (a new reference, or
// null when the window never drew).
cairo_surface_t* ExistingWindowSurface(HWND hwnd);

// What was the window's client area when it last painted and lies in its
// frame now (a scroll bar that came) holds the client's old picture, which
// would cover the frame drawn under the surface: it is cleared. Called as
// the window starts to paint.
void ClearFormerClientArea(HWND hwnd);

// The update region in client coordinates.
void AddToUpdateRegion(HWND hwnd, const RECT& area);
// Takes part (null: all) out of the update region; answers the bounding
// box of what remains.
RECT RemoveFromUpdateRegion(HWND hwnd, const RECT* area);
Region UpdateRegionOf(HWND hwnd);
// Answers the update region and empties it.
Region TakeUpdateRegion(HWND hwnd);

// Windows are destroyed without telling the drawing layer: a table of
// what it keeps by window forgets the dead ones (and `also` runs) once it
// has grown well past its size at the last sweep. Asking about dead
// handles must not disturb the caller's last error.
template <class Table, class Also>
void SweepDestroyedWindows(Table& byWindow, size_t& sweptAt, Also also) {
  if (byWindow.size() < sweptAt) return;
  const DWORD lastError = GetLastError();
  std::erase_if(byWindow, [](const auto& entry) { return !IsWindow(entry.first); });
  also();
  sweptAt = std::max<size_t>(64, byWindow.size() * 2);
  SetLastError(lastError);
}
template <class Table>
void SweepDestroyedWindows(Table& byWindow, size_t& sweptAt) {
  SweepDestroyedWindows(byWindow, sweptAt, [] {});
}

// Device contexts handed out for windows, so ReleaseDC and WindowFromDC
// know them. `client` chooses the client area or the whole window.
HDC MakeWindowDc(HWND hwnd, bool client);

}  // namespace gdi

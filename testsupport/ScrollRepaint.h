// Whether a window is drawn anew at once when a list scrolls: a mark no
// dialog paints is put on what the window shows (as stale pixels a scroll
// could leave there), the list gets the line scroll its scroll bar sends,
// and what the window then shows, without any painting after the scroll,
// is looked at where the mark was.
#pragma once

#include <algorithm>

#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "win32/User.h"

namespace testsupport {

inline constexpr COLORREF kStaleMark = RGB(255, 0, 255);

// The colour the window shows at a point of its client area, as it was
// last painted.
inline COLORREF ShownPixel(HWND window, POINT at) {
  RECT frame{};
  GetWindowRect(window, &frame);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(1, frame.right - frame.left),
                                          std::max<LONG>(1, frame.bottom - frame.top));
  HGDIOBJ old = SelectObject(dc, bitmap);
  gdi::ComposeWindow(window, dc, 0, 0);
  const COLORREF shown = GetPixel(dc, at.x + origin.x - frame.left, at.y + origin.y - frame.top) & 0xFFFFFF;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return shown;
}

// True when the mark put at a client point of `marked` (one no child
// covers) is gone right after `list` scrolled a line down; false when it
// stays, or could not be put there.
inline bool ScrollRepaintsAtOnce(HWND marked, HWND list, POINT at) {
  RedrawWindow(marked, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HDC dc = GetDC(marked);
  HBRUSH brush = CreateSolidBrush(kStaleMark);
  const RECT mark{at.x - 1, at.y - 1, at.x + 2, at.y + 2};
  FillRect(dc, &mark, brush);
  DeleteObject(brush);
  ReleaseDC(marked, dc);
  if (ShownPixel(marked, at) != kStaleMark) return false;
  SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
  return ShownPixel(marked, at) != kStaleMark;
}

// True when a list scrolled a line down is drawn anew at once, looked at
// near the bottom of its rows (below its header).
inline bool ScrollRepaintsTheList(HWND list) {
  RECT rows{};
  GetClientRect(list, &rows);
  return ScrollRepaintsAtOnce(list, list, POINT{rows.right / 2, rows.bottom - 4});
}

}  // namespace testsupport

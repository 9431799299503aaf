/*
 * Works out a window's corner from a point and the screen metrics, then moves the window there at
 * its current size.
 */
#include "dialogs/WindowPlacement.h"

#include "mfc/CRect.h"

CPoint CornerAtPoint(CPoint at, int width) {
  const int primaryWidth = GetSystemMetrics(SM_CXSCREEN);
  int limit = 0;
  if (at.x >= primaryWidth)
    limit = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  else if (at.x >= 0)
    limit = primaryWidth;
  // With a primary screen 1920 wide and a width of 300, x = 1620 just fits and stays, while 1700
  // becomes 1400.
  return CPoint(at.x + width > limit ? at.x - width : at.x, at.y);
}

void PlaceAtPoint(CWnd& window, CPoint at) {
  CRect frame;
  window.GetWindowRect(&frame);
  const CPoint corner = CornerAtPoint(at, frame.Width());
  window.MoveWindow(corner.x, corner.y, frame.Width(), frame.Height());
}

void PlaceAtCursor(CWnd& window) {
  POINT cursor{};
  // Without a cursor position the window stays put.
  if (::GetCursorPos(&cursor)) PlaceAtPoint(window, CPoint(cursor.x, cursor.y));
}

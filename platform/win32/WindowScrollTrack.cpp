/*
 * Turns a press on a window's own scroll bar into WM_VSCROLL or WM_HSCROLL messages.
 * FrameScrollBarHit finds the bar from the style bits and screen rectangles; TrackFrameScrollBar
 * then works out which part was pressed. An arrow or the track sends one message, while the thumb
 * runs a nested message loop that ends when the button rises or the capture is lost. Distances are
 * measured along the bar from its top or left end, and either path closes with SB_ENDSCROLL.
 */
#include "win32/WindowScrollTrack.h"

#include "win32/Message.h"
#include "win32/ScrollBarGeometry.h"
#include "win32/Window.h"
#include "win32/WindowState.h"

namespace win32 {
namespace {

// A bar's place on the screen: beside the client area, which gives up the
// bar's room while it shows.
RECT BarRect(HWND hwnd, int bar) {
  RECT client{};
  GetClientRect(hwnd, &client);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  if (bar == SB_VERT) return RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
  return RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

int Offset(int bar, const RECT& area, POINT screen) {
  return bar == SB_VERT ? screen.y - area.top : screen.x - area.left;
}

int Length(int bar, const RECT& area) { return bar == SB_VERT ? area.bottom - area.top : area.right - area.left; }

void Tell(HWND hwnd, int bar, UINT code, int position = 0) {
  SendMessage(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position), 0);
}

// The thumb follows the mouse while the window holds the capture.
void DragThumb(HWND hwnd, int bar, const RECT& area, const SCROLLINFO& info) {
  int position = info.nPos;
  SetCapture(hwnd);
  MSG msg{};
  while (GetCapture() == hwnd) {
    if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
      // GetMessage returns 0 once it has taken WM_QUIT off the queue, so the quit is posted again
      // for the outer message loop to see.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message != WM_MOUSEMOVE && msg.message != WM_LBUTTONUP) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    if (msg.message == WM_LBUTTONUP) break;
    position = ScrollPositionAt(Length(bar, area), info, Offset(bar, area, msg.pt));
    // The full position is recorded before the message goes out, because MAKEWPARAM keeps only its
    // low 16 bits: 70000 arrives as 4464. A handler with a larger range reads the track position
    // from GetScrollInfo.
    TrackFrameScroll(hwnd, bar, SB_THUMBTRACK, position);
    Tell(hwnd, bar, SB_THUMBTRACK, position);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  TrackFrameScroll(hwnd, bar, SB_THUMBPOSITION, position);
  Tell(hwnd, bar, SB_THUMBPOSITION, position);
}

}  // namespace

LRESULT FrameScrollBarHit(HWND hwnd, POINT screen) {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
  for (const int bar : {SB_VERT, SB_HORZ}) {
    if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) continue;
    const RECT area = BarRect(hwnd, bar);
    if (PtInRect(&area, screen)) return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
  }
  return 0;
}

void TrackFrameScrollBar(HWND hwnd, LRESULT hit, POINT screen) {
  const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, bar, &info)) return;
  const RECT area = BarRect(hwnd, bar);
  const UINT part = ScrollPartAt(Length(bar, area), info, Offset(bar, area, screen));
  if (part == SB_THUMBTRACK) DragThumb(hwnd, bar, area, info);
  else Tell(hwnd, bar, part);
  Tell(hwnd, bar, SB_ENDSCROLL);
}

}  // namespace win32

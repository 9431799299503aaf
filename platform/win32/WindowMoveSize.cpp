#include "win32/WindowMoveSize.h"

#include <algorithm>

#include "win32/Message.h"
#include "win32/Window.h"

namespace win32 {
namespace {

// The least a window is sized to unless WM_GETMINMAXINFO says otherwise.
constexpr POINT kSmallestTrack{112, 27};
constexpr POINT kLargestTrack{32767, 32767};

bool DragsLeft(int edge) { return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT; }
bool DragsRight(int edge) { return edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT; }
bool DragsTop(int edge) { return edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT; }
bool DragsBottom(int edge) { return edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT; }

// One side dragged by `delta`, kept between the least and the largest
// size from the fixed opposite side.
LONG Dragged(LONG side, LONG opposite, LONG delta, LONG least, LONG most, bool before) {
  const LONG moved = side + delta;
  return before ? std::clamp(moved, opposite - most, opposite - least) : std::clamp(moved, opposite + least, opposite + most);
}

RECT Tracked(const RECT& from, int edge, POINT delta, const MINMAXINFO& limits) {
  RECT to = from;
  if (!edge) {
    OffsetRect(&to, delta.x, delta.y);
    return to;
  }
  const POINT least = limits.ptMinTrackSize, most = limits.ptMaxTrackSize;
  if (DragsLeft(edge)) to.left = Dragged(from.left, from.right, delta.x, least.x, most.x, true);
  if (DragsRight(edge)) to.right = Dragged(from.right, from.left, delta.x, least.x, most.x, false);
  if (DragsTop(edge)) to.top = Dragged(from.top, from.bottom, delta.y, least.y, most.y, true);
  if (DragsBottom(edge)) to.bottom = Dragged(from.bottom, from.top, delta.y, least.y, most.y, false);
  return to;
}

POINT ScreenPointOf(const MSG& msg) {
  POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  ClientToScreen(msg.hwnd, &at);
  return at;
}

// Places the window at a screen rectangle (a child's, which a part of it
// answering HTCAPTION lets the user drag, in its parent's client area).
void Place(HWND hwnd, RECT rect, bool sizing) {
  if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
  SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE | (sizing ? 0 : SWP_NOSIZE));
}

}  // namespace

WPARAM MoveSizeCommandFor(LRESULT hit) {
  if (hit == HTCAPTION) return SC_MOVE | HTCAPTION;
  // The sizing borders HTLEFT .. HTBOTTOMRIGHT are WMSZ_LEFT .. WMSZ_BOTTOMRIGHT.
  if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) return SC_SIZE | static_cast<WPARAM>(hit - HTLEFT + WMSZ_LEFT);
  return 0;
}

void TrackMoveSize(HWND hwnd, WPARAM command, LPARAM lParam) {
  const bool sizing = (command & 0xFFF0) == SC_SIZE;
  const int edge = sizing ? static_cast<int>(command & 0xF) : 0;
  if ((sizing && (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT)) || IsZoomed(hwnd) || IsIconic(hwnd)) return;
  const POINT start{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT from{};
  GetWindowRect(hwnd, &from);
  MINMAXINFO limits{};
  limits.ptMinTrackSize = kSmallestTrack;
  limits.ptMaxTrackSize = kLargestTrack;
  if (sizing) SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));

  SetCapture(hwnd);
  SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  MSG msg{};
  bool quit = false;
  while (GetCapture() == hwnd) {
    if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      const POINT at = ScreenPointOf(msg);
      RECT rect = Tracked(from, edge, POINT{at.x - start.x, at.y - start.y}, limits);
      SendMessage(hwnd, sizing ? WM_SIZING : WM_MOVING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&rect));
      Place(hwnd, rect, sizing);
      if (msg.message == WM_LBUTTONUP) break;
      continue;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      Place(hwnd, from, sizing);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
  // The loop that runs the program still has to see its end.
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
}

}  // namespace win32

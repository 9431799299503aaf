// The scroll bar control. As on Windows, the user's clicks and drags do not
// move it: they tell the parent (WM_HSCROLL, or WM_VSCROLL for SBS_VERT,
// with the control in lParam) and the parent sets the position it wants.
// Only the thumb's track position follows a drag.
#include <algorithm>

#include "win32/CtlInternal.h"
#include "win32/ScrollBarGeometry.h"

namespace win32 {
namespace {

struct ScrollBarState {
  int minimum = 0;
  int maximum = 100;
  UINT page = 0;
  int position = 0;
  int trackPosition = 0;
  UINT disabledArrows = ESB_ENABLE_BOTH;
  bool dragging = false;
  bool pressed = false;
};

bool IsVerticalScrollBar(HWND hwnd) { return (StyleOf(hwnd) & SBS_VERT) != 0; }

int HighestScrollPos(const ScrollBarState& state) {
  return std::max(state.minimum, state.maximum - std::max(static_cast<int>(state.page) - 1, 0));
}

int ClampScrollPos(const ScrollBarState& state, int value) { return std::clamp(value, state.minimum, HighestScrollPos(state)); }

int Length(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return IsVerticalScrollBar(hwnd) ? client.bottom : client.right;
}

SCROLLINFO InfoOf(const ScrollBarState& state) {
  return SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, state.minimum, state.maximum, state.page, state.position, 0};
}

void TellScrollParent(HWND hwnd, UINT code, int position = 0) {
  SendMessage(GetParent(hwnd), IsVerticalScrollBar(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
              reinterpret_cast<LPARAM>(hwnd));
}

void OnScrollBarButtonDown(HWND hwnd, ScrollBarState& state, POINT point) {
  SetCapture(hwnd);
  state.pressed = true;
  const int at = IsVerticalScrollBar(hwnd) ? point.y : point.x;
  const UINT part = ScrollPartAt(Length(hwnd), InfoOf(state), at);
  if (part != SB_THUMBTRACK) {
    TellScrollParent(hwnd, part);
    return;
  }
  state.dragging = true;
  state.trackPosition = state.position;
}

void OnScrollBarMouseMove(HWND hwnd, ScrollBarState& state, POINT point) {
  if (!state.dragging) return;
  state.trackPosition = ScrollPositionAt(Length(hwnd), InfoOf(state), IsVerticalScrollBar(hwnd) ? point.y : point.x);
  TellScrollParent(hwnd, SB_THUMBTRACK, state.trackPosition);
}

void OnScrollBarButtonUp(HWND hwnd, ScrollBarState& state) {
  if (!state.pressed) return;
  state.pressed = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (state.dragging) {
    state.dragging = false;
    TellScrollParent(hwnd, SB_THUMBPOSITION, state.trackPosition);
  }
  TellScrollParent(hwnd, SB_ENDSCROLL);
}

void OnScrollBarKey(HWND hwnd, WPARAM key) {
  switch (key) {
    case VK_UP: case VK_LEFT: TellScrollParent(hwnd, SB_LINEUP); break;
    case VK_DOWN: case VK_RIGHT: TellScrollParent(hwnd, SB_LINEDOWN); break;
    case VK_PRIOR: TellScrollParent(hwnd, SB_PAGEUP); break;
    case VK_NEXT: TellScrollParent(hwnd, SB_PAGEDOWN); break;
    case VK_HOME: TellScrollParent(hwnd, SB_TOP); break;
    case VK_END: TellScrollParent(hwnd, SB_BOTTOM); break;
    default: return;
  }
  TellScrollParent(hwnd, SB_ENDSCROLL);
}

int SetInfo(HWND hwnd, ScrollBarState& state, const SCROLLINFO* info) {
  if (!info) return state.position;
  if (info->fMask & SIF_RANGE) {
    state.minimum = info->nMin;
    state.maximum = info->nMax;
  }
  if (info->fMask & SIF_PAGE) state.page = std::min<UINT>(info->nPage, static_cast<UINT>(state.maximum - state.minimum + 1));
  if (info->fMask & SIF_POS) state.position = info->nPos;
  state.position = ClampScrollPos(state, state.position);
  InvalidateRect(hwnd, nullptr, FALSE);
  return state.position;
}

BOOL GetInfo(const ScrollBarState& state, SCROLLINFO* info) {
  if (!info) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = state.minimum;
    info->nMax = state.maximum;
  }
  if (info->fMask & SIF_PAGE) info->nPage = state.page;
  if (info->fMask & SIF_POS) info->nPos = state.position;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state.dragging ? state.trackPosition : state.position;
  return TRUE;
}

}  // namespace

LRESULT ScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = TrackControlState<ScrollBarState>(hwnd, message);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case SBM_SETPOS: {
      const int old = state->position;
      state->position = ClampScrollPos(*state, static_cast<int>(wParam));
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case SBM_GETPOS: return state->position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      const int old = state->position;
      state->minimum = static_cast<int>(wParam);
      state->maximum = static_cast<int>(lParam);
      state->position = ClampScrollPos(*state, state->position);
      return old;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = state->minimum;
      if (lParam) *reinterpret_cast<int*>(lParam) = state->maximum;
      return 0;
    case SBM_SETSCROLLINFO: return SetInfo(hwnd, *state, reinterpret_cast<const SCROLLINFO*>(lParam));
    case SBM_GETSCROLLINFO: return GetInfo(*state, reinterpret_cast<SCROLLINFO*>(lParam));
    case SBM_ENABLE_ARROWS: state->disabledArrows = static_cast<UINT>(wParam); return TRUE;
    case WM_LBUTTONDOWN: OnScrollBarButtonDown(hwnd, *state, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: OnScrollBarMouseMove(hwnd, *state, PointOf(lParam)); return 0;
    case WM_LBUTTONUP: OnScrollBarButtonUp(hwnd, *state); return 0;
    case WM_KEYDOWN: OnScrollBarKey(hwnd, wParam); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win32

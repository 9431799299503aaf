// The scroll bars of a window's frame (WS_HSCROLL, WS_VSCROLL): range, page,
// position and track position, kept with the window. As on Windows, setting
// a range that leaves nothing to scroll hides the bar (unless
// SIF_DISABLENOSCROLL) and a range with something to scroll shows it; the
// client area gives up the bar's width while it shows. SB_CTL passes the
// call to a scroll bar control.
#include <algorithm>

#include "win32/CtlInternal.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

// Everything but SB_HORZ counts as vertical, so callers rule out other values with IsFrameBar
// first.
DWORD StyleBitOf(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// Also guards the index into the window's two scroll bars; SB_CTL and SB_BOTH must not reach it.
bool IsFrameBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

// The last position at which a full page still fits: 0 to 100 with a page of 10 gives 91, and with
// no page 100. It is never below the minimum, which the clamps using it require.
int HighestWindowScrollPos(const WindowScrollBar& state) {
  return std::max(state.minimum, state.maximum - std::max(static_cast<int>(state.page) - 1, 0));
}

bool HasNothingToScroll(const WindowScrollBar& state) {
  // The first test keeps the difference from being negative when it is cast to unsigned. For 0 to
  // 100, a page of 100 still leaves one step to scroll, a page of 101 none.
  return state.maximum <= state.minimum || state.page > static_cast<UINT>(state.maximum - state.minimum);
}

// Shows or hides frame bars (a mask of WS_HSCROLL and WS_VSCROLL); a change
// of the client area is reported with WM_SIZE, as a frame change does.
void ShowFrameBars(HWND hwnd, DWORD bits, bool show) {
  // Measured before the style changes, to tell afterwards whether the client area did.
  RECT before;
  GetClientRect(hwnd, &before);
  {
    std::lock_guard lock(UserLock());
    auto window = LookupWindow(hwnd);
    if (!window) return;
    const DWORD style = show ? (window->style | bits) : (window->style & ~bits);
    // Stops here when the bars already are as asked, so a WM_SIZE handler that sets the same range
    // again does not start another round.
    if (style == window->style) return;
    window->style = style;
  }
  RECT after;
  GetClientRect(hwnd, &after);
  if (EqualRect(&before, &after)) return;
  InvalidateRect(hwnd, nullptr, TRUE);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(after.right, after.bottom));
}

// Applies `change` to a frame bar under the user lock, then shows or hides
// the bar as its new range asks; answers the bar's new state.
template <typename Change>
std::optional<WindowScrollBar> ChangeFrameBar(HWND hwnd, int bar, bool keepShown, Change change) {
  WindowScrollBar result;
  {
    std::lock_guard lock(UserLock());
    auto window = LookupWindow(hwnd);
    if (!window) return std::nullopt;
    WindowScrollBar& state = window->scrollBars[bar];
    change(state);
    // Clamped after the change, so a position is judged by the range and page set in the same
    // call, and a narrower range pulls the old position in.
    state.position = std::clamp(state.position, state.minimum, HighestWindowScrollPos(state));
    result = state;
  }
  // Called after the lock is released, since it may send WM_SIZE. The copy is used because the
  // window's state may change once the lock is gone.
  ShowFrameBars(hwnd, StyleBitOf(bar), keepShown || !HasNothingToScroll(result));
  return result;
}

std::optional<WindowScrollBar> FrameBar(HWND hwnd, int bar) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window) return std::nullopt;
  return window->scrollBars[bar];
}

void Fill(const WindowScrollBar& state, SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    info.nMin = state.minimum;
    info.nMax = state.maximum;
  }
  if (info.fMask & SIF_PAGE) info.nPage = state.page;
  if (info.fMask & SIF_POS) info.nPos = state.position;
  // Outside a thumb drag the track position is simply the current position.
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = state.tracking ? state.trackPosition : state.position;
}

}  // namespace

// Records where the thumb is during a drag without moving the bar's position; that changes only
// when it is set. A code other than SB_THUMBTRACK ends the tracking.
void TrackFrameScroll(HWND hwnd, int bar, UINT code, int position) {
  if (!IsFrameBar(bar)) return;
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window) return;
  WindowScrollBar& state = window->scrollBars[bar];
  state.tracking = code == SB_THUMBTRACK;
  state.trackPosition = std::clamp(position, state.minimum, HighestWindowScrollPos(state));
}

}  // namespace win32

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  if (!win32::IsFrameBar(bar) || !info) return 0;
  // Fields outside the mask keep their values. Range 0 to 100, page 10 and position 200 in one
  // call end at position 91, which is also the answer.
  const auto state = win32::ChangeFrameBar(hwnd, bar, (info->fMask & SIF_DISABLENOSCROLL) != 0,
                                           [info](win32::WindowScrollBar& s) {
                                             if (info->fMask & SIF_RANGE) {
                                               s.minimum = info->nMin;
                                               s.maximum = info->nMax;
                                             }
                                             // Comes after the range because its limit is the new
                                             // range's count of units: 101 for 0 to 100, or 0 if
                                             // the maximum lies below the minimum by one or more.
                                             if (info->fMask & SIF_PAGE)
                                               s.page = std::min<UINT>(info->nPage, std::max(s.maximum - s.minimum + 1, 0));
                                             if (info->fMask & SIF_POS) s.position = info->nPos;
                                           });
  if (state && redraw) InvalidateRect(hwnd, nullptr, FALSE);
  return state ? state->position : 0;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  if (!win32::IsFrameBar(bar) || !info) return FALSE;
  const auto state = win32::FrameBar(hwnd, bar);
  if (!state) return FALSE;
  win32::Fill(*state, *info);
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, position, redraw));
  if (!win32::IsFrameBar(bar)) return 0;
  int previous = 0;
  // Passed on as the wish to keep the bar, so one left showing with nothing to scroll is not
  // hidden by a mere change of position.
  const bool shown = (GetWindowLongPtr(hwnd, GWL_STYLE) & win32::StyleBitOf(bar)) != 0;
  const auto state = win32::ChangeFrameBar(hwnd, bar, shown, [&](win32::WindowScrollBar& s) {
    // Taken under the lock together with the change, so no other thread's position can slip in
    // between.
    previous = s.position;
    s.position = position;
  });
  if (state && redraw) InvalidateRect(hwnd, nullptr, FALSE);
  return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
  if (!win32::IsFrameBar(bar)) return 0;
  const auto state = win32::FrameBar(hwnd, bar);
  return state ? state->position : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw) {
  SCROLLINFO info{sizeof info, SIF_RANGE, minimum, maximum, 0, 0, 0};
  if (bar == SB_CTL) return SendMessage(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, minimum, maximum) >= 0;
  if (!IsWindow(hwnd) || !win32::IsFrameBar(bar)) return FALSE;
  // The page is left alone and the position is pulled into the new range. The answer is a
  // position, possibly 0, so success is settled by the checks before.
  SetScrollInfo(hwnd, bar, &info, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minimum, LPINT maximum) {
  SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
  // On failure the caller's variables stay untouched; either pointer may be null when only one end
  // is wanted.
  if (!GetScrollInfo(hwnd, bar, &info)) return FALSE;
  if (minimum) *minimum = info.nMin;
  if (maximum) *maximum = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!IsWindow(hwnd)) return FALSE;
  if (bar == SB_CTL) {
    // For SB_CTL the handle is the scroll bar control itself, so the whole window is shown or
    // hidden.
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  // Both bars are changed in one step, so the window gets at most one WM_SIZE from it. An unknown
  // bar gives no bits and fails below.
  const DWORD bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : win32::IsFrameBar(bar) ? win32::StyleBitOf(bar) : 0;
  if (!bits) return FALSE;
  win32::ShowFrameBars(hwnd, bits, show != FALSE);
  return TRUE;
}

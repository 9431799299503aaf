// Position, size, z-order, visibility and the enabled state of windows.
#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "win32/DisplayHooks.h"
#include "win32/Message.h"
#include "win32/WindowState.h"
#include "win32/MessageQueue.h"
#include "win32/WinError.h"
#include "win32/UserMonitors.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"
#include "win32/WindowState.h"

namespace win32 {
namespace {

// A window's rectangle is kept in its parent's client coordinates, so the parent's client origin
// is added: a child at left 10 under a parent whose client area starts at 100 answers 110. Below a
// root window the rectangle is in screen coordinates already.
RECT ScreenRectOf(const Window& window) {
  RECT rect = window.rect;
  if (window.parent && !IsRootWindow(window.parent)) {
    if (auto parent = LookupWindow(window.parent)) {
      const POINT origin = ClientOriginOnScreen(*parent);
      OffsetRect(&rect, origin.x, origin.y);
    }
  }
  return rect;
}

// The windows an owner owns, made topmost with it, go to the top of the
// topmost band, above their owner.
void LiftOwnedIntoTopmost(std::vector<HWND>& siblings, HWND owner) {
  std::vector<HWND> owned;
  for (HWND sibling : siblings) {
    auto other = LookupWindow(sibling);
    if (other && other->owner == owner) {
      other->exStyle |= WS_EX_TOPMOST;
      owned.push_back(sibling);
    }
  }
  // Erased only after the scan, as erasing inside the loop would invalidate its iterators.
  // Inserting them as one run keeps their order: with B and C owned by A, the list A, B, C becomes
  // B, C, A.
  for (HWND each : owned) std::erase(siblings, each);
  siblings.insert(siblings.begin(), owned.begin(), owned.end());
}

// Moves a window within its parent's list, which runs from topmost to bottom, and updates
// WS_EX_TOPMOST to match the band it lands in. The user lock must be held, as both the list and
// the style change.
void ReorderSiblings(Window& window, HWND insertAfter) {
  auto parent = LookupWindow(window.parent);
  if (!parent) return;
  auto& siblings = parent->children;
  // Taken out first, so it is never listed twice. A window told to go after itself is then not
  // found below and goes to the top of its band.
  std::erase(siblings, window.handle);
  if (insertAfter == HWND_TOPMOST) window.exStyle |= WS_EX_TOPMOST;
  if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) window.exStyle &= ~WS_EX_TOPMOST;
  if (insertAfter == HWND_BOTTOM) {
    siblings.push_back(window.handle);
    return;
  }
  // HWND_TOP, HWND_TOPMOST and HWND_NOTOPMOST name no sibling, so the search fails for them and
  // the top of the band is used, which depends on the style bit just updated. A handle from
  // another parent ends up there too.
  const auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
  if (after == siblings.end())
    siblings.insert(TopOfBand(siblings, window.exStyle & WS_EX_TOPMOST), window.handle);
  else
    siblings.insert(after + 1, window.handle);
  if (insertAfter == HWND_TOPMOST && !window.IsChild()) LiftOwnedIntoTopmost(siblings, window.handle);
}

// Applies a position change with the user lock held; answers the flags of
// what did not change, for WM_WINDOWPOSCHANGED.
UINT ApplyPosition(Window& window, const WINDOWPOS& pos) {
  UINT unchanged = 0;
  const RECT old = window.rect;
  // The whole rectangle is shifted, so a move without a new size keeps width and height.
  if (!(pos.flags & SWP_NOMOVE)) OffsetRect(&window.rect, pos.x - old.left, pos.y - old.top);
  if (!(pos.flags & SWP_NOSIZE)) {
    // Measured from the left and top after the move, so a move and a resize combine. Negative
    // sizes become 0, which keeps right and bottom from falling before left and top.
    window.rect.right = window.rect.left + std::max(pos.cx, 0);
    window.rect.bottom = window.rect.top + std::max(pos.cy, 0);
  }
  // The outcome is compared, not the request: a window at 10, 20 asked to move to 10, 20 is
  // reported with SWP_NOMOVE.
  if (window.rect.left == old.left && window.rect.top == old.top) unchanged |= SWP_NOMOVE;
  // A changed frame (or size state) changes the client area, whatever the
  // outer size does.
  if (window.rect.right - window.rect.left == old.right - old.left &&
      window.rect.bottom - window.rect.top == old.bottom - old.top && !(pos.flags & SWP_FRAMECHANGED))
    unchanged |= SWP_NOSIZE;
  if (!(pos.flags & SWP_NOZORDER)) ReorderSiblings(window, pos.hwndInsertAfter);
  if (pos.flags & SWP_SHOWWINDOW) window.style |= WS_VISIBLE;
  // Applied after the show flag, so hiding wins when both are given.
  if (pos.flags & SWP_HIDEWINDOW) window.style &= ~WS_VISIBLE;
  return unchanged;
}

// The parts of `before` that `after` does not cover: up to four strips.
std::vector<RECT> Uncovered(const RECT& before, const RECT& after) {
  RECT kept{};
  // Without any overlap the whole old rectangle is uncovered.
  if (!IntersectRect(&kept, &before, &after)) return {before};
  std::vector<RECT> strips;
  const auto add = [&](LONG left, LONG top, LONG right, LONG bottom) {
    if (left < right && top < bottom) strips.push_back(RECT{left, top, right, bottom});
  };
  // The strips above and below take the full width, those at the sides only the height of the
  // overlap, so none overlap. A 100 by 100 square moved right by 30 leaves one strip, 0 to 30
  // across and full height; the other three are empty and dropped.
  add(before.left, before.top, before.right, kept.top);
  add(before.left, kept.bottom, before.right, before.bottom);
  add(before.left, kept.top, kept.left, kept.bottom);
  add(kept.right, kept.top, before.right, kept.bottom);
  return strips;
}

// A shown child that went or moved leaves its old place to its parent,
// which paints it again: else what the child showed there stays on the
// screen.
void UncoverInParent(HWND parent, const RECT& before, const std::optional<RECT>& after) {
  // Both rectangles are in the parent's client coordinates, as InvalidateRect expects. No `after`
  // means the child is now hidden and gives up its whole place.
  for (const RECT& strip : after ? Uncovered(before, *after) : std::vector<RECT>{before})
    InvalidateRect(parent, &strip, TRUE);
}

// The answer is in the coordinates the window's own rectangle uses: the parent's client area,
// starting at 0, 0, for a child, and the screen for a top-level window.
RECT MaximizedRect(const Window& window) {
  if (window.IsChild()) {
    RECT client{};
    GetClientRect(window.parent, &client);
    return client;
  }
  // A top-level window fills the work area of its monitor.
  return WorkAreaNear(window.rect);
}

// Minimises, maximises or restores; with the user lock held. Answers the
// rectangle to move to, or nothing when the state stays.
std::optional<RECT> ChangeSizeState(Window& window, int command) {
  const bool minimize = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE ||
                        command == SW_FORCEMINIMIZE;
  const bool maximize = command == SW_SHOWMAXIMIZED;
  const bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWDEFAULT;
  // Commands such as SW_HIDE, SW_SHOW and SW_SHOWNA change visibility only and leave the size
  // state alone.
  if (!minimize && !maximize && !restore) return std::nullopt;
  if ((minimize && window.minimized) || (maximize && window.maximized)) return std::nullopt;
  if (restore && !window.minimized && !window.maximized) return std::nullopt;
  // Saved only when leaving the normal state. A window maximised, then minimised, then restored
  // thus returns to its first rectangle, not to the maximised one.
  if (!window.minimized && !window.maximized) window.restoreRect = window.rect;
  // Both are assigned each time, so at most one is set and restoring clears both. The style bits
  // below must follow them, since callers may read either.
  window.minimized = minimize;
  window.maximized = maximize;
  window.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  if (minimize) window.style |= WS_MINIMIZE;
  if (maximize) window.style |= WS_MAXIMIZE;
  // Minimising also answers the restore rectangle: the flag and style mark the state, not a
  // smaller size.
  return maximize ? MaximizedRect(window) : window.restoreRect;
}

}  // namespace

std::vector<HWND>::iterator TopOfBand(std::vector<HWND>& siblings, bool topmost) {
  if (topmost) return siblings.begin();
  return std::find_if(siblings.begin(), siblings.end(), [](HWND sibling) {
    auto window = LookupWindow(sibling);
    // Relies on topmost siblings coming first, so the first other one marks the boundary. If all
    // are topmost this is the end of the list, and inserting there still puts the window below
    // them.
    return !window || !(window->exStyle & WS_EX_TOPMOST);
  });
}

// Changes only the z-order, sending no position messages. With A owning P and Q, raising A in the
// list B, P, A, Q first gives A, B, P, Q and then P, Q, A, B. Owned windows that are topmost stay
// in their own band.
void RaiseWithOwnedWindows(HWND hwnd) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  auto parent = window ? LookupWindow(window->parent) : nullptr;
  if (!parent || window->IsChild()) return;
  ReorderSiblings(*window, HWND_TOP);
  // The windows it owns go just above it, in the order they had.
  auto& siblings = parent->children;
  std::vector<HWND> owned;
  std::copy_if(siblings.begin(), siblings.end(), std::back_inserter(owned), [hwnd](HWND sibling) {
    auto other = LookupWindow(sibling);
    return other && other->owner == hwnd && !(other->exStyle & WS_EX_TOPMOST);
  });
  for (HWND each : owned) std::erase(siblings, each);
  // The owner is looked up again because the erasures may have shifted it and invalidated earlier
  // iterators.
  siblings.insert(std::find(siblings.begin(), siblings.end(), hwnd), owned.begin(), owned.end());
}

}  // namespace win32

using win32::LookupWindow;
using win32::UserLock;

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window || !rect) return FALSE;
  *rect = win32::ScreenRectOf(*window);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window || !rect) return FALSE;
  // Only the size is used; a client rectangle starts at 0, 0 whatever the frame takes up.
  const RECT client = win32::ClientRectOf(*window);
  *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window || !point) return FALSE;
  const POINT origin = win32::ClientOriginOnScreen(*window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window || !point) return FALSE;
  const POINT origin = win32::ClientOriginOnScreen(*window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// Shifts the points by the difference of the two client origins, a null or root window counting as
// the screen at 0, 0. From a client area at 100, 50 to one at 30, 20, each point gains 70, 30.
// Both windows are checked before any point is changed.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  std::lock_guard lock(UserLock());
  POINT fromOrigin{0, 0};
  POINT toOrigin{0, 0};
  if (from && !win32::IsRootWindow(from)) {
    auto window = LookupWindow(from);
    if (!window) return 0;
    fromOrigin = win32::ClientOriginOnScreen(*window);
  }
  if (to && !win32::IsRootWindow(to)) {
    auto window = LookupWindow(to);
    if (!window) return 0;
    toOrigin = win32::ClientOriginOnScreen(*window);
  }
  const LONG dx = fromOrigin.x - toOrigin.x;
  const LONG dy = fromOrigin.y - toOrigin.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The shift is packed as 16-bit halves, x in the low one. Windows with the same origin answer 0,
  // just as an unknown window does.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Works in steps around the lock: fill in the request, let the window alter it, apply it, then
// repaint and report. The messages go out with this function's lock released, so a procedure can
// call back into the window functions.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  {
    std::lock_guard lock(UserLock());
    auto window = LookupWindow(hwnd);
    if (!window || win32::IsRootWindow(hwnd)) return FALSE;
    // Coordinates the flags tell to ignore are replaced by the current ones, so the procedure sees
    // real values in WM_WINDOWPOSCHANGING.
    if (flags & SWP_NOMOVE) {
      pos.x = window->rect.left;
      pos.y = window->rect.top;
    }
    if (flags & SWP_NOSIZE) {
      pos.cx = window->rect.right - window->rect.left;
      pos.cy = window->rect.bottom - window->rect.top;
    }
  }
  // The procedure may edit `pos`, flags included, and from here on that copy decides, not the
  // arguments.
  if (!(flags & SWP_NOSENDCHANGING)) SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  HWND shownInParent = nullptr;
  RECT before{};
  std::optional<RECT> after;
  {
    std::lock_guard lock(UserLock());
    // Looked up again because the procedure may have destroyed the window meanwhile.
    auto window = LookupWindow(hwnd);
    if (!window) return FALSE;
    // Read before the change is applied, as SWP_HIDEWINDOW clears the visible bit and the parent
    // would then not learn what to repaint.
    if (window->IsChild() && (window->style & WS_VISIBLE)) shownInParent = window->parent;
    before = window->rect;
    // What stayed the same is merged into the flags, for the repaint tests below and for
    // WM_WINDOWPOSCHANGED.
    pos.flags |= win32::ApplyPosition(*window, pos);
    if (window->style & WS_VISIBLE) after = window->rect;
  }
  const bool redraw = !(pos.flags & SWP_NOREDRAW);
  if (redraw && shownInParent && !(after && EqualRect(&before, &*after)))
    win32::UncoverInParent(shownInParent, before, after);
  // A plain move leaves the window's own content valid; a new size, a changed frame or being shown
  // invalidates all of it.
  if (redraw && (!(pos.flags & SWP_NOSIZE) || (pos.flags & SWP_SHOWWINDOW))) InvalidateRect(hwnd, nullptr, TRUE);
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  // Children too: a display keeps what it shows in their native slots at
  // their places.
  win32::NotifyWindowChanged(hwnd);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Answers whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int command) {
  bool wasVisible;
  std::optional<RECT> resize;
  bool top;
  {
    std::lock_guard lock(UserLock());
    auto window = LookupWindow(hwnd);
    if (!window || win32::IsRootWindow(hwnd)) return FALSE;
    wasVisible = (window->style & WS_VISIBLE) != 0;
    // Sets the state flags at once, but only answers the rectangle; SetWindowPos below does the
    // actual move.
    resize = win32::ChangeSizeState(*window, command);
    top = !window->IsChild();
  }
  const bool show = command != SW_HIDE;
  if (show != wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  // Minimising a normal window moves it to the rectangle it already has. SWP_FRAMECHANGED makes
  // that count as a size change, so it is still repainted.
  flags |= resize ? SWP_FRAMECHANGED : SWP_NOMOVE | SWP_NOSIZE;
  const RECT rect = resize.value_or(RECT{});
  SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);
  const bool activate = command != SW_HIDE && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                        command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
  // The messages sent above may have destroyed the window, hence the check. Children are not
  // activated here.
  if (top && activate && IsWindow(hwnd)) SetActiveWindow(hwnd);
  if (!show) win32::OnWindowHidden(hwnd);
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  // Each child needs its ancestors shown too, so the walk goes up to the first window that is not
  // a child. A hidden ancestor or a broken parent link answers FALSE.
  while (window) {
    if (!(window->style & WS_VISIBLE)) return FALSE;
    if (!window->IsChild()) return TRUE;
    window = LookupWindow(window->parent);
  }
  return FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled;
  {
    std::lock_guard lock(UserLock());
    auto window = LookupWindow(hwnd);
    if (!window) return FALSE;
    wasDisabled = (window->style & WS_DISABLED) != 0;
    // Already in the wanted state: nothing is sent. The answer tells, as below, whether the window
    // was disabled before.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable)
      window->style &= ~WS_DISABLED;
    else
      window->style |= WS_DISABLED;
  }
  if (!enable) win32::OnWindowDisabled(hwnd);
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto window = LookupWindow(hwnd);
  return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  auto window = LookupWindow(hwnd);
  return window && window->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  auto window = LookupWindow(hwnd);
  return window && window->maximized ? TRUE : FALSE;
}

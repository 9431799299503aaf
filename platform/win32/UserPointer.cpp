// The pointer's position and its confinement. Headless, the position is the
// one the last mouse message reported; a display host answers the real one.
#include <algorithm>
#include <mutex>
#include <optional>

#include "win32/DisplayHooks.h"
#include "win32/UserCursor.h"
#include "win32/Window.h"

namespace win32 {
namespace {

// The mutex guards both fields. Whatever stores a position confines it first, so the stored
// position lies within the clip whenever one is set.
struct PointerState {
  std::mutex mutex;
  POINT position{};
  std::optional<RECT> clip;
};

PointerState& Pointer() {
  static PointerState state;
  return state;
}

// Confinement is right- and bottom-exclusive, as every rectangle is.
POINT Confine(POINT point, const std::optional<RECT>& clip) {
  if (!clip) return point;
  // The right edge is outside, so a clip from 0 to 100 turns x 150 into 99. A clip of no width, 10
  // to 10, would give an upper bound of 9; std::max lifts it to 10, as std::clamp needs bounds in
  // order.
  point.x = std::clamp(point.x, clip->left, std::max(clip->left, clip->right - 1));
  point.y = std::clamp(point.y, clip->top, std::max(clip->top, clip->bottom - 1));
  return point;
}

bool IsClientMouseMessage(UINT message) {
  // The wheel message lies in the mouse range, but its lParam holds screen coordinates, so it is
  // left to the other test.
  return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEWHEEL;
}

bool IsScreenMouseMessage(UINT message) {
  return message == WM_MOUSEWHEEL || (message >= WM_NCMOUSEMOVE && message <= WM_NCRBUTTONUP);
}

}  // namespace

POINT ConfinedPoint(POINT screen) {
  std::lock_guard lock(Pointer().mutex);
  return Confine(screen, Pointer().clip);
}

void TrackPointer(const MSG& msg) {
  // The casts to short keep the sign: 0xFFF6 is -10, a point left of the origin, not 65526.
  POINT screen{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  if (IsClientMouseMessage(msg.message)) {
    // Converted before the lock is taken, so the mutex is not held during the call. A message
    // without a window, or a failed conversion, leaves the position as it was.
    if (!msg.hwnd || !ClientToScreen(msg.hwnd, &screen)) return;
  } else if (!IsScreenMouseMessage(msg.message)) {
    return;
  }
  std::lock_guard lock(Pointer().mutex);
  Pointer().position = Confine(screen, Pointer().clip);
}

}  // namespace win32

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  const win32::DisplayHooks* hooks = win32::InstalledDisplayHooks();
  // ConfinedPoint takes the mutex itself and std::mutex is not recursive, so this branch must run
  // before the lock below.
  if (hooks && hooks->pointerPosition && hooks->pointerPosition(point)) {
    *point = win32::ConfinedPoint(*point);
    return TRUE;
  }
  std::lock_guard lock(win32::Pointer().mutex);
  *point = win32::Pointer().position;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  std::lock_guard lock(win32::Pointer().mutex);
  win32::Pointer().position = win32::Confine(POINT{x, y}, win32::Pointer().clip);
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  std::lock_guard lock(win32::Pointer().mutex);
  if (!rect) {
    win32::Pointer().clip.reset();
    return TRUE;
  }
  RECT clip = *rect;
  // Edges given in reverse are put in order: left 50 and right 10 become 10 to 50.
  if (clip.right < clip.left) std::swap(clip.left, clip.right);
  if (clip.bottom < clip.top) std::swap(clip.top, clip.bottom);
  win32::Pointer().clip = clip;
  // A pointer outside the new clip moves to its nearest inside point at once, without waiting for
  // a mouse message.
  win32::Pointer().position = win32::Confine(win32::Pointer().position, clip);
  return TRUE;
}

BOOL GetClipCursor(RECT* rect) {
  if (!rect) return FALSE;
  std::lock_guard lock(win32::Pointer().mutex);
  // Unconfined, the pointer may go anywhere on the virtual screen.
  *rect = win32::Pointer().clip.value_or(RECT{-32768, -32768, 32767, 32767});
  return TRUE;
}

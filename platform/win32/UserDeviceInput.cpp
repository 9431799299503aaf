// Device input from a display turned into messages, on the thread whose
// window it arrived at, as Windows does it when the thread takes its input.
#include "win32/UserDeviceInput.h"

#include <cstdlib>
#include <deque>

#include "win32/DisplayHooks.h"
#include "win32/Message.h"
#include "win32/UserCursor.h"
#include "win32/ShellDrop.h"
#include "win32/UserKeyboard.h"
#include "win32/Window.h"
#include "win32/WindowClass.h"
#include "win32/WindowObject.h"
#include "win32/WindowState.h"

namespace win32 {
namespace {

// Two presses of one button on one window this close in time and place
// make a double click.
constexpr DWORD kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 4;

struct LastPress {
  HWND hwnd = nullptr;
  int button = 0;
  DWORD time = 0;
  POINT at{};
  bool wasDouble = false;
};
thread_local LastPress lastPress;

// Key-downs made here and the text their key typed, until TranslateMessage
// takes it.
struct Typed {
  MSG keyDown;
  std::u16string text;
};
thread_local std::deque<Typed> typed;
constexpr size_t kTypedKept = 64;

bool IsShown(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

bool WindowContains(HWND hwnd, POINT screen) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return PtInRect(&r, screen) != FALSE;
}

bool InClientArea(HWND hwnd, POINT screen) {
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT local = screen;
  ScreenToClient(hwnd, &local);
  return PtInRect(&client, local) != FALSE;
}

// The deepest visible and enabled window under a screen point, from
// `hwnd` down, asking each with WM_NCHITTEST: one that answers HTTRANSPARENT
// lets the windows beneath it have the point (its lower siblings, then its
// parent); null and 0 when all of them do. A disabled child hides nothing.
std::pair<HWND, int> HitWithin(HWND hwnd, POINT screen) {
  if (InClientArea(hwnd, screen)) {
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (!IsShown(child) || !IsWindowEnabled(child) || !WindowContains(child, screen)) continue;
      if (const auto hit = HitWithin(child, screen); hit.first) return hit;
    }
  }
  const int hit = static_cast<int>(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
  if (hit == HTTRANSPARENT) return {nullptr, 0};
  return {hwnd, hit};
}

// The window of a top-level tree that takes the event and where on it.
std::pair<HWND, int> PointerHitTest(HWND top, POINT screen) {
  const auto hit = HitWithin(top, screen);
  return hit.first ? hit : std::pair<HWND, int>{top, HTCLIENT};
}

// A click on a window a modal one disabled brings the modal one up.
void RaiseEnabledPopup(HWND top) {
  for (HWND other = GetWindow(GetDesktopWindow(), GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
    if (GetWindow(other, GW_OWNER) != top || !IsShown(other) || !IsWindowEnabled(other)) continue;
    // Up even when it is still the active window.
    RaiseWithOwnedWindows(other);
    SetActiveWindow(other);
    NotifyWindowChanged(other);
    return;
  }
}

UINT ButtonFlag(int button) { return button == 1 ? MK_LBUTTON : button == 2 ? MK_MBUTTON : MK_RBUTTON; }

UINT ClientButtonMessage(const DeviceInput& input, bool doubleClick) {
  const UINT base = input.button == 1 ? WM_LBUTTONDOWN : input.button == 2 ? WM_MBUTTONDOWN : WM_RBUTTONDOWN;
  if (input.event == DeviceEvent::ButtonUp) return base + 1;
  return doubleClick ? base + 2 : base;
}

// Client messages become their non-client twins outside the client area.
constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

bool WantsDoubleClicks(HWND hwnd) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  return window && window->windowClass && (window->windowClass->style & CS_DBLCLKS) != 0;
}

bool IsDoubleClick(HWND hwnd, const DeviceInput& input) {
  if (input.event != DeviceEvent::ButtonDown) return false;
  const bool wanted = WantsDoubleClicks(hwnd);
  const LastPress last = lastPress;
  const bool again = !last.wasDouble && last.hwnd == hwnd && last.button == input.button &&
                     input.time - last.time <= kDoubleClickTime &&
                     std::abs(input.screen.x - last.at.x) <= kDoubleClickDistance &&
                     std::abs(input.screen.y - last.at.y) <= kDoubleClickDistance;
  lastPress = LastPress{hwnd, input.button, input.time, input.screen, again && wanted};
  return again && wanted;
}

// A press over a child is told to its parent, and on up to each parent
// that is a child itself, with the point in that parent's client pixels;
// a window made not to tell (WS_EX_NOPARENTNOTIFY) ends the walk.
void NotifyParentsOfPress(HWND hwnd, UINT press, POINT screen) {
  for (HWND child = hwnd; IsWindow(child);) {
    const LONG_PTR style = GetWindowLongPtr(child, GWL_STYLE);
    if (!(style & WS_CHILD) || (GetWindowLongPtr(child, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY)) return;
    const HWND parent = GetParent(child);
    if (!parent) return;
    POINT local = screen;
    ScreenToClient(parent, &local);
    SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(press, 0), MAKELPARAM(local.x, local.y));
    child = parent;
  }
}

void ActivateOnPress(HWND hwnd) {
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  if (root && GetActiveWindow() != root) SetActiveWindow(root);
}

std::optional<MSG> CookMouse(const DeviceInput& input) {
  if (!IsWindowEnabled(input.top)) {
    if (input.event == DeviceEvent::ButtonDown) RaiseEnabledPopup(input.top);
    return std::nullopt;
  }
  HWND hwnd = GetCapture();
  int hit = HTCLIENT;
  if (!hwnd) std::tie(hwnd, hit) = PointerHitTest(input.top, input.screen);
  if (hit == HTNOWHERE || hit == HTERROR) return std::nullopt;

  UINT keys = input.keys;
  UINT message = WM_MOUSEMOVE;
  if (input.event == DeviceEvent::ButtonDown || input.event == DeviceEvent::ButtonUp) {
    const bool down = input.event == DeviceEvent::ButtonDown;
    keys = down ? keys | ButtonFlag(input.button) : keys & ~ButtonFlag(input.button);
    message = ClientButtonMessage(input, IsDoubleClick(hwnd, input));
  }
  SendMessage(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(hit, message));
  if (input.event == DeviceEvent::ButtonDown) {
    ActivateOnPress(hwnd);
    NotifyParentsOfPress(hwnd, ClientButtonMessage(input, false), input.screen);
    if (!IsWindow(hwnd)) return std::nullopt;
  }
  if (hit != HTCLIENT)
    return MSG{hwnd, message - kNonClientOffset, static_cast<WPARAM>(hit), MAKELPARAM(input.screen.x, input.screen.y),
               input.time, input.screen};
  POINT local = input.screen;
  ScreenToClient(hwnd, &local);
  return MSG{hwnd, message, keys, MAKELPARAM(local.x, local.y), input.time, input.screen};
}

std::optional<MSG> CookWheel(const DeviceInput& input) {
  if (!IsWindowEnabled(input.top)) return std::nullopt;
  HWND hwnd = GetFocus();
  if (!hwnd) hwnd = input.top;
  const WPARAM wParam = MAKEWPARAM(input.keys, static_cast<WORD>(static_cast<short>(input.wheelDelta)));
  return MSG{hwnd, WM_MOUSEWHEEL, wParam, MAKELPARAM(input.screen.x, input.screen.y), input.time, input.screen};
}

// The key message's lParam: repeat count 1, scan code, extended key, Alt
// held, the key's previous state and the transition.
LPARAM KeyFlags(const DeviceInput& input, bool wasDown) {
  DWORD flags = 1u | (static_cast<DWORD>(input.scanCode & 0xFF) << 16);
  if (input.extended) flags |= 1u << 24;
  if (input.alt) flags |= 1u << 29;
  if (wasDown) flags |= 1u << 30;
  if (input.event == DeviceEvent::KeyUp) flags |= 1u << 31;
  return static_cast<LPARAM>(flags);
}

std::optional<MSG> CookKey(const DeviceInput& input) {
  HWND hwnd = GetFocus();
  // With no focus the active window gets the keys as system keys.
  const bool system = input.alt || input.virtualKey == VK_F10 || input.virtualKey == VK_MENU || !hwnd;
  if (!hwnd) hwnd = GetActiveWindow();
  if (!hwnd) return std::nullopt;
  const bool down = input.event == DeviceEvent::KeyDown;
  const bool wasDown = down ? IsKeyDownAnywhere(input.virtualKey) : true;
  const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  const MSG msg{hwnd, message, input.virtualKey, KeyFlags(input, wasDown), input.time, {}};
  if (down) {
    if (typed.size() >= kTypedKept) typed.pop_front();
    typed.push_back(Typed{msg, input.text});
  }
  return msg;
}

std::optional<MSG> CookClose(const DeviceInput& input) {
  if (!IsWindowEnabled(input.top)) {
    RaiseEnabledPopup(input.top);
    return std::nullopt;
  }
  return MSG{input.top, WM_SYSCOMMAND, SC_CLOSE, 0, input.time, {}};
}

// The window learns of the user's minimising as a system command, once:
// the display also reports the change the program made itself.
std::optional<MSG> CookMinimize(const DeviceInput& input) {
  const bool minimize = input.event == DeviceEvent::Minimize;
  if ((IsIconic(input.top) != FALSE) == minimize) return std::nullopt;
  return MSG{input.top, WM_SYSCOMMAND, static_cast<WPARAM>(minimize ? SC_MINIMIZE : SC_RESTORE), 0, input.time, {}};
}

// A drop goes to the window under the point that has a drop target, or to
// the nearest of its parents that has one; files without a target go as
// WM_DROPFILES to the nearest that takes files; nobody takes them
// elsewhere.
std::optional<MSG> CookDrop(const DeviceInput& input) {
  if (!IsWindowEnabled(input.top)) return std::nullopt;
  const HWND hit = PointerHitTest(input.top, input.screen).first;
  const auto parentOf = [](HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr; };
  for (HWND hwnd = hit; hwnd; hwnd = parentOf(hwnd)) {
    if (DropTarget target = DropTargetOf(hwnd)) {
      target(hwnd, DroppedData{input.files, input.text}, input.screen);
      return std::nullopt;
    }
  }
  HWND hwnd = hit;
  while (hwnd && !(GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) hwnd = parentOf(hwnd);
  if (!hwnd || input.files.empty()) return std::nullopt;
  POINT local = input.screen;
  ScreenToClient(hwnd, &local);
  const HDROP drop = MakeDropFiles(input.files, local, !InClientArea(hwnd, input.screen));
  return MSG{hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0, input.time, input.screen};
}

}  // namespace

std::optional<MSG> CookDeviceInput(const DeviceInput& received) {
  // A mark is answered even when its window went meanwhile: the input
  // before it has been handled all the same.
  if (received.event == DeviceEvent::Reached) {
    if (received.reached) received.reached();
    return std::nullopt;
  }
  if (!IsWindow(received.top)) return std::nullopt;
  // A confined pointer never reaches a window outside its rectangle.
  DeviceInput input = received;
  const DeviceEvent event = input.event;
  if (event == DeviceEvent::MouseMove || event == DeviceEvent::ButtonDown || event == DeviceEvent::ButtonUp ||
      event == DeviceEvent::Wheel)
    input.screen = ConfinedPoint(input.screen);
  switch (input.event) {
    case DeviceEvent::MouseMove:
    case DeviceEvent::ButtonDown:
    case DeviceEvent::ButtonUp:
      return CookMouse(input);
    case DeviceEvent::Wheel:
      return CookWheel(input);
    case DeviceEvent::KeyDown:
    case DeviceEvent::KeyUp:
      return CookKey(input);
    case DeviceEvent::Close:
      return CookClose(input);
    case DeviceEvent::Activate:
      if (IsWindowEnabled(input.top)) SetActiveWindow(input.top);
      return std::nullopt;
    case DeviceEvent::Minimize:
    case DeviceEvent::Restore:
      return CookMinimize(input);
    case DeviceEvent::Drop:
      return CookDrop(input);
    case DeviceEvent::Reached:
      break;
  }
  return std::nullopt;
}

std::optional<std::u16string> TakeTypedText(const MSG& keyDown) {
  for (auto it = typed.begin(); it != typed.end(); ++it) {
    const MSG& made = it->keyDown;
    if (made.hwnd != keyDown.hwnd || made.wParam != keyDown.wParam || made.lParam != keyDown.lParam ||
        made.time != keyDown.time)
      continue;
    std::u16string text = std::move(it->text);
    typed.erase(typed.begin(), it + 1);
    return text;
  }
  return std::nullopt;
}

}  // namespace win32

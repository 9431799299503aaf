#include "PopupMenuWindow.h"

#include <algorithm>

#include "gdi/Gdi.h"
#include "gdi/MenuLook.h"
#include "win32/Hook.h"
#include "win32/Thread.h"
#include "win32/User.h"
#include "win32/UserMenu.h"
#include "win32/UserModal.h"

namespace display {
namespace {

struct Tracking {
  HMENU menu = nullptr;
  HWND window = nullptr;
  int highlighted = -1;
  bool done = false;
  UINT command = 0;
};

// The menu the calling thread is tracking; the message filter hook finds
// it here (a thread tracks one menu at a time).
thread_local Tracking* tracking = nullptr;

bool Separator(HMENU menu, int position) {
  return (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

// The command of an item that can be picked: enabled, not a separator and
// not a submenu; 0 for any other.
UINT PickableCommand(HMENU menu, int position) {
  if (position < 0) return 0;
  const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP)) return 0;
  return GetMenuItemID(menu, position);
}

void Highlight(Tracking& menu, int position) {
  if (position >= 0 && Separator(menu.menu, position)) position = -1;
  if (position == menu.highlighted) return;
  menu.highlighted = position;
  InvalidateRect(menu.window, nullptr, FALSE);
}

// The next item up or down from the highlighted one, round the end,
// passing over separators.
void Step(Tracking& menu, int direction) {
  const int count = GetMenuItemCount(menu.menu);
  int position = menu.highlighted < 0 ? (direction > 0 ? -1 : count) : menu.highlighted;
  for (int tried = 0; tried < count; ++tried) {
    position = (position + direction + count) % count;
    if (!Separator(menu.menu, position)) return Highlight(menu, position);
  }
}

void Finish(Tracking& menu, UINT command) {
  menu.command = command;
  menu.done = true;
}

bool IsMouseDown(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN:
      return true;
  }
  return false;
}

bool IsKey(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

void OnKey(Tracking& menu, const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
  switch (msg.wParam) {
    case VK_DOWN: return Step(menu, 1);
    case VK_UP: return Step(menu, -1);
    case VK_RETURN: {
      const UINT command = PickableCommand(menu.menu, menu.highlighted);
      if (command) Finish(menu, command);
      return;
    }
    case VK_ESCAPE: case VK_MENU: return Finish(menu, 0);
  }
}

// Everything the user does while the menu is up belongs to the menu: keys
// go to it wherever the focus is, and a press anywhere but on the menu
// cancels it.
LRESULT CALLBACK FilterMenuInput(int code, WPARAM wParam, LPARAM lParam) {
  MSG& msg = *reinterpret_cast<MSG*>(lParam);
  if (code != MSGF_MENU || !tracking) return CallNextHookEx(nullptr, code, wParam, lParam);
  Tracking& menu = *tracking;
  if (IsKey(msg.message)) {
    OnKey(menu, msg);
    return 1;
  }
  if (msg.hwnd == menu.window) return 0;
  if (IsMouseDown(msg.message)) {
    Finish(menu, 0);
    return 1;
  }
  return 0;
}

LRESULT CALLBACK MenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!tracking || tracking->window != hwnd) return DefWindowProc(hwnd, message, wParam, lParam);
  Tracking& menu = *tracking;
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(hwnd, &paint);
      gdi::DrawPopupMenu(menu.menu, hdc, 0, 0, menu.highlighted);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      Highlight(menu, gdi::PopupMenuItemAt(menu.menu, point));
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      const UINT command = PickableCommand(menu.menu, gdi::PopupMenuItemAt(menu.menu, point));
      if (command) Finish(menu, command);
      return 0;
    }
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterMenuClass() {
  static const bool registered = [] {
    WNDCLASSEX windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_SAVEBITS;
    windowClass.lpfnWndProc = MenuProc;
    windowClass.lpszClassName = kPopupMenuClass;
    return RegisterClassEx(&windowClass) != 0;
  }();
  (void)registered;
}

// Where the menu goes: aligned to `at` as the flags ask, kept on the
// screen.
POINT PlaceOf(UINT flags, POINT at, SIZE size) {
  POINT place = at;
  if (flags & TPM_RIGHTALIGN) place.x -= size.cx;
  else if (flags & TPM_CENTERALIGN) place.x -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN) place.y -= size.cy;
  else if (flags & TPM_VCENTERALIGN) place.y -= size.cy / 2;
  place.x = std::clamp<LONG>(place.x, 0, std::max<LONG>(0, GetSystemMetrics(SM_CXSCREEN) - size.cx));
  place.y = std::clamp<LONG>(place.y, 0, std::max<LONG>(0, GetSystemMetrics(SM_CYSCREEN) - size.cy));
  return place;
}

}  // namespace

UINT RunPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner) {
  if (tracking || GetMenuItemCount(menu) <= 0) return 0;
  RegisterMenuClass();
  const SIZE size = gdi::MeasurePopupMenu(menu);
  const POINT place = PlaceOf(flags, at, size);
  Tracking state;
  state.menu = menu;
  tracking = &state;
  state.window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupMenuClass, u"", WS_POPUP, place.x, place.y,
                                size.cx, size.cy, owner ? GetAncestor(owner, GA_ROOT) : nullptr, nullptr, nullptr,
                                nullptr);
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, FilterMenuInput, nullptr, GetCurrentThreadId());
  ShowWindow(state.window, SW_SHOWNOACTIVATE);
  win32::RunModalLoop(MSGF_MENU, nullptr, [&] { return state.done; });
  UnhookWindowsHookEx(hook);
  DestroyWindow(state.window);
  tracking = nullptr;
  return state.command;
}

}  // namespace display

// What a window does with a message its own procedure leaves alone.
#include "win32/DisplayHooks.h"
#include "win32/Message.h"
#include "win32/UserCursor.h"
#include "win32/UserKeyboard.h"
#include "win32/UserMenu.h"
#include "win32/WindowClass.h"
#include "win32/Window.h"
#include "win32/WindowMoveSize.h"
#include "win32/WindowObject.h"
#include "win32/WindowScrollTrack.h"
#include "win32/UserWindowDirectory.h"

namespace win32 {
namespace {

void StoreWindowText(HWND hwnd, LPCTSTR text) {
  bool top = false;
  {
    std::lock_guard lock(UserLock());
    auto window = LookupWindow(hwnd);
    if (!window) return;
    window->text = text && !IS_INTRESOURCE(text) ? text : u"";
    top = !window->IsChild();
  }
  // A caption shows the text, and other processes find the window by it.
  if (!top) return;
  RelistWindow(hwnd);
  NotifyWindowChanged(hwnd);
}

LRESULT GetWindowTextMessage(HWND hwnd, WPARAM maxCount, LPARAM buffer) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window) return 0;
  return CopyTextToBuffer(window->text, reinterpret_cast<LPTSTR>(buffer), static_cast<int>(maxCount));
}

LRESULT TextLength(HWND hwnd) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  return window ? static_cast<LRESULT>(window->text.size()) : 0;
}

LRESULT SwapIcon(HWND hwnd, WPARAM kind, HICON icon) {
  HICON old = nullptr;
  {
    std::lock_guard lock(UserLock());
    auto window = LookupWindow(hwnd);
    if (!window) return 0;
    HICON& slot = kind == ICON_BIG ? window->iconBig : window->iconSmall;
    old = slot;
    slot = icon;
  }
  // A display shows a top-level window's icon.
  if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) NotifyWindowChanged(hwnd);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT GetIcon(HWND hwnd, WPARAM kind) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window) return 0;
  return reinterpret_cast<LRESULT>(kind == ICON_BIG ? window->iconBig : window->iconSmall);
}

// WM_WINDOWPOSCHANGED becomes WM_MOVE and WM_SIZE for what changed.
void ReportPosition(HWND hwnd, const WINDOWPOS& pos) {
  if (!(pos.flags & SWP_NOMOVE)) {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) ScreenToClient(GetParent(hwnd), &origin);
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  if (!(pos.flags & SWP_NOSIZE)) {
    RECT client;
    GetClientRect(hwnd, &client);
    const WPARAM kind = IsIconic(hwnd) ? SIZE_MINIMIZED : IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
  }
}

int FrameWidth(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
  return (style & WS_BORDER) ? 1 : 0;
}

// Which edge or corner of a sizing frame a point is on.
LRESULT SizingEdge(const RECT& inner, POINT at) {
  const bool left = at.x < inner.left, right = at.x >= inner.right;
  const bool top = at.y < inner.top, bottom = at.y >= inner.bottom;
  if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
  if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  return left ? HTLEFT : HTRIGHT;
}

// Where on a window a screen point is, from the frame the window system
// lays out for its styles: the parts the frame drawing draws.
LRESULT DefaultHitTest(HWND hwnd, POINT at) {
  RECT window{};
  GetWindowRect(hwnd, &window);
  if (!PtInRect(&window, at)) return HTNOWHERE;
  POINT local = at;
  ScreenToClient(hwnd, &local);
  RECT client{};
  GetClientRect(hwnd, &client);
  if (PtInRect(&client, local)) return HTCLIENT;
  if (const LRESULT bar = FrameScrollBarHit(hwnd, at)) return bar;
  const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
  if (style & WS_CHILD) return HTBORDER;
  RECT inner = window;
  const int frame = FrameWidth(style, exStyle);
  InflateRect(&inner, -frame, -frame);
  if (!PtInRect(&inner, at)) return (style & WS_THICKFRAME) ? SizingEdge(inner, at) : HTBORDER;
  if ((style & WS_CAPTION) == WS_CAPTION) {
    inner.top += GetSystemMetrics(SM_CYCAPTION);
    // The close box is drawn 18 pixels in from the caption's right end.
    if (at.y < inner.top) return (style & WS_SYSMENU) && at.x >= inner.right - 18 ? HTCLOSE : HTCAPTION;
  }
  if (GetMenu(hwnd) && at.y < inner.top + GetSystemMetrics(SM_CYMENU)) return HTMENU;
  return HTBORDER;
}

// The close box acts when the button is let go over it, as it was pressed.
thread_local HWND closeBoxPressed = nullptr;

void NonClientButton(HWND hwnd, UINT message, WPARAM hit, LPARAM lParam) {
  if (message == WM_NCLBUTTONDOWN) {
    closeBoxPressed = hit == HTCLOSE ? hwnd : nullptr;
    if (hit == HTMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
    if (hit == HTVSCROLL || hit == HTHSCROLL)
      TrackFrameScrollBar(hwnd, static_cast<LRESULT>(hit), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    // The caption moves the window, a sizing border sizes it.
    if (const WPARAM command = MoveSizeCommandFor(static_cast<LRESULT>(hit)))
      SendMessage(hwnd, WM_SYSCOMMAND, command, lParam);
    return;
  }
  const bool close = hit == HTCLOSE && closeBoxPressed == hwnd;
  closeBoxPressed = nullptr;
  if (close) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
}

// Alt pressed and let go with no other key between opens the menu bar.
thread_local bool altAlone = false;

// A context menu asked for from the keyboard has no pointer position: the
// window that has the keys opens it at a place of its own.
void AskContextMenuFromKeyboard(HWND hwnd) {
  SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
}

// Alt+F4 closes the top-level window the keys went to; F10 opens its menu
// bar, Shift+F10 the context menu of the window with the keys.
void SystemKey(HWND hwnd, WPARAM key, LPARAM flags) {
  const bool alt = (static_cast<DWORD>(flags) & (1u << 29)) != 0;
  const bool repeat = (static_cast<DWORD>(flags) & (1u << 30)) != 0;
  if (key != VK_MENU || !repeat) altAlone = key == VK_MENU;
  if (key == VK_F4 && alt) SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
  if (key != VK_F10) return;
  if (GetKeyState(VK_SHIFT) < 0)
    AskContextMenuFromKeyboard(hwnd);
  else
    SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
}

void SystemKeyUp(HWND hwnd, WPARAM key) {
  const bool opens = key == VK_MENU && altAlone;
  altAlone = false;
  if (opens) SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
}

HCURSOR ClassCursor(HWND hwnd) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  return window && window->windowClass ? window->windowClass->cursor : nullptr;
}

// The parent may set the cursor for its children; otherwise the client
// area shows the class cursor of the window under the mouse (wParam, which
// a parent asked on a child's behalf passes on) and the frame the arrow.
LRESULT SetCursorDefault(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if ((GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) && SendMessage(GetParent(hwnd), WM_SETCURSOR, wParam, lParam))
    return TRUE;
  if (static_cast<short>(LOWORD(lParam)) != HTCLIENT) {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return FALSE;
  }
  // A class without a cursor leaves the shape to the window.
  HCURSOR cursor = ClassCursor(reinterpret_cast<HWND>(wParam));
  if (!cursor) return FALSE;
  SetCursor(cursor);
  return TRUE;
}

// The window menu, opened from the keyboard (Alt+Space) just under the
// caption's left end: the item picked comes back as the window's system
// command.
void TrackSystemMenu(HWND hwnd) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (!menu) return;
  RECT window{};
  GetWindowRect(hwnd, &window);
  const int frame = FrameWidth(static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)),
                               static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)));
  const int x = window.left + frame, y = window.top + frame + GetSystemMetrics(SM_CYCAPTION);
  const UINT command = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, x, y, 0, hwnd, nullptr));
  if (command) SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
}

LRESULT SystemCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
  switch (command & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE:
      TrackMoveSize(hwnd, command, lParam);
      break;
    case SC_CLOSE:
      SendMessage(hwnd, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      break;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      break;
    case SC_KEYMENU:
      // Alt+Space opens the window menu, Alt+letter the bar's item marked
      // with the letter, F10 or Alt alone the bar.
      if (lParam == ' ') TrackSystemMenu(hwnd);
      else if (lParam == 0) TrackMenuBar(hwnd, nullptr);
      else if (const int item = MnemonicItem(GetMenu(hwnd), static_cast<char16_t>(lParam)); item >= 0)
        TrackMenuBar(hwnd, nullptr, item);
      break;
    case SC_MOUSEMENU: {
      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      TrackMenuBar(hwnd, &at);
      break;
    }
  }
  return 0;
}

}  // namespace

HICON WindowIcon(HWND hwnd) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window) return nullptr;
  return window->iconBig ? window->iconBig : window->iconSmall;
}

}  // namespace win32

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace win32;
  switch (message) {
    case WM_NCCREATE:
      StoreWindowText(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszName);
      return TRUE;
    case WM_SETTEXT:
      StoreWindowText(hwnd, reinterpret_cast<LPCTSTR>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return GetWindowTextMessage(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return TextLength(hwnd);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return SystemCommand(hwnd, wParam, lParam);
    case WM_NCHITTEST:
      return DefaultHitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
      NonClientButton(hwnd, message, wParam, lParam);
      return 0;
    case WM_SYSKEYDOWN:
      SystemKey(hwnd, wParam, lParam);
      return 0;
    case WM_SYSKEYUP:
      SystemKeyUp(hwnd, wParam);
      return 0;
    case WM_KEYDOWN:
      // The menu key asks for the context menu, unless the window took the
      // key for a menu of its own.
      if (wParam == VK_APPS) AskContextMenuFromKeyboard(hwnd);
      return 0;
    case WM_SYSCHAR:
      // Alt with a key opens a menu of the top-level window.
      SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_SETCURSOR:
      return SetCursorDefault(hwnd, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_WINDOWPOSCHANGED:
      ReportPosition(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
      return 0;
    case WM_SETICON:
      return SwapIcon(hwnd, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
      return GetIcon(hwnd, wParam);
    case WM_MOUSEWHEEL:
      // A window that does not scroll passes the wheel to its parent.
      if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) return SendMessage(GetParent(hwnd), message, wParam, lParam);
      return 0;
    case WM_KEYF1: {
      // The help request names the window the key reached (a dialog's
      // control, say) and where the mouse is.
      HELPINFO info{};
      info.cbSize = sizeof info;
      info.iContextType = HELPINFO_WINDOW;
      info.iCtrlId = GetDlgCtrlID(hwnd);
      info.hItemHandle = hwnd;
      GetCursorPos(&info.MousePos);
      SendMessage(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      return 0;
    }
    case WM_HELP:
      // A window that does not answer the request passes it to its parent,
      // so that a dialog answers F1 on any of its controls.
      if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) return SendMessage(GetParent(hwnd), message, wParam, lParam);
      return 0;
    case WM_RBUTTONUP: {
      // The right button's release asks the window for its context menu,
      // at the pointer in screen coordinates: a window whose procedure
      // leaves the release alone answers the user's right click this way.
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &at);
      SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(at.x, at.y));
      return 0;
    }
    case WM_CONTEXTMENU:
      // A child passes the request up until some window shows a menu.
      if (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) SendMessage(GetParent(hwnd), message, wParam, lParam);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    default:
      return 0;
  }
}

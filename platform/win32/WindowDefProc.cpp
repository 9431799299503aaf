// What a window does with a message its own procedure leaves alone.
#include "win32/Message.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

void StoreText(HWND hwnd, LPCTSTR text) {
  std::lock_guard lock(UserLock());
  if (auto window = LookupWindow(hwnd)) window->text = text && !IS_INTRESOURCE(text) ? text : u"";
}

LRESULT GetText(HWND hwnd, WPARAM maxCount, LPARAM buffer) {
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
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  if (!window) return 0;
  HICON& slot = kind == ICON_BIG ? window->iconBig : window->iconSmall;
  HICON old = slot;
  slot = icon;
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

LRESULT SystemCommand(HWND hwnd, WPARAM command) {
  switch (command & 0xFFF0) {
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
  }
  return 0;
}

}  // namespace
}  // namespace win32

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace win32;
  switch (message) {
    case WM_NCCREATE:
      StoreText(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszName);
      return TRUE;
    case WM_SETTEXT:
      StoreText(hwnd, reinterpret_cast<LPCTSTR>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return GetText(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return TextLength(hwnd);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return SystemCommand(hwnd, wParam);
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

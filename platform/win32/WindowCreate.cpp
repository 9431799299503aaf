// Creating and destroying windows.
#include <algorithm>

#include "win32/DisplayHooks.h"
#include "win32/Hook.h"
#include "win32/Message.h"
#include "win32/MessageQueue.h"
#include "win32/ShellNotifyIcon.h"
#include "win32/Timer.h"
#include "win32/UserCaret.h"
#include "win32/UserMenu.h"
#include "win32/UserWindowDirectory.h"
#include "win32/WinError.h"
#include "win32/Window.h"
#include "win32/WindowClass.h"
#include "win32/WindowObject.h"
#include "win32/WindowState.h"

namespace win32 {
namespace {

constexpr int kDefaultX = 40;
constexpr int kDefaultY = 40;

// The parent in the tree and the owner of a new window, from what the caller
// passed; false when a child window has no valid parent.
bool ResolveParent(DWORD style, HWND given, HWND& parent, HWND& owner) {
  owner = nullptr;
  if (style & WS_CHILD) {
    parent = given;
    return given && IsWindow(given);
  }
  if (given == HWND_MESSAGE) {
    parent = MessageRootHandle();
    return true;
  }
  parent = DesktopHandle();
  if (given && !IsWindow(given)) return false;
  owner = given ? GetAncestor(given, GA_ROOT) : nullptr;
  return true;
}

// A top-level window asking for the default place gets a fixed one, and
// three quarters of the screen for the default size; a child gets zero.
RECT InitialRect(DWORD style, int x, int y, int width, int height) {
  const bool child = (style & WS_CHILD) != 0;
  if (x == CW_USEDEFAULT) x = y = child ? 0 : kDefaultX;
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
    height = child ? 0 : GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
  }
  return RECT{x, y, x + width, y + height};
}

WindowPtr NewWindow(std::shared_ptr<const WindowClass> windowClass, DWORD exStyle, DWORD style, RECT rect,
                    HWND parent, HWND owner, HMENU menu, HINSTANCE instance) {
  auto window = std::make_shared<Window>();
  // An overlapped window always has a caption and clips its siblings.
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  window->queue = CurrentQueuePtr();
  window->parent = parent;
  window->owner = owner;
  if (style & WS_CHILD)
    window->id = reinterpret_cast<UINT_PTR>(menu);
  else
    window->menu = menu;
  window->rect = rect;
  window->proc = windowClass->proc;
  window->instance = instance;
  window->extra.resize(windowClass->windowExtra);
  window->windowClass = std::move(windowClass);
  return window;
}

// Children go below their older siblings (so the first created is first in
// the tab order); top-level windows go on top (of the topmost ones or of
// the others).
void LinkIntoParent(Window& parent, HWND hwnd, bool child, bool topmost) {
  if (child)
    parent.children.push_back(hwnd);
  else
    parent.children.insert(TopOfBand(parent.children, topmost), hwnd);
}

void NotifyParentOfLife(HWND hwnd, UINT event) {
  auto window = LookupWindow(hwnd);
  if (!window || !window->IsChild() || (window->exStyle & WS_EX_NOPARENTNOTIFY)) return;
  SendMessage(window->parent, WM_PARENTNOTIFY, MAKEWPARAM(event, window->id), reinterpret_cast<LPARAM>(hwnd));
}

void SendDestroy(HWND hwnd) {
  std::vector<HWND> children;
  {
    auto window = LookupWindow(hwnd);
    if (!window) return;
    window->destroying = true;
    children = window->children;
  }
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  for (HWND child : children) SendDestroy(child);
}

// Takes away everything the window holds; with the user lock held.
void Unlink(HWND hwnd, Window& window) {
  window.queue->KillTimersOf(hwnd);
  window.queue->DiscardPostedFor(hwnd);
  if (window.needsPaint) window.queue->AddPaintWindow(-1);
  window.needsPaint = false;
  if (auto parent = LookupWindow(window.parent)) std::erase(parent->children, hwnd);
  ForgetWindowInInputState(hwnd);
  ForgetCaretOf(hwnd);
  RemoveWindowFromTable(hwnd);
}

void SendNcDestroy(HWND hwnd) {
  std::vector<HWND> children;
  if (auto window = LookupWindow(hwnd)) children = window->children;
  for (HWND child : children) SendNcDestroy(child);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  HMENU menu = nullptr;
  HMENU systemMenu = nullptr;
  {
    std::lock_guard lock(UserLock());
    auto window = LookupWindow(hwnd);
    if (!window) return;
    if (!window->IsChild()) menu = window->menu;
    systemMenu = window->systemMenu;
    Unlink(hwnd, *window);
  }
  for (HMENU owned : {menu, systemMenu})
    if (owned) DestroyMenu(owned);
}

std::vector<HWND> OwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  std::lock_guard lock(UserLock());
  for (HWND root : {DesktopHandle(), MessageRootHandle()}) {
    for (HWND top : LookupWindow(root)->children) {
      auto window = LookupWindow(top);
      if (window && window->owner == owner) owned.push_back(top);
    }
  }
  return owned;
}

HMENU ClassMenu(const WindowClass& windowClass, HINSTANCE instance) {
  if (windowClass.menuId) return LoadMenu(instance, MAKEINTRESOURCE(windowClass.menuId));
  if (!windowClass.menuName.empty()) return LoadMenu(instance, windowClass.menuName.c_str());
  return nullptr;
}

DWORD OwnerTopmostStyle(HWND owner) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(owner);
  return window ? window->exStyle & WS_EX_TOPMOST : 0;
}

}  // namespace
}  // namespace win32

HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  using namespace win32;
  auto windowClass = FindWindowClass(className);
  if (!windowClass) return nullptr;
  HWND treeParent = nullptr;
  HWND owner = nullptr;
  if (!ResolveParent(style, parent, treeParent, owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const bool child = (style & WS_CHILD) != 0;
  if (!child && !menu) menu = ClassMenu(*windowClass, instance);
  // A window owned by a topmost one is topmost too, or it would open under
  // its owner (a message box under an always-on-top window looks hung).
  if (!child && owner) exStyle |= OwnerTopmostStyle(owner);
  auto window = NewWindow(windowClass, exStyle, style, InitialRect(style, x, y, width, height), treeParent, owner,
                          menu, instance);
  HWND hwnd;
  {
    std::lock_guard lock(UserLock());
    hwnd = AddWindowToTable(window);
    LinkIntoParent(*LookupWindow(treeParent), hwnd, child, (exStyle & WS_EX_TOPMOST) != 0);
  }

  CREATESTRUCT create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                      windowName, className, exStyle};
  CBT_CREATEWND cbt{&create, HWND_TOP};
  if (CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
      SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;  // destroyed by its own creation handler
  RelistWindow(hwnd);

  RECT client;
  GetClientRect(hwnd, &client);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
  NotifyParentOfLife(hwnd, WM_CREATE);
  if (style & WS_VISIBLE) ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  using namespace win32;
  {
    auto window = LookupWindow(hwnd);
    if (!window || IsRootWindow(hwnd)) {
      SetLastError(window ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (window->queue != CurrentQueuePtr()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (window->destroying) return TRUE;
  }
  if (CallHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0)) return FALSE;
  for (HWND owned : OwnedWindows(hwnd)) DestroyWindow(owned);
  {
    std::lock_guard lock(UserLock());
    if (auto window = LookupWindow(hwnd)) window->style &= ~WS_VISIBLE;
  }
  UnlistWindow(hwnd);
  NotifyWindowDestroyed(hwnd);
  NotifyParentOfLife(hwnd, WM_DESTROY);
  SendDestroy(hwnd);
  SendNcDestroy(hwnd);
  // Icons left in the notification area would stand for nothing.
  DropNotifyIconsOf(hwnd);
  return TRUE;
}

#include "PopupMenuWindow.h"

#include <algorithm>
#include <vector>

#include "gdi/Gdi.h"
#include "gdi/MenuLook.h"
#include "win32/Hook.h"
#include "win32/Thread.h"
#include "win32/User.h"
#include "win32/UserMenu.h"
#include "win32/UserModal.h"

namespace display {
namespace {

// One open menu of a cascade.
struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  int highlighted = -1;
};

struct Tracking {
  HWND owner = nullptr;
  // The open menus, each a submenu of the one before.
  std::vector<Level> levels;
  // A drop-down of the owner's menu bar: the bar and the item it opened
  // from (null and -1 for a lone popup menu).
  HMENU bar = nullptr;
  int barItem = -1;
  // The bar item to open next when the user moved along the bar (-1:
  // none), and whether by the keyboard.
  int nextBarItem = -1;
  bool nextByKeyboard = false;
  bool done = false;
  UINT command = 0;
};

// The menu the calling thread is tracking; the message filter hook finds
// it here (a thread tracks one menu at a time).
thread_local Tracking* tracking = nullptr;

UINT ItemStateOf(HMENU menu, int position) { return GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION); }

bool Separator(HMENU menu, int position) { return (ItemStateOf(menu, position) & MF_SEPARATOR) != 0; }

bool Disabled(HMENU menu, int position) { return (ItemStateOf(menu, position) & (MF_GRAYED | MF_DISABLED)) != 0; }

// The command of an item that can be picked: enabled, not a separator and
// not a submenu; 0 for any other.
UINT PickableCommand(HMENU menu, int position) {
  if (position < 0) return 0;
  if (ItemStateOf(menu, position) & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP)) return 0;
  return GetMenuItemID(menu, position);
}

// The submenu an item opens: enabled, with items; null for any other.
HMENU OpenableSubmenu(HMENU menu, int position) {
  if (position < 0 || Disabled(menu, position)) return nullptr;
  HMENU submenu = GetSubMenu(menu, position);
  return submenu && GetMenuItemCount(submenu) > 0 ? submenu : nullptr;
}

void Finish(Tracking& state, UINT command) {
  state.command = command;
  state.done = true;
}

void MoveAlongBar(Tracking& state, int item, bool byKeyboard) {
  state.nextBarItem = item;
  state.nextByKeyboard = byKeyboard;
  state.done = true;
}

RECT ScreenRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// Where a menu of `size` goes: at `at`, kept on the screen.
POINT KeptOnScreen(POINT at, SIZE size) {
  at.x = std::clamp<LONG>(at.x, 0, std::max<LONG>(0, GetSystemMetrics(SM_CXSCREEN) - size.cx));
  at.y = std::clamp<LONG>(at.y, 0, std::max<LONG>(0, GetSystemMetrics(SM_CYSCREEN) - size.cy));
  return at;
}

// Shows `menu` at `place` (kept on the screen) as the next level, owned by
// the level below (or the owner's top-level window).
void OpenLevel(Tracking& state, HMENU menu, POINT place) {
  const SIZE size = gdi::MeasurePopupMenu(menu);
  place = KeptOnScreen(place, size);
  HWND parent = state.levels.empty() ? (state.owner ? GetAncestor(state.owner, GA_ROOT) : nullptr)
                                     : state.levels.back().window;
  state.levels.push_back(Level{menu, nullptr, -1});
  state.levels.back().window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupMenuClass, u"", WS_POPUP, place.x,
                                              place.y, size.cx, size.cy, parent, nullptr, nullptr, nullptr);
  ShowWindow(state.levels.back().window, SW_SHOWNOACTIVATE);
}

// Closes the levels above the first `keep`, the deepest first.
void CloseLevelsFrom(Tracking& state, size_t keep) {
  while (state.levels.size() > keep) {
    DestroyWindow(state.levels.back().window);
    state.levels.pop_back();
  }
}

void Highlight(Tracking& state, size_t level, int position) {
  Level& menu = state.levels[level];
  if (position >= 0 && Separator(menu.menu, position)) position = -1;
  if (position == menu.highlighted) return;
  menu.highlighted = position;
  InvalidateRect(menu.window, nullptr, FALSE);
}

// The next item up or down from the highlighted one, round the end,
// passing over separators.
void Step(Tracking& state, size_t level, int direction) {
  const Level& menu = state.levels[level];
  const int count = GetMenuItemCount(menu.menu);
  int position = menu.highlighted < 0 ? (direction > 0 ? -1 : count) : menu.highlighted;
  for (int tried = 0; tried < count; ++tried) {
    position = (position + direction + count) % count;
    if (!Separator(menu.menu, position)) return Highlight(state, level, position);
  }
}

// Opens the submenu of the highlighted item of `level` beside it (unless
// it is open already), closing any other deeper level; answers whether a
// submenu is open there.
bool OpenSubmenu(Tracking& state, size_t level) {
  const Level& parent = state.levels[level];
  const int position = parent.highlighted;
  HMENU submenu = OpenableSubmenu(parent.menu, position);
  if (submenu && level + 1 < state.levels.size() && state.levels[level + 1].menu == submenu) return true;
  CloseLevelsFrom(state, level + 1);
  if (!submenu) return false;
  SendMessage(state.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu), MAKELPARAM(position, FALSE));
  const RECT beside = ScreenRectOf(state.levels[level].window);
  OpenLevel(state, submenu, POINT{beside.right - 3, beside.top + gdi::PopupMenuItemTop(parent.menu, position) - 3});
  return true;
}

bool IsMouseDown(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
      return true;
  }
  return false;
}

bool IsMouseUp(UINT message) {
  return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_NCLBUTTONUP || message == WM_NCRBUTTONUP;
}

bool IsMouse(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

bool IsKey(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

int BarItemCount(const Tracking& state) { return GetMenuItemCount(state.bar); }

// F1 asks the owner for help on the highlighted item (its command; 0 when
// nothing is highlighted); the menu stays up.
void AskItemHelp(const Tracking& state, const Level& menu) {
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_MENUITEM;
  info.iCtrlId = menu.highlighted >= 0 ? static_cast<int>(GetMenuItemID(menu.menu, menu.highlighted)) : 0;
  info.hItemHandle = menu.menu;
  GetCursorPos(&info.MousePos);
  SendMessage(state.owner, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

void OnKey(Tracking& state, const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
  const size_t deepest = state.levels.size() - 1;
  const Level& menu = state.levels[deepest];
  switch (msg.wParam) {
    case VK_DOWN: return Step(state, deepest, 1);
    case VK_UP: return Step(state, deepest, -1);
    case VK_RIGHT:
      if (OpenSubmenu(state, deepest)) return Step(state, deepest + 1, 1);
      if (state.bar) MoveAlongBar(state, (state.barItem + 1) % BarItemCount(state), true);
      return;
    case VK_LEFT:
      if (deepest > 0) return CloseLevelsFrom(state, deepest);
      if (state.bar) MoveAlongBar(state, (state.barItem + BarItemCount(state) - 1) % BarItemCount(state), true);
      return;
    case VK_RETURN:
      if (const UINT command = PickableCommand(menu.menu, menu.highlighted)) return Finish(state, command);
      if (OpenSubmenu(state, deepest)) Step(state, deepest + 1, 1);
      return;
    case VK_ESCAPE:
      if (deepest > 0) return CloseLevelsFrom(state, deepest);
      return Finish(state, 0);
    case VK_MENU: case VK_F10: return Finish(state, 0);
    case VK_F1: return AskItemHelp(state, menu);
  }
}

// The deepest open level under a screen point; -1 for none.
int LevelAt(const Tracking& state, POINT screen) {
  for (size_t level = state.levels.size(); level-- > 0;) {
    const RECT r = ScreenRectOf(state.levels[level].window);
    if (PtInRect(&r, screen)) return static_cast<int>(level);
  }
  return -1;
}

void OnMouseOverMenu(Tracking& state, size_t level, const MSG& msg) {
  const RECT r = ScreenRectOf(state.levels[level].window);
  const int position = gdi::PopupMenuItemAt(state.levels[level].menu, POINT{msg.pt.x - r.left, msg.pt.y - r.top});
  if (IsMouseUp(msg.message)) {
    if (const UINT command = PickableCommand(state.levels[level].menu, position)) Finish(state, command);
    return;
  }
  // Over the item that opened a submenu, its submenu stays open.
  if (position < 0 && level + 1 < state.levels.size()) return;
  Highlight(state, level, position);
  OpenSubmenu(state, level);
}

// Off the menus: on the owner's menu bar the pointer moves to another
// drop-down (a press on the open one's item closes it); a press anywhere
// else cancels.
void OnMouseElsewhere(Tracking& state, const MSG& msg) {
  const int barItem = state.bar ? gdi::MenuBarItemAt(state.owner, msg.pt) : -1;
  const bool down = IsMouseDown(msg.message);
  if (barItem >= 0 && barItem != state.barItem && (down || msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE))
    return MoveAlongBar(state, barItem, false);
  if (down) Finish(state, 0);
}

// Everything the user does while the menu is up belongs to the menu: keys
// go to it wherever the focus is, and the mouse, which the menu holds,
// wherever it is.
LRESULT CALLBACK FilterMenuInput(int code, WPARAM wParam, LPARAM lParam) {
  MSG& msg = *reinterpret_cast<MSG*>(lParam);
  if (code != MSGF_MENU || !tracking) return CallNextHookEx(nullptr, code, wParam, lParam);
  Tracking& state = *tracking;
  if (IsKey(msg.message)) {
    OnKey(state, msg);
    return 1;
  }
  if (!IsMouse(msg.message)) return 0;
  const int level = LevelAt(state, msg.pt);
  if (level >= 0)
    OnMouseOverMenu(state, static_cast<size_t>(level), msg);
  else
    OnMouseElsewhere(state, msg);
  return 1;
}

LRESULT CALLBACK MenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const Level* shown = nullptr;
  if (tracking)
    for (const Level& level : tracking->levels)
      if (level.window == hwnd) shown = &level;
  if (!shown) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(hwnd, &paint);
      gdi::DrawPopupMenu(shown->menu, hdc, 0, 0, shown->highlighted);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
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

// Where a popup menu goes: aligned to `at` as the flags ask.
POINT AlignedPlace(UINT flags, POINT at, SIZE size) {
  POINT place = at;
  if (flags & TPM_RIGHTALIGN) place.x -= size.cx;
  else if (flags & TPM_CENTERALIGN) place.x -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN) place.y -= size.cy;
  else if (flags & TPM_VCENTERALIGN) place.y -= size.cy / 2;
  return place;
}

// A menu that would run past the bottom of the screen below the excluded
// rectangle goes above it, rather than being pushed up over it.
POINT OffExcluded(POINT place, SIZE size, const RECT& exclude) {
  const bool overlaps = place.y < exclude.bottom && place.y + size.cy > exclude.top;
  const bool roomBelow = place.y + size.cy <= GetSystemMetrics(SM_CYSCREEN);
  if (overlaps || !roomBelow) {
    if (exclude.bottom + size.cy <= GetSystemMetrics(SM_CYSCREEN))
      place.y = exclude.bottom;
    else if (exclude.top - size.cy >= 0)
      place.y = exclude.top - size.cy;
  }
  return place;
}

// Shows `menu` at `place` and tracks it modally until the user is done;
// the first menu holds the mouse (its window the capture) meanwhile.
void Track(Tracking& state, HMENU menu, POINT place, bool highlightFirst) {
  RegisterMenuClass();
  tracking = &state;
  OpenLevel(state, menu, place);
  if (highlightFirst) Step(state, 0, 1);
  SetCapture(state.levels.front().window);
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, FilterMenuInput, nullptr, GetCurrentThreadId());
  win32::RunModalLoop(MSGF_MENU, nullptr, [&] { return state.done; });
  UnhookWindowsHookEx(hook);
  ReleaseCapture();
  CloseLevelsFrom(state, 0);
  tracking = nullptr;
}

}  // namespace

UINT RunPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude) {
  if (tracking || GetMenuItemCount(menu) <= 0) return 0;
  Tracking state;
  state.owner = owner;
  const SIZE size = gdi::MeasurePopupMenu(menu);
  POINT place = AlignedPlace(flags, at, size);
  if (exclude && (flags & TPM_VERTICAL)) place = OffExcluded(place, size, *exclude);
  Track(state, menu, place, false);
  return state.command;
}

UINT RunMenuBar(HWND owner, HMENU bar, const POINT* at, int item) {
  if (at) item = gdi::MenuBarItemAt(owner, *at);
  bool byKeyboard = !at;
  while (item >= 0 && !tracking) {
    // An item of the bar itself is a command.
    HMENU dropDown = OpenableSubmenu(bar, item);
    if (!dropDown) return PickableCommand(bar, item);
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(dropDown), MAKELPARAM(item, FALSE));
    const RECT under = gdi::MenuBarItemRect(owner, item);
    Tracking state;
    state.owner = owner;
    state.bar = bar;
    state.barItem = item;
    HiliteMenuItem(owner, bar, static_cast<UINT>(item), MF_BYPOSITION | MF_HILITE);
    Track(state, dropDown, POINT{under.left, under.bottom}, byKeyboard);
    HiliteMenuItem(owner, bar, static_cast<UINT>(item), MF_BYPOSITION | MF_UNHILITE);
    if (state.nextBarItem < 0) return state.command;
    item = state.nextBarItem;
    byKeyboard = state.nextByKeyboard;
  }
  return 0;
}

}  // namespace display

/*
 * Keeps menus and accelerator tables as plain data behind handles, and turns a choice or a key
 * into WM_COMMAND for a window. A single set of tables, guarded by UserLock, maps handles to menus
 * and accelerators and names to registered resources; a popup is held by its handle inside the
 * parent's item. Most menu functions take the lock, find an item by position or command and read
 * or change it in place. Tracking sends its messages and asks the display or the modal responder
 * with the lock released, then checks that the chosen command is enabled. Resources must be
 * registered before they are loaded, and each load builds a new object.
 */
#include "win32/UserMenu.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <stdexcept>
#include <unordered_map>

#include "win32/DisplayHooks.h"
#include "win32/Message.h"
#include "win32/Responder.h"
#include "win32/UserModal.h"
#include "win32/WinError.h"
#include "win32/Window.h"
#include "win32/WindowClass.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

// The MF_ flags arrive mixed in one number; these two masks split them into MenuItem::state and
// MenuItem::type.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr UINT kTypeBits = MF_SEPARATOR | MF_POPUP | MF_BITMAP | MF_OWNERDRAW | MF_MENUBREAK | MF_MENUBARBREAK |
                           MFT_RADIOCHECK | MF_RIGHTJUSTIFY;

// A command item uses id and a popup item uses popup. MF_POPUP in type goes along with a non-null
// popup handle.
struct MenuItem {
  UINT type = 0;   // MF_ type bits, MF_POPUP for a popup
  UINT state = 0;  // MF_ state bits
  UINT id = 0;
  HMENU popup = nullptr;
  std::u16string text;
  ULONG_PTR data = 0;
  // Drawn in the check mark's place: the first when the item is checked,
  // the second when not (null: the plain mark, or nothing). The caller
  // owns them.
  HBITMAP checkedBitmap = nullptr;
  HBITMAP uncheckedBitmap = nullptr;
  // The item's own picture, beside its text; drawn where no check picture
  // stands. The caller owns it.
  HBITMAP itemBitmap = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
  DWORD style = 0;  // MNS_ bits
};

// Access needs UserLock. The resource maps are keyed by the text ResourceNameText makes of a name,
// so registering and loading must both go through it.
struct MenuTables {
  std::unordered_map<HMENU, std::shared_ptr<Menu>> menus;
  std::unordered_map<HACCEL, std::vector<ACCEL>> accelerators;
  std::unordered_map<std::u16string, std::vector<MenuResourceItem>> menuResources;
  std::unordered_map<std::u16string, std::vector<ACCEL>> acceleratorResources;
  // Shared by menus and accelerator tables and only ever raised, so a handle value is not given
  // out twice, even after its object is destroyed. The first one is 0x30004.
  uintptr_t next = 0x30000;
};

// Built on first use, so it is ready whichever caller comes first.
MenuTables& Tables() {
  static MenuTables tables;
  return tables;
}

// The caller holds UserLock and uses the pointer only while holding it, since DestroyMenu on
// another thread may free the menu afterwards.
Menu* FindMenu(HMENU handle) {
  auto& menus = Tables().menus;
  const auto it = menus.find(handle);
  if (it == menus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

// Where an item lives: its menu and index.
struct ItemPlace {
  // A place is good until its menu's items are inserted or erased, which shifts the indexes and
  // may move the items in memory.
  Menu* menu = nullptr;
  size_t index = 0;
  MenuItem& item() const { return menu->items[index]; }
};

// By position in this menu, or by command anywhere below it (popups are
// searched too, as Windows does).
std::optional<ItemPlace> FindMenuItem(HMENU handle, UINT item, bool byPosition) {
  Menu* menu = FindMenu(handle);
  if (!menu) return std::nullopt;
  if (byPosition) {
    // Also catches negative positions: callers cast them to UINT, which makes them larger than any
    // item count.
    if (item >= menu->items.size()) return std::nullopt;
    return ItemPlace{menu, item};
  }
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const auto& entry = menu->items[i];
    // Separators are passed over because their id is usually 0 and would match a search for
    // command 0. A popup entry is not a command itself; its contents are searched next, before the
    // items after it, so the first match in display order wins.
    if (!(entry.type & MF_POPUP) && !(entry.type & MF_SEPARATOR) && entry.id == item) return ItemPlace{menu, i};
    if (entry.popup)
      if (auto inner = FindMenuItem(entry.popup, item, false)) return inner;
  }
  return std::nullopt;
}

// Makes an item from the flags of the older calls. MF_HILITE is left out, so the new item starts
// without a highlight.
MenuItem ItemFromFlags(UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  MenuItem item;
  item.type = flags & kTypeBits;
  item.state = flags & kStateBits & ~MF_HILITE;
  if (flags & MF_POPUP)
    item.popup = reinterpret_cast<HMENU>(idOrPopup);
  else
    item.id = static_cast<UINT>(idOrPopup);
  // With MF_BITMAP or MF_OWNERDRAW the text argument carries a handle or a value of the
  // application, not a string, and must not be read as one.
  if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) item.text = text;
  return item;
}

HMENU NewMenu() {
  std::lock_guard lock(UserLock());
  auto& tables = Tables();
  tables.next += 4;
  const auto handle = reinterpret_cast<HMENU>(tables.next);
  tables.menus.emplace(handle, std::make_shared<Menu>());
  return handle;
}

// A resource item with children becomes a popup, built recursively before it is appended, as the
// parent's item needs its handle. One without children becomes a command or a separator.
HMENU BuildMenu(const std::vector<MenuResourceItem>& items, bool popup) {
  HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
  for (const auto& item : items) {
    if (item.popup.empty()) {
      AppendMenu(menu, item.flags, item.id, item.text.c_str());
      continue;
    }
    AppendMenu(menu, item.flags | MF_POPUP, reinterpret_cast<UINT_PTR>(BuildMenu(item.popup, true)),
               item.text.c_str());
  }
  return menu;
}

void FillMenuItemInfo(const MenuItem& item, LPMENUITEMINFO info) {
  // The popup bit is kept out of fType; a caller learns of a popup through hSubMenu.
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = item.type & ~MF_POPUP;
  if (info->fMask & MIIM_STATE) info->fState = item.state;
  if (info->fMask & MIIM_ID) info->wID = item.id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = item.popup;
  if (info->fMask & MIIM_DATA) info->dwItemData = item.data;
  if (info->fMask & MIIM_CHECKMARKS) {
    info->hbmpChecked = item.checkedBitmap;
    info->hbmpUnchecked = item.uncheckedBitmap;
  }
  if (info->fMask & MIIM_BITMAP) info->hbmpItem = item.itemBitmap;
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
    if (info->dwTypeData && info->cch) CopyTextToBuffer(item.text, info->dwTypeData, static_cast<int>(info->cch));
    // On the way in cch is the buffer size, on the way out the full text length, however much was
    // copied. A caller can therefore ask with a null buffer, allocate one unit more than the
    // answer and ask again.
    info->cch = static_cast<UINT>(item.text.size());
  }
}

// Changes just the fields the mask names. The type is set first, then the popup, which adds or
// removes MF_POPUP, and the text last, because it depends on whether the item has ended up as a
// separator.
void ApplyInfo(MenuItem& item, LPCMENUITEMINFO info) {
  // MF_POPUP survives a change of type, as it follows the popup handle and not fType.
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) item.type = (info->fType & kTypeBits) | (item.type & MF_POPUP);
  if (info->fMask & MIIM_STATE) item.state = info->fState & kStateBits;
  if (info->fMask & MIIM_ID) item.id = info->wID;
  if (info->fMask & MIIM_SUBMENU) {
    item.popup = info->hSubMenu;
    item.type = info->hSubMenu ? (item.type | MF_POPUP) : (item.type & ~MF_POPUP);
  }
  if (info->fMask & MIIM_DATA) item.data = info->dwItemData;
  if (info->fMask & MIIM_CHECKMARKS) {
    item.checkedBitmap = info->hbmpChecked;
    item.uncheckedBitmap = info->hbmpUnchecked;
  }
  if (info->fMask & MIIM_BITMAP) item.itemBitmap = info->hbmpItem;
  if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && info->dwTypeData && !(item.type & MF_SEPARATOR))
    item.text = info->dwTypeData;
}

// Before the item at a position, or before the item with a command (in
// whichever menu holds it); past the end, or without such a command, the
// item is appended.
BOOL InsertMenuItemAt(HMENU handle, UINT position, bool byPosition, MenuItem item) {
  Menu* menu = FindMenu(handle);
  if (!menu) return FALSE;
  auto place = byPosition ? std::nullopt : FindMenuItem(handle, position, false);
  if (byPosition && position < menu->items.size()) place = ItemPlace{menu, position};
  // An index equal to the item count is the end of the list, where insert appends. Among 3 items,
  // position 1 moves the old second and third up by one, while position 0xFFFFFFFF appends.
  if (!place) place = ItemPlace{menu, menu->items.size()};
  auto& items = place->menu->items;
  items.insert(items.begin() + static_cast<ptrdiff_t>(place->index), std::move(item));
  return TRUE;
}

// A command the menu does not hold counts as not enabled. The lock is taken here, so the tracking
// functions can call this without holding it.
bool IsEnabledCommand(HMENU menu, UINT command) {
  std::lock_guard lock(UserLock());
  const auto place = FindMenuItem(menu, command, false);
  return place && !(place->item().state & (MF_GRAYED | MF_DISABLED));
}

// An entry with FVIRTKEY is compared with the virtual key of a key-down message, one without it
// with the character of WM_CHAR.
bool AcceleratorMatches(const ACCEL& entry, const MSG& msg) {
  const bool sysKey = msg.message == WM_SYSKEYDOWN;
  if (msg.message != WM_KEYDOWN && !sysKey && msg.message != WM_CHAR) return false;
  if (entry.fVirt & FVIRTKEY) {
    // Without a keyboard state the shift and control keys count as up; a key
    // that comes as a system key is one pressed with Alt.
    if (msg.message == WM_CHAR || (entry.fVirt & (FSHIFT | FCONTROL))) return false;
    // FALT and the system key must agree: an FALT entry for VK_F4 matches WM_SYSKEYDOWN but not
    // WM_KEYDOWN, and one without FALT the other way round.
    return entry.key == msg.wParam && ((entry.fVirt & FALT) != 0) == sysKey;
  }
  return msg.message == WM_CHAR && entry.key == msg.wParam;
}

}  // namespace

// A second registration under the same name replaces the first. Menus already loaded keep their
// own items.
void RegisterMenuResource(LPCTSTR name, std::vector<MenuResourceItem> items) {
  std::lock_guard lock(UserLock());
  Tables().menuResources[ResourceNameText(name)] = std::move(items);
}

void RegisterAcceleratorResource(LPCTSTR name, std::vector<ACCEL> entries) {
  std::lock_guard lock(UserLock());
  Tables().acceleratorResources[ResourceNameText(name)] = std::move(entries);
}

}  // namespace win32

using win32::UserLock;

// Bars and popups are the same kind of object here; what a menu serves as depends on where its
// handle is put.
HMENU CreateMenu() { return win32::NewMenu(); }

HMENU CreatePopupMenu() { return win32::NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
  std::shared_ptr<win32::Menu> owned;
  {
    std::lock_guard lock(UserLock());
    auto& menus = win32::Tables().menus;
    const auto it = menus.find(menu);
    if (it == menus.end()) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    // The menu leaves the table before its popups are destroyed, so its handle is already invalid
    // if it is met again on the way down. The moved pointer keeps the items alive for the loop
    // below.
    owned = std::move(it->second);
    menus.erase(it);
  }
  // Popups belong to the menu that holds them and go with it. To keep one, take its item out with
  // RemoveMenu first.
  for (const auto& item : owned->items)
    if (item.popup) DestroyMenu(item.popup);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  std::lock_guard lock(UserLock());
  return win32::Tables().menus.count(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  std::lock_guard lock(UserLock());
  auto* found = win32::FindMenu(menu);
  if (!found) return FALSE;
  found->items.push_back(win32::ItemFromFlags(flags, idOrPopup, text));
  return TRUE;
}

// Without MF_BYPOSITION the position is a command id, and the new item may land in a nested popup
// that holds that command.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  std::lock_guard lock(UserLock());
  return win32::InsertMenuItemAt(menu, position, (flags & MF_BYPOSITION) != 0,
                           win32::ItemFromFlags(flags, idOrPopup, text));
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  std::lock_guard lock(UserLock());
  const auto place = win32::FindMenuItem(menu, position, (flags & MF_BYPOSITION) != 0);
  if (!place) return FALSE;
  // The whole item is replaced, its data and bitmaps included, whereas SetMenuItemInfo touches
  // only what its mask names.
  place->item() = win32::ItemFromFlags(flags, idOrPopup, text);
  return TRUE;
}

// Takes out the item but leaves its popup alive, so the caller may attach the popup elsewhere and
// otherwise has to destroy it. DeleteMenu destroys it too.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard lock(UserLock());
  const auto place = win32::FindMenuItem(menu, position, (flags & MF_BYPOSITION) != 0);
  if (!place) return FALSE;
  place->menu->items.erase(place->menu->items.begin() + static_cast<ptrdiff_t>(place->index));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  HMENU popup = nullptr;
  {
    std::lock_guard lock(UserLock());
    const auto place = win32::FindMenuItem(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!place) return FALSE;
    // The handle has to be read before the item is erased; the popup itself is destroyed after the
    // lock is released.
    popup = place->item().popup;
    place->menu->items.erase(place->menu->items.begin() + static_cast<ptrdiff_t>(place->index));
  }
  if (popup) DestroyMenu(popup);
  return TRUE;
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
  if (!info) return FALSE;
  // Fields the mask does not name keep their defaults, so an item inserted without MIIM_ID has id
  // 0.
  win32::MenuItem entry;
  win32::ApplyInfo(entry, info);
  std::lock_guard lock(UserLock());
  return win32::InsertMenuItemAt(menu, item, byPosition != FALSE, std::move(entry));
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info) {
  if (!info) return FALSE;
  std::lock_guard lock(UserLock());
  const auto place = win32::FindMenuItem(menu, item, byPosition != FALSE);
  if (!place) return FALSE;
  win32::FillMenuItemInfo(place->item(), info);
  return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
  if (!info) return FALSE;
  std::lock_guard lock(UserLock());
  const auto place = win32::FindMenuItem(menu, item, byPosition != FALSE);
  if (!place) return FALSE;
  win32::ApplyInfo(place->item(), info);
  return TRUE;
}

// The unmarked picture comes first in the arguments. Both are written at once, so passing null for
// one clears it.
BOOL SetMenuItemBitmaps(HMENU menu, UINT item, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_CHECKMARKS;
  info.hbmpChecked = checked;
  info.hbmpUnchecked = unchecked;
  return SetMenuItemInfo(menu, item, (flags & MF_BYPOSITION) ? TRUE : FALSE, &info);
}

BOOL GetMenuInfo(HMENU menu, LPMENUINFO info) {
  if (!info) return FALSE;
  std::lock_guard lock(UserLock());
  const win32::Menu* found = win32::FindMenu(menu);
  if (!found) return FALSE;
  // The style is the one property kept for a menu; other fields of the structure are left as the
  // caller set them.
  if (info->fMask & MIM_STYLE) info->dwStyle = found->style;
  return TRUE;
}

namespace {

// Called with UserLock held. A popup handle that no longer names a menu is skipped.
void ApplyMenuStyle(HMENU menu, DWORD style, bool toSubmenus) {
  win32::Menu* found = win32::FindMenu(menu);
  if (!found) return;
  found->style = style;
  if (!toSubmenus) return;
  for (const win32::MenuItem& item : found->items)
    if (item.popup) ApplyMenuStyle(item.popup, style, true);
}

}  // namespace

BOOL SetMenuInfo(HMENU menu, LPCMENUINFO info) {
  if (!info) return FALSE;
  std::lock_guard lock(UserLock());
  // Checked before the mask, so a bad handle fails even when no style is to be set.
  if (!win32::FindMenu(menu)) return FALSE;
  if (info->fMask & MIM_STYLE) ApplyMenuStyle(menu, info->dwStyle, (info->fMask & MIM_APPLYTOSUBMENUS) != 0);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard lock(UserLock());
  auto* found = win32::FindMenu(menu);
  return found ? static_cast<int>(found->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard lock(UserLock());
  const auto place = win32::FindMenuItem(menu, static_cast<UINT>(position), true);
  // A popup has no command id and answers -1, like a position outside the menu.
  if (!place || place->item().popup) return static_cast<UINT>(-1);
  return place->item().id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard lock(UserLock());
  const auto place = win32::FindMenuItem(menu, static_cast<UINT>(position), true);
  return place ? place->item().popup : nullptr;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard lock(UserLock());
  const auto place = win32::FindMenuItem(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!place) return static_cast<UINT>(-1);
  const auto& entry = place->item();
  UINT state = entry.type | entry.state;
  // For a popup the item count goes above the low byte: 3 items add 0x300. GetMenuItemCount takes
  // UserLock again, so the lock must let the same thread enter twice.
  if (entry.popup) state |= static_cast<UINT>(GetMenuItemCount(entry.popup)) << 8;
  return state;
}

int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int maxCount, UINT flags) {
  std::lock_guard lock(UserLock());
  const auto place = win32::FindMenuItem(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!place) return 0;
  // Without a usable buffer the answer is the text length, not counting the terminating null.
  if (!buffer || maxCount <= 0) return static_cast<int>(place->item().text.size());
  return win32::CopyTextToBuffer(place->item().text, buffer, maxCount);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  std::lock_guard lock(UserLock());
  const auto place = win32::FindMenuItem(menu, item, (check & MF_BYPOSITION) != 0);
  // -1 cannot be mistaken for an earlier state, which is either 0 or MF_CHECKED.
  if (!place) return static_cast<DWORD>(-1);
  auto& entry = place->item();
  const DWORD previous = entry.state & MF_CHECKED;
  entry.state = (entry.state & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  std::lock_guard lock(UserLock());
  const auto place = win32::FindMenuItem(menu, item, (enable & MF_BYPOSITION) != 0);
  if (!place) return -1;
  auto& entry = place->item();
  const BOOL previous = static_cast<BOOL>(entry.state & (MF_GRAYED | MF_DISABLED));
  // Both bits are replaced together. MF_ENABLED is 0, so passing it clears them.
  entry.state = (entry.state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  std::lock_guard lock(UserLock());
  const bool byPosition = (flags & MF_BYPOSITION) != 0;
  // By command, the first item may sit in a nested popup; the loop then runs over that popup
  // alone.
  const auto anchor = win32::FindMenuItem(menu, first, byPosition);
  if (!anchor) return FALSE;
  // The range lies in the menu that holds the first item.
  bool found = false;
  for (size_t i = 0; i < anchor->menu->items.size(); ++i) {
    auto& entry = anchor->menu->items[i];
    const UINT key = byPosition ? static_cast<UINT>(i) : entry.id;
    // By command, the ids in the range count, wherever they stand in the menu. With first 10, last
    // 12 and check 11, items 10 and 12 lose their mark and 11 gets it, drawn as a radio mark.
    if (key < first || key > last || (entry.type & (MF_SEPARATOR | MF_POPUP))) continue;
    const bool chosen = key == check;
    found |= chosen;
    entry.state = chosen ? (entry.state | MF_CHECKED) : (entry.state & ~MF_CHECKED);
    if (chosen) entry.type |= MFT_RADIOCHECK;
  }
  // False also when the chosen item lies outside the range, in which case the range has been
  // unchecked all the same.
  return found ? TRUE : FALSE;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite) {
  {
    std::lock_guard lock(UserLock());
    const auto place = win32::FindMenuItem(menu, item, (hilite & MF_BYPOSITION) != 0);
    if (!place) return FALSE;
    auto& state = place->item().state;
    state = (hilite & MF_HILITE) ? (state | MF_HILITE) : (state & ~MF_HILITE);
  }
  // Called after the lock is released, because it may notify the display.
  DrawMenuBar(hwnd);
  return TRUE;
}

namespace {

// The standard items of a window's system menu.
HMENU NewSystemMenu() {
  // The items carry SC_ values as their ids, the same ones WM_SYSCOMMAND uses.
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, SC_RESTORE, u"&Restore");
  AppendMenu(menu, MF_STRING, SC_MOVE, u"&Move");
  AppendMenu(menu, MF_STRING, SC_SIZE, u"&Size");
  AppendMenu(menu, MF_STRING, SC_MINIMIZE, u"Mi&nimize");
  AppendMenu(menu, MF_STRING, SC_MAXIMIZE, u"Ma&ximize");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, SC_CLOSE, u"&Close\tAlt+F4");
  return menu;
}

// The modal responder picks from a popup menu where no user sees it.
UINT AskResponderForCommand(HMENU menu, UINT flags, POINT point, HWND owner) {
  win32::ModalRequest request;
  request.kind = win32::ModalKind::PopupMenu;
  request.window = owner;
  request.menu = menu;
  request.type = flags;
  request.point = point;
  // The request is posted before the loop starts, and the loop runs until the answer is in. The
  // response lives on this stack frame, which the loop keeps in place meanwhile.
  win32::ModalResponse response(std::move(request));
  response.Post(owner);
  win32::RunModalLoop(MSGF_MENU, nullptr, [&] { return response.Answered(); });
  return static_cast<UINT>(response.Answer());
}

}  // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  HMENU discarded = nullptr;
  // Built before the lock is taken and without knowing whether it is needed. If the window has a
  // system menu already, or may not have one, the new menu stays in this variable and is destroyed
  // below.
  HMENU fresh = revert ? nullptr : NewSystemMenu();
  HMENU answer = nullptr;
  {
    std::lock_guard lock(UserLock());
    auto window = win32::LookupWindow(hwnd);
    if (window && !window->IsChild() && (window->style & WS_SYSMENU)) {
      if (revert) std::swap(discarded, window->systemMenu);
      // The first request installs the menu and later ones answer the same handle, so changes an
      // application makes to it last until it reverts.
      if (!revert && !window->systemMenu) std::swap(fresh, window->systemMenu);
      answer = revert ? nullptr : window->systemMenu;
    }
  }
  // Menus are destroyed outside the lock, as DestroyMenu takes it.
  for (HMENU unused : {discarded, fresh})
    if (unused) DestroyMenu(unused);
  return answer;
}

HMENU GetMenu(HWND hwnd) {
  auto window = win32::LookupWindow(hwnd);
  // A child window has no menu bar, so it answers null.
  return window && !window->IsChild() ? window->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  {
    std::lock_guard lock(UserLock());
    auto window = win32::LookupWindow(hwnd);
    // A null menu is accepted and takes the bar away. The previous menu is not destroyed and stays
    // with the caller.
    if (!window || window->IsChild() || (menu && !IsMenu(menu))) return FALSE;
    window->menu = menu;
  }
  // The client area changes with the menu bar.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  // The bar is part of the frame, which only a display keeps a picture of.
  if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) && GetMenu(hwnd)) win32::NotifyWindowChanged(hwnd);
  return TRUE;
}

HMENU LoadMenu(HINSTANCE, LPCTSTR name) {
  std::vector<win32::MenuResourceItem> items;
  {
    std::lock_guard lock(UserLock());
    auto& resources = win32::Tables().menuResources;
    const auto it = resources.find(win32::ResourceNameText(name));
    if (it == resources.end()) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    // Copied so that the menu can be built without the lock and without touching the registered
    // resource.
    items = it->second;
  }
  return win32::BuildMenu(items, false);
}

namespace {

// The common path of both tracking calls. The owner is told that the menu opens, the display or
// the modal responder picks a command, and the command is returned or posted. A command of 0 means
// that nothing was picked.
BOOL TrackMenuAt(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude) {
  if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
  const win32::DisplayHooks* display = win32::InstalledDisplayHooks();
  // A modal responder takes precedence over the display.
  const bool onScreen = display && !win32::ModalResponderSet();
  // A display that cannot show popups counts as a menu closed without a choice.
  if (onScreen && !display->popupMenu) return (flags & TPM_RETURNCMD) ? 0 : TRUE;
  if (!(flags & TPM_NONOTIFY)) {
    SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
    // Sent before the choice is made, so the owner can enable, disable or add items; the check of
    // the command below sees those changes.
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  }
  const UINT command =
      onScreen ? display->popupMenu(menu, flags, at, owner, exclude) : AskResponderForCommand(menu, flags, at, owner);
  if (!(flags & TPM_NONOTIFY)) SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
  if (command && !win32::IsEnabledCommand(menu, command))
    throw std::logic_error("popup menu command " + std::to_string(command) + " is not an enabled item");
  // With TPM_RETURNCMD the caller gets the command itself and no WM_COMMAND is posted. Without it
  // the result says only that the menu was tracked.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  // The zero high word marks the command as coming from a menu. It is posted, so the owner handles
  // it after this call has returned.
  if (command) PostMessage(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return TRUE;
}

}  // namespace

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackMenuAt(menu, flags, POINT{x, y}, owner, nullptr);
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params) {
  return TrackMenuAt(menu, flags, POINT{x, y}, owner, params ? &params->rcExclude : nullptr);
}

namespace win32 {

// Finds the item whose label has the key behind its first ampersand: for "E&xit" both x and X
// match. Case is folded for ASCII letters only, and an ampersand at the end of a label marks
// nothing.
int MnemonicItem(HMENU menu, char16_t key) {
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    TCHAR text[128] = {};
    const int length = GetMenuString(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    const std::u16string_view label(text, static_cast<size_t>(std::max(0, length)));
    const size_t mark = label.find(u'&');
    if (mark != std::u16string_view::npos && mark + 1 < label.size() && lower(label[mark + 1]) == lower(key)) return i;
  }
  return -1;
}

// Returns without sending anything when there is no bar with items, no display that can track one,
// or a modal responder is set.
void TrackMenuBar(HWND hwnd, const POINT* at, int item) {
  HMENU bar = GetMenu(hwnd);
  const DisplayHooks* display = InstalledDisplayHooks();
  if (!bar || !display || !display->menuBar || ModalResponderSet() || GetMenuItemCount(bar) <= 0) return;
  // FALSE says that the loop belongs to a menu bar; TrackMenuAt sends TRUE for a popup.
  SendMessage(hwnd, WM_ENTERMENULOOP, FALSE, 0);
  SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  const UINT command = display->menuBar(hwnd, bar, at, item);
  SendMessage(hwnd, WM_EXITMENULOOP, FALSE, 0);
  // Checked after the owner has handled its messages, so the state it has set decides. A command
  // that is not enabled is dropped.
  if (command && IsEnabledCommand(bar, command)) PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

}  // namespace win32

HACCEL CreateAcceleratorTable(LPACCEL entries, int count) {
  if (!entries || count <= 0) return nullptr;
  std::lock_guard lock(UserLock());
  auto& tables = win32::Tables();
  tables.next += 4;
  const auto handle = reinterpret_cast<HACCEL>(tables.next);
  // The entries are copied, so the caller's array may go once this returns.
  tables.accelerators.emplace(handle, std::vector<ACCEL>(entries, entries + count));
  return handle;
}

HACCEL LoadAccelerators(HINSTANCE, LPCTSTR name) {
  std::vector<ACCEL> entries;
  {
    std::lock_guard lock(UserLock());
    auto& resources = win32::Tables().acceleratorResources;
    const auto it = resources.find(win32::ResourceNameText(name));
    if (it == resources.end()) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    entries = it->second;
  }
  // Each load makes a table of its own, to be destroyed separately. A resource without entries
  // gives null, as a count of 0 is refused.
  return CreateAcceleratorTable(entries.data(), static_cast<int>(entries.size()));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  std::lock_guard lock(UserLock());
  return win32::Tables().accelerators.erase(table) ? TRUE : FALSE;
}

// The first matching entry wins, so the order of the table matters. The result 1 tells the message
// loop that the key is used up and must not be translated or dispatched again.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!msg || !IsWindow(hwnd)) return 0;
  UINT command = 0;
  {
    std::lock_guard lock(UserLock());
    const auto it = win32::Tables().accelerators.find(table);
    if (it == win32::Tables().accelerators.end()) {
      SetLastError(ERROR_INVALID_ACCEL_HANDLE);
      return 0;
    }
    const auto entry = std::find_if(it->second.begin(), it->second.end(),
                                    [&](const ACCEL& candidate) { return win32::AcceleratorMatches(candidate, *msg); });
    if (entry == it->second.end()) return 0;
    // The command is copied out and the lock released before the message is sent, since the
    // window's handler may run for long or destroy this very table.
    command = entry->cmd;
  }
  // The 1 in the high word tells the handler that an accelerator sent the command; menus send 0.
  SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
  return 1;
}

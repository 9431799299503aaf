// Menus and accelerator tables.
//
// Menu and accelerator resources are our own: tables registered by number
// (or name) at start, which LoadMenu and LoadAccelerators turn into handles;
// the module handle given to the loaders is ignored (resources are one set
// for the process). TrackPopupMenu without a display asks the modal
// responder which command the user picks.
#pragma once

#include <string>
#include <vector>

#include "win32/UserConstants.h"

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its popups.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// For MF_POPUP items `idOrPopup` is the popup menu's handle.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
// RemoveMenu keeps a removed popup alive; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
// The pictures drawn in the item's check mark place, unchecked and
// checked (null: none, or the plain mark); the menu does not own them.
BOOL SetMenuItemBitmaps(HMENU menu, UINT item, UINT flags, HBITMAP unchecked, HBITMAP checked);
// The menu's style (MIM_STYLE); MIM_APPLYTOSUBMENUS sets it on every
// popup below too.
BOOL GetMenuInfo(HMENU menu, LPMENUINFO info);
BOOL SetMenuInfo(HMENU menu, LPCMENUINFO info);

int GetMenuItemCount(HMENU menu);
// -1 for a popup item.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The item's MF_ flags (for a popup, the item count in the high byte), or
// (UINT)-1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int maxCount, UINT flags);
// Both answer the previous state (MF_CHECKED / MF_GRAYED|MF_DISABLED bits),
// or (DWORD)-1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// Marks an item of the window's menu bar as the open one (MF_HILITE in
// `hilite`, MF_UNHILITE to clear it; MF_BYPOSITION or MF_BYCOMMAND) and
// redraws the bar.
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);

// The window's system menu (the window menu of its caption): with `revert`
// FALSE the window's own copy, made from the standard items the first time,
// which the program may change; with TRUE the copy goes back to the
// standard one and null is answered. Null for a window without WS_SYSMENU.
// What the user picks in it arrives as WM_SYSCOMMAND with the item's id.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
// Redraws the window's menu bar (on the display, when one shows the window).
BOOL DrawMenuBar(HWND hwnd);

HMENU LoadMenu(HINSTANCE instance, LPCTSTR name);
// Sends WM_INITMENUPOPUP to the owner (so it can update the items); then,
// with a display host and no modal responder, shows the menu on the display
// for the user to pick from, otherwise asks the modal responder. With
// TPM_RETURNCMD the command is answered, otherwise WM_COMMAND is posted to
// the owner. A command that is not an enabled item of the menu throws
// std::logic_error.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
// The same, keeping the menu off the parameters' excluded rectangle: with
// TPM_VERTICAL a menu that would run past the bottom of the screen opens
// above the rectangle instead of being pushed up over it.
struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);

HACCEL LoadAccelerators(HINSTANCE instance, LPCTSTR name);
HACCEL CreateAcceleratorTable(LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// A key message matching an entry becomes WM_COMMAND (high word 1) sent to
// the window; answers whether it did.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);

namespace win32 {

// An item of a menu resource; a non-empty `popup` makes it a popup.
struct MenuResourceItem {
  MenuResourceItem(std::u16string itemText, UINT itemId = 0, UINT itemFlags = MF_STRING,
                   std::vector<MenuResourceItem> items = {})
      : text(std::move(itemText)), id(itemId), flags(itemFlags), popup(std::move(items)) {}

  std::u16string text;
  UINT id = 0;
  UINT flags = MF_STRING;  // MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MFT_RADIOCHECK, ...
  std::vector<MenuResourceItem> popup;
};

// Opens a top-level window's menu bar for the user at the item under `at`
// (screen coordinates; null: from the keyboard, at position `item`), with
// WM_ENTERMENULOOP and WM_INITMENU; what the user picks is posted as
// WM_COMMAND. Only a display host shows a menu bar: headless this does
// nothing.
void TrackMenuBar(HWND hwnd, const POINT* at, int item = 0);
// The position of the menu's item whose text marks `key` with an
// ampersand (either case); -1 for none.
int MnemonicItem(HMENU menu, char16_t key);

void RegisterMenuResource(LPCTSTR name, std::vector<MenuResourceItem> items);
void RegisterAcceleratorResource(LPCTSTR name, std::vector<ACCEL> entries);

}  // namespace win32

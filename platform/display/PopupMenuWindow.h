// Popup menus shown to the user (internal): borderless windows drawing
// the menu and its open submenus in the classic look, tracked modally
// until an item is picked or the menu is cancelled.
#pragma once

#include "win32/UserConstants.h"

namespace display {

// The window class of the menus.
inline constexpr const char16_t* kPopupMenuClass = u"AurelonPopupMenu";

// Shows the menu at `at` and answers the command of the item the user
// picks (a click on it, or Enter on the one the arrow keys reached); 0
// when Escape, Alt or a click outside cancels it. With TPM_VERTICAL and an
// `exclude` rectangle, a menu with no room below it opens above the
// rectangle.
UINT RunPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude);

// Opens the menu bar of `owner` at the item under `at` (null: at position
// `item`, from the keyboard) and answers the command the user picks, 0 for
// none. The arrow keys and the pointer move along the bar, to the
// neighbouring drop-downs.
UINT RunMenuBar(HWND owner, HMENU bar, const POINT* at, int item);

}  // namespace display

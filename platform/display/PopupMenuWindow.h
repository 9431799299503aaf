// Popup menus shown to the user (internal): a borderless window drawing
// the menu in the classic look, tracked modally until an item is picked
// or the menu is cancelled.
#pragma once

#include "win32/UserConstants.h"

namespace display {

// The window class of the menus.
inline constexpr const char16_t* kPopupMenuClass = u"AurelonPopupMenu";

// Shows the menu at `at` and answers the command of the item the user
// picks (a click on it, or Enter on the one the arrow keys reached); 0
// when Escape, Alt or a click outside cancels it.
UINT RunPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner);

}  // namespace display

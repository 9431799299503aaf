// Popup menus in the classic look: a raised frame around rows of items,
// each with its check mark column, text, shortcut text (after a tab) and
// the arrow of a submenu; separators as etched lines; disabled items
// embossed. For a display host showing a menu and for looking at menus in
// tests.
#pragma once

#include "gdi/Gdi.h"

namespace gdi {

// The size a popup menu takes.
SIZE MeasurePopupMenu(HMENU menu);
// Draws the menu with its top-left corner at (x, y); the item at position
// `highlighted` (-1: none) is shown as the one under the mouse.
void DrawPopupMenu(HMENU menu, HDC hdc, int x, int y, int highlighted);
// The position of the item at `point` (relative to the menu's top-left
// corner), separators included; -1 over the frame or outside.
int PopupMenuItemAt(HMENU menu, POINT point);
// The top of the item at `position` (relative to the menu's top-left
// corner).
int PopupMenuItemTop(HMENU menu, int position);
// The menu alone in a new bitmap of its size (null for an unknown menu).
HBITMAP RenderPopupMenuToBitmap(HMENU menu, int highlighted = -1);

// A window's menu bar as its frame draws it: the place of an item in
// screen coordinates (empty for none), and the item at a screen point (-1
// for none).
RECT MenuBarItemRect(HWND hwnd, int position);
int MenuBarItemAt(HWND hwnd, POINT screen);

}  // namespace gdi

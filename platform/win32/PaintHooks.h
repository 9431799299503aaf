// Where the drawing layer plugs into the window system's painting.
//
// The window system keeps which windows need painting and sends WM_PAINT;
// the device contexts, the update region and the look of the standard
// controls belong to the drawing layer (platform/gdi), which depends on this
// library and not the other way round. When it is loaded it installs this
// table; without it BeginPaint hands out no device context and only the
// bounding rectangle of the invalid area is kept.
//
// Every hook but BeginPaint's, EndPaint's, the font and text hooks is called with
// UserLock() held and must not send messages.
#pragma once

#include <string>

#include "win32/UserTypes.h"

namespace win32 {

struct PaintHooks {
  // Part of the client area (client coordinates, already cut to it) became
  // invalid.
  void (*invalidate)(HWND hwnd, const RECT& area);
  // Part of the invalid area (null: all of it) was validated; answers the
  // bounding rectangle of what stays invalid (empty when nothing does).
  RECT (*validate)(HWND hwnd, const RECT* area);
  // BeginPaint after the window was marked valid: `paint` holds the painted
  // rectangle and the erase flag; answers a device context clipped to the
  // update region, after erasing the background when fErase is set (and
  // clearing fErase when the window erased itself).
  HDC (*beginPaint)(HWND hwnd, PAINTSTRUCT& paint);
  // EndPaint: paints the built-in look of a standard control when its
  // procedure left the device context untouched, then releases it.
  void (*endPaint)(HWND hwnd, const PAINTSTRUCT& paint);
  // The font of a dialog template with DS_SETFONT (face name and size in
  // points), made when the dialog is created and deleted with it.
  HFONT (*createDialogFont)(const std::u16string& faceName, WORD pointSize);
  void (*deleteFont)(HFONT font);
  // The size a text takes on one line in the window's font, for a control
  // that sizes itself to its text (a tool tip).
  SIZE (*measureText)(HWND hwnd, const std::u16string& text);
  // The character of an edit control nearest to a point of its client
  // area (x) and its line (y), as the edit's look lays the text out.
  POINT (*editCharFromPos)(HWND hwnd, POINT point);
};

// Installs the table (kept by address for the life of the process).
void InstallPaintHooks(const PaintHooks* hooks);
// The installed table, or null.
const PaintHooks* InstalledPaintHooks();

}  // namespace win32

// Dialog templates: our own resource format.
//
// A template is a C++ table (caption, styles, font, size and the controls,
// each with id, class, text, styles and place) registered by number or name
// at start; resources/ declares the suite's dialogs this way, and the dialog
// calls load them by name as Windows loads RT_DIALOG resources. Positions
// and sizes are dialog units.
//
// Dialog units come from the template font's base units: a horizontal unit
// is a quarter of the average character width, a vertical unit an eighth of
// the character height. Without a display the base units follow the point
// size alone, at 96 dots per inch: 8 points ("MS Shell Dlg", the usual dialog
// font) gives 6 x 13 pixels, and other sizes scale from it (9 points: 7 x 15).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "win32/UserConstants.h"

namespace win32 {

struct DialogItemTemplate {
  int id = IDC_STATIC;
  // Any registered class: "Button", "Edit", "Static", a common control or a
  // class of the program.
  std::u16string className;
  std::u16string text;
  // WS_CHILD is always added; WS_VISIBLE and WS_TABSTOP are the item's own.
  DWORD style = WS_VISIBLE;
  DWORD exStyle = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
};

struct DialogTemplate {
  std::u16string caption;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  DWORD exStyle = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  std::u16string fontName = u"MS Shell Dlg";
  WORD pointSize = 8;
  std::vector<DialogItemTemplate> items;
  // The menu resource of the dialog's menu bar (its number), 0 for none;
  // the frame then holds the bar above the template's client area.
  WORD menu = 0;
  // The resource number it was registered under (MAKEINTRESOURCE); 0 for
  // a name or a template made in memory.
  WORD number = 0;
  // The saved state of items named by a class id (controls), by item id:
  // the stream each control saved its properties to, which it loads when it
  // is made. A control without one starts new.
  std::map<int, std::vector<uint8_t>> controlData;
};

// Registers a template under a number (MAKEINTRESOURCE) or a name; a later
// registration under the same key replaces the earlier one.
void RegisterDialogTemplate(LPCTSTR name, DialogTemplate dialogTemplate);
// The registered template, or null with ERROR_RESOURCE_NAME_NOT_FOUND.
std::shared_ptr<const DialogTemplate> FindDialogTemplate(LPCTSTR name);

// Base units (average character width, character height) of a font size.
SIZE DialogBaseUnitsOf(WORD pointSize);
// Converts a rectangle in dialog units to pixels with the given base units.
RECT DialogUnitsToPixels(const RECT& units, SIZE baseUnits);

}  // namespace win32

using LPCDLGTEMPLATE = const win32::DialogTemplate*;

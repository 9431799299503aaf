// Chores the option dialogs share: building their templates, showing, hiding
// and enabling groups of items, and turning a refused value back to the user.
#pragma once

#include <initializer_list>

#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CEdit.h"
#include "mfc/CString.h"
#include "win32/DialogTemplate.h"
#include "win32/UserConstants.h"

// The styles of the option dialogs' template items.
namespace item_style {
constexpr DWORD kGroupBox = WS_VISIBLE | BS_GROUPBOX;
// The first radio button of a group starts the group.
constexpr DWORD kFirstRadio = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr DWORD kCheckBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
}  // namespace item_style

// Appends items without text to a template, in tab order; places and sizes
// in dialog units.
struct TemplateItems {
  win32::DialogTemplate& dialog;
  void operator()(int id, const char16_t* kind, DWORD style, int x, int y, int cx, int cy) const {
    dialog.items.push_back(
        win32::DialogItemTemplate{id, kind, u"", style, 0, short(x), short(y), short(cx), short(cy)});
  }
};

void ShowDlgItems(CWnd& dialog, std::initializer_list<int> ids, bool show);
void EnableDlgItems(CWnd& dialog, std::initializer_list<int> ids, bool enable);
// A box with the text (caption the application title, the icon given), then
// the focus on the edit with all its text selected.
void RefuseEditValue(CDialog& dialog, CEdit& edit, const CString& text, UINT icon);
// A language text with numbered inserts ("%1!s!", "%2!s!", ...) filled in;
// a number insert ("%2!d!") takes its number as text.
CString FormatInserts(const CString& pattern, std::initializer_list<CString> inserts);
// The entry of a combo box that is exactly the text, letter case included
// (the box's own exact search ignores case); CB_ERR when there is none.
int FindExactEntry(CComboBox& combo, const CString& text);

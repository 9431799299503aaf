// The control classes beyond button, edit and static, and what their
// procedures share.
#include <algorithm>

#include "win32/CtlInternal.h"
#include "win32/WindowClass.h"

namespace win32 {

// Each class reserves room for one pointer in every window. Classes without CS_DBLCLKS, such as
// the up-down and the trackbar, get the second press of a fast double click as another ordinary
// button-down.
void RegisterControlClasses() {
  constexpr int kExtra = sizeof(void*);
  RegisterSystemClass(WC_LISTBOX, ListBoxWindowProc, kExtra, CS_DBLCLKS | CS_PARENTDC);
  RegisterSystemClass(WC_COMBOBOX, ComboBoxWindowProc, kExtra, CS_DBLCLKS | CS_PARENTDC);
  RegisterSystemClass(WC_COMBOBOXEX, ComboBoxExWindowProc, kExtra, CS_DBLCLKS | CS_PARENTDC);
  RegisterSystemClass(WC_LISTVIEW, ListViewWindowProc, kExtra, CS_DBLCLKS);
  RegisterSystemClass(WC_TREEVIEW, TreeViewWindowProc, kExtra, CS_DBLCLKS);
  RegisterSystemClass(WC_SCROLLBAR, ScrollBarWindowProc, kExtra, CS_DBLCLKS | CS_PARENTDC);
  RegisterSystemClass(UPDOWN_CLASS, UpDownWindowProc, kExtra, 0);
  RegisterSystemClass(TRACKBAR_CLASS, TrackbarWindowProc, kExtra, 0);
  RegisterSystemClass(PROGRESS_CLASS, ProgressWindowProc, kExtra, 0);
  RegisterSystemClass(WC_TABCONTROL, TabWindowProc, kExtra, CS_DBLCLKS | CS_PARENTDC);
  RegisterSystemClass(STATUSCLASSNAME, StatusBarWindowProc, kExtra, CS_DBLCLKS);
  RegisterSystemClass(TOOLBARCLASSNAME, ToolBarWindowProc, kExtra, CS_DBLCLKS);
  RegisterSystemClass(TOOLTIPS_CLASS, ToolTipWindowProc, kExtra, CS_SAVEBITS);
  RegisterSystemClass(WC_HEADER, HeaderWindowProc, kExtra, CS_DBLCLKS);
}

// The header must be the first member of whatever larger structure the caller sends, because the
// parent casts its address back to that structure. SendMessage is synchronous, so the header may
// live on the caller's stack, and the parent's answer is returned; without a parent it is 0.
LRESULT NotifyParent(HWND control, UINT code, NMHDR* header) {
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  header->code = code;
  HWND parent = GetParent(control);
  if (!parent) return 0;
  return SendMessage(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

// Read from the window each time, so a changed style counts from the next call.
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

// The macros sign-extend each half: a low word of 0xFFFF is x = -1, as happens left of the primary
// monitor.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

int CopyText(const std::u16string& text, LPTSTR buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  // One place is kept for the terminator: "hello" into a capacity of 4 stores "hel" and a zero,
  // and answers 3.
  const int count = std::min(static_cast<int>(text.size()), capacity - 1);
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = 0;
  return count;
}

std::u16string TextOf(LPCTSTR text) { return text ? std::u16string(text) : std::u16string(); }

namespace {
// Folds A to Z alone; accented letters keep their case and compare by code unit.
char16_t Folded(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }
}  // namespace

int CompareIgnoringCase(std::u16string_view a, std::u16string_view b) {
  const size_t count = std::min(a.size(), b.size());
  for (size_t i = 0; i < count; ++i) {
    const char16_t x = Folded(a[i]);
    const char16_t y = Folded(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // Equal so far, the shorter text comes first: "Tab" sorts before "table".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) { return CompareIgnoringCase(a, b) == 0; }

bool StartsIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace win32

void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  // Only the structure's size is checked, not which classes it asks for.
  return init && init->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

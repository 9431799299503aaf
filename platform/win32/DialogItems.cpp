// Convenience calls on the controls of a dialog.
#include <optional>
#include <string>

#include "win32/Dialog.h"
#include "win32/DialogState.h"
#include "win32/Message.h"
#include "win32/WinError.h"
#include "win32/Window.h"

namespace win32 {
namespace {

// The value of decimal text with optional blanks around it and, when signed,
// a sign; nothing for anything else or a value out of range.
std::optional<int64_t> ParseInteger(std::u16string_view text, bool isSigned) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  bool negative = false;
  // Unsigned text keeps its sign here and fails at the digit test below, so "-5" gives nothing.
  if (isSigned && !text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    // Tested after each digit, so the value stays small enough that the next multiplication cannot
    // overflow, however long the text. 4294967295 passes, 4294967296 does not.
    if (value > 0xFFFFFFFFll) return std::nullopt;
  }
  if (negative) value = -value;
  if (isSigned && (value < INT32_MIN || value > INT32_MAX)) return std::nullopt;
  return value;
}

}  // namespace
}  // namespace win32

BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int maxCount) {
  return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits read two ways: 0xFFFFFFFF is written as -1 when signed and as 4294967295 when
  // not.
  const std::string digits =
      isSigned ? std::to_string(static_cast<int32_t>(value)) : std::to_string(value);
  const std::u16string text(digits.begin(), digits.end());
  return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Set to FALSE first so that the early returns report failure. A result of 0 alone does not tell
  // a failure from the number 0.
  if (translated) *translated = FALSE;
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  std::u16string text(static_cast<size_t>(GetWindowTextLength(control)) + 1, u'\0');
  // Cuts the text to the count actually copied, which drops the terminating null that would
  // otherwise fail as a non-digit.
  text.resize(static_cast<size_t>(GetWindowText(control, text.data(), static_cast<int>(text.size()))));
  const auto value = win32::ParseInteger(text, isSigned != FALSE);
  if (!value) return 0;
  if (translated) *translated = TRUE;
  // A negative number comes back as its unsigned bit pattern, -1 as 0xFFFFFFFF; a caller that
  // asked for signed casts it back to int.
  return static_cast<UINT>(*value);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return FALSE;
  SendMessage(button, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  // A missing control answers 0, the same as BST_UNCHECKED.
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  if (!IsWindow(dialog)) return FALSE;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    // Goes by id alone. Buttons in the range other than checkId are cleared, so a checkId outside
    // the range clears them all.
    if (id >= firstId && id <= lastId) SendMessage(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  auto state = win32::DialogStateOf(dialog);
  if (!state || !rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *rect = win32::DialogUnitsToPixels(*rect, state->baseUnits);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  const SIZE units = win32::DialogBaseUnitsOf(8);
  return MAKELONG(units.cx, units.cy);
}

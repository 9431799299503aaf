#include "devices/peripherals/CQZRLocalizedNumericEdit.h"

#include <charconv>
#include <string>

#include "win32/Utf.h"

BEGIN_MESSAGE_MAP(CQZRLocalizedNumericEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

// Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z arrive as these characters: the
// edit's own commands, which the field leaves to the edit.
bool IsEditCommand(TCHAR typed) {
  return typed == 0x01 || typed == 0x03 || typed == 0x16 || typed == 0x18 || typed == 0x1A;
}

}  // namespace

void CQZRLocalizedNumericEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const auto typed = static_cast<TCHAR>(nChar);
  if (IsEditCommand(typed)) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  if (typed == separator_[0]) {
    CString text;
    GetWindowText(text);
    if (text.Find(separator_) >= 0) return;
    if (text.IsEmpty()) {
      SetWindowText(CString(u"0") + separator_);
      SetSel(2, 2);
      modified_ = true;
      return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    modified_ = true;
    return;
  }
  const bool passes = (typed >= u'0' && typed <= u'9') || typed == u'-' || typed == VK_BACK;
  if (!passes) return;
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  modified_ = true;
}

double CQZRLocalizedNumericEdit::GetValue() {
  TCHAR buffer[1024] = {};
  GetWindowText(buffer, 1024);
  // from_chars reads "." as the point whatever the process locale says.
  const std::string text = win32::ToUtf8(buffer);
  size_t at = text.find_first_not_of(" \t\n\r\f\v");
  // A pasted "+2.5" is a number too; from_chars alone reads no plus sign.
  if (at != std::string::npos && text[at] == '+' && at + 1 < text.size() && text[at + 1] != '-') ++at;
  double value = 0.0;
  if (at == std::string::npos || std::from_chars(text.data() + at, text.data() + text.size(), value).ec != std::errc())
    value = 0.0;
  return value_ = value;
}

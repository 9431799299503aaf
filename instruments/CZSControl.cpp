#include "instruments/CZSControl.h"

namespace {
// The style every cell of the table is made with, besides its alignment.
constexpr DWORD kCellStyle = 0x800;
}

BOOL CZSControl::Make(CWnd* parent, const CString& text, int alignment, COLORREF textColor) {
  Alignment = alignment;
  TextColor = textColor;
  SetBkColor(RGB(0, 0, 0));
  return Create(text, WS_CHILD | WS_VISIBLE | kCellStyle | static_cast<DWORD>(Alignment), CRect(0, 0, 10, 10),
                parent);
}

bool CZSControl::Show(const CString& text, COLORREF textColor) {
  CString shown;
  GetWindowText(shown);
  if (shown == text && TextColor == textColor) return false;
  TextColor = textColor;
  SetWindowText(text);
  Invalidate(TRUE);
  return true;
}

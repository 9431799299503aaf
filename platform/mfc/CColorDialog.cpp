/*
 * Fills one CHOOSECOLOR at construction and runs the system dialog on it.
 */
#include "mfc/CColorDialog.h"

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
  m_cc.lStructSize = sizeof m_cc;
  m_cc.lpCustColors = GetSavedCustomColors();
  // Assigned before SetCurrentColor, which adds CC_RGBINIT to these flags.
  m_cc.Flags = dwFlags;
  if (clrInit != 0) SetCurrentColor(clrInit);
}

INT_PTR CColorDialog::DoModal() {
  m_cc.hwndOwner = PreModal();
  return ResultOf(::ChooseColor(&m_cc));
}

COLORREF* PASCAL CColorDialog::GetSavedCustomColors() {
  static COLORREF custom[16] = {};
  return custom;
}

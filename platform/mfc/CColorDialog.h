// The colour dialog.
#pragma once

#include "mfc/CCommonDialog.h"

class CColorDialog : public CCommonDialog {
 public:
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; m_cc.Flags |= CC_RGBINIT; }
  // The sixteen custom colours, shared by every colour dialog of the
  // program as in MFC.
  static COLORREF* PASCAL GetSavedCustomColors();

  CHOOSECOLOR m_cc{};
};

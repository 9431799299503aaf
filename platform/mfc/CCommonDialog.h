// The base of the common dialogs (files, colour, font): a dialog whose
// DoModal runs the system's dialog instead of a template of the program.
#pragma once

#include "mfc/CDialog.h"
#include "win32/DialogCommon.h"

class CCommonDialog : public CDialog {
 public:
  explicit CCommonDialog(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }

 protected:
  // IDOK when the system dialog answered TRUE, else IDCANCEL.
  static INT_PTR ResultOf(BOOL accepted) { return accepted ? IDOK : IDCANCEL; }
};

// A modal notice that waits for something to happen elsewhere: a language
// text (or a text composed by its owner) over one OK button. Its owner ends
// it once what it waited for has happened; the user may close it earlier.
#pragma once

#include "mfc/CDialog.h"

class CWarningDlg : public CDialog {
 public:
  static constexpr UINT IDD = 7033;
  static constexpr int kTextId = 8470;

  // textNumber 0: the owner sets m_strText before DoModal.
  CWarningDlg(int textNumber, CWnd* parent, int kind);

  CString m_strText;
  int m_nKind;

 protected:
  BOOL OnInitDialog() override;
};

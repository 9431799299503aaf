// The program's wait box: a line of text under the caption "Please wait",
// without buttons, shown modally while a worker thread does a long job. It
// ends when its window is sent WM_CLOSE (the worker's end message makes its
// owner do so), never through the user.
#pragma once

#include "mfc/CDialog.h"

class CWarningDlg : public CDialog {
 public:
  enum { IDD = 7033 };
  enum : int { kTextId = 8104 };

  // textNumber: the language text shown; flags is unused by the wait box.
  CWarningDlg(int textNumber, CWnd* pParent, int flags);

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  int textNumber_;
};

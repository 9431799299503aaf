// The program's wait box: a text in a small box without buttons, run
// modally while a worker does long work; the worker's completion closes it
// with WM_CLOSE.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CString.h"

class CWarningDlg : public CDialog {
 public:
  enum { IDD = 3171 };
  enum : int { kTextId = 3172 };

  CWarningDlg(CWnd* pParent, const CString& text);

 protected:
  BOOL OnInitDialog() override;
  // The user cannot end the wait: Enter and Esc do nothing.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strText;
};

// The wait dialog shown while something happens elsewhere (a job on a
// worker thread, a device that has gone quiet): a language text, or a text
// composed by its owner, beside a busy mark; no buttons. Whoever waited
// closes it with WM_CLOSE; the user may close it earlier the same way.
#pragma once

#include "mfc/CDialog.h"

class CWarningDlg : public CDialog {
 public:
  enum { IDD = 7033 };
  enum : int { kTextId = 7034, kBusyId = 7035 };

  // textNumber 0: the owner sets m_strText before DoModal.
  CWarningDlg(int textNumber, CWnd* parent);

  CString m_strText;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nBusyStep = 0;
};

// The wait dialog shown while a long job runs on a worker thread: a text
// and a busy mark, no buttons, no way to cancel. The job's end closes it
// with WM_CLOSE.
#pragma once

#include "mfc/CDialog.h"

class CWarningDlg : public CDialog {
 public:
  enum { IDD = 7033 };
  enum : int { kTextId = 7034, kBusyId = 7035 };

  CWarningDlg(int textNumber, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nTextNumber;
  int m_nBusyStep = 0;
};

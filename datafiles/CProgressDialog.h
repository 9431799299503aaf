// The program's modeless progress box: a line of text over a bar that runs
// from 0 to the range given. The owner creates it with Create, moves the
// bar by sending PBM_SETPOS to the bar (kBarId) and closes it with
// DestroyWindow.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CProgressCtrl.h"
#include "mfc/CString.h"

class CProgressDialog : public CDialog {
 public:
  enum { IDD = 3033 };
  enum : int { kTextId = 3034, kBarId = 3035 };

  CProgressDialog(int range, const CString& text, CWnd* pParent = nullptr);

  BOOL Create();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

 private:
  int range_;
  CString text_;
  CWnd* parent_;
  CProgressCtrl bar_;
};

// The hint dialog with a "do not show this again" box. The upgrade question
// before a session's older files are modified is its kind 6: a Yes/No
// question. Other kinds are added to the kind table as their callers come.
#pragma once

#include "mfc/CDialog.h"

class CShowFileNamesPopup : public CDialog {
 public:
  enum { IDD = 3169 };
  static constexpr int kMessageId = 4483;
  static constexpr int kDontShowAgainId = 4484;
  // The files of an earlier version will be modified; go on?
  static constexpr int kindModifyOlderFiles = 6;

  CShowFileNamesPopup(CWnd* pParent, int nKind);

  // Whether the box was ticked when the dialog closed by a button; readable
  // after DoModal.
  BOOL m_bDontShowAgain = FALSE;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void KeepBoxState();

  int m_nKind;
};

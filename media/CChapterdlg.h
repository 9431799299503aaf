// Asks for a chapter between a minimum and a maximum: the DVD instrument
// opens it from its context menu with the current chapter, 1 and the title's
// chapter count, and jumps to the chapter chosen on OK. The number cannot be
// typed: it moves with the up-down control or the arrow keys only.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CSpinButtonCtrl.h"

class CChapterdlg : public CDialog {
 public:
  enum { IDD = 3114 };
  enum : int { kLabel = 4347, kChapterEdit = 3115, kChapterSpin = 3116 };

  explicit CChapterdlg(CWnd* parent);

  int m_nChapter = 1;
  int m_nMinimum = 1;
  int m_nMaximum = 99;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CSpinButtonCtrl m_spin;
};

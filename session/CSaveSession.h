// The three-button question asked around saving: whether and how to save
// a recorded session (mode 0 and below), how to save a downloaded one (1),
// whether to review or replay the saved one now (2), and whether to
// compress or decompress the chosen sessions (3 and above). The caller
// reads m_bFirstChoice after IDOK.
#pragma once

#include "mfc/CDialog.h"

class CSaveSession : public CDialog {
 public:
  enum { IDD = 3008 };
  enum ControlId { kQuestionId = 8248, kNoteId = 4344, kFirstId = 4025, kSecondId = 4023, kNoId = 4026 };

  CSaveSession(int mode, CWnd* parent);

  int m_nMode;
  bool m_bFirstChoice = true;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnFirst();
  afx_msg void OnSecond();
  afx_msg void OnNo();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

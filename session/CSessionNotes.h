// The notes of a session: its treatment code, description and notes. The
// caller fills the three texts, runs the dialog and reads them after IDOK.
#pragma once

#include "mfc/CDialog.h"

class CSessionNotes : public CDialog {
 public:
  enum { IDD = 3050 };
  enum : int { kCodeId = 3051, kDescriptionId = 3052, kNotesId = 3053 };
  static constexpr int kCodeLimit = 10;
  static constexpr int kDescriptionLimit = 50;

  CSessionNotes(int kind, CWnd* parent);

  int m_nKind;
  CString m_strCode;
  CString m_strDescription;
  CString m_strNotes;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};

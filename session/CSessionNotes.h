// The treatment code, description and notes of a session. The caller sets
// the three members before DoModal and reads them after IDOK.
#pragma once

#include "mfc/CDialog.h"

class CSessionNotes : public CDialog {
 public:
  static constexpr UINT IDD = 3050;
  static constexpr int kCodeEdit = 1091;
  static constexpr int kDescriptionEdit = 4063;
  static constexpr int kNotesEdit = 1097;

  explicit CSessionNotes(CWnd* parent);

  CString m_strCPTCode;
  CString m_strDescription;
  CString m_strNotes;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

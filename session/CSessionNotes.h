// The treatment code, description and notes of a recorded session. The
// callers load the three texts and store them after OK; the dialog offers
// the treatment codes of every session so far to pick from.
#pragma once

#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"

class CSessionNotes : public CDialog {
 public:
  enum { IDD = 3050 };
  enum ControlId {
    kCodeLabelId = 1089,
    kCodeId = 1091,
    kUsedCodesId = 4373,
    kDescriptionLabelId = 4062,
    kDescriptionId = 4063,
    kNotesLabelId = 1096,
    kNotesId = 1097,
  };
  static constexpr int kCodeLength = 10;
  static constexpr int kDescriptionLength = 50;

  explicit CSessionNotes(CWnd* parent);

  CString m_strCPTCode;
  CString m_strDescription;
  CString m_strNotes;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnCodePicked();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void FillUsedCodes();

  CComboBox m_usedCodes;
};

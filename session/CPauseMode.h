// How an open-display session pauses: by hand, or by itself after a period
// of session time. The dialog edits the program options Auto_Pause and
// Auto_Pause_Period; its caller stores and applies them.
#pragma once

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"

class CPauseMode : public CDialog {
 public:
  enum { IDD = 3255 };
  enum ControlId {
    kNoteId = 1132,
    kGroupId = 4620,
    kStandardId = 4663,
    kAutomaticId = 4504,
    kPeriodLabelId = 4667,
    kPeriodId = 4666,
    kSecondsId = 4668,
  };
  static constexpr float kShortestPeriod = 1.0f;
  static constexpr float kLongestPeriod = 1800.0f;

  explicit CPauseMode(CWnd* parent);

  CString m_strNote;
  int m_nMode = 0;  // 0 by hand, 1 automatic

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnAutomatic();
  afx_msg void OnStandard();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  CNumEdit m_period;
};

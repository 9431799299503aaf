// Asks for the inactivity period in days: a client whose last session lies
// further back is marked in the browser's client list; 0 turns the mark off.
#pragma once

#include "mfc/CDialog.h"

class CInactivitySetting : public CDialog {
 public:
  enum { IDD = 2003 };
  enum : int { kLabelId = 8248, kPeriodId = 1021 };
  static constexpr int kMaxPeriod = 365;

  explicit CInactivitySetting(CWnd* parent);

  int m_nPeriod = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

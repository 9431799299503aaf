// The value axis of a trend graph: its minimum and maximum, or automatic
// scaling. The caller fills the members, runs the dialog and reads them
// back after OK.
#pragma once

#include "datafiles/CNumEdit.h"
#include "mfc/CButton.h"
#include "mfc/CDialog.h"

class CScaleSettings : public CDialog {
 public:
  enum { IDD = 3199 };
  enum : int { kMinimumId = 4619, kMaximumId = 4618, kAutomaticId = 32785, kMinimumLabelId = 4617,
               kMaximumLabelId = 4616 };
  static constexpr double kScaleLimit = 1000000.0;
  static constexpr DWORD kHelpContext = 68;

  explicit CScaleSettings(CWnd* parent);

  double m_minimum = 0.0;
  double m_maximum = 0.0;
  BYTE m_automatic = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnAutomatic();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();

  CNumEdit m_minimumEdit;
  CNumEdit m_maximumEdit;
  CButton m_automaticBox;
};

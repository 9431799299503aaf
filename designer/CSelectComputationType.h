// Which computation settings a settings instrument shows (dialog 431):
// filter, local constant, frequency bands, computation limits or general
// constant. The caller sets the type, runs the dialog and, after OK, reads
// the chosen one back.
#pragma once

#include "mfc/CDialog.h"

class CSelectComputationType : public CDialog {
 public:
  enum { IDD = 431 };
  enum : int { kGroup = 1643, kFilter = 1644, kLocalConstant = 1642, kBands = 1645, kLimits = 1904,
               kGeneralConstant = 1907 };
  static constexpr DWORD kHelpContext = 45;
  static constexpr int kTypeCount = 5;

  explicit CSelectComputationType(CWnd* parent);

  int m_computationType = 0;

  BOOL OnInitDialog() override;
  // The radio button of a type (0 to 4), in the order of the types.
  static int ButtonOfType(int type);

 protected:
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

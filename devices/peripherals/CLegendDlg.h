// The legend of the wizard's channel tree: its picture of the icons with a
// line of text beside each, and two bolder headings.
#pragma once

#include "mfc/CBitmap.h"
#include "mfc/CDialog.h"
#include "mfc/CFont.h"

class CQZRAPILanguageDll;

class CLegendDlg : public CDialog {
 public:
  enum { IDD = 2656 };
  static constexpr int kCalibrationHeading = 9252;
  static constexpr int kZeroingHeading = 9251;

  CLegendDlg(const CQZRAPILanguageDll& language, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  const CQZRAPILanguageDll& language_;
  CFont headings_;
  CBitmap picture_;
  HICON icon_ = nullptr;
};

// The three-button question after a recording (mode 0: save in full,
// compressed or not at all) and after a save (mode 2: review, replay or
// neither). The caller reads m_bFirstChoice after IDOK.
#pragma once

#include "mfc/CDialog.h"

class CSaveSession : public CDialog {
 public:
  static constexpr UINT IDD = 3008;
  static constexpr int kQuestion = 8248;
  static constexpr int kFirstButton = 4025;
  static constexpr int kSecondButton = 4023;
  static constexpr int kNoButton = 4026;

  CSaveSession(int mode, CWnd* parent);

  bool m_bFirstChoice = true;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnFirst();
  afx_msg void OnSecond();
  afx_msg void OnNo();
  DECLARE_MESSAGE_MAP()

 private:
  int m_nMode;
};

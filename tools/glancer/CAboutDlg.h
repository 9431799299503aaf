// The quick scan program's About box: the program's icon beside its version
// line and what it is for.
#pragma once

#include "mfc/CDialog.h"

class CAboutDlg : public CDialog {
 public:
  enum { IDD = 100 };
  enum : int { kIcon = 1000 };

  explicit CAboutDlg(CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
};

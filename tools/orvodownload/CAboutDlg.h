// The download tool's About box: the program's name, the versions of the
// program, the wearable library and the language library, and the maker's
// notice.
#pragma once

#include "mfc/CDialog.h"

class CAboutDlg : public CDialog {
 public:
  enum { IDD = 100 };
  enum : int {
    kProgramVersion = 1024, kLibraryVersion = 1025, kLanguageVersion = 1026, kProgramName = 1027, kNotice = 1028,
    kProgramLabel = 1029, kLibraryLabel = 1030, kLanguageLabel = 1031,
  };

  explicit CAboutDlg(CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
};

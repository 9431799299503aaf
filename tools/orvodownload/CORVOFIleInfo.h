// The information dialog of a wearable session file dropped on the main
// window: the file's patient, start time and length, read only.
#pragma once

#include "SessionFileInfo.h"
#include "mfc/CDialog.h"

class CORVOFIleInfo : public CDialog {
 public:
  enum { IDD = 146 };
  static constexpr int kPatient = 1023;
  static constexpr int kStart = 1024;
  static constexpr int kDuration = 1025;

  CORVOFIleInfo(const SessionFileInfo& info, CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;

 private:
  SessionFileInfo m_info;
};

// What a file dropped on the main window shows: this dialog, modal, or the
// box "Not valid file" when the file cannot be read or is shorter than a
// session header.
void ShowSessionFileInformation(CWnd* parent, const CString& path);

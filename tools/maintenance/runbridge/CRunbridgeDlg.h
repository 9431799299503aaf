// Runbridge: runs the programs of its list one after the other, each from
// the program folder and each to its end, then says that it has finished.
// Its window is never shown while the list runs. SuiteMover, the one
// program it knows by name, needs an administrator and is skipped for any
// other user.
#pragma once

#include "RunbridgeList.h"
#include "mfc/CDialog.h"

class CRunbridgeDlg : public CDialog {
 public:
  enum { IDD = 102 };
  // Texts of the completion message.
  static constexpr int kDoneText = 10049;
  static constexpr int kDoneCaption = 10050;

  explicit CRunbridgeDlg(const CString& commandLine);

  // Registers template 102: 289 x 48 dialog units, no controls.
  static void RegisterTemplate();

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Starts one program and waits for it, then a second more; a program
  // that does not start is skipped without a word.
  void RunListedProgram(const CString& name) const;
  void ShowCompletion();

  const CString m_strCommandLine;
  CString m_strAppFolder;
  RunbridgeCommand m_command;
};

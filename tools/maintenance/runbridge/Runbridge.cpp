// Runbridge, the start-up runner: "Runbridge [C] [list.dat]".
#include <cstdio>

#include "CRunbridgeDlg.h"
#include "datafiles/LanguageTexts.h"
#include "tools/upgrade/frame/UpgradeProgram.h"
#include "win32/ProgramStart.h"

int main(int argc, char** argv) {
  if (!win32::MakeProgramFolderCurrent()) {
    std::fprintf(stderr, "Runbridge: the program's folder cannot be made the working folder.\n");
    return 1;
  }
  CRunbridgeDlg::RegisterTemplate();
  const bool onScreen = StartProgramScreen("Runbridge", true);
  int exitCode = 0;
  if (!LoadLanguageLibrary(_T("upgrade_lang.dll"))) {
    MessageBox(nullptr, _T("Failed to load string from resource dll."), _T(""), MB_OK | MB_ICONWARNING);
    exitCode = 1;
  } else {
    CRunbridgeDlg dialog(CString(win32::CommandLineText(argc, argv).c_str()));
    dialog.DoModal();
  }
  StopProgramScreen(onScreen);
  return exitCode;
}

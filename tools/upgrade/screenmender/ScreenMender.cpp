// ScreenMender, the screens' upgrade utility.
#include "../frame/UpgradeProgram.h"
#include "CScreenMenderDlg.h"

// Registers the dialog's template, then runs the shared upgrade program with a factory that makes
// the dialog.
int main(int argc, char** argv) {
  RegisterUpgradeDialogTemplate(CScreenMenderDlg::kValues);
  return RunUpgradeProgram(argc, argv, "ScreenMender", [](const CString& commandLine) {
    return std::make_unique<CScreenMenderDlg>(commandLine);
  });
}

// SessionScriptMender, the upgrade utility of the sessions' script copies.
#include "../frame/UpgradeProgram.h"
#include "CSessionScriptMenderDlg.h"

int main(int argc, char** argv) {
  RegisterUpgradeDialogTemplate(CSessionScriptMenderDlg::kValues, _T("MS Sans Serif"));
  return RunUpgradeProgram(argc, argv, "SessionScriptMender", [](const CString& commandLine) {
    return std::make_unique<CSessionScriptMenderDlg>(commandLine);
  });
}

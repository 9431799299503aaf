// SessionMender, the session settings copies' upgrade utility.
#include "../frame/UpgradeProgram.h"
#include "CSessionMenderDlg.h"

int main(int argc, char** argv) {
  RegisterUpgradeDialogTemplate(CSessionMenderDlg::kValues);
  return RunUpgradeProgram(argc, argv, "SessionMender", [](const CString& commandLine) {
    return std::make_unique<CSessionMenderDlg>(commandLine);
  });
}

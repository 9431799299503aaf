// ClientSpreader, the client database distribution.
#include "CClientSpreaderDlg.h"
#include "tools/upgrade/frame/UpgradeProgram.h"

int main(int argc, char** argv) {
  RegisterUpgradeDialogTemplate(CClientSpreaderDlg::kValues);
  return RunUpgradeProgram(argc, argv, "ClientSpreader", [](const CString& commandLine) {
    return std::make_unique<CClientSpreaderDlg>(commandLine);
  });
}

// SuiteMover, the relocation of an earlier installation's data.
#include "CSuiteMoverDlg.h"
#include "tools/upgrade/frame/UpgradeProgram.h"

int main(int argc, char** argv) {
  RegisterUpgradeDialogTemplate(CSuiteMoverDlg::kValues);
  return RunUpgradeProgram(argc, argv, "SuiteMover", [](const CString& commandLine) {
    return std::make_unique<CSuiteMoverDlg>(commandLine);
  });
}

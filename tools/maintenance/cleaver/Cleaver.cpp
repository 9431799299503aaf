// Cleaver, the screen and media sorting tool. Any command line runs it
// hidden; an empty one shows its dialog.
#include "CCleaverDlg.h"
#include "tools/upgrade/frame/UpgradeOwnerWindow.h"
#include "tools/upgrade/frame/UpgradeProgram.h"

int main(int argc, char** argv) {
  CCleaverDlg::RegisterTemplate();
  const auto visibleFor = [](const CString& commandLine) { return commandLine.IsEmpty(); };
  return RunToolProgram(argc, argv, "Cleaver", visibleFor, [](const CString& commandLine, bool) {
    const UpgradeOwnerWindow owner(commandLine);
    CCleaverDlg dialog(commandLine, owner.Window());
    return static_cast<int>(dialog.DoModal());
  });
}

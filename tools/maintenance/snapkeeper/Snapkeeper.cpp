// Snapkeeper, the screen picture tool. Its exit code is the dialog's answer:
// 1 after a run (or a refusal while a designer runs), 2 for No.
#include "CSnapkeeperDlg.h"
#include "tools/upgrade/frame/UpgradeProgram.h"

int main(int argc, char** argv) {
  CSnapkeeperDlg::RegisterTemplate();
  return RunToolProgram(argc, argv, "Snapkeeper", [](const CString&) { return true; },
                        [](const CString&, bool onScreen) {
                          CSnapkeeperDlg dialog(!onScreen);
                          return static_cast<int>(dialog.DoModal());
                        });
}

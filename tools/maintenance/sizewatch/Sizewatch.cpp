// Sizewatch, the data file size check tool.
#include "CSizewatchDlg.h"
#include "tools/upgrade/frame/UpgradeProgram.h"

int main(int argc, char** argv) {
  RegisterUpgradeDialogTemplate(CSizewatchDlg::kValues);
  // It reads no command line, and its dialog never has an owner.
  return RunUpgradeProgram(
      argc, argv, "Sizewatch", [](const CString&) { return std::make_unique<CSizewatchDlg>(); }, false);
}

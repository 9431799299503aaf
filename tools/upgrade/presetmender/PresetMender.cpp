// PresetMender, the favourites' upgrade utility.
#include "../frame/UpgradeProgram.h"
#include "CPresetMenderDlg.h"

int main(int argc, char** argv) {
  InitAllControlClasses();
  // The dialog is made inside RunUpgradeProgram, so its template is registered first, from the
  // same kValues the dialog uses.
  RegisterUpgradeDialogTemplate(CPresetMenderDlg::kValues);
  return RunUpgradeProgram(argc, argv, "PresetMender", [](const CString& commandLine) {
    return std::make_unique<CPresetMenderDlg>(commandLine);
  });
}

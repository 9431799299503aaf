// EngineMender, the database engine's upgrade utility for every data file.
#include "../frame/UpgradeProgram.h"
#include "CEngineMenderDlg.h"

int main(int argc, char** argv) {
  InitAllControlClasses();
  RegisterUpgradeDialogTemplate(CEngineMenderDlg::kValues, _T("MS Shell Dlg"), true);
  return RunUpgradeProgram(argc, argv, "EngineMender", [](const CString& commandLine) {
    return std::make_unique<CEngineMenderDlg>(commandLine);
  });
}

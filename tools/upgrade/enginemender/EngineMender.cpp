// EngineMender, the database engine's upgrade utility for every data file.
#include "../frame/UpgradeProgram.h"
#include "CEngineMenderDlg.h"
#include "win32/Ctl.h"

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterUpgradeDialogTemplate(CEngineMenderDlg::kValues, _T("MS Shell Dlg"), true);
  return RunUpgradeProgram(argc, argv, "EngineMender", [](const CString& commandLine) {
    return std::make_unique<CEngineMenderDlg>(commandLine);
  });
}

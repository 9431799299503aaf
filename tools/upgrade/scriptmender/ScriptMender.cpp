// ScriptMender, the scripts' upgrade utility.
#include "../frame/UpgradeProgram.h"
#include "CScriptMenderDlg.h"

int main(int argc, char** argv) {
  // The template is registered before the program runs, so that it is there when the lambda builds
  // the dialog.
  RegisterUpgradeDialogTemplate(CScriptMenderDlg::kValues);
  return RunUpgradeProgram(argc, argv, "ScriptMender", [](const CString& commandLine) {
    return std::make_unique<CScriptMenderDlg>(commandLine);
  });
}

// ChansetMender, the channel sets' upgrade utility.
#include "../frame/UpgradeProgram.h"
#include "CChansetMenderDlg.h"

int main(int argc, char** argv) {
  RegisterUpgradeDialogTemplate(CChansetMenderDlg::kValues);
  // The lambda builds the dialog from the command line it is handed and passes its ownership on.
  return RunUpgradeProgram(argc, argv, "ChansetMender", [](const CString& commandLine) {
    return std::make_unique<CChansetMenderDlg>(commandLine);
  });
}

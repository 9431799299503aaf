// SessionMender, the session settings copies' upgrade utility.
#include "../frame/UpgradeProgram.h"
#include "CSessionMenderDlg.h"
#include "win32/DialogTemplate.h"

namespace {

// The frame's template 102 with SessionMender's small picture: 20 x 20
// dialog units at 1,1, the texts and the bar where the frame puts them.
void RegisterSessionMenderTemplate() {
  RegisterUpgradeDialogTemplate(CSessionMenderDlg::kValues);
  const LPCTSTR name = MAKEINTRESOURCE(CUpgradeDlg::IDD);
  win32::DialogTemplate dialog = *win32::FindDialogTemplate(name);
  for (win32::DialogItemTemplate& item : dialog.items) {
    if (item.id != CUpgradeDlg::kPictureId) continue;
    item.x = 1;
    item.y = 1;
    item.cx = 20;
    item.cy = 20;
  }
  win32::RegisterDialogTemplate(name, std::move(dialog));
}

}  // namespace

int main(int argc, char** argv) {
  RegisterSessionMenderTemplate();
  return RunUpgradeProgram(argc, argv, "SessionMender", [](const CString& commandLine) {
    return std::make_unique<CSessionMenderDlg>(commandLine);
  });
}

// SettingsMender, the client database's upgrade utility.
#include "../frame/UpgradeProgram.h"
#include "CSettingsMenderDlg.h"
#include "win32/DialogTemplate.h"

namespace {

// Template 102: the picture and the status text, which takes two lines;
// no progress text or bar, since the two files are upgraded in one go.
void RegisterSettingsMenderTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog = UtilityDialogFrame(54, CUpgradeDlg::kPictureId);
  dialog.items.insert(dialog.items.end(), {
      DialogItemTemplate{CSettingsMenderDlg::kValues.statusTextId, u"Static",
                         CSettingsMenderDlg::kValues.statusTemplateText, WS_VISIBLE | SS_LEFT, 0, 75, 16, 155, 24},
  });
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CUpgradeDlg::IDD), std::move(dialog));
}

}  // namespace

int main(int argc, char** argv) {
  RegisterSettingsMenderTemplate();
  return RunUpgradeProgram(argc, argv, "SettingsMender", [](const CString& commandLine) {
    return std::make_unique<CSettingsMenderDlg>(commandLine);
  });
}

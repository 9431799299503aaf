#include "dialogs/CPhysChannelConfig.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionValues.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextCaption = 576;
constexpr int kTextCancel = 1003;

void RegisterTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 40;
  dialog.items = {
      DialogItemTemplate{IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 81, 14, 54, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 139, 14, 54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CPhysChannelConfig::IDD), std::move(dialog));
}

}  // namespace

CPhysChannelConfig::CPhysChannelConfig(CWnd* pParent) : CDialog(IDD, pParent) {
  static const bool registered = (RegisterTemplate(), true);
  (void)registered;
  ClearReplacedInputs();
}

BOOL CPhysChannelConfig::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextCaption));
  SetDlgItemText(IDCANCEL, LoadLangString(kTextCancel));
  return TRUE;
}

#include "scripts/CRepeatActivity.h"

#include "datafiles/LanguageTexts.h"
#include "scripts/IScriptWindow.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextRepeatTitle = 620;
constexpr int kTextRepeat = 337;
constexpr int kTextRepeatContinue = 338;
constexpr int kTextEditSettings = 2001;
// The virtual channel settings editor's mode from this question.
constexpr int kVCSettingsFromRepeat = 4;

void RegisterRepeatActivityTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 190;
  dialog.cy = 62;
  dialog.items = {
      DialogItemTemplate{IDOK, u"Button", u"Repeat", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 7, 10, 84, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"Continue", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 99, 10, 84,
                         16},
      DialogItemTemplate{CRepeatActivity::kEditSettingsId, u"Button", u"Settings",
                         WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 7, 36, 176, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CRepeatActivity::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CRepeatActivity, CDialog)
  ON_BN_CLICKED(CRepeatActivity::kEditSettingsId, &CRepeatActivity::OnEditSettings)
END_MESSAGE_MAP()

CRepeatActivity::CRepeatActivity(CWnd* parent, IScriptWindow* window) : CDialog(IDD, parent), window_(window) {
  static const bool registered = (RegisterRepeatActivityTemplate(), true);
  (void)registered;
}

void CRepeatActivity::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CRepeatActivity::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextRepeatTitle));
  SetDlgItemText(IDOK, LoadLangString(kTextRepeat));
  SetDlgItemText(IDCANCEL, LoadLangString(kTextRepeatContinue));
  SetDlgItemText(kEditSettingsId, LoadLangString(kTextEditSettings));
  // The question opens on "Continuar", so that an Enter pressed at once
  // goes on with the script rather than repeating what was just recorded.
  GotoDlgCtrl(GetDlgItem(IDCANCEL));
  return FALSE;
}

// The editor works on the session's channel set; its answer does not decide
// anything here: the user still chooses between repeating and continuing.
void CRepeatActivity::OnEditSettings() {
  if (window_) window_->EditVirtChannelSettings(kVCSettingsFromRepeat, this);
}

#include "dialogs/CWarningDlg.h"

#include "datafiles/LanguageTexts.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextPleaseWait = 1147;

void RegisterTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  dialog.cx = 220;
  dialog.cy = 40;
  dialog.items = {
      DialogItemTemplate{CWarningDlg::kTextId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 8, 8, 204, 24},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CWarningDlg::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CWarningDlg, CDialog)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CWarningDlg::CWarningDlg(int textNumber, CWnd* pParent, int) : CDialog(IDD, pParent), textNumber_(textNumber) {
  static const bool registered = (RegisterTemplate(), true);
  (void)registered;
}

BOOL CWarningDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextPleaseWait));
  SetDlgItemText(kTextId, LoadLangString(textNumber_));
  return TRUE;
}

// Escape does not stop the wait: the worker is still running.
void CWarningDlg::OnCancel() {}

void CWarningDlg::OnClose() { EndDialog(IDCANCEL); }

#include "dialogs/CWarningDlg.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterWarningTemplate() {
  win32::DialogTemplate dialog;
  dialog.cx = 240;
  dialog.cy = 90;
  dialog.items = {
      {CWarningDlg::kTextId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 10, 10, 220, 50},
      {IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 95, 68, 50, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CWarningDlg::IDD), std::move(dialog));
}

}  // namespace

CWarningDlg::CWarningDlg(int textNumber, CWnd* parent, int kind)
    : CDialog(IDD, parent), m_strText(textNumber != 0 ? LoadLangString(textNumber) : CString()), m_nKind(kind) {
  static const bool registered = (RegisterWarningTemplate(), true);
  (void)registered;
}

BOOL CWarningDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(g_strAppTitle);
  SetDlgItemText(kTextId, m_strText);
  SetDlgItemText(IDOK, LoadLangString(1002));
  return TRUE;
}

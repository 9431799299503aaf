#include "dialogs/CWarningDlg.h"

#include "datafiles/ProgramTexts.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 220;
  dialog.cy = 40;
  dialog.items = {
      DialogItemTemplate{CWarningDlg::kTextId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 10, 206, 24},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CWarningDlg::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CWarningDlg, CDialog)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CWarningDlg::CWarningDlg(CWnd* pParent, const CString& text) : CDialog(IDD, pParent), m_strText(text) {
  static const bool registered = (RegisterTemplate(), true);
  (void)registered;
}

BOOL CWarningDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(g_strAppTitle);
  SetDlgItemText(kTextId, m_strText);
  return TRUE;
}

void CWarningDlg::OnClose() { EndDialog(IDOK); }

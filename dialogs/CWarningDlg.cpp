#include "dialogs/CWarningDlg.h"

#include "datafiles/LanguageTexts.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr UINT_PTR kBusyTimer = 1;
constexpr UINT kBusyStepMilliseconds = 250;
constexpr int kBusySteps = 8;

void RegisterWarningDlgTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 220;
  dialog.cy = 60;
  dialog.items = {
      DialogItemTemplate{CWarningDlg::kBusyId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 20, 24, 12},
      DialogItemTemplate{CWarningDlg::kTextId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 36, 10, 177, 40},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CWarningDlg::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CWarningDlg, CDialog)
  ON_WM_CLOSE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CWarningDlg::CWarningDlg(int textNumber, CWnd* parent)
    : CDialog(IDD, parent), m_strText(textNumber != 0 ? LoadLangString(textNumber) : CString()) {
  static const bool registered = (RegisterWarningDlgTemplate(), true);
  (void)registered;
}

BOOL CWarningDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(1147));
  SetDlgItemText(kTextId, m_strText);
  SetTimer(kBusyTimer, kBusyStepMilliseconds);
  return TRUE;
}

void CWarningDlg::OnTimer(UINT_PTR id) {
  if (id != kBusyTimer) return;
  // The busy mark turns in eight steps, so the user sees the program works.
  static const TCHAR* const kMarks[kBusySteps] = {_T("|"), _T("/"), _T("-"), _T("\\"),
                                                  _T("|"), _T("/"), _T("-"), _T("\\")};
  m_nBusyStep = (m_nBusyStep + 1) % kBusySteps;
  SetDlgItemText(kBusyId, kMarks[m_nBusyStep]);
}

void CWarningDlg::OnClose() {
  KillTimer(kBusyTimer);
  EndDialog(IDOK);
}

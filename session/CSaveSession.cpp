#include "session/CSaveSession.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterSaveSessionTemplate() {
  static const bool registered = [] {
    constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    win32::DialogTemplate dialog;
    dialog.cx = 260;
    dialog.cy = 90;
    dialog.items = {
        {CSaveSession::kQuestion, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 7, 246, 40},
        {CSaveSession::kFirstButton, u"Button", u"", kButton | BS_DEFPUSHBUTTON | BS_MULTILINE, 0, 7, 55, 76, 28},
        {CSaveSession::kSecondButton, u"Button", u"", kButton | BS_MULTILINE, 0, 92, 55, 76, 28},
        {CSaveSession::kNoButton, u"Button", u"", kButton, 0, 177, 55, 76, 28},
    };
    win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSaveSession::IDD), std::move(dialog));
    return true;
  }();
  (void)registered;
}

}  // namespace

CSaveSession::CSaveSession(int mode, CWnd* parent) : CDialog(IDD, parent), m_nMode(mode) {
  RegisterSaveSessionTemplate();
}

BEGIN_MESSAGE_MAP(CSaveSession, CDialog)
ON_BN_CLICKED(CSaveSession::kFirstButton, &CSaveSession::OnFirst)
ON_BN_CLICKED(CSaveSession::kSecondButton, &CSaveSession::OnSecond)
ON_BN_CLICKED(CSaveSession::kNoButton, &CSaveSession::OnNo)
END_MESSAGE_MAP()

BOOL CSaveSession::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(g_strAppTitle);
  if (m_nMode == 2) {
    SetDlgItemText(kQuestion, LoadLangString(960));
    SetDlgItemText(kFirstButton, LoadLangString(961) + _T("\n") + LoadLangString(516));
    SetDlgItemText(kSecondButton, LoadLangString(961) + _T("\n") + LoadLangString(515));
    SetDlgItemText(kNoButton, LoadLangString(958));
  } else {
    SetDlgItemText(kQuestion, LoadLangString(328));
    SetDlgItemText(kFirstButton, LoadLangString(1012));
    SetDlgItemText(kSecondButton, LoadLangString(330));
    SetDlgItemText(kNoButton, LoadLangString(331));
  }
  return TRUE;
}

void CSaveSession::OnFirst() {
  m_bFirstChoice = true;
  EndDialog(IDOK);
}

void CSaveSession::OnSecond() {
  m_bFirstChoice = false;
  EndDialog(IDOK);
}

void CSaveSession::OnNo() { EndDialog(IDCANCEL); }

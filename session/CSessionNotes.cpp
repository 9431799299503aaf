#include "session/CSessionNotes.h"

#include "datafiles/LanguageTexts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterSessionNotesTemplate() {
  static const bool registered = [] {
    constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    win32::DialogTemplate dialog;
    dialog.cx = 250;
    dialog.cy = 150;
    dialog.items = {
        {1089, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 7, 80, 8},
        {CSessionNotes::kCodeEdit, u"Edit", u"", kEdit, 0, 90, 5, 60, 12},
        {4062, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 24, 80, 8},
        {CSessionNotes::kDescriptionEdit, u"Edit", u"", kEdit, 0, 90, 22, 153, 12},
        {1096, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 41, 80, 8},
        {CSessionNotes::kNotesEdit, u"Edit", u"", kEdit | ES_MULTILINE | ES_WANTRETURN, 0, 7, 52, 236, 70},
        {IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 137, 129, 50, 14},
        {IDCANCEL, u"Button", u"", kButton, 0, 193, 129, 50, 14},
    };
    win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSessionNotes::IDD), std::move(dialog));
    return true;
  }();
  (void)registered;
}

}  // namespace

CSessionNotes::CSessionNotes(CWnd* parent) : CDialog(IDD, parent) { RegisterSessionNotesTemplate(); }

BOOL CSessionNotes::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(580));
  SetDlgItemText(1089, LoadLangString(334));
  SetDlgItemText(4062, LoadLangString(1025));
  SetDlgItemText(1096, LoadLangString(377));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  return TRUE;
}

void CSessionNotes::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kCodeEdit, m_strCPTCode);
  DDX_Text(pDX, kDescriptionEdit, m_strDescription);
  DDX_Text(pDX, kNotesEdit, m_strNotes);
}

#include "session/CSessionNotes.h"

#include "datafiles/LanguageTexts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 160;
  dialog.items = {
      DialogItemTemplate{CSessionNotes::kCodeId, u"Edit", u"", kEdit, 0, 7, 7, 80, 13},
      DialogItemTemplate{CSessionNotes::kDescriptionId, u"Edit", u"", kEdit, 0, 7, 25, 246, 13},
      DialogItemTemplate{CSessionNotes::kNotesId, u"Edit", u"", kEdit | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, 0, 7,
                         43, 246, 90},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 70, 140, 50, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 140, 140, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSessionNotes::IDD), std::move(dialog));
}

}  // namespace

CSessionNotes::CSessionNotes(int kind, CWnd* parent) : CDialog(IDD, parent), m_nKind(kind) {
  static const bool registered = (RegisterTemplate(), true);
  (void)registered;
}

void CSessionNotes::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kCodeId, m_strCode);
  DDV_MaxChars(pDX, m_strCode, kCodeLimit);
  DDX_Text(pDX, kDescriptionId, m_strDescription);
  DDV_MaxChars(pDX, m_strDescription, kDescriptionLimit);
  DDX_Text(pDX, kNotesId, m_strNotes);
}

BOOL CSessionNotes::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(580));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  SendDlgItemMessage(kCodeId, EM_LIMITTEXT, kCodeLimit, 0);
  SendDlgItemMessage(kDescriptionId, EM_LIMITTEXT, kDescriptionLimit, 0);
  UpdateData(FALSE);
  return TRUE;
}

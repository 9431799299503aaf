/*
 * Lets the user edit a session's code, description and notes, held in three public strings that
 * pass to and from the controls through DoDataExchange. The constructor registers a layout built
 * in code, and OnInitDialog fills the list of codes already used before it shows the strings.
 * Picking a listed code replaces just the code string.
 */
#include "session/CSessionNotes.h"

#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr UINT kSessionNotesHelpContext = 32;

void RegisterSessionNotesTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CSessionNotes;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 170;
  dialog.items = {
      DialogItemTemplate{Dlg::kCodeLabelId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 9, 80, 10},
      DialogItemTemplate{Dlg::kCodeId, u"Edit", u"", kEdit, 0, 90, 7, 60, 13},
      DialogItemTemplate{Dlg::kUsedCodesId, u"ComboBox", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, 156, 7, 97, 100},
      DialogItemTemplate{Dlg::kDescriptionLabelId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 28, 80, 10},
      DialogItemTemplate{Dlg::kDescriptionId, u"Edit", u"", kEdit, 0, 90, 26, 163, 13},
      DialogItemTemplate{Dlg::kNotesLabelId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 46, 80, 10},
      DialogItemTemplate{Dlg::kNotesId, u"Edit", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN, 0, 7, 58,
                         246, 84},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 137, 149, 54, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 199, 149, 54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSessionNotes, CDialog)
  ON_CBN_SELCHANGE(CSessionNotes::kUsedCodesId, &CSessionNotes::OnCodePicked)
  ON_MESSAGE(WM_HELP, &CSessionNotes::OnHelpRequest)
END_MESSAGE_MAP()

CSessionNotes::CSessionNotes(CWnd* parent) : CDialog(IDD, parent) {
  // A static local is initialised once, so the first dialog constructed registers the template and
  // later ones skip it. The template has to exist before the window is created from IDD.
  static const bool registered = (RegisterSessionNotesTemplate(), true);
  (void)registered;
}

void CSessionNotes::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kUsedCodesId, m_usedCodes);
  DDX_Text(pDX, kCodeId, m_strCPTCode);
  // MFC ties a length check to the control exchanged just before it, so each DDV_MaxChars must
  // directly follow its own DDX_Text.
  DDV_MaxChars(pDX, m_strCPTCode, kCodeLength);
  DDX_Text(pDX, kDescriptionId, m_strDescription);
  DDV_MaxChars(pDX, m_strDescription, kDescriptionLength);
  DDX_Text(pDX, kNotesId, m_strNotes);
}

BOOL CSessionNotes::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(580));
  SetDialogTexts(*this, {{kCodeLabelId, 334}, {kDescriptionLabelId, 1025}, {kNotesLabelId, 377},
                                       {IDOK, 1002},        {IDCANCEL, 1003}});
  SendDlgItemMessage(kCodeId, EM_LIMITTEXT, kCodeLength, 0);
  SendDlgItemMessage(kDescriptionId, EM_LIMITTEXT, kDescriptionLength, 0);
  FillUsedCodes();
  // A code missing from the list yields CB_ERR, which clears the selection. SetCurSel sends no
  // CBN_SELCHANGE, so OnCodePicked doesn't run here.
  m_usedCodes.SetCurSel(FindExactEntry(m_usedCodes, m_strCPTCode));
  UpdateData(FALSE);
  // A new session's notes start with its description.
  PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(kDescriptionId)->m_hWnd), TRUE);
  // FALSE keeps Windows from setting the focus itself; the posted WM_NEXTDLGCTL does that.
  return FALSE;
}

// Codes "B2", "", "B2", "A1" leave A1 and B2: the blank and the repeat are skipped, and CBS_SORT
// orders the rest. If the table can't be opened the list stays empty and the dialog still works.
void CSessionNotes::FillUsedCodes() {
  m_usedCodes.ResetContent();
  CRecSessions sessions(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&sessions, true)) return;
  for (; !sessions.IsEOF(); sessions.MoveNext()) {
    const CString code = sessions.CPTCode;
    if (!code.IsEmpty() && FindExactEntry(m_usedCodes, code) == CB_ERR) m_usedCodes.AddString(code);
  }
  sessions.Close();
}

// The typed description and notes stay; only the code is the picked one.
void CSessionNotes::OnCodePicked() {
  // Saves what was typed first, because the UpdateData(FALSE) below rewrites all three fields and
  // would otherwise bring back older text.
  UpdateData(TRUE);
  const int picked = m_usedCodes.GetCurSel();
  if (picked != CB_ERR) m_usedCodes.GetLBText(picked, m_strCPTCode);
  UpdateData(FALSE);
}

LRESULT CSessionNotes::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kSessionNotesHelpContext);
  return TRUE;
}

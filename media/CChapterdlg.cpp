/*
 * Runs a small modal dialog that lets the user step a chapter number within limits. The caller
 * fills m_nChapter, m_nMinimum and m_nMaximum before opening it; data exchange then attaches the
 * up-down control and shows the number. Each step makes that control rewrite the edit's text,
 * which OK reads back into m_nChapter, while Cancel leaves the member as it was.
 */
#include "media/CChapterdlg.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr int kChapterTitleText = 2052;
constexpr int kChapterLabelText = 2053;
constexpr DWORD kChapterHelpContext = 98;

void RegisterChapterDialogTemplate() {
  using win32::DialogItemTemplate;
  // UDS_AUTOBUDDY pairs the control with the window just before it in z-order, so the edit must
  // stay directly ahead of it in the items below. UDS_NOTHOUSANDS keeps the text plain digits for
  // DDX_Text.
  constexpr DWORD kSpinStyle =
      WS_VISIBLE | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY;
  win32::DialogTemplate dialog;
  dialog.cx = 150;
  dialog.cy = 62;
  dialog.items = {
      DialogItemTemplate{CChapterdlg::kLabel, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 10, 50, 9},
      DialogItemTemplate{CChapterdlg::kChapterEdit, u"Edit", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_READONLY | ES_NUMBER | ES_RIGHT, 0, 60, 8, 50, 13},
      DialogItemTemplate{CChapterdlg::kChapterSpin, u"msctls_updown32", u"", kSpinStyle, 0, 110, 8, 10, 13},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 23, 38, 50, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 80, 38, 50, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CChapterdlg::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CChapterdlg, CDialog)
  ON_MESSAGE(WM_HELP, &CChapterdlg::OnHelpRequest)
END_MESSAGE_MAP()

CChapterdlg::CChapterdlg(CWnd* parent) : CDialog(IDD, parent) {
  // The static makes the registration run once, at the first construction, before a dialog can be
  // created from IDD.
  static const bool registered = (RegisterChapterDialogTemplate(), true);
  (void)registered;
}

void CChapterdlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kChapterSpin, m_spin);
  DDX_Text(pDX, kChapterEdit, m_nChapter);
}

BOOL CChapterdlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kChapterTitleText));
  SetDlgItemText(kLabel, LoadLangString(kChapterLabelText));
  SetDlgItemText(IDOK, LoadLangString(kTextOk));
  SetDlgItemText(IDCANCEL, LoadLangString(kTextCancel));
  // m_spin is attached by the data exchange inside the base OnInitDialog, so it cannot be used
  // earlier. The range goes first because SetPos32 clamps to the range in force.
  m_spin.SetRange32(m_nMinimum, m_nMaximum);
  m_spin.SetPos32(m_nChapter);
  return TRUE;
}

// The arrow keys in the number step the up-down control, which the edit
// itself, being read-only, would ignore.
BOOL CChapterdlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN) &&
      pMsg->hwnd == ::GetDlgItem(m_hWnd, kChapterEdit)) {
    m_spin.SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
    // TRUE marks the key as handled, so it is not dispatched to the edit as well.
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CChapterdlg::OnHelpRequest(WPARAM, LPARAM) {
  HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kChapterHelpContext);
  return TRUE;
}

/*
 * Asks one question with two or three buttons, the mode deciding the texts. The answer comes in
 * two parts: DoModal gives IDOK for either of the first two buttons and IDCANCEL otherwise, and
 * m_bFirstChoice tells the two apart. It is not set on cancelling, so the caller has to look at
 * the DoModal result first.
 */
#include "session/CSaveSession.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr UINT kSaveSessionHelpContext = 59;

void RegisterSaveSessionTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CSaveSession;
  // BS_MULTILINE is needed for mode 2, whose first two captions contain a line break.
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
  win32::DialogTemplate dialog;
  // No close box: the question is answered by its buttons (or Escape).
  dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
  dialog.cx = 280;
  dialog.cy = 110;
  dialog.items = {
      DialogItemTemplate{Dlg::kQuestionId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 7, 266, 28},
      DialogItemTemplate{Dlg::kNoteId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 38, 266, 40},
      DialogItemTemplate{Dlg::kFirstId, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 7, 84, 86, 20},
      DialogItemTemplate{Dlg::kSecondId, u"Button", u"", kButton, 0, 97, 84, 86, 20},
      DialogItemTemplate{Dlg::kNoId, u"Button", u"", kButton, 0, 187, 84, 86, 20},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

// The question is kept as a text number, but the captions as finished strings, because some are
// joined from two texts.
struct ModeTexts {
  int question;
  CString first;
  CString second;
  CString no;  // empty: the button is hidden
};

// Covers every integer: zero and below share the first set, 3 and above the last. Mode 1 has no
// third caption, which leaves Escape as its way to cancel.
ModeTexts TextsOf(int mode) {
  auto text = [](int number) { return LoadLangString(number); };
  if (mode <= 0) return {328, text(1012), text(330), text(331)};
  if (mode == 1) return {791, text(1012), text(330), CString()};
  if (mode == 2) return {960, text(961) + _T("\n") + text(516), text(961) + _T("\n") + text(515), text(958)};
  return {2143, text(880), text(879), text(1003)};
}

}  // namespace

BEGIN_MESSAGE_MAP(CSaveSession, CDialog)
  ON_BN_CLICKED(CSaveSession::kFirstId, &CSaveSession::OnFirst)
  ON_BN_CLICKED(CSaveSession::kSecondId, &CSaveSession::OnSecond)
  ON_BN_CLICKED(CSaveSession::kNoId, &CSaveSession::OnNo)
  ON_MESSAGE(WM_HELP, &CSaveSession::OnHelpRequest)
END_MESSAGE_MAP()

CSaveSession::CSaveSession(int mode, CWnd* parent) : CDialog(IDD, parent), m_nMode(mode) {
  static const bool registered = (RegisterSaveSessionTemplate(), true);
  (void)registered;
}

BOOL CSaveSession::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(g_strAppTitle);
  const ModeTexts texts = TextsOf(m_nMode);
  SetDlgItemText(kQuestionId, LoadLangString(texts.question));
  // The limit of 3 matches the last case of TextsOf; the two have to be changed together.
  SetDlgItemText(kNoteId, m_nMode >= 3 ? LoadLangString(2299) : CString());
  SetDlgItemText(kFirstId, texts.first);
  SetDlgItemText(kSecondId, texts.second);
  SetDlgItemText(kNoId, texts.no);
  if (texts.no.IsEmpty()) GetDlgItem(kNoId)->ShowWindow(SW_HIDE);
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

// Ends the dialog directly and not through OnCancel, which would ask a second time in mode 0.
void CSaveSession::OnNo() { EndDialog(IDCANCEL); }

// Escape ends the dialog as No would; for a recording just
// made that would throw it away on one key, so the save question is asked
// again as a box first, and only its No discards.
void CSaveSession::OnCancel() {
  // Yes saves nothing by itself: it returns to the open dialog, where a button still has to be
  // chosen.
  if (m_nMode <= 0 && ShowAppMessage(m_hWnd, LoadLangString(328), MB_YESNO | MB_ICONQUESTION) == IDYES) return;
  EndDialog(IDCANCEL);
}

LRESULT CSaveSession::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  // Help opens only for a request from a window or control, not from a menu. TRUE is returned in
  // either case, so the message counts as handled.
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kSaveSessionHelpContext);
  return TRUE;
}

/*
 * Shows one of several hints, chosen by number, through a single dialog template built in code.
 * The table kHintKinds maps the number to message, caption and button set, and OnInitDialog
 * applies that entry to the controls. OnClose, OnOK and OnCancel first copy the box into
 * m_bDontShowAgain, then end the dialog. g_strMessage is shared with other code, and a kind with a
 * text of its own overwrites it.
 */
#include "datafiles/CShowFileNamesPopup.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

struct HintKind {
  int kind;
  int messageText;  // 0: the caller's g_strMessage
  int captionText;  // 0: the application title
  bool question;    // Yes/No instead of Close
};

constexpr int kCheckBoxText = 2390;
constexpr int kWarningCaption = 429;

// A new kind needs a line here, or FindKind treats it as unknown: kind 2, for one, has none and
// gets text 543 with a Close button.
const HintKind kHintKinds[] = {
    {CShowFileNamesPopup::kindFileNamesHidden, 306, 305, false},
    {CShowFileNamesPopup::kindChannelSettingChanges, 2415, kWarningCaption, false},
    {CShowFileNamesPopup::kindSwitchToDesignerInReview, 444, 0, true},
    {CShowFileNamesPopup::kindCallersQuestion, 0, 0, true},
    {CShowFileNamesPopup::kindModifyOlderFiles, 2619, 0, true},
    {CShowFileNamesPopup::kindBloodPressureUnitMissing, 2419, 0, true},
    {CShowFileNamesPopup::kindOldOpenGL, 2656, 2657, false},
    {CShowFileNamesPopup::kindNoInternet, 2659, kWarningCaption, false},
};
// A kind the table does not list.
constexpr HintKind kUnknownKind{0, 543, kWarningCaption, false};

const HintKind& FindKind(int kind) {
  for (const HintKind& entry : kHintKinds) {
    if (entry.kind == kind) return entry;
  }
  return kUnknownKind;
}

void RegisterShowFileNamesPopupTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 96;
  const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  // The labels stay empty because OnInitDialog fills them with language texts.
  dialog.items = {
      DialogItemTemplate{CShowFileNamesPopup::kMessageId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 10, 10, 240, 44},
      DialogItemTemplate{CShowFileNamesPopup::kDontShowAgainId, u"Button", u"",
                         WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE, 0, 10, 58, 240, 12},
      // Close takes the place of Sí, which only questions show.
      DialogItemTemplate{CShowFileNamesPopup::kCloseId, u"Button", u"", button | BS_DEFPUSHBUTTON, 0, 140, 76, 50, 14},
      DialogItemTemplate{IDOK, u"Button", u"", button, 0, 140, 76, 50, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", button, 0, 200, 76, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CShowFileNamesPopup::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CShowFileNamesPopup, CDialog)
  ON_BN_CLICKED(CShowFileNamesPopup::kCloseId, &CShowFileNamesPopup::OnClose)
END_MESSAGE_MAP()

CShowFileNamesPopup::CShowFileNamesPopup(CWnd* pParent, int nKind) : CDialog(IDD, pParent), m_nKind(nKind) {
  static const bool registered = (RegisterShowFileNamesPopupTemplate(), true);
  (void)registered;
}

BOOL CShowFileNamesPopup::OnInitDialog() {
  CDialog::OnInitDialog();
  const HintKind& kind = FindKind(m_nKind);
  SetWindowText(kind.captionText != 0 ? LoadLangString(kind.captionText) : g_strAppTitle);
  // The message goes through the program-wide message text, where kind 5's
  // caller has already put its own.
  if (kind.messageText != 0) g_strMessage = LoadLangString(kind.messageText);
  // Here the language text is a format that takes the major number, then the minor. It is loaded
  // afresh so that g_strMessage is not format and target at once.
  if (m_nKind == kindOldOpenGL) g_strMessage.Format(LoadLangString(kind.messageText).GetString(), m_nOpenGLMajor, m_nOpenGLMinor);
  SetDlgItemText(kMessageId, g_strMessage);
  const CString box = BoxText();
  SetDlgItemText(kDontShowAgainId, box);
  if (box.IsEmpty()) {
    // A hidden box is also cleared, so KeepBoxState later stores FALSE for it.
    CheckDlgButton(kDontShowAgainId, BST_UNCHECKED);
    GetDlgItem(kDontShowAgainId)->ShowWindow(SW_HIDE);
  }
  GetDlgItem(IDOK)->ShowWindow(kind.question ? SW_SHOW : SW_HIDE);
  GetDlgItem(IDCANCEL)->ShowWindow(kind.question ? SW_SHOW : SW_HIDE);
  GetDlgItem(kCloseId)->ShowWindow(kind.question ? SW_HIDE : SW_SHOW);
  SetDlgItemText(IDOK, LoadLangString(795));
  SetDlgItemText(IDCANCEL, LoadLangString(958));
  SetDlgItemText(kCloseId, LoadLangString(1004));
  return TRUE;
}

// Empty: no box.
CString CShowFileNamesPopup::BoxText() const {
  // Only the caller's question varies the box: option 0 gives text 2506, option 1 appends text
  // 2590 after a space, and another value, such as 2, gives the empty string that hides the box.
  if (m_nKind != kindCallersQuestion) return LoadLangString(kCheckBoxText);
  if (m_nOption == 0) return LoadLangString(2506);
  if (m_nOption == 1) return LoadLangString(2506) + _T(" ") + LoadLangString(2590);
  return CString();
}

// Must run while the dialog window exists, since the check state lives in the control.
void CShowFileNamesPopup::KeepBoxState() { m_bDontShowAgain = IsDlgButtonChecked(kDontShowAgainId) == BST_CHECKED; }

void CShowFileNamesPopup::OnClose() {
  KeepBoxState();
  // CDialog closes by itself on IDOK and IDCANCEL but not on kCloseId. Ending with IDOK makes a
  // plain hint return the same value as a Yes.
  EndDialog(IDOK);
}

void CShowFileNamesPopup::OnOK() {
  KeepBoxState();
  CDialog::OnOK();
}

void CShowFileNamesPopup::OnCancel() {
  KeepBoxState();
  CDialog::OnCancel();
}

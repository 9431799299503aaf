#include "datafiles/CShowFileNamesPopup.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "win32/DialogTemplate.h"

namespace {

struct HintKind {
  int kind;
  int messageText;
  int captionText;  // 0: the application title
  int okText;       // 0: the template's own
  int cancelText;   // 0: the template's own
};

// Every kind's box is "Don't show me this dialog again", text 2390.
constexpr int kCheckBoxText = 2390;

const HintKind kHintKinds[] = {
    {CShowFileNamesPopup::kindFileNamesHidden, 306, 305, 0, 0},
    {CShowFileNamesPopup::kindChannelSettingChanges, 2415, 429, 0, 0},
    {CShowFileNamesPopup::kindSwitchToDesignerInReview, 444, 0, 795, 958},
    {CShowFileNamesPopup::kindModifyOlderFiles, 2619, 0, 795, 958},
    {CShowFileNamesPopup::kindBloodPressureUnitMissing, 2419, 0, 795, 958},
    {CShowFileNamesPopup::kindOldOpenGL, 2656, 2657, 0, 0},
    {CShowFileNamesPopup::kindNoInternet, 2659, 0, 0, 0},
};

const HintKind* FindKind(int kind) {
  for (const HintKind& entry : kHintKinds) {
    if (entry.kind == kind) return &entry;
  }
  return nullptr;
}

void RegisterShowFileNamesPopupTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 96;
  const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  dialog.items = {
      DialogItemTemplate{CShowFileNamesPopup::kMessageId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 10, 10, 240, 44},
      DialogItemTemplate{CShowFileNamesPopup::kDontShowAgainId, u"Button", u"Don't show me this dialog again",
                         WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 10, 58, 240, 10},
      DialogItemTemplate{IDOK, u"Button", u"OK", button | BS_DEFPUSHBUTTON, 0, 140, 76, 50, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"Cancel", button, 0, 200, 76, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CShowFileNamesPopup::IDD), std::move(dialog));
}

}  // namespace

CShowFileNamesPopup::CShowFileNamesPopup(CWnd* pParent, int nKind) : CDialog(IDD, pParent), m_nKind(nKind) {
  static const bool registered = (RegisterShowFileNamesPopupTemplate(), true);
  (void)registered;
}

BOOL CShowFileNamesPopup::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(g_strAppTitle);
  const HintKind* kind = FindKind(m_nKind);
  if (kind == nullptr) return TRUE;
  if (kind->captionText != 0) SetWindowText(LoadLangString(kind->captionText));
  CString message = LoadLangString(kind->messageText);
  if (m_nKind == kindOldOpenGL) message.Format(LoadLangString(kind->messageText).GetString(), m_nOpenGLMajor, m_nOpenGLMinor);
  SetDlgItemText(kMessageId, message);
  SetDlgItemText(kDontShowAgainId, LoadLangString(kCheckBoxText));
  if (kind->okText != 0) SetDlgItemText(IDOK, LoadLangString(kind->okText));
  if (kind->cancelText != 0) SetDlgItemText(IDCANCEL, LoadLangString(kind->cancelText));
  return TRUE;
}

void CShowFileNamesPopup::KeepBoxState() { m_bDontShowAgain = IsDlgButtonChecked(kDontShowAgainId) == BST_CHECKED; }

void CShowFileNamesPopup::OnOK() {
  KeepBoxState();
  CDialog::OnOK();
}

void CShowFileNamesPopup::OnCancel() {
  KeepBoxState();
  CDialog::OnCancel();
}

#include "datafiles/CShowFileNamesPopup.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "win32/DialogTemplate.h"

namespace {

struct HintKind {
  int kind;
  int messageText;
  int checkBoxText;
  int okText;      // 0: the template's own
  int cancelText;  // 0: the template's own
};

const HintKind kHintKinds[] = {
    {CShowFileNamesPopup::kindModifyOlderFiles, 2619, 2390, 795, 958},
};

const HintKind* FindKind(int kind) {
  for (const HintKind& entry : kHintKinds) {
    if (entry.kind == kind) return &entry;
  }
  return nullptr;
}

void RegisterTemplate() {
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
  static const bool registered = (RegisterTemplate(), true);
  (void)registered;
}

BOOL CShowFileNamesPopup::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(g_strAppTitle);
  const HintKind* kind = FindKind(m_nKind);
  if (kind == nullptr) return TRUE;
  SetDlgItemText(kMessageId, LoadLangString(kind->messageText));
  SetDlgItemText(kDontShowAgainId, LoadLangString(kind->checkBoxText));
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

#include "dialogs/CInputString.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextEnterValue = 512;

void RegisterTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 180;
  dialog.cy = 52;
  dialog.items = {
      DialogItemTemplate{CInputString::kEditId, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0,
                         7, 9, 166, 13},
      DialogItemTemplate{IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 61, 30, 54, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 119, 30, 54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CInputString::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CInputString::CDecimalEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

CInputString::CInputString(CWnd* pParent, int mode, int limit)
    : CDialog(IDD, pParent), mode_(mode), limit_(limit) {
  static const bool registered = (RegisterTemplate(), true);
  (void)registered;
}

bool CInputString::AcceptsDecimalCharacter(TCHAR character, TCHAR decimalSeparator) {
  return (character >= _T('0') && character <= _T('9')) || character == _T('-') || character == decimalSeparator ||
         character == _T('\b');
}

void CInputString::CDecimalEdit::OnChar(UINT nChar, UINT, UINT) {
  if (AcceptsDecimalCharacter(static_cast<TCHAR>(nChar), g_chDecimalSeparator)) Default();
}

void CInputString::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (mode_ == kDecimalMode) DDX_Control(pDX, kEditId, decimalEdit_);
  DDX_Text(pDX, kEditId, m_strText);
}

BOOL CInputString::OnInitDialog() {
  CDialog::OnInitDialog();
  if (mode_ == kDecimalMode) SetWindowText(LoadLangString(kTextEnterValue));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  if (limit_ > 0) SendDlgItemMessage(kEditId, EM_LIMITTEXT, WPARAM(limit_), 0);
  return TRUE;
}

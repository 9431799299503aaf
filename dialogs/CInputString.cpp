#include "dialogs/CInputString.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextEnterValue = 512;

void RegisterInputStringTemplate() {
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
  static const bool registered = (RegisterInputStringTemplate(), true);
  (void)registered;
}

bool CInputString::AcceptsDecimalCharacter(TCHAR character, TCHAR decimalSeparator) {
  return (character >= _T('0') && character <= _T('9')) || character == _T('-') || character == decimalSeparator ||
         character == _T('\b');
}

bool CInputString::AcceptsStartingId(const CString& text, unsigned minimum) {
  if (text.IsEmpty() || text.GetLength() > 10) return false;
  unsigned long long value = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] < _T('0') || text[i] > _T('9')) return false;
    value = value * 10 + unsigned(text[i] - _T('0'));
  }
  return value >= minimum && value <= kMaxClientId;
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
  if (mode_ == kStartingIdMode) {
    SetWindowText(LoadLangString(2512));
    m_strText.Format(_T("%u"), m_nMinimumId);
    SetDlgItemText(kEditId, m_strText);
  }
  if (!m_strPrompt.IsEmpty()) SetWindowText(m_strPrompt);
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  if (limit_ > 0) SendDlgItemMessage(kEditId, EM_LIMITTEXT, WPARAM(limit_), 0);
  return TRUE;
}

void CInputString::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (mode_ == kStartingIdMode && !AcceptsStartingId(m_strText, m_nMinimumId)) {
    CString refusal;
    refusal.Format(LoadLangString(2389), m_nMinimumId);
    ShowAppMessage(m_hWnd, refusal, MB_OK | MB_ICONWARNING);
    return;
  }
  EndDialog(IDOK);
}

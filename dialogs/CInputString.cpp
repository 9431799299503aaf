/*
 * Runs a one-field modal box whose behaviour follows a mode and a limit, both fixed at
 * construction. On opening, the mode picks the caption and the field's length, width and starting
 * text. While the user types, the edit control asks Accepts about each character, and at OK two of
 * the modes check the whole text and keep the box open on a refusal. The answer travels through
 * m_strText, which data exchange copies to and from the field.
 */
#include "dialogs/CInputString.h"

#include <algorithm>
#include <climits>

#include "datafiles/ClientSessionTexts.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/CDataExchange.h"
#include "mfc/COleDateTime.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

// Lengths count characters; widths are pixels, since NarrowField hands them to MoveWindow. Ten
// characters are just enough for kMaxClientId, 2000000000.
constexpr int kNumberLength = 10;
constexpr int kNumberWidth = 75;
constexpr int kLetterWidth = 18;
constexpr int kDateLength = 22;
constexpr int kTextNotADate = 694;
constexpr int kTextIdRange = 2389;
constexpr int kTextIdPrompt = 2512;

int CaptionText(int mode) {
  switch (mode) {
    case CInputString::kTextMode: return 497;
    case CInputString::kDecimalMode: return 512;
    case CInputString::kDateMode: return 549;
    case CInputString::kUserIdMode: return 2102;
    default: return 511;
  }
}

bool IsDigitOrMinus(TCHAR c) { return (c >= _T('0') && c <= _T('9')) || c == _T('-'); }
bool IsLetter(TCHAR c) { return (c >= _T('A') && c <= _T('Z')) || (c >= _T('a') && c <= _T('z')); }

void RegisterInputStringTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 180;
  dialog.cy = 62;
  dialog.items = {
      DialogItemTemplate{CInputString::kPromptId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 4, 166, 16},
      DialogItemTemplate{CInputString::kEditId, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0,
                         7, 22, 166, 13},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 61, 42, 54, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 119, 42, 54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CInputString::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CInputString, CDialog)
  ON_WM_SHOWWINDOW()
  ON_EN_KILLFOCUS(CInputString::kEditId, &CInputString::OnEditKillFocus)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CInputString::CFilteredEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

CInputString::CInputString(CWnd* pParent, int mode, int limit)
    : CDialog(IDD, pParent), m_nMode(uint8_t(mode)), m_nLimit(limit) {
  // A static local is initialised once, so the first box built registers the template and later
  // ones skip it. It must be registered before the window is created from IDD.
  static const bool registered = (RegisterInputStringTemplate(), true);
  (void)registered;
}

bool CInputString::Accepts(int mode, int limit, TCHAR c, TCHAR decimalSeparator) {
  // Backspace reaches the field as a character message too; without this line the number and
  // one-letter fields would refuse it.
  if (c == _T('\b')) return true;
  switch (mode) {
    // A free text or a date takes every character, the control ones too, so
    // that Ctrl+C, Ctrl+V and Ctrl+X reach the field there.
    case kTextMode: return limit == 1 ? IsLetter(c) : true;
    case kDecimalMode: return IsDigitOrMinus(c) || c == decimalSeparator;
    case kDateMode: return true;
    default: return IsDigitOrMinus(c);
  }
}

void CInputString::CFilteredEdit::OnChar(UINT nChar, UINT, UINT) {
  // Default passes the message being handled on to the edit control; when it is not called, the
  // character is dropped.
  if (Accepts(owner->m_nMode, owner->m_nLimit, static_cast<TCHAR>(nChar), g_chDecimalSeparator)) Default();
}

void CInputString::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kEditId, m_edit);
  DDX_Text(pDX, kPromptId, m_strPrompt);
  DDX_Text(pDX, kEditId, m_strText);
}

BOOL CInputString::OnInitDialog() {
  // The base call below runs the data exchange that attaches m_edit, and from then on OnChar may
  // read owner.
  m_edit.owner = this;
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(CaptionText(m_nMode)));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  switch (m_nMode) {
    case kTextMode:
      m_edit.SetLimitText(UINT(m_nLimit));
      if (m_nLimit == 1) {
        m_edit.ModifyStyle(0, ES_UPPERCASE);
        NarrowField(kLetterWidth);
      }
      break;
    case kDateMode:
      m_edit.SetLimitText(kDateLength);
      m_strText = COleDateTime::GetCurrentTime().Format();
      break;
    default:
      m_edit.SetLimitText(kNumberLength);
      NarrowField(kNumberWidth);
      if (m_nMode == kMinimumIntegerMode) {
        m_strPrompt = LoadLangString(kTextIdPrompt);
        m_strText.Format(_T("%u"), unsigned(m_nLimit));
      }
      if (m_nMode == kUserIdMode) m_strText.Format(_T("%u"), unsigned(g_nCurrentUserID));
      break;
  }
  // The exchange in the base call ran before the switch set its prompt and text, so they need a
  // second one to reach the controls.
  UpdateData(FALSE);
  return TRUE;
}

// The field keeps its height and stays centred where it was.
void CInputString::NarrowField(int width) {
  CRect field;
  m_edit.GetWindowRect(&field);
  ScreenToClient(&field);
  // Half the width given up goes to each side: a field at 10 that shrinks from 250 to 75 starts at
  // 10 + 175 / 2 = 97.
  const int left = field.left + (field.Width() - width) / 2;
  m_edit.MoveWindow(left, field.top, width, field.Height());
}

void CInputString::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (show) m_edit.SetFocus();
}

void CInputString::OnEditKillFocus() { UpdateData(TRUE); }

void CInputString::OnOK() {
  // Enter can trigger OK without the field losing focus, so the text is read again before the
  // checks.
  UpdateData(TRUE);
  if (m_nMode == kDateMode && !DateAccepted()) return;
  if (m_nMode == kMinimumIntegerMode && !MinimumAccepted()) return;
  EndDialog(IDOK);
}

bool CInputString::DateAccepted() {
  COleDateTime date;
  // The parsed date serves only as a test and is thrown away; the caller gets the text. On a
  // refusal the prompt becomes the error message and the typed text stays.
  if (ParseDateField(m_hWnd, m_strText, date)) return true;
  m_strPrompt = LoadLangString(kTextNotADate);
  SetDlgItemText(kPromptId, m_strPrompt);
  return false;
}

// The text read as the 32-bit number it gives, saturated as the C
// library's reading does: a number too long for the id column is too big.
bool CInputString::AcceptsStartingId(const CString& text, int minimum) {
  // Reading 64 bits before clamping matters: 4294967297 becomes 2147483647 and is refused, whereas
  // cut to 32 bits it would pass as 1. Empty text reads as 0, so it needs its own test for a
  // minimum of 0 or less.
  const long long read = _ttoi64(text);
  const auto value = static_cast<int32_t>(std::clamp<long long>(read, INT32_MIN, INT32_MAX));
  return !text.IsEmpty() && value >= minimum && value <= int32_t(kMaxClientId);
}

bool CInputString::MinimumAccepted() {
  if (AcceptsStartingId(m_strText, m_nLimit)) return true;
  CString refusal;
  refusal.Format(LoadLangString(kTextIdRange).GetString(), unsigned(m_nLimit));
  ShowAppMessage(m_hWnd, refusal, MB_OK | MB_ICONINFORMATION);
  return false;
}

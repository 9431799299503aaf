#include "mfc/CDataExchange.h"

#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "mfc/CWinApp.h"
#include "win32/Utf.h"

namespace {

// Messages of the list and combo boxes.
constexpr UINT kComboGetCurSel = 0x0147;
constexpr UINT kComboSetCurSel = 0x014E;
constexpr UINT kComboGetLbText = 0x0148;
constexpr UINT kComboGetLbTextLen = 0x0149;
constexpr UINT kComboSelectString = 0x014D;
constexpr UINT kListGetCurSel = 0x0188;
constexpr UINT kListSetCurSel = 0x0186;
constexpr DWORD kComboTypeMask = 0x0003;
constexpr DWORD kComboDropDownList = 0x0003;

CString TextOf(HWND hWnd) {
  CString text;
  CWnd::FromHandle(hWnd)->GetWindowText(text);
  return text;
}

// The message that tells the user what a field wants; %1 and %2 become the
// limits.
[[noreturn]] void Reject(CDataExchange* pDX, LPCTSTR message, const CString& low = CString(),
                         const CString& high = CString()) {
  CString text(message);
  text.Replace(u"%1", low);
  text.Replace(u"%2", high);
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  pDX->Fail();
}

std::string Trimmed(const CString& text) {
  std::string utf8 = win32::ToUtf8(text.GetString());
  const auto first = utf8.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return utf8.substr(first, utf8.find_last_not_of(" \t") - first + 1);
}

// A whole integer with an optional sign, or nothing.
std::optional<long long> ParseInteger(const CString& text) {
  const std::string digits = Trimmed(text);
  if (digits.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(digits.c_str(), &end, 10);
  if (errno || *end) return std::nullopt;
  return value;
}

std::optional<double> ParseReal(const CString& text) {
  const std::string number = Trimmed(text);
  if (number.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (errno || *end) return std::nullopt;
  return value;
}

template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (!pDX->m_bSaveAndValidate) {
    CString text;
    text.Format(std::is_signed_v<T> ? u"%lld" : u"%llu", static_cast<long long>(value));
    ::SetWindowText(control, text);
    return;
  }
  const auto parsed = ParseInteger(TextOf(control));
  const bool fits = parsed && *parsed >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                    *parsed <= static_cast<long long>(std::numeric_limits<T>::max());
  if (!fits) Reject(pDX, std::is_signed_v<T> ? u"Please enter an integer." : u"Please enter a positive integer.");
  value = static_cast<T>(*parsed);
}

template <class T>
void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (!pDX->m_bSaveAndValidate) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    ::SetWindowText(control, win32::FromUtf8(buffer).c_str());
    return;
  }
  const auto parsed = ParseReal(TextOf(control));
  if (!parsed) Reject(pDX, u"Please enter a number.");
  value = static_cast<T>(*parsed);
}

template <class T>
CString NumberText(T number) {
  CString text;
  if constexpr (std::is_floating_point_v<T>) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", std::is_same_v<T, float> ? FLT_DIG : DBL_DIG, static_cast<double>(number));
    text = win32::FromUtf8(buffer).c_str();
  } else {
    text.Format(std::is_signed_v<T> ? u"%lld" : u"%llu", static_cast<long long>(number));
  }
  return text;
}

template <class T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  Reject(pDX, std::is_floating_point_v<T> ? u"Please enter a number between %1 and %2."
                                          : u"Please enter an integer between %1 and %2.",
         NumberText(minVal), NumberText(maxVal));
}

bool IsRadioButton(HWND hWnd) { return (::SendMessage(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0; }

}  // namespace

void AFXAPI AfxThrowUserException() { throw new CUserException(); }

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  m_idLastControl = static_cast<UINT>(nIDC);
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND control = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_idLastControl) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, static_cast<int>(m_idLastControl));
    ::SetFocus(control);
    if (m_bEditLastControl) ::SendMessage(control, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = TextOf(control);
  else
    ::SetWindowText(control, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeInteger(pDX, nIDC, value); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeInteger(pDX, nIDC, value); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeInteger(pDX, nIDC, value); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value) { ExchangeInteger(pDX, nIDC, value); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { ExchangeInteger(pDX, nIDC, value); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value) { ExchangeReal(pDX, nIDC, value, FLT_DIG); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) { ExchangeReal(pDX, nIDC, value, DBL_DIG); }

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
  else
    ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND first = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND button = first; button; button = ::GetWindow(button, GW_HWNDNEXT)) {
    if (button != first && (::GetWindowLongPtr(button, GWL_STYLE) & WS_GROUP)) break;
    if (!IsRadioButton(button)) continue;
    if (pDX->m_bSaveAndValidate) {
      if (::SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessage(control, kComboGetCurSel, 0, 0));
  else
    ::SendMessage(control, kComboSetCurSel, static_cast<WPARAM>(index), 0);
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessage(control, kListGetCurSel, 0, 0));
  else
    ::SendMessage(control, kListSetCurSel, static_cast<WPARAM>(index), 0);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  const bool listOnly = (::GetWindowLongPtr(control, GWL_STYLE) & kComboTypeMask) == kComboDropDownList;
  if (!pDX->m_bSaveAndValidate) {
    // The list item that starts with the text, else the text itself.
    if (::SendMessage(control, kComboSelectString, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) < 0 && !listOnly)
      ::SetWindowText(control, value);
    return;
  }
  if (!listOnly) {
    value = TextOf(control);
    return;
  }
  const LRESULT selected = ::SendMessage(control, kComboGetCurSel, 0, 0);
  value.Empty();
  if (selected < 0) return;
  const int length = static_cast<int>(::SendMessage(control, kComboGetLbTextLen, static_cast<WPARAM>(selected), 0));
  ::SendMessage(control, kComboGetLbText, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(value.GetBuffer(length)));
  value.ReleaseBuffer(length);
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd) return;
  rControl.SubclassWindow(pDX->PrepareCtrl(nIDC));
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) { CheckRange(pDX, value, minVal, maxVal); }
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) { CheckRange(pDX, value, minVal, maxVal); }
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) { CheckRange(pDX, value, minVal, maxVal); }
void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) { CheckRange(pDX, value, minVal, maxVal); }
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) { CheckRange(pDX, value, minVal, maxVal); }
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) { CheckRange(pDX, value, minVal, maxVal); }
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) { CheckRange(pDX, value, minVal, maxVal); }

void AFXAPI DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars) {
  if (!pDX->m_bSaveAndValidate) {
    if (pDX->m_bEditLastControl)
      ::SendDlgItemMessage(pDX->m_pDlgWnd->m_hWnd, static_cast<int>(pDX->m_idLastControl), EM_LIMITTEXT,
                           static_cast<WPARAM>(nChars), 0);
    return;
  }
  if (value.GetLength() <= nChars) return;
  CString limit;
  limit.Format(u"%d", nChars);
  Reject(pDX, u"Please enter no more than %1 characters.", limit);
}

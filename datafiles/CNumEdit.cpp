/*
 * Filters typed characters before the edit control gets them: OnChar calls Default, which inserts
 * the character, only if AcceptsCharacter agrees. That test sees the text and caret as they are
 * before the insertion. Values are read and written by the user's locale, outside the filter.
 */
#include "datafiles/CNumEdit.h"

#include "com/Bstr.h"
#include "com/VarLocale.h"
#include "com/Variant.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/MessageMap.h"

BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

bool IsExponent(TCHAR c) { return c == _T('e') || c == _T('E'); }

}  // namespace

bool CNumEdit::AcceptsCharacter(const CString& text, int caret, TCHAR character, TCHAR decimalSeparator,
                                TCHAR thousandsSeparator) {
  const bool afterExponent = caret > 0 && caret <= text.GetLength() && IsExponent(text[caret - 1]);
  if ((character >= _T('0') && character <= _T('9')) || character == thousandsSeparator || character == _T(' '))
    return true;
  // In "1e" with the caret at 2 a minus is accepted as the exponent's sign; at the front it is
  // accepted for "5" but not for "-5".
  if (character == _T('-'))
    return afterExponent || (caret == 0 && (text.IsEmpty() || text[0] != _T('-')));
  if (IsExponent(character)) {
    const bool afterLeadingMinus = caret == 1 && !text.IsEmpty() && text[0] == _T('-');
    // "12" takes an exponent at its end, but "-" and "1e5" refuse one.
    return caret > 0 && text.FindOneOf(_T("eE")) < 0 && !afterLeadingMinus;
  }
  // Only the text before the caret is searched for an exponent: "12e3" takes a separator at caret
  // 1 and refuses it at 4.
  if (character == decimalSeparator) return text.Find(decimalSeparator) < 0 && text.Left(caret).FindOneOf(_T("eE")) < 0;
  return false;
}

void CNumEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // The caret stands at the end of the selection.
  int start = 0;
  int caret = 0;
  GetSel(start, caret);
  const auto character = static_cast<TCHAR>(nChar);
  // Backspace arrives as a character too, and AcceptsCharacter would refuse it.
  if (character == _T('\b')) {
    Default();
    return;
  }
  CString text;
  GetWindowText(text);
  if (AcceptsCharacter(text, caret, character, g_chDecimalSeparator, g_chThousandSeparator)) Default();
}

double CNumEdit::GetValue() const {
  CString text;
  GetWindowText(text);
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocString(text);
  VARIANT number;
  VariantInit(&number);
  const double value = SUCCEEDED(VariantChangeType(&number, &source, 0, VT_R8)) ? number.dblVal : 0.0;
  // Also frees the string allocated above, whether or not the conversion succeeded.
  VariantClear(&source);
  VariantClear(&number);
  return value;
}

// Written with the decimal separator of the locale GetValue reads with: a
// value shown and read back stays the same number (with "%G"'s point, a
// decimal-comma locale read 4.9 as 49).
void CNumEdit::SetValue(double value) {
  CString text;
  // "%G" keeps six significant digits: 1234567 is shown as 1.23457E+06.
  text.Format(_T("%G"), value);
  const std::u16string decimal = com::NumberLocaleFor(LOCALE_USER_DEFAULT).decimal;
  if (decimal.size() == 1) text.Replace(_T('.'), static_cast<TCHAR>(decimal[0]));
  SetWindowText(text);
}

// An edit control that takes only the characters of a decimal number, as
// the user's locale writes it: digits, the thousands separator, blanks, one
// decimal separator, one exponent and the signs where they may stand.
// Pasted text is not filtered; GetValue then answers 0.
#pragma once

#include "mfc/CEdit.h"

class CNumEdit : public CEdit {
 public:
  // The text as a number, read with the user's locale; 0 when it is none.
  double GetValue() const;
  // The value written with "%G".
  void SetValue(double value);

  // Whether a typed character may go into text with the caret at that
  // position, with those decimal and thousands separators.
  static bool AcceptsCharacter(const CString& text, int caret, TCHAR character, TCHAR decimalSeparator,
                               TCHAR thousandsSeparator);

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};

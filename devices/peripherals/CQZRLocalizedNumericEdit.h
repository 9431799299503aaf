// A numeric edit field of the calibration wizard: it takes digits, minus
// signs and one decimal separator, and reads its text as a decimal number
// with "." as the point whatever the user's locale says.
#pragma once

#include "mfc/CEdit.h"

class CQZRLocalizedNumericEdit : public CEdit {
 public:
  // The text's number (leading white space skipped, read up to the first
  // other character; 0 when nothing converts); it is remembered.
  double GetValue();

  bool Modified() const { return modified_; }
  double LastValue() const { return value_; }

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

 private:
  CString separator_ = u".";
  bool modified_ = false;
  double value_ = 0.0;
};

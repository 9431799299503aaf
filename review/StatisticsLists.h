// Number texts and sort comparisons that the statistics lists share.
#pragma once

#include "mfc/CString.h"
#include "win32/Locale.h"

inline CString Figure(const TCHAR* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

template <class T>
inline int Sign(T a, T b) {
  // Needs only operator<; values without an order, such as a NaN, count as equal.
  return a < b ? -1 : (b < a ? 1 : 0);
}

inline int CompareTexts(const CString& a, const CString& b) {
  const int result =
      CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, a.GetString(), -1, b.GetString(), -1);
  // A failed call (0) counts as equal; 1, 2 and 3 become -1, 0 and 1.
  return result == 0 ? 0 : result - CSTR_EQUAL;
}

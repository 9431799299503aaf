/*
 * Orders two texts or two dates for sorted lists.
 */
#include "review/SortOrder.h"

#include "win32/Locale.h"

int CompareListTexts(const CString& a, const CString& b) {
  // The call answers 1, 2 or 3; less 2, that is -1, 0 or 1.
  return CompareString(LOCALE_USER_DEFAULT, SORT_STRINGSORT | NORM_IGNORECASE, a, -1, b, -1) - 2;
}

int CompareListDates(const COleDateTime& a, const COleDateTime& b) {
  if (a.GetStatus() != COleDateTime::valid || b.GetStatus() != COleDateTime::valid) return 0;
  if (a < b) return -1;
  if (b < a) return 1;
  return 0;
}

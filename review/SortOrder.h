// How the selection dialogs sort their lists: the clicked column, the
// direction and a dialog's own flags packed into the sort call's data, and
// the comparisons of texts (the user's locale, case ignored) and of dates.
#pragma once

#include "mfc/COleDateTime.h"
#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct SortOrder {
  int column = 0;
  bool ascending = true;
  int flags = 0;

  LPARAM Pack() const { return LPARAM((column & 0xFF) | (ascending ? 0x100 : 0) | ((flags & 0xFF) << 16)); }
  static SortOrder Unpack(LPARAM data) {
    return {int(data & 0xFF), (data & 0x100) != 0, int((data >> 16) & 0xFF)};
  }
};

// A list's sort state: clicking the column already sorted flips the
// direction, another column sorts ascending; Reset before a fill's first
// sort makes it ascending.
class CListSortState {
 public:
  void Reset() { m_nColumn = -1; }
  // The order of a click on the column (flags as the comparison wants them).
  SortOrder Click(int column, int flags = 0) {
    m_bAscending = column == m_nColumn ? !m_bAscending : true;
    m_nColumn = column;
    return {column, m_bAscending, flags};
  }

 private:
  int m_nColumn = -1;
  bool m_bAscending = true;
};

// -1, 0 or 1 in the user's locale's order, case ignored, punctuation kept.
int CompareListTexts(const CString& a, const CString& b);
// -1 when a is earlier, 1 when later, else 0 (an invalid date is neither).
int CompareListDates(const COleDateTime& a, const COleDateTime& b);

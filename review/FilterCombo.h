// The filter combo boxes of the selection dialogs (suites, channel-set and
// screen categories): one entry per value met, compared without regard to
// case, plus two special entries whose texts begin with a blank: one that
// shows everything and one for files whose field is empty. Each entry's
// item data tells its kind; the special entries are found by that, never by
// position, since a sorted box puts them where their text falls.
#pragma once

#include "mfc/CComboBox.h"
#include "mfc/CString.h"

enum TFilterKind : DWORD_PTR { filterValue = 0, filterEmpty = 1, filterAll = 2 };

// One blank followed by the language text of that number.
CString FilterEntryText(int textNumber);
// Whether a file whose field holds value passes the entry of that text and kind.
bool PassesFilter(const CString& value, const CString& entryText, DWORD_PTR kind);
// The first entry of that kind, or CB_ERR.
int FindFilterEntry(const CComboBox& combo, DWORD_PTR kind);
// The entry's text for a file's field: the empty-value entry's text (a
// blank and text emptyText) for an empty value, else the value.
CString FilterTextOf(const CString& value, int emptyText);
// The kind of the entry chosen in the box (the first when none is), with
// its text; filterAll for an empty box.
DWORD_PTR ChosenFilter(CComboBox& combo, CString& text);

// Fills a box entry by entry: the all-entry comes before the first value,
// the empty-value entry stands for every empty value, and an entry whose
// text equals the preselected text (case ignored) is selected as it is added.
class CFilterComboFill {
 public:
  CFilterComboFill(CComboBox& combo, const CString& preselect, int allText, int emptyText);

  void Add(const CString& value);
  // After the last value: when no entry was preselected, selects the first
  // all-entry (when there is one). Answers whether the box has a selection,
  // with its text.
  bool Finish(CString& selectedText);
  bool AddedAny() const { return m_bAddedAny; }

 private:
  bool Holds(const CString& value) const;
  void Append(const CString& text, DWORD_PTR kind);

  CComboBox& m_combo;
  CString m_strPreselect;
  CString m_strSelected;
  int m_nAllText;
  int m_nEmptyText;
  bool m_bAddedAny = false;
  bool m_bEmptyAdded = false;
  bool m_bSelected = false;
};

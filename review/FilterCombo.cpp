/*
 * Fills filter boxes with distinct values and tests files against the chosen entry.
 * CFilterComboFill takes the values one at a time through Add and settles the selection in Finish,
 * while the free functions read the box afterwards. Both sides rely on the kind stored as item
 * data.
 */
#include "review/FilterCombo.h"

#include "datafiles/LanguageTexts.h"

CString FilterEntryText(int textNumber) { return _T(" ") + LoadLangString(textNumber); }

bool PassesFilter(const CString& value, const CString& entryText, DWORD_PTR kind) {
  if (kind == filterAll) return true;
  if (kind == filterEmpty) return value.IsEmpty();
  return value.CompareNoCase(entryText) == 0;
}

int FindFilterEntry(const CComboBox& combo, DWORD_PTR kind) {
  for (int i = 0; i < combo.GetCount(); ++i)
    if (combo.GetItemData(i) == kind) return i;
  return CB_ERR;
}

CString FilterTextOf(const CString& value, int emptyText) { return value.IsEmpty() ? FilterEntryText(emptyText) : value; }

DWORD_PTR ChosenFilter(CComboBox& combo, CString& text) {
  // A box without a selection is given its first entry; the second query still fails if the box is
  // empty.
  if (combo.GetCurSel() == CB_ERR) combo.SetCurSel(0);
  const int selection = combo.GetCurSel();
  if (selection == CB_ERR) return filterAll;
  combo.GetLBText(selection, text);
  return combo.GetItemData(selection);
}

CFilterComboFill::CFilterComboFill(CComboBox& combo, const CString& preselect, int allText, int emptyText)
    : m_combo(combo), m_strPreselect(preselect), m_nAllText(allText), m_nEmptyText(emptyText) {}

bool CFilterComboFill::Holds(const CString& value) const {
  if (value.IsEmpty()) return m_bEmptyAdded;
  for (int i = 0; i < m_combo.GetCount(); ++i) {
    // The special entries are passed over, so a value that happens to read like one of them still
    // gets its own entry.
    if (m_combo.GetItemData(i) != filterValue) continue;
    CString text;
    m_combo.GetLBText(i, text);
    if (text.CompareNoCase(value) == 0) return true;
  }
  return false;
}

void CFilterComboFill::Append(const CString& text, DWORD_PTR kind) {
  // A sorted box answers where it put the entry.
  const int index = m_combo.AddString(text);
  m_combo.SetItemData(index, kind);
  if (text.CompareNoCase(m_strPreselect) == 0) {
    m_combo.SetCurSel(index);
    m_strSelected = text;
    m_bSelected = true;
  }
}

void CFilterComboFill::Add(const CString& value) {
  if (Holds(value)) return;
  // Added with the first value only, so a box that receives no value stays empty and Finish
  // answers false.
  if (!m_bAddedAny) Append(FilterEntryText(m_nAllText), filterAll);
  m_bAddedAny = true;
  if (value.IsEmpty()) {
    Append(FilterEntryText(m_nEmptyText), filterEmpty);
    m_bEmptyAdded = true;
  } else {
    Append(value, filterValue);
  }
}

bool CFilterComboFill::Finish(CString& selectedText) {
  // Entries sorted in later may have moved the preselected one.
  const int chosen = m_bSelected ? m_combo.FindStringExact(-1, m_strSelected) : FindFilterEntry(m_combo, filterAll);
  if (chosen == CB_ERR) return false;
  m_combo.SetCurSel(chosen);
  m_combo.GetLBText(m_combo.GetCurSel(), selectedText);
  return true;
}

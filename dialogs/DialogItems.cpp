#include "dialogs/DialogItems.h"

#include "datafiles/MessageBoxes.h"

void ShowDlgItems(CWnd& dialog, std::initializer_list<int> ids, bool show) {
  for (int id : ids) {
    if (CWnd* item = dialog.GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

void EnableDlgItems(CWnd& dialog, std::initializer_list<int> ids, bool enable) {
  for (int id : ids) {
    if (CWnd* item = dialog.GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
  }
}

void RefuseEditValue(CDialog& dialog, CEdit& edit, const CString& text, UINT icon) {
  ShowAppMessage(dialog.m_hWnd, text, MB_OK | icon);
  dialog.GotoDlgCtrl(&edit);
  edit.SetSel(0, -1);
}

CString FormatInserts(const CString& pattern, std::initializer_list<CString> inserts) {
  CString text = pattern;
  int number = 1;
  for (const CString& insert : inserts) {
    for (const char16_t* kind : {u"s", u"d"}) {
      CString marker;
      marker.Format(u"%%%d!%s!", number, kind);
      text.Replace(marker, insert);
    }
    ++number;
  }
  return text;
}

int FindExactEntry(CComboBox& combo, const CString& text) {
  CString entry;
  for (int i = 0; i < combo.GetCount(); ++i) {
    combo.GetLBText(i, entry);
    if (entry == text) return i;
  }
  return CB_ERR;
}

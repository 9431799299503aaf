// The combo box wrapper.
#pragma once

#include "mfc/OwnerDrawnItemsWnd.h"
#include "win32/Ctl.h"

// Turns each call into one CB_ message; the items live in the control, not here. Indexes are
// 0-based, and CB_ERR (-1) reports a bad index or a search without a match.
class CComboBox : public OwnerDrawnItemsWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_COMBOBOX, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int GetCount() const { return Int(SendMessage(CB_GETCOUNT)); }
  // In a sorted box the control picks the place, so use the returned index, not the old count.
  // InsertString does not sort, and its index -1 appends.
  int AddString(LPCTSTR lpszString) { return Int(SendMessage(CB_ADDSTRING, 0, Text(lpszString))); }
  int InsertString(int nIndex, LPCTSTR lpszString) { return Int(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), Text(lpszString))); }
  // Answers how many items remain, not the deleted index.
  int DeleteString(UINT nIndex) { return Int(SendMessage(CB_DELETESTRING, nIndex)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  // The caller's buffer must hold GetLBTextLen characters plus the terminating null.
  int GetLBText(int nIndex, LPTSTR lpszText) const { return Int(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText))); }
  void GetLBText(int nIndex, CString& rString) const {
    const int length = GetLBTextLen(nIndex);
    // A bad index gives -1. The string is emptied so that the caller does not go on with its
    // former text.
    if (length < 0) {
      rString.Empty();
      return;
    }
    // A text of 5 characters needs a buffer of 6 for the null; ReleaseBuffer then sets the length
    // back to 5.
    GetLBText(nIndex, rString.GetBuffer(length + 1));
    rString.ReleaseBuffer(length);
  }
  int GetLBTextLen(int nIndex) const { return Int(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex))); }
  // A bad index yields -1 converted to DWORD_PTR, which looks the same as a stored value of all
  // one bits.
  DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex))); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) { return Int(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData))); }
  void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
  int GetCurSel() const { return Int(SendMessage(CB_GETCURSEL)); }
  // Index -1 clears the selection, and the answer is then CB_ERR although nothing failed.
  int SetCurSel(int nSelect) { return Int(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
  // Matches by prefix, starting after nStartAfter and wrapping round; -1 searches from the top.
  // FindStringExact compares the whole text.
  int FindString(int nStartAfter, LPCTSTR lpszString) const { return Int(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), Text(lpszString))); }
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return Int(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), Text(lpszFind))); }
  int SelectString(int nStartAfter, LPCTSTR lpszString) { return Int(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), Text(lpszString))); }
  void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt)); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
  BOOL LimitText(int nMaxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars))); }
  // Start is in the low word and end in the high word: a selection from 2 to 5 gives 0x00050002.
  DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
  BOOL SetEditSel(int nStartChar, int nEndChar) { return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar))); }
  int GetItemHeight(int nIndex) const { return Int(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex))); }
  int SetItemHeight(int nIndex, UINT cyItemHeight) { return Int(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight)); }
  int GetTopIndex() const { return Int(SendMessage(CB_GETTOPINDEX)); }
  int SetTopIndex(int nIndex) { return Int(SendMessage(CB_SETTOPINDEX, static_cast<WPARAM>(nIndex))); }

 private:
  static int Int(LRESULT result) { return static_cast<int>(result); }
  static LPARAM Text(LPCTSTR text) { return reinterpret_cast<LPARAM>(text); }
};

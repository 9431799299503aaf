// The list box wrapper.
#pragma once

#include "mfc/OwnerDrawnItemsWnd.h"
#include "win32/Ctl.h"

// Each method packs its arguments into one LB_ message, so the items and the selection live in the
// control. Failures come back as the control's negative codes, such as LB_ERR (-1).
class CListBox : public OwnerDrawnItemsWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTBOX, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int GetCount() const { return Int(SendMessage(LB_GETCOUNT)); }
  // In a sorted list box the item goes to its sorted place, so use the returned index.
  // InsertString does not sort, and its index -1 appends.
  int AddString(LPCTSTR lpszItem) { return Int(SendMessage(LB_ADDSTRING, 0, Text(lpszItem))); }
  int InsertString(int nIndex, LPCTSTR lpszItem) { return Int(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), Text(lpszItem))); }
  int DeleteString(UINT nIndex) { return Int(SendMessage(LB_DELETESTRING, nIndex)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  // The buffer must hold GetTextLen(nIndex) characters plus the terminator; no size is passed to
  // the control.
  int GetText(int nIndex, LPTSTR lpszBuffer) const { return Int(SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer))); }
  void GetText(int nIndex, CString& rString) const {
    const int length = GetTextLen(nIndex);
    // A bad index gives LB_ERR, which must not reach GetBuffer as a size.
    if (length < 0) {
      rString.Empty();
      return;
    }
    // A text of 5 characters asks for 6, leaving room for the terminator, and is then released at
    // length 5.
    GetText(nIndex, rString.GetBuffer(length + 1));
    rString.ReleaseBuffer(length);
  }
  int GetTextLen(int nIndex) const { return Int(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex))); }
  // Not passed through Int, which would cut a 64-bit pointer down to 32 bits.
  DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex))); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) { return Int(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData))); }
  void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
  int GetCurSel() const { return Int(SendMessage(LB_GETCURSEL)); }
  // An index of -1 clears the selection, and the control then answers LB_ERR although nothing
  // failed.
  int SetCurSel(int nSelect) { return Int(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
  int GetSel(int nIndex) const { return Int(SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex))); }
  // Here the state goes in wParam and the index in lParam, the reverse of the other index
  // messages. Index -1 applies to every item of a multiple-selection box.
  int SetSel(int nIndex, BOOL bSelect = TRUE) { return Int(SendMessage(LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex)); }
  int GetSelCount() const { return Int(SendMessage(LB_GETSELCOUNT)); }
  int GetSelItems(int nMaxItems, LPINT rgIndex) const { return Int(SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex))); }
  int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) {
    // Both ends share one 32-bit value: items 2 to 5 travel as 0x00050002, so indexes above 65535
    // do not fit.
    return Int(SendMessage(LB_SELITEMRANGE, static_cast<WPARAM>(bSelect), MAKELPARAM(nFirstItem, nLastItem)));
  }
  int FindString(int nStartAfter, LPCTSTR lpszItem) const { return Int(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), Text(lpszItem))); }
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return Int(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), Text(lpszFind))); }
  int SelectString(int nStartAfter, LPCTSTR lpszItem) { return Int(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), Text(lpszItem))); }
  int GetTopIndex() const { return Int(SendMessage(LB_GETTOPINDEX)); }
  int SetTopIndex(int nIndex) { return Int(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex))); }
  int GetCaretIndex() const { return Int(SendMessage(LB_GETCARETINDEX)); }
  // The second argument is accepted but ignored.
  int SetCaretIndex(int nIndex, BOOL = TRUE) { return Int(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(nIndex))); }
  int GetItemHeight(int nIndex) const { return Int(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex))); }
  int SetItemHeight(int nIndex, UINT cyItemHeight) { return Int(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELPARAM(cyItemHeight, 0))); }
  int GetItemRect(int nIndex, LPRECT lpRect) const { return Int(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect))); }
  UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    const LRESULT result = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    // The low word is the nearest item's index, the high word is nonzero when the point lies
    // outside the client area.
    bOutside = HIWORD(result) != 0;
    return LOWORD(result);
  }

 private:
  static int Int(LRESULT result) { return static_cast<int>(result); }
  static LPARAM Text(LPCTSTR text) { return reinterpret_cast<LPARAM>(text); }
};

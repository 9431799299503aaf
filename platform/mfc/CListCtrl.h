// The list view wrapper.
#pragma once

#include "mfc/CHeaderCtrl.h"
#include "mfc/CWnd.h"
#include "win32/Ctl.h"

class CImageList;

// Items, columns and selection live in the control; the methods translate calls into LVM_
// messages. The convenience overloads fill a zeroed LVCOLUMN or LVITEM and pass it to the overload
// that sends it. The only state kept here is the wrapper for the header window.
class CListCtrl : public CWnd {
 public:
  // This body runs before m_header is destroyed, so that member's destructor finds no window
  // handle and leaves the list view's header alone.
  ~CListCtrl() override { m_header.m_hWnd = nullptr; }

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
  }

  // Columns.
  int InsertColumn(int nCol, const LVCOLUMN* pColumn) { return Int(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn))); }
  // A width or subitem of -1 means "not given": its mask bit stays clear and the control ignores
  // the field. InsertColumn(0, title) thus sends only LVCF_TEXT and LVCF_FMT.
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    // The structure also serves for reading, hence its non-const pointer; on insertion the control
    // only reads the text.
    column.pszText = const_cast<LPTSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    if (nWidth != -1) {
      column.mask |= LVCF_WIDTH;
      column.cx = nWidth;
    }
    if (nSubItem != -1) {
      column.mask |= LVCF_SUBITEM;
      column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
  }
  BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol))); }
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const { return static_cast<BOOL>(SendMessage(LVM_GETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn))); }
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn))); }
  int GetColumnWidth(int nCol) const { return Int(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol))); }
  // The width travels in the low 16 bits, so LVSCW_AUTOSIZE (-1) goes out as 0xFFFF.
  BOOL SetColumnWidth(int nCol, int cx) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0))); }

  // Items.
  int GetItemCount() const { return Int(SendMessage(LVM_GETITEMCOUNT)); }
  BOOL SetItemCount(int nItems) { return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems))); }
  // Answers the index the item really got, which can differ from the one asked for when the list
  // sorts itself, or -1 on failure.
  int InsertItem(const LVITEM* pItem) { return Int(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
  int InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
  int InsertItem(int nItem, LPCTSTR lpszItem, int nImage) { return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0); }
  // nMask decides which of the other arguments count; a value whose bit is missing is ignored.
  int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
  }
  // Later items move down by one, so a loop that deletes by index should run from the last item to
  // the first.
  BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  BOOL GetItem(LVITEM* pItem) const { return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItem(const LVITEM* pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask, LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
  }
  CString GetItemText(int nItem, int nSubItem) const {
    // Holds 1023 characters and the terminator; longer text is cut off. Zeroed so that the string
    // is empty if the control writes nothing.
    TCHAR buffer[1024] = {};
    GetItemText(nItem, nSubItem, buffer, 1024);
    return CString(buffer);
  }
  int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    LVITEM item{};
    // LVM_GETITEMTEXT takes the item index in wParam, so only the subitem and the buffer need to
    // be set here.
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return Int(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
  }
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPTSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
  }
  DWORD_PTR GetItemData(int nItem) const {
    // Zeroed first, so lParam is 0 rather than garbage if GetItem does not fill it in.
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    GetItem(&item);
    return static_cast<DWORD_PTR>(item.lParam);
  }
  // With LVIF_PARAM as the only mask bit, the null text and zero image passed here change nothing
  // in the item.
  BOOL SetItemData(int nItem, DWORD_PTR dwData) { return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData)); }
  UINT GetItemState(int nItem, UINT nMask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask)); }
  // Only the bits in nMask change, the rest of the item's state stays. An index of -1 applies the
  // change to all items.
  BOOL SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM item{};
    item.state = nState;
    item.stateMask = nMask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
  }
  BOOL GetCheck(int nItem) const { return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) > 0; }
  BOOL SetCheck(int nItem, BOOL fCheck = TRUE) {
    // The check box is a state image: 1 is unchecked, 2 is checked. The macro shifts the index
    // left by 12 bits, so checked becomes 0x2000 and unchecked 0x1000.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
  }

  // Selection and search.
  int GetNextItem(int nItem, int nFlags) const { return Int(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0))); }
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  // POSITION walks the selection: the index plus one, null at the end.
  POSITION GetFirstSelectedItemPosition() const { return PositionOf(GetNextItem(-1, LVNI_SELECTED)); }
  // With items 0 and 3 selected, the first position is 1. This call answers 0 and sets pos to 4,
  // the next answers 3 and sets pos to null. Call it only with a non-null pos. The following item
  // is looked up before returning, so the caller may deselect the returned one, but deleting it
  // shifts the indexes that pos stands for.
  int GetNextSelectedItem(POSITION& pos) const {
    const int index = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    pos = PositionOf(GetNextItem(index, LVNI_SELECTED));
    return index;
  }
  int GetSelectionMark() const { return Int(SendMessage(LVM_GETSELECTIONMARK)); }
  BOOL SetInsertMark(LPLVINSERTMARK plvim) { return static_cast<BOOL>(SendMessage(LVM_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(plvim))); }
  BOOL GetInsertMark(LPLVINSERTMARK plvim) const { return static_cast<BOOL>(SendMessage(LVM_GETINSERTMARK, 0, reinterpret_cast<LPARAM>(plvim))); }
  // The icon view's distance between icons; answers the one before.
  CSize SetIconSpacing(int cx, int cy) {
    const LRESULT old = SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(cx, cy));
    // The old spacing comes back packed, with the width in the low word and the height in the high
    // word.
    return CSize(LOWORD(old), HIWORD(old));
  }
  BOOL Scroll(CSize size) { return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy)); }
  int SetSelectionMark(int iIndex) { return Int(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex)); }
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const { return Int(SendMessage(LVM_FINDITEM, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(pFindInfo))); }
  // The callback receives the lParam values of the two items, so each item needs item data that
  // identifies it.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) { return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare))); }
  // Unlike SortItems, the callback receives the current indexes of the two items.
  BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) { return static_cast<BOOL>(SendMessage(LVM_SORTITEMSEX, dwData, reinterpret_cast<LPARAM>(pfnCompare))); }
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK)); }

  // View.
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  // The zero wParam means no mask, so the whole set of extended styles is replaced. To add one,
  // combine it with GetExtendedStyle() first. Answers the previous styles.
  DWORD SetExtendedStyle(DWORD dwNewStyle) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle)); }
  DWORD GetView() const { return static_cast<DWORD>(SendMessage(LVM_GETVIEW)); }
  int SetView(int iView) { return Int(SendMessage(LVM_SETVIEW, static_cast<WPARAM>(iView))); }
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    // The rectangle is also an input: its left field tells the control which part of the item to
    // measure, so lpRect must not be null and its old contents are lost.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
  }
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
    // The message reads its request from the rectangle: left carries the area code and top the
    // subitem index.
    RECT rect{nArea, iSubItem, 0, 0};
    const BOOL ok = static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&rect)));
    // Assigned even when the message fails, so test the result before using ref.
    ref = rect;
    return ok;
  }
  int HitTest(LVHITTESTINFO* pHitTestInfo) const { return Int(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo))); }
  // Answers -1 when no item is at the point; the flags then tell where the point lies.
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const {
    LVHITTESTINFO hit{};
    hit.pt = pt;
    const int index = HitTest(&hit);
    if (pFlags) *pFlags = hit.flags;
    return index;
  }
  // Also fills in the subitem, which HitTest does not report.
  int SubItemHitTest(LVHITTESTINFO* pInfo) { return Int(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo))); }
  int GetTopIndex() const { return Int(SendMessage(LVM_GETTOPINDEX)); }
  int GetCountPerPage() const { return Int(SendMessage(LVM_GETCOUNTPERPAGE)); }
  COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
  BOOL SetBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr))); }
  COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
  BOOL SetTextColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr))); }
  COLORREF GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
  BOOL SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr))); }
  BOOL RedrawItems(int nFirst, int nLast) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast)); }
  BOOL Update(int nItem) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(nItem))); }
  CImageList* GetImageList(int nImageList) const;
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);

  // The header control over the columns (report view).
  CHeaderCtrl* GetHeaderCtrl() {
    // The list view owns the header window; this object only speaks to it.
    m_header.m_hWnd = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    // Null when the control has no header, so callers must check it. The pointer is to a member
    // and must not outlive this object.
    return m_header.m_hWnd ? &m_header : nullptr;
  }
  // A virtual list (LVS_OWNERDATA) has this many items.
  BOOL SetItemCountEx(int iCount, DWORD dwFlags = LVSICF_NOINVALIDATEALL) {
    // Differs from SetItemCount in passing flags in lParam; the default keeps the control from
    // repainting everything when the count changes.
    return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(iCount), static_cast<LPARAM>(dwFlags)));
  }

  // Owner-drawn report rows (the parent hands this on, see CWnd::OnDrawItem).
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  // Takes only WM_DRAWITEM and leaves other messages to CWnd. Returning TRUE marks the message as
  // handled, even if DrawItem is not overridden and draws nothing. pResult may be null.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }

 private:
  // Borrows its handle, which GetHeaderCtrl asks for afresh on each call.
  CHeaderCtrl m_header;
  static int Int(LRESULT result) { return static_cast<int>(result); }
  // Adding one keeps item 0 apart from the null position, and turns the "none" answer of -1 into
  // null.
  static POSITION PositionOf(int index) { return reinterpret_cast<POSITION>(static_cast<INT_PTR>(index + 1)); }
};

// The status bar control wrapper.
#pragma once

#include "mfc/CWnd.h"
#include "win32/Ctl.h"

class CStatusBarCtrl : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(STATUSCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  BOOL SetParts(int nParts, int* pWidths) { return static_cast<BOOL>(SendMessage(SB_SETPARTS, static_cast<WPARAM>(nParts), reinterpret_cast<LPARAM>(pWidths))); }
  int GetParts(int nParts, int* pParts) const { return static_cast<int>(SendMessage(SB_GETPARTS, static_cast<WPARAM>(nParts), reinterpret_cast<LPARAM>(pParts))); }
  BOOL SetText(LPCTSTR lpszText, int nPane, int nType) {
    return static_cast<BOOL>(SendMessage(SB_SETTEXT, static_cast<WPARAM>(nPane | nType), reinterpret_cast<LPARAM>(lpszText)));
  }
  CString GetText(int nPane, int* pType = nullptr) const {
    const LRESULT length = SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(nPane));
    CString text;
    const int count = LOWORD(length);
    SendMessage(SB_GETTEXT, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(text.GetBuffer(count + 1)));
    text.ReleaseBuffer(count);
    if (pType) *pType = HIWORD(length);
    return text;
  }
  int GetTextLength(int nPane, int* pType = nullptr) const {
    const LRESULT length = SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(nPane));
    if (pType) *pType = HIWORD(length);
    return LOWORD(length);
  }
  BOOL GetRect(int nPane, LPRECT lpRect) const { return static_cast<BOOL>(SendMessage(SB_GETRECT, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(lpRect))); }
  void SetSimple(BOOL bSimple = TRUE) { SendMessage(SB_SIMPLE, static_cast<WPARAM>(bSimple)); }
  BOOL IsSimple() const { return static_cast<BOOL>(SendMessage(SB_ISSIMPLE)); }
  void SetMinHeight(int nMin) { SendMessage(SB_SETMINHEIGHT, static_cast<WPARAM>(nMin)); }
  BOOL SetIcon(int nPane, HICON hIcon) { return static_cast<BOOL>(SendMessage(SB_SETICON, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(hIcon))); }
  HICON GetIcon(int nPane) const { return reinterpret_cast<HICON>(SendMessage(SB_GETICON, static_cast<WPARAM>(nPane))); }
  void SetTipText(int nPane, LPCTSTR pszTipText) { SendMessage(SB_SETTIPTEXT, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(pszTipText)); }
  CString GetTipText(int nPane) const {
    TCHAR buffer[256] = {};
    SendMessage(SB_GETTIPTEXT, MAKEWPARAM(nPane, 256), reinterpret_cast<LPARAM>(buffer));
    return CString(buffer);
  }

  // Owner-drawn panes (SBT_OWNERDRAW): the parent hands this on, see
  // CWnd::OnDrawItem.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
};

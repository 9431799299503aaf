// The tool bar control wrapper.
#pragma once

#include "mfc/CWnd.h"
#include "win32/Ctl.h"

class CToolBarCtrl : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CWnd::Create(TOOLBARCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
  }
  BOOL AddButtons(int nNumButtons, LPCTBBUTTON lpButtons) {
    return static_cast<BOOL>(SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(lpButtons)));
  }
  BOOL InsertButton(int nIndex, LPCTBBUTTON lpButton) {
    return static_cast<BOOL>(SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
  }
  BOOL DeleteButton(int nIndex) { return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex))); }
  int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
  BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const {
    return static_cast<BOOL>(SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
  }
  UINT CommandToIndex(UINT nID) const { return static_cast<UINT>(SendMessage(TB_COMMANDTOINDEX, nID)); }
  BOOL EnableButton(int nID, BOOL bEnable = TRUE) { return Flag(TB_ENABLEBUTTON, nID, bEnable); }
  BOOL CheckButton(int nID, BOOL bCheck = TRUE) { return Flag(TB_CHECKBUTTON, nID, bCheck); }
  BOOL PressButton(int nID, BOOL bPress = TRUE) { return Flag(TB_PRESSBUTTON, nID, bPress); }
  BOOL HideButton(int nID, BOOL bHide = TRUE) { return Flag(TB_HIDEBUTTON, nID, bHide); }
  BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE) { return Flag(TB_INDETERMINATE, nID, bIndeterminate); }
  BOOL IsButtonEnabled(int nID) const { return Query(TB_ISBUTTONENABLED, nID); }
  BOOL IsButtonChecked(int nID) const { return Query(TB_ISBUTTONCHECKED, nID); }
  BOOL IsButtonPressed(int nID) const { return Query(TB_ISBUTTONPRESSED, nID); }
  BOOL IsButtonHidden(int nID) const { return Query(TB_ISBUTTONHIDDEN, nID); }
  BOOL IsButtonIndeterminate(int nID) const { return Query(TB_ISBUTTONINDETERMINATE, nID); }
  BOOL SetState(int nID, UINT nState) { return static_cast<BOOL>(SendMessage(TB_SETSTATE, static_cast<WPARAM>(nID), MAKELPARAM(nState, 0))); }
  int GetState(int nID) const { return static_cast<int>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(nID))); }
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
    return static_cast<BOOL>(SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
  }
  BOOL GetRect(int nID, LPRECT lpRect) const { return static_cast<BOOL>(SendMessage(TB_GETRECT, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(lpRect))); }
  int GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const {
    return static_cast<int>(SendMessage(TB_GETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)));
  }
  BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi) {
    return static_cast<BOOL>(SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)));
  }
  BOOL SetButtonSize(CSize size) { return static_cast<BOOL>(SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy))); }
  BOOL SetBitmapSize(CSize size) { return static_cast<BOOL>(SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy))); }
  CSize GetButtonSize() const {
    const LRESULT size = SendMessage(TB_GETBUTTONSIZE);
    return CSize(LOWORD(size), HIWORD(size));
  }
  void AutoSize() { SendMessage(TB_AUTOSIZE); }
  int GetRows() const { return static_cast<int>(SendMessage(TB_GETROWS)); }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE)); }
  DWORD SetExtendedStyle(DWORD dwExStyle) { return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, dwExStyle)); }
  HIMAGELIST GetImageList() const { return reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST)); }
  void SetToolTips(CWnd* pTip) { SendMessage(TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(SafeHwnd(pTip))); }

 private:
  BOOL Flag(UINT message, int id, BOOL on) { return static_cast<BOOL>(SendMessage(message, static_cast<WPARAM>(id), MAKELPARAM(on, 0))); }
  BOOL Query(UINT message, int id) const { return SendMessage(message, static_cast<WPARAM>(id)) > 0; }
};

// The tooltip control wrapper.
#pragma once

#include "mfc/CWnd.h"
#include "win32/Ctl.h"

class CToolTipCtrl : public CWnd {
 public:
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0) {
    return CWnd::CreateEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, SafeHwnd(pParentWnd), nullptr);
  }
  // Without a rectangle or id the tool is the whole window (TTF_IDISHWND).
  BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0) {
    const bool wholeWindow = !lpRectTool && !nIDTool;
    TTTOOLINFO info = Describe(pWnd, wholeWindow ? reinterpret_cast<UINT_PTR>(SafeHwnd(pWnd)) : nIDTool);
    info.lpszText = const_cast<LPTSTR>(lpszText);
    if (lpRectTool) info.rect = *lpRectTool;
    if (wholeWindow) info.uFlags |= TTF_IDISHWND;
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
  }
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0) {
    TTTOOLINFO info = Describe(pWnd, nIDTool ? nIDTool : reinterpret_cast<UINT_PTR>(SafeHwnd(pWnd)));
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
  }
  void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0) {
    TTTOOLINFO info = Describe(pWnd, nIDTool ? nIDTool : reinterpret_cast<UINT_PTR>(SafeHwnd(pWnd)));
    info.lpszText = const_cast<LPTSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
  }
  void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const {
    TCHAR buffer[256] = {};
    TTTOOLINFO info = Describe(pWnd, nIDTool ? nIDTool : reinterpret_cast<UINT_PTR>(SafeHwnd(pWnd)));
    info.lpszText = buffer;
    SendMessage(TTM_GETTEXT, 256, reinterpret_cast<LPARAM>(&info));
    str = buffer;
  }
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
  void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(bActivate)); }
  void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
  void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay)); }
  void SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, iTime); }
  int GetDelayTime(DWORD dwDuration) const { return static_cast<int>(SendMessage(TTM_GETDELAYTIME, dwDuration)); }
  int SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
  void Pop() { SendMessage(TTM_POP); }
  void Popup() { SendMessage(TTM_POPUP); }
  void Update() { SendMessage(TTM_UPDATE); }

 private:
  static TTTOOLINFO Describe(CWnd* pWnd, UINT_PTR id) {
    TTTOOLINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = SafeHwnd(pWnd);
    info.uId = id;
    return info;
  }
};

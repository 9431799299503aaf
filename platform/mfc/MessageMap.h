// Message maps: the tables through which a CCmdTarget finds the member that
// handles a window message, a command or a control notification.
//
//   // in the class:  DECLARE_MESSAGE_MAP()
//   BEGIN_MESSAGE_MAP(CLauncherDlg, CDialog)
//     ON_WM_TIMER()
//     ON_BN_CLICKED(IDC_START, &CLauncherDlg::OnStart)
//     ON_UPDATE_COMMAND_UI(ID_SESSION_STOP, &CLauncherDlg::OnUpdateStop)
//     ON_REGISTERED_MESSAGE(stimulusFullScreen, &CLauncherDlg::OnStimulus)
//   END_MESSAGE_MAP()
//
// Members are named as pointers to members (&Class::Member), as standard C++
// requires. Each entry holds a small function that unpacks the message into
// the member's arguments, so a handler with the wrong signature does not
// compile. The ON_WM_ entries call the member of the standard name (OnSize,
// OnTimer, ...) that the class or one of its bases declares; CWnd declares
// them all, passing the message on to the default procedure.
#pragma once

#include "win32/Thread.h"
#include "win32/User.h"

class CCmdTarget;
class CCmdUI;

#ifndef afx_msg
#define afx_msg
#endif
#ifndef PASCAL
#define PASCAL
#endif
#ifndef AFXAPI
#define AFXAPI
#endif

// The command codes of OnCmdMsg.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (static_cast<UINT>(-1))

// Private messages of the framework.
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_KICKIDLE 0x036A
// Notifications a control hands back to itself come as this plus the
// message.
#define WM_REFLECT_BASE 0xBC00

// The message (or command) being handed to an entry's function.
struct AFX_MSGCALL {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;       // commands and notifications: the command or control id
  void* pExtra;   // CCmdUI* for update entries, AFX_NOTIFY* for WM_NOTIFY
  LRESULT result;
};

// What a WM_NOTIFY entry gets.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// Answers whether the entry handled the call (an ON_COMMAND_EX member may
// decline and let the routing go on).
using AFX_PMSGHANDLER = BOOL (*)(CCmdTarget* target, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_COMMAND and WM_NOTIFY for commands and notifications
  UINT nCode;     // control notification or CN_ code
  UINT nID;       // first command or control id
  UINT nLastID;   // last id of a range
  const UINT* pRegisteredMessage;  // ON_REGISTERED_MESSAGE: where the number is kept
  AFX_PMSGHANDLER pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSGHANDLER pfn;
};

#define DECLARE_MESSAGE_MAP()                             \
 protected:                                               \
  static const AFX_MSGMAP* PASCAL GetThisMessageMap();    \
  const AFX_MSGMAP* GetMessageMap() const override;       \
                                                          \
 private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }    \
  const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                             \
    using ThisClass [[maybe_unused]] = theClass;                                       \
    using TheBaseClass = baseClass;                                                    \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                \
  {0, 0, 0, 0, nullptr, nullptr}                                                         \
  }                                                                                      \
  ;                                                                                      \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                    \
  }

// The function of an entry: `self` is the target as the map's class.
#define AFX_MSG_HANDLER(...)                                                   \
  [](CCmdTarget* afxTarget, AFX_MSGCALL& afxCall) -> BOOL {                    \
    [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(afxTarget);     \
    (void)afxCall;                                                             \
    __VA_ARGS__                                                                \
  }
#define AFX_MSG_ENTRY(message, code, first, last, ...)                                         \
  {static_cast<UINT>(message), static_cast<UINT>(code), static_cast<UINT>(first),              \
   static_cast<UINT>(last), nullptr, AFX_MSG_HANDLER(__VA_ARGS__)},
#define AFX_WPARAM_AS(type) (static_cast<type>(afxCall.wParam))
#define AFX_HWND_WPARAM (reinterpret_cast<HWND>(afxCall.wParam))
#define AFX_HWND_LPARAM (reinterpret_cast<HWND>(afxCall.lParam))
#define AFX_POINT_LPARAM (CPoint(GET_X_LPARAM(afxCall.lParam), GET_Y_LPARAM(afxCall.lParam)))

// Window messages.
#define ON_WM_CREATE() \
  AFX_MSG_ENTRY(WM_CREATE, 0, 0, 0, afxCall.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(afxCall.lParam)); return TRUE;)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, 0, 0, 0, self->OnDestroy(); return TRUE;)
#define ON_WM_NCDESTROY() AFX_MSG_ENTRY(WM_NCDESTROY, 0, 0, 0, self->OnNcDestroy(); return TRUE;)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, 0, 0, 0, self->OnClose(); return TRUE;)
#define ON_WM_SIZE() \
  AFX_MSG_ENTRY(WM_SIZE, 0, 0, 0, self->OnSize(AFX_WPARAM_AS(UINT), LOWORD(afxCall.lParam), HIWORD(afxCall.lParam)); return TRUE;)
#define ON_WM_MOVE() \
  AFX_MSG_ENTRY(WM_MOVE, 0, 0, 0, self->OnMove(GET_X_LPARAM(afxCall.lParam), GET_Y_LPARAM(afxCall.lParam)); return TRUE;)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, 0, 0, 0, self->OnTimer(AFX_WPARAM_AS(UINT_PTR)); return TRUE;)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, 0, 0, 0, self->OnPaint(); return TRUE;)
#define ON_WM_ERASEBKGND() \
  AFX_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, afxCall.result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(afxCall.wParam))); return TRUE;)
#define ON_WM_SHOWWINDOW() \
  AFX_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0, self->OnShowWindow(AFX_WPARAM_AS(BOOL), static_cast<UINT>(afxCall.lParam)); return TRUE;)
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, self->OnSetFocus(CWnd::FromHandle(AFX_HWND_WPARAM)); return TRUE;)
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, self->OnKillFocus(CWnd::FromHandle(AFX_HWND_WPARAM)); return TRUE;)
#define AFX_KEY_ENTRY(message, member) \
  AFX_MSG_ENTRY(message, 0, 0, 0, self->member(AFX_WPARAM_AS(UINT), LOWORD(afxCall.lParam), HIWORD(afxCall.lParam)); return TRUE;)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define AFX_MOUSE_ENTRY(message, member) \
  AFX_MSG_ENTRY(message, 0, 0, 0, self->member(AFX_WPARAM_AS(UINT), AFX_POINT_LPARAM); return TRUE;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MOUSEWHEEL()                                                                           \
  AFX_MSG_ENTRY(WM_MOUSEWHEEL, 0, 0, 0,                                                              \
                afxCall.result = self->OnMouseWheel(LOWORD(afxCall.wParam),                          \
                                                    static_cast<short>(HIWORD(afxCall.wParam)),      \
                                                    AFX_POINT_LPARAM);                               \
                return TRUE;)
#define AFX_SCROLL_ENTRY(message, member)                                                           \
  AFX_MSG_ENTRY(message, 0, 0, 0,                                                                   \
                self->member(LOWORD(afxCall.wParam), HIWORD(afxCall.wParam),                        \
                             reinterpret_cast<CScrollBar*>(CWnd::FromHandle(AFX_HWND_LPARAM)));     \
                return TRUE;)
#define ON_WM_HSCROLL() AFX_SCROLL_ENTRY(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_SCROLL_ENTRY(WM_VSCROLL, OnVScroll)
#define AFX_CTLCOLOR_ENTRY(colorMessage)                                                                          \
  AFX_MSG_ENTRY(colorMessage, 0, 0, 0,                                                                            \
                afxCall.result = reinterpret_cast<LRESULT>(                                                  \
                    self->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(afxCall.wParam)),                 \
                                     CWnd::FromHandle(AFX_HWND_LPARAM), afxCall.message - WM_CTLCOLORMSGBOX)); \
                return TRUE;)
#define ON_WM_CTLCOLOR()                                                                         \
  AFX_CTLCOLOR_ENTRY(WM_CTLCOLORMSGBOX) AFX_CTLCOLOR_ENTRY(WM_CTLCOLOREDIT)                       \
  AFX_CTLCOLOR_ENTRY(WM_CTLCOLORLISTBOX) AFX_CTLCOLOR_ENTRY(WM_CTLCOLORBTN)                       \
  AFX_CTLCOLOR_ENTRY(WM_CTLCOLORDLG) AFX_CTLCOLOR_ENTRY(WM_CTLCOLORSCROLLBAR)                     \
  AFX_CTLCOLOR_ENTRY(WM_CTLCOLORSTATIC)
#define ON_WM_DRAWITEM()                                                                          \
  AFX_MSG_ENTRY(WM_DRAWITEM, 0, 0, 0,                                                             \
                self->OnDrawItem(AFX_WPARAM_AS(int), reinterpret_cast<LPDRAWITEMSTRUCT>(afxCall.lParam)); \
                afxCall.result = TRUE; return TRUE;)
#define ON_WM_MEASUREITEM()                                                                             \
  AFX_MSG_ENTRY(WM_MEASUREITEM, 0, 0, 0,                                                                \
                self->OnMeasureItem(AFX_WPARAM_AS(int), reinterpret_cast<LPMEASUREITEMSTRUCT>(afxCall.lParam)); \
                afxCall.result = TRUE; return TRUE;)
#define ON_WM_COMPAREITEM()                                                                   \
  AFX_MSG_ENTRY(WM_COMPAREITEM, 0, 0, 0,                                                      \
                afxCall.result = self->OnCompareItem(AFX_WPARAM_AS(int),                      \
                                                     reinterpret_cast<LPCOMPAREITEMSTRUCT>(afxCall.lParam)); \
                return TRUE;)
#define ON_WM_DELETEITEM()                                                                            \
  AFX_MSG_ENTRY(WM_DELETEITEM, 0, 0, 0,                                                               \
                self->OnDeleteItem(AFX_WPARAM_AS(int), reinterpret_cast<LPDELETEITEMSTRUCT>(afxCall.lParam)); \
                afxCall.result = TRUE; return TRUE;)
#define ON_WM_GETMINMAXINFO() \
  AFX_MSG_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(afxCall.lParam)); return TRUE;)
#define ON_WM_INITMENUPOPUP()                                                                          \
  AFX_MSG_ENTRY(WM_INITMENUPOPUP, 0, 0, 0,                                                             \
                self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(afxCall.wParam)),      \
                                      LOWORD(afxCall.lParam), HIWORD(afxCall.lParam));                 \
                return TRUE;)
#define ON_WM_CONTEXTMENU() \
  AFX_MSG_ENTRY(WM_CONTEXTMENU, 0, 0, 0, self->OnContextMenu(CWnd::FromHandle(AFX_HWND_WPARAM), AFX_POINT_LPARAM); return TRUE;)
#define ON_WM_SYSCOMMAND() \
  AFX_MSG_ENTRY(WM_SYSCOMMAND, 0, 0, 0, self->OnSysCommand(AFX_WPARAM_AS(UINT), afxCall.lParam); return TRUE;)
#define ON_WM_ACTIVATE()                                                                               \
  AFX_MSG_ENTRY(WM_ACTIVATE, 0, 0, 0,                                                                  \
                self->OnActivate(LOWORD(afxCall.wParam), CWnd::FromHandle(AFX_HWND_LPARAM),            \
                                 HIWORD(afxCall.wParam));                                              \
                return TRUE;)
#define ON_WM_ENABLE() AFX_MSG_ENTRY(WM_ENABLE, 0, 0, 0, self->OnEnable(AFX_WPARAM_AS(BOOL)); return TRUE;)
#define ON_WM_SETCURSOR()                                                                              \
  AFX_MSG_ENTRY(WM_SETCURSOR, 0, 0, 0,                                                                 \
                afxCall.result = self->OnSetCursor(CWnd::FromHandle(AFX_HWND_WPARAM),                  \
                                                   LOWORD(afxCall.lParam), HIWORD(afxCall.lParam));    \
                return TRUE;)
#define ON_WM_NCHITTEST() AFX_MSG_ENTRY(WM_NCHITTEST, 0, 0, 0, afxCall.result = self->OnNcHitTest(AFX_POINT_LPARAM); return TRUE;)
#define ON_WM_WINDOWPOSCHANGING() \
  AFX_MSG_ENTRY(WM_WINDOWPOSCHANGING, 0, 0, 0, self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(afxCall.lParam)); return TRUE;)
#define ON_WM_WINDOWPOSCHANGED() \
  AFX_MSG_ENTRY(WM_WINDOWPOSCHANGED, 0, 0, 0, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(afxCall.lParam)); return TRUE;)
#define ON_WM_QUERYENDSESSION() \
  AFX_MSG_ENTRY(WM_QUERYENDSESSION, 0, 0, 0, afxCall.result = self->OnQueryEndSession(); return TRUE;)
#define ON_WM_CAPTURECHANGED() \
  AFX_MSG_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, self->OnCaptureChanged(CWnd::FromHandle(AFX_HWND_LPARAM)); return TRUE;)
#define ON_WM_DEVICECHANGE() \
  AFX_MSG_ENTRY(WM_DEVICECHANGE, 0, 0, 0, afxCall.result = self->OnDeviceChange(AFX_WPARAM_AS(UINT), static_cast<DWORD_PTR>(afxCall.lParam)); return TRUE;)

// Commands and their update handlers.
#define ON_COMMAND(id, memberFxn) AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, (self->*(memberFxn))(); return TRUE;)
#define ON_COMMAND_EX(id, memberFxn) AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return (self->*(memberFxn))(afxCall.nID);)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, (self->*(memberFxn))(afxCall.nID); return TRUE;)
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
  AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, return (self->*(memberFxn))(afxCall.nID);)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  AFX_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, (self->*(memberFxn))(static_cast<CCmdUI*>(afxCall.pExtra)); return TRUE;)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  AFX_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, (self->*(memberFxn))(static_cast<CCmdUI*>(afxCall.pExtra)); return TRUE;)

// Control notifications (WM_COMMAND with a code).
#define ON_CONTROL(code, id, memberFxn) AFX_MSG_ENTRY(WM_COMMAND, code, id, id, (self->*(memberFxn))(); return TRUE;)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
  AFX_MSG_ENTRY(WM_COMMAND, code, id, idLast, (self->*(memberFxn))(afxCall.nID); return TRUE;)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
// The combo box and list box codes come with those controls.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)

// WM_NOTIFY from controls: void member(NMHDR*, LRESULT*).
#define AFX_NOTIFY_ARGS static_cast<AFX_NOTIFY*>(afxCall.pExtra)->pNMHDR, static_cast<AFX_NOTIFY*>(afxCall.pExtra)->pResult
#define ON_NOTIFY(code, id, memberFxn) \
  AFX_MSG_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, id, (self->*(memberFxn))(AFX_NOTIFY_ARGS); return TRUE;)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
  AFX_MSG_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, idLast, (self->*(memberFxn))(afxCall.nID, AFX_NOTIFY_ARGS); return TRUE;)
#define ON_NOTIFY_EX(code, id, memberFxn) \
  AFX_MSG_ENTRY(WM_NOTIFY, static_cast<WORD>(code), id, id, return (self->*(memberFxn))(afxCall.nID, AFX_NOTIFY_ARGS);)

// Any message: LRESULT member(WPARAM, LPARAM), or void member() for _VOID.
#define ON_MESSAGE(message, memberFxn) \
  AFX_MSG_ENTRY(message, 0, 0, 0, afxCall.result = (self->*(memberFxn))(afxCall.wParam, afxCall.lParam); return TRUE;)
#define ON_MESSAGE_VOID(message, memberFxn) AFX_MSG_ENTRY(message, 0, 0, 0, (self->*(memberFxn))(); return TRUE;)
// A message whose number RegisterWindowMessage gave and the variable keeps.
#define ON_REGISTERED_MESSAGE(messageVariable, memberFxn)                                                  \
  {0, 0, 0, 0, &(messageVariable),                                                                        \
   AFX_MSG_HANDLER(afxCall.result = (self->*(memberFxn))(afxCall.wParam, afxCall.lParam); return TRUE;)},

// Thread messages (no window) in a CWinThread's map: void member(WPARAM, LPARAM).
#define ON_THREAD_MESSAGE(message, memberFxn) \
  AFX_MSG_ENTRY(message, 0, 0, 0, (self->*(memberFxn))(afxCall.wParam, afxCall.lParam); return TRUE;)
#define ON_REGISTERED_THREAD_MESSAGE(messageVariable, memberFxn) \
  {0, 0, 0, 0, &(messageVariable), AFX_MSG_HANDLER((self->*(memberFxn))(afxCall.wParam, afxCall.lParam); return TRUE;)},

// Notifications a control handles itself (see CWnd::OnChildNotify).
#define ON_CONTROL_REFLECT(code, memberFxn) \
  AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (self->*(memberFxn))(); return TRUE;)
#define ON_NOTIFY_REFLECT(code, memberFxn) \
  AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(code), 0, 0, (self->*(memberFxn))(AFX_NOTIFY_ARGS); return TRUE;)

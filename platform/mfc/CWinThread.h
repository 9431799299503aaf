// A thread with a message loop: its main window, the loop with idle time,
// and the filter every message passes before it is dispatched.
#pragma once

#include "mfc/CCmdTarget.h"

class CWnd;

class CWinThread : public CCmdTarget {
 public:
  CWinThread();
  ~CWinThread() override;
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // The message loop: idle time while the queue is empty, then messages
  // until WM_QUIT; answers ExitInstance().
  virtual int Run();
  // Takes one message (waiting for it) and dispatches it unless the filter
  // takes it; FALSE for WM_QUIT.
  virtual BOOL PumpMessage();
  // Every message of the thread's loops passes here before dispatch:
  // thread messages go to the message map (ON_THREAD_MESSAGE), window
  // messages to the PreTranslateMessage of the window and its parents up to
  // the main window. TRUE means handled.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Idle work in rounds: round 0 updates the user interface of the main
  // window (WM_IDLEUPDATECMDUI), round 1 frees temporary objects. TRUE asks
  // for another round.
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL IsIdleMessage(MSG* pMsg);
  // The loops of the system (message boxes, popup menus, dialog boxes) hand
  // their messages here; the thread's filter runs for them too.
  virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);
  virtual CWnd* GetMainWnd();
  BOOL DispatchThreadMessageEx(MSG* pMsg);

  CWnd* m_pMainWnd = nullptr;
  CWnd* m_pActiveWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  MSG m_msgCur{};

 protected:
  // Makes this the CWinThread of the calling thread, with its message
  // filter hook.
  void AttachToCurrentThread();

  DECLARE_MESSAGE_MAP()

 private:
  HHOOK m_hMsgFilter = nullptr;
};

// The CWinThread of the calling thread (null for threads without one).
CWinThread* AFXAPI AfxGetThread();
// One message through the calling thread's filter (a bare loop for threads
// without a CWinThread); FALSE for WM_QUIT.
BOOL AFXAPI AfxPumpMessage();
BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg);
void AFXAPI AfxPostQuitMessage(int nExitCode);

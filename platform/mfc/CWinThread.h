// A thread with a message loop: its main window, the loop with idle time,
// and the filter every message passes before it is dispatched.
#pragma once

#include <memory>

#include "mfc/CCmdTarget.h"
#include "mfc/CRuntimeClass.h"
#include "win32/Thread.h"

class CWnd;

// The controlling function of a worker thread; its answer is the thread's
// exit code.
using AFX_THREADPROC = UINT (*)(LPVOID);

class CWinThread : public CCmdTarget {
 public:
  CWinThread();
  // A worker thread that runs pfnThreadProc(pParam) and no message loop.
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  ~CWinThread() override;

  // Starts the thread: a worker runs its controlling function; otherwise
  // the thread runs InitInstance, then Run (or ExitInstance when
  // InitInstance failed). The thread has its message queue before this
  // returns, so PostThreadMessage to it works at once. CREATE_SUSPENDED
  // holds the thread back, its queue ready, until ResumeThread. When the
  // thread ends with m_bAutoDelete set, the object deletes itself.
  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
  // Answers the previous suspend count: 1 for a thread held back, else 0.
  DWORD ResumeThread();
  int GetThreadPriority();
  BOOL SetThreadPriority(int nPriority);
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
  operator HANDLE() const { return m_hThread; }
  // Called when the thread ends: deletes the object when m_bAutoDelete.
  virtual void Delete();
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
  AFX_THREADPROC m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;

 protected:
  // Makes this the CWinThread of the calling thread, with its message
  // filter hook.
  void AttachToCurrentThread();

  DECLARE_MESSAGE_MAP()

 private:
  struct Startup;
  static DWORD ThreadEntry(LPVOID param);
  // The thread's own run, from its start to its exit code.
  UINT RunThread();

  HHOOK m_hMsgFilter = nullptr;
  // Holds a thread started with CREATE_SUSPENDED until ResumeThread.
  HANDLE m_hResume = nullptr;
};

// Starts a worker thread running pfnThreadProc(pParam); null on failure.
CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                                  int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                  DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Starts a user-interface thread: a new object of the class (a CWinThread
// with DECLARE_DYNCREATE) runs InitInstance, its message loop and
// ExitInstance on its own thread, with its own message queue.
CWinThread* AFXAPI AfxBeginThread(const CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

// The CWinThread of the calling thread (null for threads without one).
CWinThread* AFXAPI AfxGetThread();
// One message through the calling thread's filter (a bare loop for threads
// without a CWinThread); FALSE for WM_QUIT.
BOOL AFXAPI AfxPumpMessage();
BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg);
void AFXAPI AfxPostQuitMessage(int nExitCode);

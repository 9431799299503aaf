#include "mfc/CWinThread.h"

#include "mfc/CMenu.h"
#include "win32/Sync.h"
#include "win32/Wait.h"
#include "mfc/CWnd.h"

namespace {

thread_local CWinThread* currentThread = nullptr;

// Starts a new thread object held back until its priority is set; a thread
// that cannot start is deleted.
CWinThread* AfxStartThread(CWinThread* thread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    delete thread;
    return nullptr;
  }
  thread->SetThreadPriority(nPriority);
  if (!(dwCreateFlags & CREATE_SUSPENDED)) thread->ResumeThread();
  return thread;
}

LRESULT CALLBACK MessageFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  CWinThread* thread = currentThread;
  if (code < 0 || !thread) return CallNextHookEx(nullptr, code, wParam, lParam);
  return thread->ProcessMessageFilter(code, reinterpret_cast<LPMSG>(lParam));
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

// What a starting thread takes from its creator before it lets it go on.
struct CWinThread::Startup {
  CWinThread* thread;
  HANDLE ready;
};

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

CWinThread::~CWinThread() {
  if (m_hMsgFilter) UnhookWindowsHookEx(m_hMsgFilter);
  if (currentThread == this) currentThread = nullptr;
  if (m_hThread) ::CloseHandle(m_hThread);
  if (m_hResume) ::CloseHandle(m_hResume);
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (m_hThread) return FALSE;
  // The thread always waits for this before its own run, so it can't end
  // (and delete this object) before m_hThread is in place.
  m_hResume = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
  Startup startup{this, ::CreateEvent(nullptr, TRUE, FALSE, nullptr)};
  m_hThread = ::CreateThread(lpSecurityAttrs, nStackSize, ThreadEntry, &startup, 0, nullptr);
  if (!m_hThread) {
    ::CloseHandle(startup.ready);
    ::CloseHandle(m_hResume);
    m_hResume = nullptr;
    return FALSE;
  }
  ::WaitForSingleObject(startup.ready, INFINITE);
  ::CloseHandle(startup.ready);
  if (!(dwCreateFlags & CREATE_SUSPENDED)) ::SetEvent(m_hResume);
  return TRUE;
}

DWORD CWinThread::ResumeThread() {
  if (!m_hResume) return static_cast<DWORD>(-1);
  if (::WaitForSingleObject(m_hResume, 0) == WAIT_OBJECT_0) return 0;
  ::SetEvent(m_hResume);
  return 1;
}

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }

BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

DWORD CWinThread::ThreadEntry(LPVOID param) {
  const Startup* startup = static_cast<const Startup*>(param);
  CWinThread* thread = startup->thread;
  // The queue exists before the creator goes on, so it can post at once.
  MSG peek;
  ::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE);
  thread->AttachToCurrentThread();
  ::SetEvent(startup->ready);
  ::WaitForSingleObject(thread->m_hResume, INFINITE);
  const UINT exitCode = thread->RunThread();
  currentThread = nullptr;
  thread->Delete();
  return exitCode;
}

UINT CWinThread::RunThread() {
  if (m_pfnThreadProc) return m_pfnThreadProc(m_pThreadParams);
  if (!InitInstance()) return static_cast<UINT>(ExitInstance());
  return static_cast<UINT>(Run());
}

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (!pfnThreadProc) return nullptr;
  return AfxStartThread(new CWinThread(pfnThreadProc, pParam), nPriority, nStackSize, dwCreateFlags,
                        lpSecurityAttrs);
}

CWinThread* AFXAPI AfxBeginThread(const CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  auto* thread = pThreadClass ? dynamic_cast<CWinThread*>(pThreadClass->CreateObject()) : nullptr;
  if (!thread) return nullptr;
  return AfxStartThread(thread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

void CWinThread::AttachToCurrentThread() {
  currentThread = this;
  m_nThreadID = GetCurrentThreadId();
  if (!m_hMsgFilter) m_hMsgFilter = SetWindowsHookEx(WH_MSGFILTER, MessageFilterHook, nullptr, m_nThreadID);
}

CWinThread* AFXAPI AfxGetThread() { return currentThread; }

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinThread::Run() {
  bool idle = true;
  LONG idleCount = 0;
  for (;;) {
    while (idle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
      if (!OnIdle(idleCount++)) idle = false;
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PumpMessage() {
  if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) return FALSE;
  // A modal responder's request is the modal run's own business: no filter
  // may take it.
  if (win32::DispatchModalResponse(m_msgCur)) return TRUE;
  if (m_msgCur.message != WM_KICKIDLE && !AfxPreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessage(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg->hwnd) return DispatchThreadMessageEx(pMsg);
  // Before the program has a main window (a message box of its start-up)
  // the walk goes up to the message's top-level window.
  CWnd* mainWnd = GetMainWnd();
  if (CWnd::WalkPreTranslateTree(SafeHwnd(mainWnd), pMsg)) return TRUE;
  // A modeless window of its own still gets the main window's accelerators.
  if (mainWnd && mainWnd->m_hWnd && ::GetAncestor(pMsg->hwnd, GA_ROOT) != mainWnd->m_hWnd)
    return mainWnd->PreTranslateMessage(pMsg);
  return FALSE;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(pMsg->message);
  if (!entry) return FALSE;
  AFX_MSGCALL call{pMsg->message, pMsg->wParam, pMsg->lParam, 0, nullptr, 0};
  return entry->pfn(this, call);
}

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount == 0) {
    CWnd* mainWnd = GetMainWnd();
    if (mainWnd && mainWnd->m_hWnd && mainWnd->IsWindowVisible()) {
      mainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
      mainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    return TRUE;
  }
  CWnd::DeleteTempMap();
  CMenu::DeleteTempMap();
  return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  // Timers that fire all the time and paints do not bring the idle work back.
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* WM_SYSTIMER */ && pMsg->message != WM_TIMER;
}

BOOL CWinThread::ProcessMessageFilter(int code, LPMSG lpMsg) {
  if (!lpMsg) return FALSE;
  if (code == MSGF_DIALOGBOX || code == MSGF_MESSAGEBOX || code == MSGF_MENU) return PreTranslateMessage(lpMsg);
  return FALSE;
}

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg) {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->PreTranslateMessage(pMsg) : CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AFXAPI AfxPumpMessage() {
  if (CWinThread* thread = AfxGetThread()) return thread->PumpMessage();
  MSG msg;
  if (!::GetMessage(&msg, nullptr, 0, 0)) return FALSE;
  if (win32::DispatchModalResponse(msg)) return TRUE;
  if (!AfxPreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  return TRUE;
}

void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

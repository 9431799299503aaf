#include "mfc/CWinThread.h"

#include "mfc/CMenu.h"
#include "mfc/CWnd.h"

namespace {

thread_local CWinThread* currentThread = nullptr;

LRESULT CALLBACK MessageFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  CWinThread* thread = currentThread;
  if (code < 0 || !thread) return CallNextHookEx(nullptr, code, wParam, lParam);
  return thread->ProcessMessageFilter(code, reinterpret_cast<LPMSG>(lParam));
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::CWinThread() = default;

CWinThread::~CWinThread() {
  if (m_hMsgFilter) UnhookWindowsHookEx(m_hMsgFilter);
  if (currentThread == this) currentThread = nullptr;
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
  CWnd* mainWnd = GetMainWnd();
  if (CWnd::WalkPreTranslateTree(mainWnd->GetSafeHwnd(), pMsg)) return TRUE;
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

#include "mfc/CWinApp.h"

#include <atomic>

#include "mfc/CWnd.h"

namespace {

std::atomic<CWinApp*> application{nullptr};
std::atomic<HINSTANCE> resourceHandle{nullptr};

// Message boxes without an icon get the one that fits their buttons.
UINT WithDefaultIcon(UINT nType) {
  if (nType & MB_ICONMASK) return nType;
  const UINT buttons = nType & MB_TYPEMASK;
  if (buttons == MB_OK || buttons == MB_OKCANCEL) return nType | MB_ICONEXCLAMATION;
  if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) return nType | MB_ICONQUESTION;
  return nType;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  if (lpszAppName) {
    m_strAppName = lpszAppName;
    m_pszAppName = m_strAppName;
  }
  application = this;
  AttachToCurrentThread();
}

CWinApp::~CWinApp() {
  CWinApp* self = this;
  application.compare_exchange_strong(self, nullptr);
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

int CWinApp::Run() { return CWinThread::Run(); }

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
  HWND owner = ::GetActiveWindow();
  if (!owner) owner = SafeHwnd(AfxGetMainWnd());
  return ::MessageBox(owner, lpszPrompt, m_pszAppName, WithDefaultIcon(nType));
}

CWinApp* AFXAPI AfxGetApp() { return application; }

LPCTSTR AFXAPI AfxGetAppName() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_pszAppName : nullptr;
}

CWnd* AFXAPI AfxGetMainWnd() {
  if (CWinThread* thread = AfxGetThread()) return thread->GetMainWnd();
  CWinApp* app = AfxGetApp();
  return app ? app->GetMainWnd() : nullptr;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_hInstance : nullptr;
}

HINSTANCE AFXAPI AfxGetResourceHandle() {
  HINSTANCE handle = resourceHandle;
  return handle ? handle : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { resourceHandle = hInstResource; }

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
  if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(lpszText, nType, nIDHelp);
  return ::MessageBox(::GetActiveWindow(), lpszText, nullptr, WithDefaultIcon(nType));
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_hInstance = hInstance;
  app->m_strCmdLine = lpCmdLine ? lpCmdLine : u"";
  app->m_lpCmdLine = app->m_strCmdLine.GetBuffer();
  app->m_nCmdShow = nCmdShow;
  if (!app->InitInstance()) {
    // A program that did its work in InitInstance (a dialog-based one)
    // leaves here; a main window it left behind is destroyed.
    if (CWnd* mainWnd = app->m_pMainWnd; mainWnd && mainWnd->m_hWnd) mainWnd->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}

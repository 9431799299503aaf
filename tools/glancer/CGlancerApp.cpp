#include "CGlancerApp.h"

#include "CGlancerDlg.h"
#include "com/ServerFolder.h"
#include "win32/Ctl.h"
#include "win32/Module.h"

namespace {

CString ProgramFolder() {
  char16_t path[4096] = {};
  const DWORD length = GetModuleFileName(nullptr, path, 4096);
  CString folder(path, static_cast<int>(length));
  const int slash = std::max(folder.ReverseFind(u'\\'), folder.ReverseFind(u'/'));
  return slash >= 0 ? folder.Left(slash) : folder;
}

}  // namespace

CGlancerApp::CGlancerApp() : CWinApp(u"Glancer") {}

BOOL CGlancerApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{8, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  AfxEnableControlContainer();
  SetRegistryKey(u"Veltrane Ltd");
  // The live encoder control is a server of the program folder: registering
  // the folder's servers stands for the installer's step.
  com::RegisterFolderServers(std::u16string(ProgramFolder().GetString()));
  CGlancerDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

BOOL CGlancerApp::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg->hwnd && m_pMainWnd && m_pMainWnd->m_hWnd && m_pMainWnd->PreTranslateMessage(pMsg)) return TRUE;
  return CWinApp::PreTranslateMessage(pMsg);
}

#include "CGlancerApp.h"

#include "CGlancerDlg.h"
#include "gdi/ImageFiles.h"
#include "com/ServerFolder.h"
#include "win32/Ctl.h"
#include "win32/Module.h"
#include "win32/ProgramStart.h"

CGlancerApp::CGlancerApp() : CWinApp(u"Glancer") {}

BOOL CGlancerApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{8, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  AfxEnableControlContainer();
  SetRegistryKey(u"Veltrane Ltd");
  // The live encoder control is a server of the program folder: registering
  // the folder's servers stands for the installer's step.
  com::RegisterFolderServers(win32::ProgramFolderName());
  gdi::ServeProgramIcons(AfxGetInstanceHandle(), win32::ProgramFolderName(), u"Glancer");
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

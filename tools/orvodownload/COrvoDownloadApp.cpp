/*
 * Runs the whole program inside InitInstance: language texts, then the wearable library, then the
 * modal main window.
 */
#include "COrvoDownloadApp.h"


#include "COrvoDownloadDlg.h"
#include "gdi/ImageFiles.h"
#include "OrvoDownloadTemplates.h"
#include "OrvoDownloadTexts.h"
#include "devices/wearable/api/OrvoApi.h"
#include "win32/Ctl.h"
#include "win32/Module.h"
#include "win32/ProgramStart.h"

COrvoDownloadApp::COrvoDownloadApp() : CWinApp(u"OrvoDownload") {}

BOOL COrvoDownloadApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{8, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  SetRegistryKey(u"QZ Download Tool");
  const CString folder(win32::ProgramFolderName().c_str());
  if (!LoadOrvoDownloadLanguage(folder)) {
    // This text is a constant because the language library that holds the others has just failed
    // to load.
    MessageBox(nullptr, orvodownload::kLibraryMissing, u"Error", MB_OK);
    return FALSE;
  }
  gdi::ServeProgramIcons(AfxGetInstanceHandle(), folder.GetString(), u"OrvoDownload");
  ORVO_Init();
  libraryStarted_ = true;
  COrvoDownloadDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  exitCode_ = 0;
  // FALSE keeps the framework from starting a message loop after the dialog; the exit code stays 1
  // unless the dialog has run.
  return FALSE;
}

int COrvoDownloadApp::ExitInstance() {
  if (libraryStarted_) ORVO_End();
  CWinApp::ExitInstance();
  return exitCode_;
}

#include "COrvoDownloadApp.h"

#include <algorithm>

#include "COrvoDownloadDlg.h"
#include "OrvoDownloadIcons.h"
#include "OrvoDownloadTemplates.h"
#include "OrvoDownloadTexts.h"
#include "devices/wearable/api/OrvoApi.h"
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

COrvoDownloadApp::COrvoDownloadApp() : CWinApp(u"OrvoDownload") {}

BOOL COrvoDownloadApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{8, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  SetRegistryKey(u"QZ Download Tool");
  if (!LoadOrvoDownloadLanguage(ProgramFolder())) {
    MessageBox(nullptr, orvodownload::kLibraryMissing, u"Error", MB_OK);
    return FALSE;
  }
  orvodownload::RegisterOrvoDownloadIcons(ProgramFolder());
  ORVO_Init();
  libraryStarted_ = true;
  COrvoDownloadDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  exitCode_ = 0;
  return FALSE;
}

int COrvoDownloadApp::ExitInstance() {
  if (libraryStarted_) ORVO_End();
  CWinApp::ExitInstance();
  return exitCode_;
}

#include "designer/CPanelsmithApp.h"

#include <clocale>

#include "com/Activation.h"
#include "datafiles/LanguageTexts.h"
#include "designer/CPanelsmithDlg.h"
#include "designer/PanelsmithTexts.h"
#include "win32/Ctl.h"


CPanelsmithApp::CPanelsmithApp() : CWinApp(u"Panelsmith") {}

BOOL CPanelsmithApp::InitInstance() {
  if (FAILED(CoInitialize(nullptr))) {
    MessageBox(nullptr, kOleFailedText, u"", MB_OK | MB_ICONWARNING);
    m_exitCode = 1;
    return FALSE;
  }
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), 0xFF};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  AfxEnableControlContainer();
  if (!LoadPanelsmithLanguage(u"PanelsmithLang.dll")) {
    MessageBox(nullptr, kLibraryMissingText, u"", MB_OK | MB_ICONWARNING);
    m_exitCode = 1;
    return FALSE;
  }
  // The shared instrument, dialog and file code built into the designer
  // keeps the suite's own texts.
  LoadLanguageLibrary(u"AurelonLang.dll");
  std::setlocale(LC_NUMERIC, "");
  CPanelsmithDlg::RegisterTemplate();
  CPanelsmithDlg dialog(m_lpCmdLine ? CString(m_lpCmdLine) : CString());
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

int CPanelsmithApp::ExitInstance() {
  CWinApp::ExitInstance();
  return m_exitCode;
}

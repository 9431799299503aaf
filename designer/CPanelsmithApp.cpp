#include "designer/CPanelsmithApp.h"

#include <clocale>

#include "com/Activation.h"
#include "com/ServerFolder.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "designer/CEditor.h"
#include "designer/CPanelsmithDlg.h"
#include "designer/PanelsmithTexts.h"
#include "win32/Ctl.h"
#include "win32/HtmlHelp.h"

BEGIN_MESSAGE_MAP(CPanelsmithApp, CWinApp)
  ON_COMMAND(kHelpCommand, &CPanelsmithApp::OnHelp)
END_MESSAGE_MAP()

CPanelsmithApp::CPanelsmithApp() : CWinApp(u"Panelsmith") {}

HRESULT CPanelsmithApp::InitializeOle() { return CoInitialize(nullptr); }

void CPanelsmithApp::OnHelp() { HtmlHelp(nullptr, CEditor::HelpFilePath(), HH_DISPLAY_TOPIC, 0); }

BOOL CPanelsmithApp::InitInstance() {
  if (FAILED(InitializeOle())) {
    // No language library yet: the box takes the program's own name.
    AfxMessageBox(kOleFailedText, MB_OK | MB_ICONWARNING);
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
  // The suite's library answers the texts the designer's own lacks.
  LoadLanguageLibrary(u"AurelonLang.dll");
  // The instruments' previews are the program folder's display controls,
  // made by class id as the main program makes them.
  com::RegisterFolderServers(std::u16string(GetProgramFolderText().GetString()));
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

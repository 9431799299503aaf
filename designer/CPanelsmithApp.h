// The screen designer's application object: OLE and the controls, the
// designer's language library, the numeric locale, and the main window run
// modally for the whole life of the program.
#pragma once

#include "mfc/CWinApp.h"

class CPanelsmithApp : public CWinApp {
 public:
  CPanelsmithApp();
  BOOL InitInstance() override;
  int ExitInstance() override;

  // The framework's help command (F1 where no window answers it): the help
  // file at its default topic.
  static constexpr UINT kHelpCommand = 57670;

  // The program's own two texts, which no language library has to supply.
  static constexpr LPCTSTR kLibraryMissingText = u"Failed to load string from resource dll.";
  static constexpr LPCTSTR kOleFailedText =
      u"OLE initialization failed. Ensure that the OLE libraries are the correct version.";

 protected:
  // OLE for the thread, before anything else.
  virtual HRESULT InitializeOle();
  afx_msg void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  int m_exitCode = 0;
};

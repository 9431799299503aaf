// The download tool's application object: its settings key, its language
// library, the wearable library's start and end around the main window.
#pragma once

#include "mfc/CWinApp.h"

class COrvoDownloadApp : public CWinApp {
 public:
  COrvoDownloadApp();
  BOOL InitInstance() override;
  int ExitInstance() override;

 private:
  int exitCode_ = 1;
  bool libraryStarted_ = false;
};

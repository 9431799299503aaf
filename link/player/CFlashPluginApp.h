// The animation player's application object: it registers the control
// servers of the program folder (the Flash control among them), runs the
// main window modally and ends when it closes. SIGTERM, which the main
// program sends to close a player it started, ends it as Exit does.
#pragma once

#include "mfc/CWinApp.h"

class CFlashPluginApp : public CWinApp {
 public:
  CFlashPluginApp();
  BOOL InitInstance() override;

  // Blocks SIGTERM for the whole process; call before any thread starts,
  // so that only the watcher of InitInstance takes it.
  static void HoldTermination();
};

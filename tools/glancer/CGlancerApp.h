// The quick scan program's application object: it names the settings key,
// registers the control servers of the program folder and runs the main
// dialog; the program ends when the dialog closes.
#pragma once

#include "mfc/CWinApp.h"

class CGlancerApp : public CWinApp {
 public:
  CGlancerApp();
  BOOL InitInstance() override;
  // The live control's notifications come as thread messages: the main
  // dialog sees them before they are dispatched.
  BOOL PreTranslateMessage(MSG* pMsg) override;
};

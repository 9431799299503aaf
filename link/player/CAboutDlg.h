// The animation player's About box.
#pragma once

#include "FlashPlayerResources.h"
#include "mfc/CDialog.h"

// Registers the resources on construction, so that they are there before DoModal needs the
// template.
class CAboutDlg : public CDialog {
 public:
  enum { IDD = flashplayer::kAboutDialog };
  explicit CAboutDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) { flashplayer::RegisterFlashPlayerResources(); }
};

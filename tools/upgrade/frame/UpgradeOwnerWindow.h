// The owner the dialog of an upgrade utility or maintenance tool gets when
// the program was started with a command line (by Focusline, Runbridge or
// an installation): an overlapped frame window at the default position,
// never shown, so that the dialog is owned as its caller expects. Without a
// command line there is none and the dialog has no owner. The window goes
// with this object, after the dialog has ended.
#pragma once

#include "mfc/CString.h"
#include "mfc/CWnd.h"

class UpgradeOwnerWindow {
 public:
  explicit UpgradeOwnerWindow(const CString& commandLine);
  ~UpgradeOwnerWindow();
  UpgradeOwnerWindow(const UpgradeOwnerWindow&) = delete;
  UpgradeOwnerWindow& operator=(const UpgradeOwnerWindow&) = delete;

  // The owner for the dialog, or null for none.
  CWnd* Window() const { return frame_; }

 private:
  // A frame deletes itself when its window is destroyed.
  CWnd* frame_ = nullptr;
};

#include "UpgradeOwnerWindow.h"

#include "mfc/CFrameWnd.h"

UpgradeOwnerWindow::UpgradeOwnerWindow(const CString& commandLine) {
  if (commandLine.IsEmpty()) return;
  auto* frame = new CFrameWnd;
  // Without its window the dialog has no owner.
  if (frame->Create(nullptr, _T(""), WS_OVERLAPPEDWINDOW))
    frame_ = frame;
  else
    delete frame;
}

UpgradeOwnerWindow::~UpgradeOwnerWindow() {
  if (frame_ != nullptr) frame_->DestroyWindow();
}

// The designer's main window run in the test's own process: modeless, and
// with the canvas's start-up timer held, so that the test works on the
// canvas first; then the timer runs and the messages until the run ends.
#pragma once

#include <memory>

#include "designer/CEditor.h"
#include "designer/CPanelsmithDlg.h"
#include "designer/PanelsmithTexts.h"
#include "win32/Message.h"

namespace designertest {

class HeldRun {
 public:
  // The application object loads the designer's texts before it makes the
  // main window, which lets them go at its end.
  explicit HeldRun(const CString& commandLine)
      : loaded_(LoadPanelsmithLanguage(u"PanelsmithLang.dll")),
        dialog_(std::make_unique<CPanelsmithDlg>(commandLine)) {
    CPanelsmithDlg::RegisterTemplate();
    created_ = dialog_->Create(CPanelsmithDlg::IDD) != FALSE;
    // Held: a message box of the test would otherwise let it fire.
    if (Canvas()) Canvas()->KillTimer(CEditor::kStartupTimer);
  }
  ~HeldRun() {
    if (dialog_->m_hWnd) dialog_->DestroyWindow();
  }
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;

  bool Created() const { return loaded_ && created_; }
  CPanelsmithDlg& Dialog() { return *dialog_; }
  CEditor* Canvas() { return dialog_->Canvas(); }

  // Dispatches what the run posts and its timers ask for until the run
  // has ended; each wait is for the next message.
  void RunToEnd() {
    if (Canvas()) Canvas()->SetTimer(CEditor::kStartupTimer, CEditor::kStartupDelay, nullptr);
    MSG message;
    while (!dialog_->HasEnded() && GetMessage(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }

 private:
  bool loaded_;
  std::unique_ptr<CPanelsmithDlg> dialog_;
  bool created_ = false;
};

}  // namespace designertest

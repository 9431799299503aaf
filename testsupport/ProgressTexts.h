// The progress texts an upgrade or maintenance dialog shows as the program
// runs it, read from inside: the text after each item the worker reports.
#pragma once

#include <string>
#include <vector>

#include "win32/User.h"

template <class Dialog>
class ProgressTexts : public Dialog {
 public:
  using Dialog::Dialog;
  std::vector<std::u16string> progressTexts;

 protected:
  // After each text is taken: a test may look at more of the dialog there.
  virtual void OnProgressText() {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = Dialog::WindowProc(message, wParam, lParam);
    if (message == Dialog::kValues.progressMessage && lParam == 2) {
      TCHAR text[256] = {};
      ::GetDlgItemText(this->m_hWnd, Dialog::kValues.progressTextId, text, 256);
      progressTexts.push_back(text);
      OnProgressText();
    }
    return result;
  }
};

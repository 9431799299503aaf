// The windows that run a modal loop (a dialog box, a message box): while
// one runs, it comes before every other window of the program, which the
// display host shows by keeping it above them all, topmost ones included.
#pragma once

#include "win32/UserTypes.h"

namespace win32 {

// Marks a window as running its modal loop for the scope.
class ModalWindowScope {
 public:
  explicit ModalWindowScope(HWND hwnd);
  ~ModalWindowScope();
  ModalWindowScope(const ModalWindowScope&) = delete;
  ModalWindowScope& operator=(const ModalWindowScope&) = delete;

 private:
  HWND hwnd_;
};

// Whether the window runs a modal loop now.
bool RunsModalLoop(HWND hwnd);

}  // namespace win32

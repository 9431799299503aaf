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

// The shown top-level window that a box or chooser asked for `owner`
// stands over on the screen: the owner's top-level window, or the nearest
// shown window it is owned by when it is not on the screen yet (a box of a
// dialog's or a frame's creation); with no owner, or none shown, the
// thread's active window, or its topmost shown one while none is active.
// Null when nothing of the thread is shown. The box
// belongs to that window, above it and with the keyboard, whatever else the
// screen has focused meanwhile.
HWND ShownOwnerOf(HWND owner);

}  // namespace win32

// What every control's window procedure shares (internal to the user half).
//
// A control is a system class whose procedure keeps its state in an object
// that lives behind the window: made at WM_NCCREATE, found through the
// window's first extra bytes, deleted at WM_NCDESTROY. Adding a control is
// writing its procedure and listing its class in UserSystemClasses.cpp.
#pragma once

#include <optional>

#include "win32/Message.h"
#include "win32/Window.h"

namespace win32 {

// The state of a control window, or null before WM_NCCREATE and after
// WM_NCDESTROY.
template <class State>
State* ControlState(HWND hwnd) {
  return reinterpret_cast<State*>(GetWindowLongPtr(hwnd, 0));
}

// Runs the life of a control's state around its procedure: call first in
// the procedure; answers the state (null while there is none).
template <class State>
State* TrackControlState(HWND hwnd, UINT message) {
  if (message == WM_NCCREATE) SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(new State()));
  auto* state = ControlState<State>(hwnd);
  if (message == WM_NCDESTROY && state) {
    SetWindowLongPtr(hwnd, 0, 0);
    delete state;
    return nullptr;
  }
  return state;
}

// Sends a control notification (WM_COMMAND with the control's id and the
// code) to the control's parent.
void NotifyParentOfCommand(HWND control, WORD code);

// The font every control keeps for WM_SETFONT / WM_GETFONT.
struct ControlFont {
  HFONT font = nullptr;
  // Answers the message's result when it is one of the two.
  std::optional<LRESULT> Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32

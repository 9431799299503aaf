// Driving a dialog from a test as a user would: reading what a control
// shows and clicking a button (its command reaches the dialog as a click's).
#pragma once

#include <string>

#include "win32/Dialog.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace testsupport {

inline std::u16string DialogItemText(HWND dialog, int id) {
  char16_t text[512] = {};
  GetDlgItemText(dialog, id, text, 512);
  return text;
}

inline void ClickButton(HWND dialog, int id) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace testsupport

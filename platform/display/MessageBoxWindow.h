// Message boxes shown to the user (internal): a window with the classic
// message box look and real buttons, run modally until one is pressed.
#pragma once

#include "win32/UserConstants.h"

namespace display {

// The window class of the boxes (also their X role, "messagebox").
inline constexpr const char16_t* kMessageBoxClass = u"AurelonMessageBox";

// Shows the box over its owner (disabled meanwhile) and answers the
// button the user pressed; the close box and Escape answer IDCANCEL where
// the box has a Cancel button, IDOK where OK is its only one; Return
// presses the focused button, else the default one.
int RunMessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);

}  // namespace display

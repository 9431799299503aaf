// Common dialogs shown to the user (internal): GTK's own file, colour and
// font choosers and its print dialog, so that a user browses the real file
// system with the desktop's chooser (places, recent files, typing a path)
// and prints to the desktop's printers rather than a stand-in drawn by us. What the user chooses goes back to the common dialog, which
// checks it as it checks what a user typed into it.
#pragma once

#include <functional>

#include "win32/DialogCommon.h"

namespace display {

// Shows the chooser `asked` names, over its owner's window; `answered`
// gets IDOK or IDCANCEL with the user's choice, on the GTK thread.
void ShowChooser(const win32::CommonDialogChoice& asked,
                 std::function<void(INT_PTR answer, const win32::CommonDialogChoice& chosen)> answered);

}  // namespace display

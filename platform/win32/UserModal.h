// The modal loop that dialog boxes, message boxes and popup menus run
// (internal to the user half).
#pragma once

#include <functional>

#include "win32/UserTypes.h"

namespace win32 {

// Pumps the calling thread's messages until `done()` answers true. Each
// message goes to the message filter hooks (CallMsgFilter with
// `filterCode`), then to IsDialogMessage of `dialog` when one is given, and
// is dispatched when neither took it. WM_QUIT ends the loop early and is
// posted again for the loop outside; answers false then.
bool RunModalLoop(int filterCode, HWND dialog, const std::function<bool()>& done);

}  // namespace win32

// The modal loop that dialog boxes, message boxes and popup menus run
// (internal to the user half).
#pragma once

#include <functional>

#include "win32/UserTypes.h"
#include "win32/Window.h"

namespace win32 {

// Pumps the calling thread's messages until `done()` answers true. Each
// message goes to the message filter hooks (CallMsgFilter with
// `filterCode`), then to IsDialogMessage of `dialog` when one is given, and
// is dispatched when neither took it. WM_QUIT ends the loop early and is
// posted again for the loop outside; answers false then.
bool RunModalLoop(int filterCode, HWND dialog, const std::function<bool()>& done);

// The owner of a modal run stays disabled while it runs, as for any modal
// dialog, and is enabled again after (unless it was disabled before).
class DisabledOwner {
 public:
  explicit DisabledOwner(HWND owner) : owner_(owner && IsWindowEnabled(owner) ? owner : nullptr) {
    if (owner_) EnableWindow(owner_, FALSE);
  }
  ~DisabledOwner() {
    if (owner_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
  }
  DisabledOwner(const DisabledOwner&) = delete;
  DisabledOwner& operator=(const DisabledOwner&) = delete;

 private:
  HWND owner_;
};

}  // namespace win32

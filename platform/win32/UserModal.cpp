/*
 * Pumps messages for a modal run, testing the end condition before each wait, so a run that is
 * already done takes no message from the queue.
 */
#include "win32/UserModal.h"

#include "win32/Dialog.h"
#include "win32/Hook.h"
#include "win32/Message.h"
#include "win32/Responder.h"
#include "win32/UserModalWindows.h"

namespace win32 {

bool RunModalLoop(int filterCode, HWND dialog, const std::function<bool()>& done) {
  const ModalWindowScope modal(dialog);
  MSG msg;
  while (!done()) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // The exit code travels with it, so nested loops unwind one by one.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (DispatchModalResponse(msg) || CallMsgFilter(&msg, filterCode)) continue;
    if (dialog && IsDialogMessage(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

}  // namespace win32

/*
 * Empties the calling thread's message queue without blocking when nothing is waiting.
 */
#include "PumpPendingMessages.h"

#include "win32/Message.h"
#include "win32/User.h"

void PumpPendingMessages() {
  MSG message{};
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PM_REMOVE has already taken the quit message off the queue, so the outer loop would
      // otherwise miss it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

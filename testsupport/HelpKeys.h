// F1 pressed as a keyboard would press it, and the help requests that
// reach the help viewer, for the tests of help requests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "win32/Dialog.h"
#include "win32/DisplayHooks.h"
#include "win32/HtmlHelp.h"
#include "win32/Message.h"
#include "win32/Window.h"

namespace testsupport {

// Presses and lets go of F1 on the window's thread, as the display host
// posts the user's keys, and runs that thread's messages through the dialog
// until `done` or a second has passed.
inline void PressF1(HWND top, HWND dialog, const std::function<bool()>& done) {
  for (win32::DeviceEvent event : {win32::DeviceEvent::KeyDown, win32::DeviceEvent::KeyUp}) {
    win32::DeviceInput key;
    key.event = event;
    key.top = top;
    key.virtualKey = VK_F1;
    key.scanCode = 0x3B;
    ASSERT_TRUE(win32::PostDeviceInput(key));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (dialog && IsWindow(dialog) && IsDialogMessage(dialog, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The requests that reach the help viewer while the object lives.
class HelpRequests {
 public:
  HelpRequests() {
    previous_ = win32::SetHelpRequestHook([this](const win32::HelpRequest& request) { seen.push_back(request); });
  }
  ~HelpRequests() { win32::SetHelpRequestHook(previous_); }
  HelpRequests(const HelpRequests&) = delete;
  HelpRequests& operator=(const HelpRequests&) = delete;
  std::vector<win32::HelpRequest> seen;

 private:
  win32::HelpRequestHook previous_;
};

}  // namespace testsupport

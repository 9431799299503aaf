// Waits of the on-screen tests' user threads for what the program shows.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "FocuslineOnScreen.h"
#include "display/DisplayHost.h"
#include "win32/Window.h"

namespace sessiontest {

// Waits on the user's thread for a window of this process to be shown on
// the display (FindWindow would also find other test programs' windows);
// null after twenty seconds.
inline HWND AwaitShown(const std::function<HWND()>& find) {
  using namespace std::chrono_literals;
  for (int i = 0; i < 2000; ++i) {
    HWND found = find();
    if (found && IsWindowVisible(found) && display::XWindowOf(found)) {
      if (!focuslinex::AwaitSettled(std::to_string(display::XWindowOf(found)))) return nullptr;
      display::FlushDisplay();
      return found;
    }
    std::this_thread::sleep_for(10ms);
  }
  return nullptr;
}

}  // namespace sessiontest

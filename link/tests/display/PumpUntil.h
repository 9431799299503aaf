// The link's on-screen tests run their windows' message loop themselves:
// this pumps it until a condition holds, for at most 20 seconds.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "win32/Window.h"

namespace link_test {

inline bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

}  // namespace link_test

// The designer's on-screen suites: one private X server and the display
// host for a suite, the designer's texts for each test, a wait that runs
// the thread's messages while it looks, and the user's drag.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "DesignerFixture.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "mfc/CPoint.h"
#include "mfc/CWinThread.h"
#include "win32/Message.h"

namespace designertest {

// A point on the screen as xdotool takes it.
inline std::string At(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

class DisplayDesignerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new testx::XvfbServer();
    ASSERT_EQ(display::StartDisplayHost(), "");
  }
  static void TearDownTestSuite() {
    display::StopDisplayHost();
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { LoadDesignerTexts(); }

  // Runs the messages until `done`, looking again after each round.
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // As the program's own pump: the windows see the message first (the
        // canvas places an armed instrument at a press there).
        if (AfxPreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

  // A press at `from`, the pointer moved in steps to `to`, the release.
  static bool Drag(CPoint from, CPoint to) {
    const auto at = [](CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    const CPoint middle((from.x + to.x) / 2, (from.y + to.y) / 2);
    return testx::Xdo("mousemove " + at(from) + " mousedown 1 mousemove " + at(middle) + " sleep 0.1 mousemove " +
                      at(to) + " sleep 0.1 mouseup 1");
  }

 private:
  static inline testx::XvfbServer* server_ = nullptr;
};

}  // namespace designertest

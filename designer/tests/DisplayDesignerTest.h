// The designer's on-screen suites: one private X server and the display
// host for a suite, the designer's texts for each test, a wait that runs
// the thread's messages while it looks, a step the user takes on a thread
// of its own meanwhile, and the user's drag.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "DesignerFixture.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "mfc/CPoint.h"
#include "mfc/CRect.h"
#include "mfc/CWnd.h"
#include "mfc/CWinThread.h"
#include "win32/Message.h"

namespace designertest {

// Whether two colours are alike on each channel within the tolerance.
inline bool Near(COLORREF a, COLORREF b, int tolerance = 40) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A point on the screen as xdotool takes it.
inline std::string At(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

class DisplayDesignerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new testx::XvfbServer();
    // GTK's choosers keep their settings (the colour chooser its custom
    // colours) in memory, not in the tester's desktop settings, which a
    // machine without a session bus cannot write.
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    ASSERT_EQ(display::StartDisplayHost(), "");
  }
  static void TearDownTestSuite() {
    display::StopDisplayHost();
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { LoadDesignerTexts(); }

  // Runs the messages until `done`, looking again after each round.
  static bool PumpUntil(const std::function<bool()>& done,
                        std::chrono::seconds patience = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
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

  // A canvas made, once its window shows on the X server.
  static bool ShownOnScreen(CWnd* canvas) {
    if (!canvas) return false;
    const HWND window = canvas->m_hWnd;
    return PumpUntil([window] { return display::XWindowOf(window) != 0; });
  }

  // The user's part on its own thread while this thread runs the messages
  // (and the modal loops they start) until the step has done its work.
  // When the user could not do the step, what the screen showed is kept
  // and the step's modal windows are let go.
  static bool Step(const std::function<bool()>& user, const std::function<bool()>& done) {
    std::atomic<bool> finished{false};
    bool userDid = false;
    std::thread hand([&] {
      userDid = user();
      if (!userDid) {
        KeepScreen("user");
        testx::Xdo("key --delay 40 Escape Escape Escape");
      }
      finished = true;
    });
    const bool reached = PumpUntil([&] { return finished && done(); }, std::chrono::seconds(60));
    hand.join();
    if (userDid && reached) return true;
    KeepScreen("failed");
    ADD_FAILURE() << (userDid ? "the program did not do the step" : "the user could not do the step");
    return false;
  }

  // How many pixels of a screen rectangle the test counts.
  static int CountOnScreen(const CRect& rect, const std::function<bool(COLORREF)>& counted) {
    display::FlushDisplay();
    const display::ScreenCapture shot = display::ScreenCapture::Take();
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) count += counted(shot.At(x, y)) ? 1 : 0;
    return count;
  }

  // A press at `from`, the pointer moved in steps to `to`, the release.
  static bool Drag(CPoint from, CPoint to) {
    const CPoint middle((from.x + to.x) / 2, (from.y + to.y) / 2);
    return testx::Xdo("mousemove " + At(from) + " mousedown 1 mousemove " + At(middle) + " sleep 0.1 mousemove " +
                      At(to) + " sleep 0.1 mouseup 1");
  }

 private:
  // The screen saved beside the renders under the suite's name.
  static void KeepScreen(const std::string& what) {
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
    std::filesystem::create_directories(AURELON_RENDER_DIR);
    display::ScreenCapture::Take().SavePng(std::filesystem::path(AURELON_RENDER_DIR) / (suite + "-" + what + ".png"));
  }

  static inline testx::XvfbServer* server_ = nullptr;
};

}  // namespace designertest

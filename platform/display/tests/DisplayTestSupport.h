// Helpers of the display tests: one private Xvfb and the display host for
// the test program, pumping the thread's messages until something shows,
// and probing the screen against the headless rendering.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "WindowTestSupport.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "gdi/Gdi.h"
#include "win32/User.h"

namespace displaytest {

// The height of a popup menu's item row; its frame is 3 wide.
constexpr int kMenuRow = 19;

// Starts Xvfb and the host before the first test, stops both after the
// last. A missing Xvfb fails the tests: they never skip.
class DisplayEnvironment : public testing::Environment {
 public:
  explicit DisplayEnvironment(std::vector<std::string> screens = {"1280x1024x24"}, bool xinerama = false,
                              std::vector<std::string> options = {})
      : screens_(std::move(screens)), xinerama_(xinerama), options_(std::move(options)) {}
  void SetUp() override {
    server_ = std::make_unique<testx::XvfbServer>(screens_, xinerama_, options_);
    // GTK's choosers keep their settings in memory, not in the tester's
    // desktop settings (which a machine without a session bus cannot write).
    setenv("GSETTINGS_BACKEND", "memory", 1);
    const std::string error = display::StartDisplayHost();
    ASSERT_EQ(error, "");
  }
  void TearDown() override {
    display::StopDisplayHost();
    server_.reset();
  }

 private:
  std::vector<std::string> screens_;
  bool xinerama_;
  std::vector<std::string> options_;
  std::unique_ptr<testx::XvfbServer> server_;
};

// Runs the calling thread's messages (through the dialog's keyboard
// handling when one is given) until `done` answers true; false after twenty
// seconds without (a sanitizer build on a loaded machine needs several).
inline bool PumpUntil(const std::function<bool()>& done, HWND dialog = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (dialog && IsWindow(dialog) && IsDialogMessage(dialog, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Waits, on a thread other than the window's, until keys typed go to the
// window: the X keyboard focus is on it; false after twenty seconds.
inline bool AwaitKeyboard(HWND top) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    const unsigned long shown = display::XWindowOf(top);
    if (shown != 0 && testx::XdoOutput("getwindowfocus -f") == std::to_string(shown) + "\n") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Pumps for a moment, so that input that should change nothing has had
// its chance to.
inline void PumpFor(std::chrono::milliseconds span) {
  const auto until = std::chrono::steady_clock::now() + span;
  PumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
}

// Where the screen differs from a window's rendering, probed every `step`
// pixels over the window's rectangle: the number of differing probes.
inline int ScreenDifferences(HWND hwnd, const display::ScreenCapture& screen, int step = 3) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  const painttest::Rendered rendering(hwnd);
  int differences = 0;
  for (int y = 0; y < r.bottom - r.top; y += step)
    for (int x = 0; x < r.right - r.left; x += step)
      differences += rendering.At(x, y) != screen.At(r.left + x, r.top + y);
  return differences;
}

// The screen colour at a point of a window's client area.
inline COLORREF ScreenAtClient(HWND hwnd, POINT at) {
  ClientToScreen(hwnd, &at);
  display::FlushDisplay();
  return display::ScreenCapture::Take().At(at.x, at.y);
}

// A client point of a window in screen coordinates, as xdotool wants it.
inline std::string ScreenPoint(HWND hwnd, POINT at) {
  ClientToScreen(hwnd, &at);
  return std::to_string(at.x) + " " + std::to_string(at.y);
}

}  // namespace displaytest

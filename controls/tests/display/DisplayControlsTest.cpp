// The display controls on a real X display (a private Xvfb): what the
// screen shows of them, and a thumb dragged by real X input.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "AviFile.h"
#include "BmpFile.h"
#include "ControlHost.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"

namespace {

using controls_test::CControlHost;

// One X server and one display host serve the whole suite, so tests place their controls on the
// same screen. A failed start stops the set-up at its ASSERT.
class DisplayControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new testx::XvfbServer();
    ASSERT_EQ(display::StartDisplayHost(), "");
  }
  // Reverse of the set-up: the host stops while its X server is still running, and the server goes
  // last.
  static void TearDownTestSuite() {
    display::StopDisplayHost();
    delete server_;
  }

  // A dialog with one control, shown with its client area at `at` on the
  // screen.
  std::unique_ptr<CControlHost> Show(const char16_t* classId, SIZE size, POINT at) {
    auto host = std::make_unique<CControlHost>(classId, size);
    // EXPECT, not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. A failure is recorded and the test goes on with the host it gets.
    EXPECT_TRUE(host->Created());
    host->SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    host->ShowWindow(SW_SHOW);
    const HWND window = host->m_hWnd;
    // The screen can't show the control before it has an X window, so the wait ends only once
    // there is one, or after the time limit.
    EXPECT_TRUE(PumpUntil([window] { return display::XWindowOf(window) != 0; }));
    return host;
  }

  // Waits up to 20 seconds for a condition while dispatching this thread's messages, without which
  // the controls would neither paint nor see input. The condition is tested each time the queue
  // has been emptied, and once more after the deadline. False means the time ran out.
  static bool PumpUntil(const std::function<bool()>& done) {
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

  // Takes a new capture on each call, so a PumpUntil condition that polls a pixel sees later
  // painting.
  static COLORREF ScreenAt(int x, int y) {
    display::FlushDisplay();
    return display::ScreenCapture::Take().At(x, y);
  }

  // Static because the suite's set-up and tear-down are static. The fixture owns the server and
  // deletes it in TearDownTestSuite.
  static testx::XvfbServer* server_;
};

testx::XvfbServer* DisplayControls::server_ = nullptr;

TEST_F(DisplayControls, ScaleShapeAndPaletteShowOnTheScreen) {
  ASSERT_GE(controls_test::RegisterControls(), 3);
  TempDir dir;
  ASSERT_TRUE(testbmp::WriteBmp((dir.path() / "bands.bmp").string(), 100, 50, {0xFF0000, 0x0000FF},
                                [](int x, int) { return static_cast<uint32_t>(x < 50 ? 0 : 1); }));
  auto scale = Show(u"{A0E225CC-51A8-4157-91C4-55AA65A9DD20}", {300, 60}, {50, 50});
  auto shape = Show(u"{CB6D9358-13D5-4670-8778-6E646C6ADD20}", {201, 101}, {50, 200});
  auto palette = Show(u"{7B141959-9E98-4B46-9788-7C53317ADD20}", {201, 101}, {400, 200});
  // Unstretched and centred, the 100 x 50 picture starts about (201 - 100) / 2 = 50 pixels in and
  // changes colour near x = 100. The probes at x = 60 and 140 therefore hit the two bands, and x =
  // 20 lies outside the picture.
  palette->Put(8, VT_I4, 0);   // Stretch
  palette->Put(10, VT_I4, 1);  // Center
  ASSERT_EQ(palette->PutResult(1, VT_BSTR, win32::WindowsPath((dir.path() / "bands.bmp").string()).c_str()), S_OK);

  // Scale: a tick at 0 (x = 27), white between ticks. Shape: border, inside
  // and background. Palette: the picture's two bands centred, white around.
  EXPECT_TRUE(PumpUntil([] { return ScreenAt(50 + 27, 50 + 20) == RGB(0, 0, 0); }));
  EXPECT_EQ(ScreenAt(50 + 30, 50 + 20), RGB(255, 255, 255));
  EXPECT_TRUE(PumpUntil([] { return ScreenAt(50 + 100, 200 + 50) == RGB(0, 255, 0); }));
  EXPECT_EQ(ScreenAt(50 + 50, 200 + 25), RGB(255, 0, 0));
  EXPECT_EQ(ScreenAt(50 + 10, 200 + 10), RGB(0, 0, 255));
  EXPECT_TRUE(PumpUntil([] { return ScreenAt(400 + 60, 200 + 40) == RGB(255, 0, 0); }));
  EXPECT_EQ(ScreenAt(400 + 140, 200 + 40), RGB(0, 0, 255));
  EXPECT_EQ(ScreenAt(400 + 20, 200 + 40), RGB(255, 255, 255));
  display::ScreenCapture::Take().SavePng(std::string(AURELON_RENDER_DIR) + "/display-controls.png");
}

TEST_F(DisplayControls, AThumbDraggedByRealInputFiresChanged) {
  ASSERT_GE(controls_test::RegisterControls(), 1);
  auto scale = Show(u"{A0E225CC-51A8-4157-91C4-55AA65A9DD20}", {300, 60}, {100, 400});
  scale->Put(17, VT_I4, 1);  // ShowThumb, at 50: x = 27 + 122
  // The control's left edge, its margin of 27, and 50 units at 2.45 pixels, 122.5 cut to 122:
  // screen x is 249.
  const int thumbX = 100 + 27 + 122;
  const int y = 400 + 20;
  ASSERT_TRUE(testx::Xdo("mousemove " + std::to_string(thumbX) + " " + std::to_string(y)));
  // X input arrives asynchronously, so the press is sent only after the control has noticed the
  // pointer on its thumb.
  ASSERT_TRUE(PumpUntil([&] { return scale->Get<LONG>(24, VT_I4) == 1; })) << "IsThumb under the pointer";
  ASSERT_TRUE(testx::Xdo("mousedown 1"));
  ASSERT_TRUE(PumpUntil([&] { return !scale->Events(1).empty(); })) << "the press fires ClickLeft";
  ASSERT_TRUE(testx::Xdo("mousemove " + std::to_string(thumbX - 49) + " " + std::to_string(y)));
  ASSERT_TRUE(testx::Xdo("mouseup 1"));
  EXPECT_TRUE(PumpUntil([&] { return !scale->Events(5).empty(); }))
      << scale->Events(1).size() << " presses, threshold " << scale->Get<double>(12, VT_R8);
  // 49 pixels left of 50 at 2.45 pixels per unit.
  EXPECT_NEAR(scale->Get<double>(12, VT_R8), 50 - 49 / 2.45 - 0.2, 0.01);
}

TEST_F(DisplayControls, TheVideoControlShowsItsFramesOnTheScreen) {
  ASSERT_GE(controls_test::RegisterControls(), 1);
  TempDir dir;
  // Frame f is red 10 f; two seconds at 10 frames a second.
  const auto colour = [](int f) { return (static_cast<uint32_t>(f * 10) << 16) | 0x8040; };
  ASSERT_TRUE(testavi::WriteAvi((dir.path() / "frames.avi").string(), {64, 48, 20, 10, 1}, colour));
  auto video = Show(u"{C9AC2D29-3BC5-488B-B2DA-FA649B8DDD20}", {160, 120}, {650, 50});
  ASSERT_EQ(video->PutResult(1, VT_BSTR, win32::WindowsPath((dir.path() / "frames.avi").string()).c_str()), S_OK);
  // InvokeHelper takes its parameter types as a zero-terminated string of VT_ bytes, here a single
  // long.
  static const BYTE kLong[] = {VT_I4, 0};
  video->Control()->InvokeHelper(9, DISPATCH_METHOD, VT_EMPTY, nullptr, kLong, 7);  // Seek
  EXPECT_TRUE(PumpUntil([] { return ScreenAt(650 + 80, 50 + 60) == RGB(70, 0x80, 0x40); }))
      << "frame 7 stretched over the control";
  video->Control()->InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);  // Play
  // While playing, the frame on show can't be foretold, so a lower bound is tested: red 100 is
  // frame 10, three after the one sought.
  EXPECT_TRUE(PumpUntil([] { return GetRValue(ScreenAt(650 + 80, 50 + 60)) >= 100; })) << "playing on";
  display::ScreenCapture::Take().SavePng(std::string(AURELON_RENDER_DIR) + "/display-video.png");
  video->Control()->InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);  // Stop
}

}  // namespace

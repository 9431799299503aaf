// The stimulus control's full-screen window on a real X display (a private
// Xvfb): it covers the whole screen with the focus picture, and a real
// Escape key brings the control back to its window.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "BmpFile.h"
#include "ControlHost.h"
#include "ScopedEnvironment.h"
#include "XvfbServer.h"
#include "com/BstrT.h"
#include "com/ComPtr.h"
#include "controls/Stimulux/IQZStimulux2.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "win32/Window.h"

namespace {

using controls_test::CControlHost;

bool PumpUntil(const std::function<bool()>& done) {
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

COLORREF ScreenAt(int x, int y) {
  display::FlushDisplay();
  return display::ScreenCapture::Take().At(x, y);
}

TEST(DisplayStimulux, TheStimulusWindowCoversTheScreenUntilEscape) {
  ScopedEnvironment environment;
  environment.Set("SDL_AUDIODRIVER", "dummy");
  testx::XvfbServer server;
  ASSERT_EQ(display::StartDisplayHost(), "");
  ASSERT_GE(controls_test::RegisterControls(), 1);
  TempDir dir;
  ASSERT_TRUE(testbmp::WriteBmp((dir.path() / "focus.bmp").string(), 8, 4, {}, [](int, int) { return 0x336699u; }));
  {
    CControlHost host(u"{8137771F-DA46-4DF9-BF0B-E7F71192DD20}", SIZE{200, 100});
    ASSERT_TRUE(host.Created());
    host.SetWindowPos(nullptr, 50, 50, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    host.ShowWindow(SW_SHOW);
    CComQIPtr<IQZStimulux2> stim(host.Control()->GetControlSite()->Dispatch());
    ASSERT_TRUE(stim);
    VARIANT_BOOL loaded = 0;
    _bstr_t focus(dir.File("focus.bmp").c_str());
    ASSERT_EQ(stim->SetFileName(0, focus, &loaded), S_OK);
    ASSERT_EQ(loaded, 1);
    VARIANT_BOOL result = 0;
    ASSERT_EQ(stim->SetFullScreenMode(-1, &result), S_OK);
    ASSERT_EQ(result, 1);
    HWND stimWindow = FindWindow(u"Stim Window", u"Stim Window");
    ASSERT_NE(stimWindow, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(stimWindow) != 0; }));

    // The focus picture over all of the 1280 x 1024 screen, its black
    // marker at the left edge halfway down.
    const COLORREF picture = RGB(0x33, 0x66, 0x99);
    EXPECT_TRUE(PumpUntil([&] { return ScreenAt(640, 900) == picture; }));
    EXPECT_EQ(ScreenAt(1279, 1023), picture);
    EXPECT_EQ(ScreenAt(1, 1), picture);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(ScreenAt(50, (work.bottom - work.top) / 2), RGB(0, 0, 0));
    display::ScreenCapture::Take().SavePng(std::string(AURELON_RENDER_DIR) + "/display-stimulux.png");

    // A real Escape key in the stimulus window.
    ASSERT_TRUE(testx::Xdo("mousemove 640 300 click 1"));
    ASSERT_TRUE(testx::Xdo("key Escape"));
    EXPECT_TRUE(PumpUntil([] { return FindWindow(u"Stim Window", u"Stim Window") == nullptr; }));
    EXPECT_TRUE(PumpUntil([&] { return ScreenAt(640, 900) != picture; }));
  }
  display::StopDisplayHost();
}

}  // namespace

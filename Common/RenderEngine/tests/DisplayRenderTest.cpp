// Render controls on a real X display: the picture reaches the screen in
// the control's native slot, drawn by the engine or, in direct mode, by
// libvlc itself. Each test program run starts its own Xvfb.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "MediaClip.h"
#include "RenderEngine/GlSurface.h"
#include "RenderEngine/RenderControl.h"
#include "RenderTestSupport.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"

namespace {

using namespace rendertest;

constexpr RECT kFrame{100, 100, 500, 400};
constexpr RECT kControl{50, 40, 250, 190};  // in the frame's client area

class DisplayRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("SDL_AUDIODRIVER", "dummy");
    server = std::make_unique<testx::XvfbServer>();
    ASSERT_EQ(display::StartDisplayHost(), "");
    frame = usertest::CreateTestWindow({}, WS_POPUP, nullptr, 0, u"", kFrame);
  }

  void CreateControl() {
    ASSERT_TRUE(control.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(kControl), CWnd::FromHandle(frame), 0));
  }

  void TearDown() override {
    if (control.m_hWnd != nullptr) control.DestroyWindow();
    DestroyWindow(frame);
    display::StopDisplayHost();
    server.reset();
  }

  void Show() {
    ShowWindow(frame, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(frame) != 0; }));
  }

  // The control as on a machine without OpenGL, shown: EGL finds no driver
  // (read at the process's first use of EGL, which is this control's probe),
  // so the control plays directly, libvlc drawing into its place.
  void ShowDirectControl() {
    env.Set("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent.json");
    CreateControl();
    ASSERT_TRUE(control.direct_mode());
    Show();
  }

  // A red 64 x 48 clip of 250 frames in `dir`, named as the control opens it.
  static std::u16string RedClip(const TempDir& dir) {
    const std::string clip = (dir.path() / "red.y4m").string();
    WriteY4mClip(clip, 64, 48, 250, Yuv{76, 85, 255});
    return std::u16string(clip.begin(), clip.end());
  }

  // The screen at a point of the frame's client area.
  static COLORREF ScreenAt(POINT at) {
    return display::ScreenCapture::Take().At(kFrame.left + at.x, kFrame.top + at.y);
  }

  static bool PumpUntil(const std::function<bool()>& done) {
    for (int waited = 0; waited < 20000; waited += 20) {
      usertest::PumpWaiting();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }

  static void Save(const char* name) {
    display::ScreenCapture::Take().SavePng(std::string(AURELON_RENDER_DIR "/") + name);
  }

  ScopedEnvironment env;
  std::unique_ptr<testx::XvfbServer> server;
  HWND frame = nullptr;
  qz::Render_control control;
};

bool IsRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 90; }

const POINT kInside{(kControl.left + kControl.right) / 2, (kControl.top + kControl.bottom) / 2};
const POINT kOutside{kControl.right + 20, kControl.bottom + 20};

// The engine's frames on the screen, whether the renderer was made before
// the window showed (the slot comes with its first paint there) or after.
TEST_F(DisplayRenderTest, TheEngineDrawsOnTheScreenAtTheControl) {
  CreateControl();
  for (const bool rendererFirst : {true, false}) {
    SCOPED_TRACE(rendererFirst ? "renderer before show" : "renderer after show");
    if (rendererFirst) control.CreateRenderer();
    Show();
    if (!rendererFirst) control.CreateRenderer();
    ASSERT_FALSE(control.direct_mode());
    control.SetBackgroundColour(RGB(255, 0, 51));
    EXPECT_TRUE(PumpUntil([] { return IsRed(ScreenAt(kInside)); })) << std::hex << ScreenAt(kInside);
    Save(rendererFirst ? "display-render-control-early.png" : "display-render-control.png");
    EXPECT_FALSE(IsRed(ScreenAt(kOutside)));
    EXPECT_FALSE(IsRed(ScreenAt({kControl.left - 3, kControl.top - 3})));
    control.DestroyRenderer();
    ShowWindow(frame, SW_HIDE);
    ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(frame) == 0; }));
  }
}

// A surface of the display draws into a window the server shows, and
// refuses one the server no longer has (Mesa would crash on it), whose
// check leaves it able to draw off screen.
TEST_F(DisplayRenderTest, ASurfaceTakesAWindowOnTheServerAndRefusesOneThatIsGone) {
  Show();
  const unsigned long shown = display::XWindowOf(frame);
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "gone" : "shown");
    if (gone) {
      ShowWindow(frame, SW_HIDE);
      DestroyWindow(frame);
      frame = nullptr;
      display::FlushDisplay();
    }
    const std::unique_ptr<qz::Gl_surface> surface = qz::make_display_surface();
    ASSERT_TRUE(surface->create(64, 48));
    EXPECT_EQ(surface->attach_window(shown), !gone);
    EXPECT_TRUE(surface->make_current(true));
    surface->release();
  }
}

// Without OpenGL the control plays directly: libvlc draws the video into
// the control's place on the screen.
TEST_F(DisplayRenderTest, DirectModeShowsTheVideoAtTheControl) {
  ASSERT_NO_FATAL_FAILURE(ShowDirectControl());
  TempDir dir;
  control.Open(RedClip(dir));
  control.Resume();
  EXPECT_TRUE(PumpUntil([] { return IsRed(ScreenAt(kInside)); })) << std::hex << ScreenAt(kInside);
  Save("display-render-control-direct.png");
  EXPECT_FALSE(IsRed(ScreenAt(kOutside)));
  control.Stop();
  control.Close();
}

// In direct mode libvlc is asked to draw the video as large as the control
// allows, times the zoom, as the zoom changes and as the control's size
// does.
TEST_F(DisplayRenderTest, DirectModeScalesTheVideoToTheControlTimesTheZoom) {
  ASSERT_NO_FATAL_FAILURE(ShowDirectControl());
  TempDir dir;
  control.SetZoom(0.5f);
  control.Open(RedClip(dir));
  control.Resume();
  ASSERT_NE(control.direct_player(), nullptr);
  const auto scaled = [&](float scale) {
    return PumpUntil([&] { return std::abs(control.direct_player()->video_scale() - scale) < 1e-4f; });
  };
  EXPECT_TRUE(scaled(200.0f / 64 * 0.5f)) << control.direct_player()->video_scale();
  control.SetZoom(0.8f);
  EXPECT_TRUE(scaled(200.0f / 64 * 0.8f)) << control.direct_player()->video_scale();
  control.MoveWindow(kControl.left, kControl.top, 400, 96);  // now the height decides
  EXPECT_TRUE(scaled(96.0f / 48 * 0.8f)) << control.direct_player()->video_scale();
  control.Stop();
  control.Close();
}

}  // namespace

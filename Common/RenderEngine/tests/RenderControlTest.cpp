// The render control in engine mode on a real OpenGL context: the setters'
// mapping, the fit and the zoom, and the preparation of playback with
// injected player events and with the real player.
#include <gtest/gtest.h>

#include <vector>

#include "MediaClip.h"
#include "RenderEngine/RenderControl.h"
#include "RenderTestSupport.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

namespace {

using namespace rendertest;

// Each test gets a fresh control. Create is left to the test, which chooses the window size and
// may call the control before it has a window.
class RenderControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static ScopedEnvironment env;
    env.Set("SDL_AUDIODRIVER", "dummy");
  }

  void Create(int width, int height) {
    ASSERT_TRUE(control.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0));
    ASSERT_FALSE(control.direct_mode());
    control.CreateRenderer();
  }

  void TearDown() override {
    if (control.m_hWnd != nullptr) control.DestroyWindow();
  }

  qz::Render_control control;
};

TEST_F(RenderControlTest, SettersMapStrengthsToEffectParameters) {
  control.SetBackgroundColour(RGB(1, 2, 3));  // no renderer yet: nothing
  Create(64, 48);
  struct Case {
    void (qz::Render_control::*setter)(float);
    float qz::Layer_media::*field;
    float x, expected;
  };
  using C = qz::Render_control;
  using L = qz::Layer_media;
  // Pixelation follows 1 + 40x: 0.5 gives 21, and 10 gives 401, capped at 150. At -1 the sum is
  // -39 and becomes 1, yet 0.6 from -0.01 is kept although it is below 1. Blur follows 1 + 30x,
  // and tunnel 1 - x, not below 0. Saturation is 1 - x, but x = 1 gives 0.0001 rather than 0, and
  // the x values outside 0..1 give 1.
  const Case cases[] = {
      {&C::SetPixelation, &L::pixelation, 0, 1},       {&C::SetPixelation, &L::pixelation, 0.5f, 21},
      {&C::SetPixelation, &L::pixelation, 1, 41},      {&C::SetPixelation, &L::pixelation, 10, 150},
      {&C::SetPixelation, &L::pixelation, -1, 1},      {&C::SetPixelation, &L::pixelation, -0.01f, 0.6f},
      {&C::SetBlur, &L::blur, 0, 1},                   {&C::SetBlur, &L::blur, 1, 31},
      {&C::SetTunnel, &L::tunnel, 0, 1},               {&C::SetTunnel, &L::tunnel, 0.9f, 0.1f},
      {&C::SetTunnel, &L::tunnel, 2, 0},               {&C::SetSaturation, &L::saturation, 1, 0.0001f},
      {&C::SetSaturation, &L::saturation, 0.25f, 0.75f}, {&C::SetSaturation, &L::saturation, -1, 1},
      {&C::SetSaturation, &L::saturation, 2, 1},
  };
  for (const Case& c : cases) {
    (control.*c.setter)(c.x);
    // The setter must reach both layers, video and still picture alike. The tolerance is finer
    // than 0.0001, so a saturation of plain 0 would fail.
    EXPECT_NEAR(control.main()->*c.field, c.expected, 1e-5) << c.x;
    EXPECT_NEAR(control.picture()->*c.field, c.expected, 1e-5) << c.x;
  }
  control.SetBackgroundColour(RGB(255, 0, 51));
  EXPECT_FLOAT_EQ(control.background()->color[0], 1);
  EXPECT_FLOAT_EQ(control.background()->color[2], 0.2f);
}

TEST_F(RenderControlTest, FitsAndZoomsAWideVideo) {
  Create(800, 600);
  control.main()->set_source_size({1920, 1080});
  control.Fit(*control.main());
  EXPECT_FLOAT_EQ(control.main()->size.x, 1);
  // The video fills the width, so its height is 800 * 1080 / 1920 = 450 of 600 pixels, 0.75; the
  // free quarter is split into margins of 0.125.
  EXPECT_FLOAT_EQ(control.main()->size.y, 0.75f);
  EXPECT_FLOAT_EQ(control.margin().x, 0);
  EXPECT_FLOAT_EQ(control.margin().y, 0.125f);
  control.SetZoom(0.5f);
  // Each position is the margin plus (1 - zoom) / 2: 0 + 0.25 across and 0.125 + 0.25 = 0.375
  // down.
  EXPECT_FLOAT_EQ(control.main()->position.x, 0.25f);
  EXPECT_FLOAT_EQ(control.main()->position.y, 0.375f);
  EXPECT_FLOAT_EQ(control.main()->scale.x, 0.5f);
}

// A still picture covers the video the right way up: red above, blue below,
// and a green corner at the top left.
TEST_F(RenderControlTest, AStillPictureIsShownUpright) {
  Create(40, 30);
  CFreeImage image;
  std::vector<uint8_t> pixels(40 * 30 * 4);
  for (unsigned y = 0; y < 30; ++y)
    for (unsigned x = 0; x < 40; ++x) {
      uint8_t* p = &pixels[(y * 40 + x) * 4];  // blue, green, red, alpha; top row first
      // The corner lies on one side only, so a picture mirrored left to right fails as well as one
      // upside down.
      const bool corner = x < 10 && y < 8;
      p[0] = y >= 15 ? 255 : 0, p[1] = corner ? 255 : 0, p[2] = y < 15 && !corner ? 255 : 0, p[3] = 255;
    }
  ASSERT_TRUE(image.SetFromPixelsFitted(pixels.data(), 40, 30, 40, 30));
  image.ConvertTo32Bits();
  control.ShowPicture(image);
  qz::Capture_request request;
  CFreeImage frame;
  // The request holds just a pointer, so frame has to outlive the captures.
  request.picture = &frame;
  ASSERT_TRUE(control.CaptureFrame(request));
  ASSERT_TRUE(control.CaptureFrame(request));  // past the frame of upload latency
  EXPECT_RGB_NEAR(PixelAt(frame, 3, 3), 0, 255, 0, 30);
  EXPECT_RGB_NEAR(PixelAt(frame, 30, 5), 255, 0, 0, 30);
  EXPECT_RGB_NEAR(PixelAt(frame, 20, 25), 0, 0, 255, 30);
}

// A start at 12.5 s needs a seek, so preparation passes through each state from 1 to 5. Events and
// timer messages are sent by hand and the clock is stepped: 60 ms leave state 2 unchanged, 110 ms
// pass the 100 ms wait and lead to 3.
TEST_F(RenderControlTest, PreparationStatesWithInjectedEvents) {
  usertest::SteppedClock clock;
  Create(32, 24);
  control.Play(0, 12.5f);
  EXPECT_EQ(control.state(), 1);
  control.Play(0, 3);  // ignored while preparing
  control.on_media_event("");
  EXPECT_EQ(control.state(), 2);
  control.SendMessage(WM_TIMER, 1);  // pauses; the seek waits 100 ms
  EXPECT_EQ(control.state(), 2);
  clock.Advance(std::chrono::milliseconds(60));
  control.SendMessage(WM_TIMER, 1);
  EXPECT_EQ(control.state(), 2);
  clock.Advance(std::chrono::milliseconds(50));
  control.SendMessage(WM_TIMER, 1);
  EXPECT_EQ(control.state(), 3);
  control.on_media_event("");
  EXPECT_EQ(control.state(), 4);
  control.SendMessage(WM_TIMER, 1);
  EXPECT_EQ(control.state(), 5);
}

TEST_F(RenderControlTest, PauseBeforeTheEndOfPreparationCancelsAResume) {
  Create(32, 24);
  control.Play(0, 0);
  control.Resume();
  EXPECT_TRUE(control.auto_play());
  control.Pause();
  EXPECT_FALSE(control.auto_play());
  // With a start at 0 there is nothing to seek: one event and one timer message reach state 5.
  control.on_media_event("");
  control.SendMessage(WM_TIMER, 1);
  EXPECT_EQ(control.state(), 5);
  EXPECT_FALSE(control.auto_play());
}

// Resume on an idle control starts playback and keeps the wish to play on,
// so the video does not stop on its first frame.
TEST_F(RenderControlTest, ResumeOnAnIdleControlPlaysOn) {
  TempDir dir;
  const std::string path = (dir.path() / "clip.y4m").string();
  WriteY4mClip(path, 32, 24, 250, {145, 54, 34});  // 10 s
  Create(32, 24);
  control.Open(std::u16string(path.begin(), path.end()));
  control.Resume();
  ASSERT_TRUE(PumpUntil([&] { return control.state() == 5; }, 8000)) << control.state();
  // state() follows the preparation, GetState() the player, where 3 is playing and 4 paused. A
  // position past 0.2 s, five frames at 25 a second, shows that it ran on.
  EXPECT_TRUE(PumpUntil([&] { return control.GetState() == 3 && control.GetPosition() > 0.2f; }, 5000))
      << control.GetState() << " " << control.GetPosition();
}

TEST_F(RenderControlTest, PlayFromTwelveAndAHalfSecondsEndsPausedThere) {
  TempDir dir;
  const std::string path = (dir.path() / "long.y4m").string();
  WriteY4mClip(path, 32, 24, 500, {145, 54, 34});  // 20 s of green
  Create(32, 24);
  control.Open(std::u16string(path.begin(), path.end()));
  control.Play(0, 12.5f);
  ASSERT_TRUE(PumpUntil([&] { return control.state() == 5; }, 8000)) << control.state();
  // Preparation can be over before the player reports its pause, so this is awaited separately.
  EXPECT_TRUE(PumpUntil([&] { return control.GetState() == 4; }, 3000)) << control.GetState();
  EXPECT_NEAR(control.GetPosition(), 12.5, 0.5);
  EXPECT_NEAR(control.GetLength(), 20, 0.5);
  EXPECT_TRUE(PumpUntil([&] { return control.main()->size.x == 1; }, 2000));  // fitted by the fit timer
  qz::Capture_request request;
  CFreeImage picture;
  request.picture = &picture;
  ASSERT_TRUE(control.CaptureFrame(request));
  EXPECT_GT(PixelAt(picture, 16, 12).g, 150);
}

}  // namespace

#include <gtest/gtest.h>

#include "MediaClip.h"
#include "RenderEngine/PlayerControl.h"
#include "RenderTestSupport.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

namespace {

using qz::Player_control;
using namespace rendertest;

CString Caption(CWnd& window) {
  CString caption;
  window.GetWindowText(caption);
  return caption;
}

TEST(PlayerControl, TimeTextAndSliderMapping) {
  EXPECT_EQ(Player_control::FormatTime(3725.4f), u"01:02:05");
  EXPECT_EQ(Player_control::FormatTime(0), u"00:00:00");
  // Released at 50 of 0..100 on a 100 s video: it seeks to 50/101 of the
  // length, which the refresh shows at 49.
  const float target = Player_control::SeekTarget(50, 0, 100, 100);
  EXPECT_FLOAT_EQ(target, 5000.0f / 101);
  EXPECT_EQ(Player_control::SliderPosition(target, 100, 0, 100), 49);
  EXPECT_EQ(Player_control::SliderPosition(30, 0, 0, 100), 0);
}

TEST(PlayerControl, BuildsItsBarAndShowsTheVideoFromItsButton) {
  Player_control bar;
  ASSERT_TRUE(bar.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  EXPECT_FALSE(bar.render.direct_mode());
  CRect rect;
  bar.render.GetClientRect(&rect);
  EXPECT_EQ(rect.Width(), 400);
  EXPECT_EQ(rect.Height(), 247);
  bar.slider.GetWindowRect(&rect);
  EXPECT_EQ(rect.left, 124);
  EXPECT_EQ(rect.Width(), 198);
  CString caption;
  bar.play_button.GetWindowText(caption);
  EXPECT_EQ(caption, u">");
  EXPECT_EQ(bar.slider.GetPos(), 0);

  // Nothing loaded (state 7): the button asks to show the video.
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(11003, BN_CLICKED), reinterpret_cast<LPARAM>(bar.play_button.m_hWnd));
  bar.play_button.GetWindowText(caption);
  EXPECT_EQ(caption, u"||");
  EXPECT_EQ(bar.render.state(), 1);

  // Moving the thumb marks the drag; another scroll bar's message does not.
  bar.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 10), 0);
  EXPECT_FALSE(bar.dragging);
  bar.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 10), reinterpret_cast<LPARAM>(bar.slider.m_hWnd));
  EXPECT_TRUE(bar.dragging);
  bar.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 10), reinterpret_cast<LPARAM>(bar.slider.m_hWnd));
  EXPECT_FALSE(bar.dragging);
  bar.DestroyWindow();
}

// Released on a playing video, the slider seeks and the video stays paused
// at the new position, the button showing ">".
TEST(PlayerControl, ReleasingTheSliderOnAPlayingVideoSeeksAndStaysPaused) {
  static ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  TempDir dir;
  const std::string path = (dir.path() / "long.y4m").string();
  WriteY4mClip(path, 32, 24, 500, {145, 54, 34});  // 20 s
  Player_control bar;
  ASSERT_TRUE(bar.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  bar.render.Open(std::u16string(path.begin(), path.end()));
  bar.render.Play(0, 2.0f);
  ASSERT_TRUE(PumpUntil([&] { return bar.render.state() == 5 && bar.render.GetState() == 4; }, 10000))
      << bar.render.GetState();
  bar.render.Resume();
  ASSERT_TRUE(PumpUntil([&] { return bar.render.GetState() == 3 && Caption(bar.play_button) == u"||"; }, 8000));

  bar.slider.SetPos(50);
  bar.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 50), reinterpret_cast<LPARAM>(bar.slider.m_hWnd));
  // 50 of 0..100 is 50/101 of the 20 s, about 9.9 s.
  EXPECT_TRUE(PumpUntil([&] { return bar.render.GetState() == 4 && bar.render.GetPosition() > 9.5f; }, 8000))
      << bar.render.GetState() << " at " << bar.render.GetPosition();
  EXPECT_LT(bar.render.GetPosition(), 11.0f);
  EXPECT_TRUE(PumpUntil([&] { return Caption(bar.play_button) == u">"; }, 3000));
  EXPECT_EQ(bar.render.GetState(), 4);
  bar.DestroyWindow();
}

}  // namespace

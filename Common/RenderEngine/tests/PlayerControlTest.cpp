#include <gtest/gtest.h>

#include "RenderEngine/PlayerControl.h"
#include "RenderTestSupport.h"

namespace {

using qz::Player_control;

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

}  // namespace

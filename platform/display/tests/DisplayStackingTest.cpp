// Windows stack on the screen as the window system orders them: brought
// to the top, sent to the bottom, topmost above the rest, and a click on a
// window a modal one disabled brings the modal one up.
#include "DisplayTestSupport.h"

namespace {

using displaytest::PumpUntil;
using testx::Xdo;

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);

// Waits for the screen to show a colour at a point.
bool ScreenShows(POINT at, COLORREF colour) {
  return PumpUntil([&] {
    display::FlushDisplay();
    return display::ScreenCapture::Take().At(at.x, at.y) == colour;
  });
}

constexpr UINT kNoMove = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

TEST(DisplayStacking, TheScreenFollowsTheZOrder) {
  HWND red = painttest::MakeWindow(kRed, RECT{300, 300, 500, 450}, WS_POPUP | WS_VISIBLE);
  HWND blue = painttest::MakeWindow(kBlue, RECT{400, 350, 600, 500}, WS_POPUP | WS_VISIBLE);
  const POINT overlap{450, 400};
  EXPECT_TRUE(ScreenShows(overlap, kBlue)) << "the newer on top";
  // The X focus the showing gave has come back before the order changes.
  displaytest::PumpFor(std::chrono::milliseconds(300));
  SetWindowPos(red, HWND_TOP, 0, 0, 0, 0, kNoMove);
  EXPECT_TRUE(ScreenShows(overlap, kRed)) << "brought to the top";
  SetWindowPos(red, HWND_BOTTOM, 0, 0, 0, 0, kNoMove);
  EXPECT_TRUE(ScreenShows(overlap, kBlue)) << "sent to the bottom";
  SetWindowPos(blue, HWND_TOPMOST, 0, 0, 0, 0, kNoMove);
  SetActiveWindow(red);
  displaytest::PumpFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(ScreenShows(overlap, kBlue)) << "topmost stays above the active one";
  DestroyWindow(red);
  DestroyWindow(blue);
}

TEST(DisplayStacking, AClickOnADisabledOwnerBringsItsModalWindowUp) {
  HWND owner = painttest::MakeWindow(kRed, RECT{300, 300, 600, 500}, WS_POPUP | WS_VISIBLE);
  HWND modal = painttest::MakeWindow(kBlue, RECT{350, 350, 450, 450}, WS_POPUP | WS_VISIBLE, owner);
  EnableWindow(owner, FALSE);
  SetActiveWindow(modal);
  // Something puts the owner over its modal window.
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, kNoMove);
  ASSERT_TRUE(ScreenShows(POINT{400, 400}, kRed));
  ASSERT_TRUE(Xdo("mousemove 550 450 click 1"));
  EXPECT_TRUE(ScreenShows(POINT{400, 400}, kBlue));
  EXPECT_EQ(GetActiveWindow(), modal);
  DestroyWindow(owner);
}

}  // namespace

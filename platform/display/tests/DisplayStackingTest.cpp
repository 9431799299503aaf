// Windows stack on the screen as the window system orders them: brought
// to the top, sent to the bottom, topmost above the rest, and a click on a
// window a modal one disabled brings the modal one up, and a modal window
// stays above every window of its program.
#include <atomic>
#include <thread>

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

// A message box over a window that a topmost one covers: the box the
// program waits for shows above them all, and takes the user's click.
TEST(DisplayStacking, AModalWindowStaysAboveEveryWindowOfItsProgram) {
  HWND cover = painttest::MakeWindow(kRed, RECT{100, 100, 900, 700}, WS_POPUP | WS_VISIBLE);
  SetWindowPos(cover, HWND_TOPMOST, 0, 0, 0, 0, kNoMove);
  HWND owner = painttest::MakeWindow(kBlue, RECT{300, 300, 700, 500}, WS_POPUP | WS_VISIBLE);
  std::atomic<bool> above{false};
  std::thread user([&] {
    HWND box = nullptr;
    for (int i = 0; i < 500 && !(box && display::XWindowOf(box) && GetDlgItem(box, IDOK)); ++i) {
      box = FindWindow(u"AurelonMessageBox", u"Waiting");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    RECT r{};
    GetWindowRect(box, &r);
    for (int i = 0; i < 300 && !above; ++i) {
      display::FlushDisplay();
      above = display::ScreenCapture::Take().At(r.left + 20, r.top + 6) == GetSysColor(COLOR_ACTIVECAPTION);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    display::ScreenCapture::Take().SavePng(AURELON_RENDER_DIR "/display-modal-above-topmost.png");
    RECT ok{};
    GetWindowRect(GetDlgItem(box, IDOK), &ok);
    Xdo("mousemove " + std::to_string((ok.left + ok.right) / 2) + " " + std::to_string((ok.top + ok.bottom) / 2) +
        " click 1");
    // A box the click did not reach is ended, so that the test fails
    // instead of waiting for ever.
    for (int i = 0; i < 300 && IsWindow(box); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (IsWindow(box)) PostMessage(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  const int answer = MessageBox(owner, u"Connect the encoder, then press OK.", u"Waiting", MB_OKCANCEL);
  user.join();
  EXPECT_TRUE(above) << "the box shows above the topmost window";
  EXPECT_EQ(answer, IDOK) << "the user's click reached the box";
  DestroyWindow(owner);
  DestroyWindow(cover);
}

}  // namespace

// The DVD player window on a real X display: libvlc draws the disc's
// picture into the native slot of the player's video window, and a right
// click on the picture asks the player's parent for its context menu.
#include <gtest/gtest.h>

#include <optional>

#include "DvdTestSupport.h"
#include "HandlerWindowProc.h"
#include "ScopedEnvironment.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "media/CQZDVDMain_vlc.h"
#include "win32/PlainWindowClass.h"

namespace {

using namespace dvdtest;

// Plays a generated disc inside a plain frame window on a private X server, then judges the result
// by screen pixels and by the message the frame receives. The display host must run before the
// frame is made, and the frame needs its X window before the player is put in it.
constexpr RECT kFrame{100, 100, 500, 400};
constexpr RECT kPlayer{20, 20, 340, 260};  // in the frame's client area

// Encoding shifts colours a little, so each channel may be off by up to 39: blue 192 accepts 153
// to 231, which keeps black out.
bool IsDiscColour(COLORREF c) {
  return std::abs(GetRValue(c) - GetRValue(kDiscColour)) < 40 && std::abs(GetGValue(c) - GetGValue(kDiscColour)) < 40 &&
         std::abs(GetBValue(c) - GetBValue(kDiscColour)) < 40;
}

TEST(DvdDisplayTest, ThePictureShowsInTheSlotAndARightClickReachesTheParent) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  TempDir disc;
  ASSERT_TRUE(MakeTestDisc(disc.path()));
  DvdDrive drive;
  drive.InsertImage(disc.path() / "disc.iso", disc.path() / "dvd");
  testx::XvfbServer server;
  ASSERT_EQ(display::StartDisplayHost(), "");

  std::optional<POINT> menuAt;
  static const char16_t* const className =
      win32::RegisterPlainWindowClass(u"DvdDisplayTestParent", testwindow::HandlerProc);
  const HWND frame = CreateWindowEx(
      0, className, u"", WS_POPUP, kFrame.left, kFrame.top, kFrame.right - kFrame.left, kFrame.bottom - kFrame.top,
      nullptr, nullptr, nullptr, new testwindow::Handler([&](HWND, UINT message, WPARAM, LPARAM lParam) {
        if (message == WM_CONTEXTMENU) menuAt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        return std::optional<LRESULT>();
      }));
  ShowWindow(frame, SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(frame) != 0; }, std::chrono::seconds(10)));

  CQZDVDMain_vlc player;
  ASSERT_TRUE(player.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(kPlayer), CWnd::FromHandle(frame), 5017));
  ASSERT_EQ(player.Restart(), 0);
  player.SetVideoWindow();
  player.Play();
  // In screen coordinates: 100 + (20 + 340) / 2 = 280 and 100 + (20 + 260) / 2 = 240.
  const POINT centre{kFrame.left + (kPlayer.left + kPlayer.right) / 2, kFrame.top + (kPlayer.top + kPlayer.bottom) / 2};
  const auto screenAtCentre = [&] { return display::ScreenCapture::Take().At(centre.x, centre.y); };
  EXPECT_TRUE(PumpUntil([&] { return player.IsReady() && IsDiscColour(screenAtCentre()); }, std::chrono::seconds(20)))
      << std::hex << screenAtCentre();
  display::ScreenCapture::Take().SavePng(std::string(AURELON_RENDER_DIR) + "/dvd-player.png");
  // x = 100 + 340 + 20 = 460 lies right of the player but inside the frame, which ends at 500, so
  // the picture must not spill out of its slot.
  EXPECT_FALSE(IsDiscColour(display::ScreenCapture::Take().At(kFrame.left + kPlayer.right + 20, centre.y)));

  ASSERT_TRUE(testx::Xdo("mousemove " + std::to_string(centre.x) + " " + std::to_string(centre.y) + " click 3"));
  EXPECT_TRUE(PumpUntil([&] { return menuAt.has_value(); }, std::chrono::seconds(10)));
  // After a timed-out wait menuAt is empty and must not be read.
  if (menuAt) {
    EXPECT_NEAR(menuAt->x, centre.x, 2);
    EXPECT_NEAR(menuAt->y, centre.y, 2);
  }
  // The child window goes before its parent, and the host stops while the X server still runs.
  player.DestroyWindow();
  DestroyWindow(frame);
  display::StopDisplayHost();
}

}  // namespace

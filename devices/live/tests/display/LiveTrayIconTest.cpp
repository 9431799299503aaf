// The live control's notification-area icon on an X display with a tray
// host, walked by real X input: the lamp-out picture before the control's
// first state, the acquisition's six frames and the idle lamp's blinking in
// their order, at most one frame for each 250 ms of the clock, the panel
// opened on the screen by a double click on the icon, and the icon gone
// with its control.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "DisplayTestSupport.h"
#include "LiveControlSettings.h"
#include "SteppedClock.h"
#include "TrayHost.h"
#include "devices/live/CQZRLiveControl.h"
#include "devices/live/LiveTrayPictures.h"
#include "devices/live/tests/LiveControlSupport.h"
#include "win32/ShellNotifyIcon.h"

namespace {

using displaytest::PumpUntil;
using namespace std::chrono_literals;

const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new displaytest::DisplayEnvironment({"800x600x24"}));

constexpr UINT kIconId = livetray::kFirstIcon;

// Which of the control's pictures the tray shows, told by its pixels: the
// lamp in the middle, or where the sweep's light is and in what colour.
// 0 for none of them (or no icon).
UINT ShownPicture(HWND panel, POINT* middle = nullptr) {
  RECT area{};
  if (!display::TrayIconArea(panel, kIconId, &area)) return 0;
  const int left = area.left + (area.right - area.left - livetray::kIconSize) / 2;
  const int top = area.top + (area.bottom - area.top - livetray::kIconSize) / 2;
  if (middle) *middle = POINT{left + 8, top + 8};
  display::FlushDisplay();
  const display::ScreenCapture screen = display::ScreenCapture::Take();
  const auto at = [&](int x, int y) { return screen.At(left + x, top + y); };
  const struct {
    UINT id;
    POINT probe;
    COLORREF colour;
  } pictures[] = {
      {1699, {7, 7}, RGB(112, 112, 112)}, {1700, {7, 7}, RGB(208, 208, 208)}, {1701, {7, 7}, RGB(64, 64, 64)},
      {1702, {2, 7}, RGB(240, 160, 0)},   {1703, {2, 7}, RGB(0, 200, 80)},    {1704, {4, 7}, RGB(232, 232, 232)},
      {1705, {6, 7}, RGB(232, 232, 232)}, {1706, {8, 7}, RGB(232, 232, 232)}, {1707, {8, 7}, RGB(240, 160, 0)},
      {1708, {8, 7}, RGB(0, 200, 80)},    {1709, {10, 7}, RGB(232, 232, 232)}, {1710, {12, 7}, RGB(232, 232, 232)},
  };
  for (const auto& picture : pictures)
    if (at(picture.probe.x, picture.probe.y) == picture.colour) return picture.id;
  return 0;
}

TEST(LiveTrayIcon, AnimatesTheControlsStateAndOpensThePanelOnADoubleClick) {
  testx::TrayHost tray;
  live_test::RegistryScope registry;
  testsupport::WriteLiveSetting(u"ShowTrayIcon", 1);
  testsupport::SteppedClock clock;
  HWND panel = nullptr;
  {
    CQZRLiveControl control;
    ASSERT_EQ(control.Initialize(), S_OK);
    panel = control.NotificationWindow();
    EXPECT_TRUE(PumpUntil([&] { return ShownPicture(panel) == 1701; })) << "the lamp out, before any state";

    // The timer ticks every 100 ms and the icon moves on by one frame at a
    // tick 250 ms or more after its last move: a frame that comes 150 ms
    // on stays, 100 ms later it moves. Each step waits until the timer has
    // ticked for it and the panel has taken the tick (a frame that shows
    // the picture of the one before changes nothing on the screen).
    const auto step = [&](std::chrono::milliseconds span) {
      clock.Advance(span);
      ASSERT_TRUE(clock.SettleAll());
    };
    const auto frames = [&](std::initializer_list<UINT> expected) {
      UINT last = 0;
      for (UINT id : expected) {
        if (last != 0) {
          step(150ms);
          displaytest::PumpFor(0ms);
          EXPECT_EQ(ShownPicture(panel), last) << "150 ms after " << last;
          step(100ms);
        } else {
          step(250ms);
        }
        EXPECT_TRUE(PumpUntil([&] { return ShownPicture(panel) == id; })) << "frame " << id;
        last = id;
      }
    };
    ASSERT_EQ(control.StartChannels(), S_OK);
    frames({1703, 1704, 1705, 1708, 1709, 1710, 1703, 1704});
    ASSERT_EQ(control.StopChannels(), S_OK);
    frames({1699, 1699, 1699, 1699, 1700, 1700, 1700, 1700, 1699});

    POINT middle{};
    ASSERT_NE(ShownPicture(panel, &middle), 0u);
    ASSERT_FALSE(IsWindowVisible(panel));
    ASSERT_TRUE(testx::Xdo("mousemove " + std::to_string(middle.x) + " " + std::to_string(middle.y) +
                           " click --repeat 2 --delay 80 1"));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(panel) && display::XWindowOf(panel) != 0; }));
    // Centred on the screen's work area, as it shows there.
    RECT shown{};
    GetWindowRect(panel, &shown);
    EXPECT_NEAR((shown.left + shown.right) / 2, 400, 1);
    EXPECT_NEAR((shown.top + shown.bottom) / 2, 300, 1);
    EXPECT_TRUE(PumpUntil([&] {
      display::FlushDisplay();
      return displaytest::ScreenDifferences(panel, display::ScreenCapture::Take()) == 0;
    })) << "the panel on the screen as it paints";
    std::filesystem::create_directories(AURELON_RENDER_DIR);
    display::ScreenCapture::Take().SavePng(std::filesystem::path(AURELON_RENDER_DIR) / "live-tray-icon-panel.png");
  }
  EXPECT_TRUE(PumpUntil([&] { return ShownPicture(panel) == 0; })) << "the icon goes with its control";
}

}  // namespace

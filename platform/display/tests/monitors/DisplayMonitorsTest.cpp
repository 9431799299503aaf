// Two monitors: two Xvfb screens joined by Xinerama, the primary one
// 1280 x 1024 and a 1024 x 768 one.
#include <tuple>

#include "DisplayTestSupport.h"

// Announces a work area on the root window, as a desktop panel does
// (WorkAreaAnnouncer.cpp: Xlib stays out of the test's headers).
void AnnounceWorkArea(long x, long y, long width, long height);

namespace {

using displaytest::PumpUntil;

const testing::Environment* const environment = testing::AddGlobalTestEnvironment(
    new displaytest::DisplayEnvironment({"1280x1024x24", "1024x768x24"}, true));

std::tuple<LONG, LONG, LONG, LONG> Sides(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

RECT WorkArea() {
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

std::vector<MONITORINFO> Monitors() {
  std::vector<MONITORINFO> found;
  EnumDisplayMonitors(nullptr, nullptr, [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
    MONITORINFO info{sizeof info, {}, {}, 0};
    GetMonitorInfo(monitor, &info);
    reinterpret_cast<std::vector<MONITORINFO>*>(data)->push_back(info);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST(DisplayMonitors, TwoScreensAreTwoMonitorsThePrimaryFirst) {
  const auto monitors = Monitors();
  ASSERT_EQ(monitors.size(), 2u);
  EXPECT_EQ(Sides(monitors[0].rcMonitor), Sides(RECT{0, 0, 1280, 1024}));
  EXPECT_EQ(monitors[0].dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
  // Xvfb lays its screens out as it likes; the size is the second's own.
  const RECT& second = monitors[1].rcMonitor;
  EXPECT_EQ(second.right - second.left, 1024);
  EXPECT_EQ(second.bottom - second.top, 768);
  EXPECT_EQ(monitors[1].dwFlags, 0u);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
  // A point only the primary screen has belongs to it.
  MONITORINFO info{sizeof info, {}, {}, 0};
  GetMonitorInfo(MonitorFromPoint(POINT{1200, 1000}, MONITOR_DEFAULTTONULL), &info);
  EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
  EXPECT_EQ(MonitorFromPoint(POINT{5000, 100}, MONITOR_DEFAULTTONULL), nullptr);
}

TEST(DisplayMonitors, MaximisedFillsTheAnnouncedWorkAreaOfThePrimary) {
  bool toldOfChange = false;
  HWND frame = painttest::MakeWindow(GetSysColor(COLOR_WINDOW), RECT{100, 100, 500, 400}, WS_OVERLAPPEDWINDOW, nullptr,
                                     [&](HWND, UINT message, WPARAM, LPARAM) {
                                       if (message == WM_DISPLAYCHANGE) toldOfChange = true;
                                       return std::optional<LRESULT>{};
                                     });
  SetWindowText(frame, u"Review");
  AnnounceWorkArea(0, 0, 1280, 990);
  ASSERT_TRUE(PumpUntil([] { return WorkArea().bottom == 990; }));
  EXPECT_EQ(Sides(WorkArea()), Sides(RECT{0, 0, 1280, 990}));
  EXPECT_TRUE(PumpUntil([&] { return toldOfChange; }));
  ShowWindow(frame, SW_SHOWMAXIMIZED);
  RECT r{};
  GetWindowRect(frame, &r);
  EXPECT_EQ(Sides(r), Sides(RECT{0, 0, 1280, 990}));
  // On the screen: the caption at the top, the panel's strip left bare.
  EXPECT_TRUE(PumpUntil([] {
    display::FlushDisplay();
    const auto screen = display::ScreenCapture::Take();
    return screen.At(640, 5) == GetSysColor(COLOR_ACTIVECAPTION) && screen.At(640, 985) != screen.At(640, 1000);
  }));
  display::ScreenCapture::Take().SavePng(AURELON_RENDER_DIR "/display-maximised.png");
  DestroyWindow(frame);
}

}  // namespace

// Icons of the notification area on the screen: a tray host takes them in,
// they show their picture and its changes, the user's clicks on one reach
// its window as the icon's message, and they leave the tray when removed,
// with their window, and come back with a host that starts again.
#include <optional>
#include <vector>

#include "DisplayTestSupport.h"
#include "TrayHost.h"
#include "datafiles/DrawnBitmap.h"
#include "gdi/Icons.h"
#include "win32/ShellNotifyIcon.h"

namespace {

using displaytest::PumpUntil;
using testx::Xdo;

constexpr COLORREF kTrayRed = RGB(200, 0, 0);
constexpr COLORREF kTrayBlue = RGB(0, 40, 220);
constexpr UINT kTrayMessage = WM_APP + 7;

// Two icons of the test's own resources, 16 pixels square, in one colour.
HICON LoadTrayColourIcon(UINT id, COLORREF colour) {
  const std::vector<BYTE> picture = DrawnBmpFile(16, 16, [colour](int, int) { return colour; });
  gdi::SetImageResourceLoader([&](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
    if (IS_INTRESOURCE(name) && reinterpret_cast<uintptr_t>(name) == id) return picture;
    return std::nullopt;
  });
  HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(id));
  gdi::SetImageResourceLoader(nullptr);
  return icon;
}

NOTIFYICONDATAW TrayIconData(HWND hwnd, UINT id, HICON icon) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd;
  data.uID = id;
  data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = icon;
  return data;
}

// The colour the middle of the icon shows on the screen; nothing while no
// tray holds it.
std::optional<COLORREF> TrayShownColour(HWND hwnd, UINT id, POINT* middle = nullptr) {
  RECT area{};
  if (!display::TrayIconArea(hwnd, id, &area)) return std::nullopt;
  const POINT at{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  if (middle) *middle = at;
  display::FlushDisplay();
  return display::ScreenCapture::Take().At(at.x, at.y);
}

struct TrayCallback {
  WPARAM id;
  LPARAM mouse;
};

TEST(DisplayTrayIcon, ShowsItsPictureAndCallsItsWindowBackOnClicks) {
  testx::TrayHost tray;
  const HICON red = LoadTrayColourIcon(601, kTrayRed);
  const HICON blue = LoadTrayColourIcon(602, kTrayBlue);
  ASSERT_TRUE(red && blue);
  std::vector<TrayCallback> calls;
  HWND window = painttest::MakeWindow(RGB(255, 255, 255), RECT{300, 300, 400, 400}, WS_POPUP, nullptr,
                                      [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                                        if (message == kTrayMessage) calls.push_back({wParam, lParam});
                                        return std::nullopt;
                                      });
  NOTIFYICONDATAW data = TrayIconData(window, 5, red);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  EXPECT_TRUE(PumpUntil([&] { return TrayShownColour(window, 5) == kTrayRed; }));

  data.uFlags = NIF_ICON;
  data.hIcon = blue;
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
  POINT middle{};
  EXPECT_TRUE(PumpUntil([&] { return TrayShownColour(window, 5, &middle) == kTrayBlue; }));

  const std::string at = std::to_string(middle.x) + " " + std::to_string(middle.y);
  const auto clicked = [&](LPARAM mouse) {
    return PumpUntil([&] {
      for (const TrayCallback& call : calls)
        if (call.mouse == mouse) return call.id == 5;
      return false;
    });
  };
  ASSERT_TRUE(Xdo("mousemove " + at + " click --repeat 2 --delay 80 1"));
  EXPECT_TRUE(clicked(WM_LBUTTONDOWN));
  EXPECT_TRUE(clicked(WM_LBUTTONUP));
  EXPECT_TRUE(clicked(WM_LBUTTONDBLCLK));
  ASSERT_TRUE(Xdo("click 3"));
  EXPECT_TRUE(clicked(WM_RBUTTONUP));

  // A host that starts again shows the icons the process holds.
  display::StopDisplayHost();
  ASSERT_EQ(display::StartDisplayHost(), "");
  EXPECT_TRUE(PumpUntil([&] { return TrayShownColour(window, 5) == kTrayBlue; }));

  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
  EXPECT_TRUE(PumpUntil([&] { return !TrayShownColour(window, 5); }));

  NOTIFYICONDATAW second = TrayIconData(window, 6, red);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &second));
  EXPECT_TRUE(PumpUntil([&] { return TrayShownColour(window, 6) == kTrayRed; }));
  DestroyWindow(window);
  EXPECT_TRUE(PumpUntil([&] { return !TrayShownColour(window, 6); })) << "the icon goes with its window";
}

}  // namespace

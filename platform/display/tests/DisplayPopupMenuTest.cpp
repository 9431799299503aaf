// Popup menus the user picks from on the screen.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "DisplayTestSupport.h"
#include "display/PopupMenuWindow.h"
#include "gdi/MenuLook.h"
#include "win32/UserMenu.h"

namespace {

using displaytest::PumpUntil;
using testx::Xdo;

constexpr UINT kStart = 301, kStop = 302, kMark = 303, kExport = 304;
using displaytest::kMenuRow;

HMENU SessionMenu() {
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, kStart, u"&Start session");
  AppendMenu(menu, MF_STRING, kStop, u"S&top session\tF8");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING | MF_GRAYED, kMark, u"&Mark event");
  AppendMenu(menu, MF_STRING, kExport, u"&Export...");
  return menu;
}

// The menu once it is on the screen, or null after five seconds.
HWND ShownMenu() {
  for (int i = 0; i < 500; ++i) {
    const HWND menu = FindWindow(display::kPopupMenuClass, nullptr);
    if (menu && display::XWindowOf(menu)) {
      display::FlushDisplay();
      return menu;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return nullptr;
}

// The screen colour at a point of the menu, once it has had time to change.
bool ScreenShows(HWND menu, POINT at, COLORREF colour) {
  RECT r{};
  GetWindowRect(menu, &r);
  // Twenty seconds: a loaded machine may take several to show the change.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    display::FlushDisplay();
    if (display::ScreenCapture::Take().At(r.left + at.x, r.top + at.y) == colour) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A menu still up after the user is done is cancelled, so that a failing
// test ends instead of hanging.
void CancelIfStillThere(HWND menu) {
  for (int i = 0; i < 300 && IsWindow(menu); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (IsWindow(menu)) PostMessage(menu, WM_KEYDOWN, VK_ESCAPE, 0);
}

class DisplayPopupMenu : public testing::Test {
 protected:
  void SetUp() override {
    owner_ = painttest::MakeWindow(GetSysColor(COLOR_WINDOW), RECT{100, 100, 500, 400}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(owner_) != 0; }));
    // The owner takes the keyboard, as it would when the user right-clicks it.
    ASSERT_TRUE(Xdo("mousemove " + displaytest::ScreenPoint(owner_, POINT{200, 150}) + " click 1"));
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == owner_; }));
    menu_ = SessionMenu();
  }
  void TearDown() override {
    DestroyMenu(menu_);
    DestroyWindow(owner_);
  }
  // Tracks the menu at `at` (kept off the parameters' rectangle when they
  // are given) while `user` plays the user on the shown menu; answers the
  // tracking's answer.
  BOOL Track(UINT flags, const std::function<void(HWND)>& user, POINT at = POINT{200, 200},
             const TPMPARAMS* params = nullptr) {
    std::thread player([&] {
      const HWND menu = ShownMenu();
      if (!menu) return;
      user(menu);
      CancelIfStillThere(menu);
    });
    const BOOL answer = params ? TrackPopupMenuEx(menu_, flags, at.x, at.y, owner_, params)
                               : TrackPopupMenu(menu_, flags, at.x, at.y, 0, owner_, nullptr);
    player.join();
    return answer;
  }

  HWND owner_ = nullptr;
  HMENU menu_ = nullptr;
};

std::string MenuPoint(HWND menu, POINT at) {
  RECT r{};
  GetWindowRect(menu, &r);
  return std::to_string(r.left + at.x) + " " + std::to_string(r.top + at.y);
}

TEST_F(DisplayPopupMenu, ClickOnTheSecondItemReturnsItsCommand) {
  std::atomic<bool> highlighted{false};
  HWND shown = nullptr;
  const POINT second{20, 3 + kMenuRow + kMenuRow / 2};
  const BOOL answer = Track(TPM_RETURNCMD, [&](HWND menu) {
    shown = menu;
    Xdo("mousemove " + MenuPoint(menu, second));
    highlighted = ScreenShows(menu, POINT{8, second.y}, GetSysColor(COLOR_HIGHLIGHT));
    display::ScreenCapture::Take().SavePng(AURELON_RENDER_DIR "/display-popupmenu.png");
    Xdo("click 1");
  });
  EXPECT_TRUE(highlighted);
  EXPECT_EQ(answer, static_cast<BOOL>(kStop));
  // Our own menu window is gone (other test processes may show theirs).
  EXPECT_FALSE(IsWindow(shown));
}

// An item's picture shows on the screen in its check mark's place.
TEST_F(DisplayPopupMenu, AnItemsPictureShowsInItsCheckMarksPlace) {
  const std::vector<std::uint32_t> pixels(16 * 15, 0xC00000);
  HBITMAP red = CreateBitmap(16, 15, 1, 32, pixels.data());
  ASSERT_TRUE(SetMenuItemBitmaps(menu_, kExport, MF_BYCOMMAND, red, red));
  const POINT middle{3 + 10, gdi::PopupMenuItemTop(menu_, 4) + kMenuRow / 2};
  std::atomic<bool> shown{false};
  EXPECT_EQ(Track(TPM_RETURNCMD,
                  [&](HWND menu) {
                    shown = ScreenShows(menu, middle, RGB(0xC0, 0, 0));
                    Xdo("key Escape");
                  }),
            0);
  EXPECT_TRUE(shown);
  DeleteObject(red);
}

// A menu asked for below a button at the bottom of the screen opens above
// the button when the button is to stay uncovered; otherwise it is only
// pushed up onto the screen, over the button.
TEST_F(DisplayPopupMenu, AMenuKeptOffAButtonAtTheScreensFootOpensAboveIt) {
  const int foot = GetSystemMetrics(SM_CYSCREEN);
  const RECT button{190, foot - 30, 260, foot - 8};
  const TPMPARAMS beside{sizeof(TPMPARAMS), button};
  struct Case {
    const char* what;
    const TPMPARAMS* params;
    bool overButton;
  } cases[] = {{"kept off the button", &beside, false}, {"plain", nullptr, true}};
  for (const Case& c : cases) {
    RECT shown{};
    Track(
        TPM_RETURNCMD | TPM_VERTICAL,
        [&](HWND menu) {
          GetWindowRect(menu, &shown);
          Xdo("key Escape");
        },
        POINT{button.left, button.bottom}, c.params);
    EXPECT_LE(shown.bottom, foot) << c.what;
    EXPECT_EQ(shown.bottom > button.top, c.overButton) << c.what;
  }
}

TEST_F(DisplayPopupMenu, EscapeOrAClickOutsideCancels) {
  EXPECT_EQ(Track(TPM_RETURNCMD, [](HWND) { Xdo("key Escape"); }), 0);
  EXPECT_EQ(Track(TPM_RETURNCMD, [&](HWND) { Xdo("mousemove " + displaytest::ScreenPoint(owner_, POINT{20, 20}) + " click 1"); }),
            0);
}

TEST_F(DisplayPopupMenu, ArrowKeysPassSeparatorsAndEnterPicksWithACommandMessage) {
  // Down to Start, Stop, then past the separator to the disabled Mark item,
  // which Enter cannot pick; Down again reaches Export.
  const BOOL answer = Track(0, [](HWND) {
    Xdo("key --delay 30 Down Down Down Return Down Return");
  });
  EXPECT_EQ(answer, TRUE);
  MSG msg{};
  ASSERT_TRUE(PeekMessage(&msg, owner_, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), kExport);
}

// The owner's help requests, kept by a window procedure put in front of its own.
std::vector<HELPINFO> helpRequests;
WNDPROC ownerProc = nullptr;
LRESULT CALLBACK KeepHelpRequests(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HELP) {
    helpRequests.push_back(*reinterpret_cast<const HELPINFO*>(lParam));
    return TRUE;
  }
  return CallWindowProc(ownerProc, hwnd, message, wParam, lParam);
}

TEST_F(DisplayPopupMenu, F1AsksTheOwnerForTheHighlightedItemAndLeavesTheMenuUp) {
  helpRequests.clear();
  ownerProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepHelpRequests)));
  std::atomic<bool> upAfterF1{false};
  const BOOL answer = Track(TPM_RETURNCMD, [&](HWND menu) {
    Xdo("key --delay 30 Down Down F1");
    display::AwaitInputTaken(menu);
    upAfterF1 = IsWindow(menu);
    Xdo("key Escape");
  });
  SetWindowLongPtr(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ownerProc));
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(upAfterF1);
  ASSERT_EQ(helpRequests.size(), 1u);
  EXPECT_EQ(helpRequests[0].iContextType, HELPINFO_MENUITEM);
  EXPECT_EQ(helpRequests[0].iCtrlId, static_cast<int>(kStop));
  EXPECT_EQ(helpRequests[0].hItemHandle, static_cast<HANDLE>(menu_));
}

TEST_F(DisplayPopupMenu, ClickOnADisabledItemPicksNothing) {
  const POINT mark{20, 3 + 2 * kMenuRow + 9 + kMenuRow / 2};
  const BOOL answer = Track(TPM_RETURNCMD, [&](HWND menu) {
    Xdo("mousemove " + MenuPoint(menu, mark) + " click 1");
    display::AwaitInputTaken(menu);
    Xdo("key Escape");
  });
  EXPECT_EQ(answer, 0);
}

TEST_F(DisplayPopupMenu, AltSpaceShowsTheWindowMenuUnderTheCaptionAndItsCloseCloses) {
  std::atomic<bool> underCaption{false};
  std::thread user([&] {
    const HWND menu = ShownMenu();
    if (!menu) return;
    RECT window{}, shown{};
    GetWindowRect(owner_, &window);
    GetWindowRect(menu, &shown);
    underCaption = shown.left > window.left && shown.left < window.left + 8 && shown.top > window.top + 18 &&
                   shown.top < window.top + 30;
    // Up goes round to the last item, Close.
    Xdo("key --delay 30 Up Return");
    CancelIfStillThere(menu);
  });
  ASSERT_TRUE(Xdo("key alt+space"));
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(owner_); }));
  user.join();
  EXPECT_TRUE(underCaption);
}

}  // namespace

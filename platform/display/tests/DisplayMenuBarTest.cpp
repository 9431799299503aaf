// A frame's menu bar used with the real mouse and keyboard: drop-downs,
// submenus, moving along the bar, cancelling, and the pick as WM_COMMAND.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "DisplayTestSupport.h"
#include "display/PopupMenuWindow.h"
#include "gdi/MenuLook.h"
#include "win32/UserMenu.h"

namespace {

using displaytest::PumpUntil;
using testx::Xdo;

constexpr UINT kOpen = 401, kExit = 402, kFirstRecent = 411, kSecondRecent = 412, kPreferences = 501;
using displaytest::kMenuRow;

HMENU MainMenu() {
  HMENU recent = CreatePopupMenu();
  AppendMenu(recent, MF_STRING, kFirstRecent, u"Session &1");
  AppendMenu(recent, MF_STRING, kSecondRecent, u"Session &2");
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, kOpen, u"&Open...");
  AppendMenu(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), u"&Recent");
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_STRING, kExit, u"E&xit");
  HMENU options = CreatePopupMenu();
  AppendMenu(options, MF_STRING, kPreferences, u"&Preferences...");
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(options), u"&Options");
  return bar;
}

// The menus this process shows, the first opened first (other test
// processes may show theirs, which FindWindow would also find).
std::vector<HWND> OwnMenus() {
  std::vector<HWND> menus;
  for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
    TCHAR name[64] = {};
    GetClassName(top, name, 64);
    if (std::u16string(name) == display::kPopupMenuClass && IsWindowVisible(top) && display::XWindowOf(top))
      menus.insert(menus.begin(), top);
  }
  return menus;
}

// Waits up to twenty seconds for `count` menus on the screen.
std::vector<HWND> WaitForMenus(size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::vector<HWND> menus = OwnMenus();
    if (menus.size() == count) {
      display::FlushDisplay();
      return menus;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

std::string PointOf(HWND menu, POINT at) {
  RECT r{};
  GetWindowRect(menu, &r);
  return std::to_string(r.left + at.x) + " " + std::to_string(r.top + at.y);
}

POINT RowCentre(int row, int separatorsAbove = 0) { return POINT{30, 3 + row * kMenuRow + separatorsAbove * 9 + kMenuRow / 2}; }

class DisplayMenuBar : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = painttest::MakeWindow(GetSysColor(COLOR_WINDOW), RECT{120, 120, 560, 420}, WS_OVERLAPPEDWINDOW, nullptr,
                                   [this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                     std::lock_guard lock(mutex_);
                                     if (message == WM_COMMAND) commands_.push_back(LOWORD(wParam));
                                     if (message == WM_INITMENUPOPUP) initialised_.push_back(reinterpret_cast<HMENU>(wParam));
                                     return std::nullopt;
                                   });
    SetMenu(frame_, MainMenu());
    ShowWindow(frame_, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(frame_) != 0; }));
    ASSERT_TRUE(Xdo("mousemove " + displaytest::ScreenPoint(frame_, POINT{200, 150}) + " click 1"));
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == frame_; }));
  }
  void TearDown() override {
    HMENU bar = GetMenu(frame_);
    DestroyWindow(frame_);
    DestroyMenu(bar);
  }

  std::string BarPoint(int item) const {
    const RECT r = gdi::MenuBarItemRect(frame_, item);
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
  }

  // The screen on a bar item's face, beside its text.
  COLORREF BarFace(int item) const {
    const RECT r = gdi::MenuBarItemRect(frame_, item);
    display::FlushDisplay();
    return display::ScreenCapture::Take().At(r.left - 3, (r.top + r.bottom) / 2);
  }

  // Plays the user on another thread while this one runs the frame's
  // messages, until `done` or twenty seconds; a menu still open then is
  // cancelled, so that a failing test ends (and fails).
  bool Play(const std::function<void()>& user, const std::function<bool()>& done) {
    std::atomic<bool> timedOut{false};
    std::thread player([&] {
      user();
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      timedOut = !done();
      for (HWND menu : OwnMenus()) PostMessage(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    const bool finished = PumpUntil(done);
    player.join();
    return finished && !timedOut;
  }
  std::vector<UINT> Commands() {
    std::lock_guard lock(mutex_);
    return commands_;
  }
  bool Commanded() { return !Commands().empty(); }
  size_t Initialised(HMENU menu) {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count(initialised_.begin(), initialised_.end(), menu));
  }

  HWND frame_ = nullptr;
  std::mutex mutex_;
  std::vector<UINT> commands_;
  std::vector<HMENU> initialised_;
};

TEST_F(DisplayMenuBar, AClickOnABarItemDropsItsMenuUnderItAndAClickPicks) {
  std::atomic<bool> underItem{false};
  std::atomic<COLORREF> openItem{0}, otherItem{0};
  ASSERT_TRUE(Play(
      [&] {
        Xdo("mousemove " + BarPoint(1) + " click 1");
        const auto menus = WaitForMenus(1);
        if (menus.empty()) return;
        RECT shown{};
        GetWindowRect(menus[0], &shown);
        const RECT item = gdi::MenuBarItemRect(frame_, 1);
        underItem = shown.left == item.left && shown.top == item.bottom;
        openItem = BarFace(1);
        otherItem = BarFace(0);
        display::ScreenCapture::Take().SavePng(AURELON_RENDER_DIR "/display-menubar.png");
        Xdo("mousemove " + PointOf(menus[0], RowCentre(0)) + " click 1");
      },
      [&] { return Commanded(); }));
  EXPECT_TRUE(underItem);
  // The open drop-down's bar item is highlighted, its neighbour not, and
  // the highlight goes with the drop-down.
  EXPECT_EQ(openItem.load(), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(otherItem.load(), GetSysColor(COLOR_MENU));
  EXPECT_TRUE(PumpUntil([&] { return BarFace(1) == GetSysColor(COLOR_MENU); }));
  EXPECT_EQ(Commands(), std::vector<UINT>{kPreferences});
  EXPECT_EQ(Initialised(GetSubMenu(GetMenu(frame_), 1)), 1u);
}

TEST_F(DisplayMenuBar, KeysOpenTheBarASubmenuAndMoveAlongTheBar) {
  struct Case {
    const char* name;
    const char* keys;
    UINT command;
  };
  // F10 or Alt alone opens File with its first item highlighted (Alt+O
  // Options); Right on
  // Recent opens its submenu, Left closes it again; Right on an item
  // without one moves to Options, whose first item Return picks.
  const Case cases[] = {
      {"submenu", "F10 Down Right Down Return", kSecondRecent},
      {"submenu closed again", "F10 Down Right Left Up Return", kOpen},
      {"along the bar", "alt Right Return", kPreferences},
      {"round the bar", "F10 Left Return", kPreferences},
      {"marked letter", "alt+o Return", kPreferences},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard lock(mutex_);
      commands_.clear();
    }
    const std::string keys = c.keys;
    ASSERT_TRUE(Play(
        [&] {
          const size_t first = keys.find(' ');
          Xdo("key " + keys.substr(0, first));
          if (WaitForMenus(1).empty()) return;
          Xdo("key --delay 40 " + keys.substr(first + 1));
        },
        [&] { return Commanded(); }));
    EXPECT_EQ(Commands(), std::vector<UINT>{c.command});
  }
}

TEST_F(DisplayMenuBar, ThePointerOpensASubmenuWhosePickArrives) {
  HMENU recent = GetSubMenu(GetSubMenu(GetMenu(frame_), 0), 1);
  ASSERT_TRUE(Play(
      [&] {
        Xdo("mousemove " + BarPoint(0) + " click 1");
        const auto file = WaitForMenus(1);
        if (file.empty()) return;
        Xdo("mousemove " + PointOf(file[0], RowCentre(1)));
        const auto both = WaitForMenus(2);
        if (both.empty()) return;
        display::ScreenCapture::Take().SavePng(AURELON_RENDER_DIR "/display-menubar-submenu.png");
        Xdo("mousemove " + PointOf(both[1], RowCentre(0)) + " click 1");
      },
      [&] { return Commanded(); }));
  EXPECT_EQ(Commands(), std::vector<UINT>{kFirstRecent});
  EXPECT_EQ(Initialised(recent), 1u);
}

TEST_F(DisplayMenuBar, AClickOutsideEveryWindowCancels) {
  std::atomic<bool> opened{false};
  // Far from the frame, on the bare root window: only a pointer grab
  // brings that click to the menu.
  EXPECT_TRUE(Play(
      [&] {
        Xdo("mousemove " + BarPoint(0) + " click 1");
        opened = !WaitForMenus(1).empty();
        Xdo("mousemove 1200 1000 click 1");
      },
      [&] { return opened && OwnMenus().empty(); }));
  displaytest::PumpFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(Commands().empty());
}

}  // namespace

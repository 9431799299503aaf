// Focusline as a user meets it: the real program on a private X server,
// started on an empty data root and driven with real mouse and keyboard
// input; what it shows is probed on screenshots of the root window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FocuslineWalk.h"
#include "XvfbServer.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/MenuLook.h"
#include "session/CFocuslineDlg.h"
#include "session/CGlobalPreferences.h"
#include "win32/Profile.h"
#include "win32/UserMenu.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A namespace of its own: the folder's tests are built as one unit.
namespace displayfocusline {

using namespace focuslinex;
using testx::ChildProcess;
using testx::Xdo;

TEST(DisplayFocusline, StartsOnAnEmptyDataRootStaysAloneEndsAsTheUserAsksAndStartsAgain) {
  testx::XvfbServer server({focuslinex::kScreen});
  EmptyDataRoot dataRoot;
  const auto started = std::chrono::steady_clock::now();
  ChildProcess first(AURELON_FOCUSLINE);
  const auto shownAfter = focuslinex::WaitForLauncher(started, kPatience);
  SaveScreen("focusline-launcher.png");
  ASSERT_TRUE(shownAfter) << "the launcher's background and six buttons did not show";
  std::printf("launcher shown %lld ms after the start\n", static_cast<long long>(shownAfter->count()));
  EXPECT_TRUE(fs::exists(dataRoot.Path() / "csdb.qzr"));
  EXPECT_TRUE(fs::exists(dataRoot.Path() / "Focusline.ini"));

  // The file-names hint of a first start: the user ticks "do not show
  // again" and presses OK.
  ASSERT_TRUE(DismissFileNamesHint(true));

  // A second start finds the first, says so in a box of its own and ends
  // when the user has read it; the first goes on.
  ChildProcess second(AURELON_FOCUSLINE);
  const auto box = AwaitWindow("--pid " + std::to_string(second.Pid()));
  ASSERT_TRUE(box) << "the second start showed no message";
  SaveScreen("focusline-second-start.png");
  ASSERT_TRUE(ClickAt(box->x + box->width / 2, box->y + box->height - 25));
  EXPECT_EQ(second.WaitFor(kPatience), std::optional<int>(0));
  EXPECT_FALSE(first.WaitFor(0ms));
  // A third start's box has the keyboard though the pointer rests on the
  // launcher: Return answers it and that start ends.
  ChildProcess third(AURELON_FOCUSLINE);
  ASSERT_TRUE(AwaitWindow("--pid " + std::to_string(third.Pid()))) << "the third start showed no message";
  ASSERT_TRUE(testx::Xdo("mousemove 100 900 key Return"));
  EXPECT_EQ(third.WaitFor(kPatience), std::optional<int>(0));
  EXPECT_FALSE(first.WaitFor(0ms));

  // The database button opens the client browser over the launcher, whose
  // buttons are hidden meanwhile; Esc closes it and the launcher is back.
  const POINT database = focuslinex::kButtonFaces[3];
  ASSERT_TRUE(ClickAt(database.x + 20, database.y));
  ASSERT_TRUE(AwaitScreen([](const display::ScreenCapture& screen) { return !focuslinex::LauncherShown(screen); }))
      << "the browser did not open";
  SaveScreen("focusline-browser.png");
  ASSERT_TRUE(Xdo("key Escape"));
  ASSERT_TRUE(AwaitScreen(focuslinex::LauncherShown)) << "the launcher did not come back";
  EXPECT_FALSE(first.WaitFor(0ms));

  // Alt+F4 on the launcher ends the program, which backs up the client
  // database on its way out.
  const auto launcher = ShownLauncher(first.Pid());
  ASSERT_TRUE(launcher);
  ASSERT_TRUE(ClickAt(300, 300));
  ASSERT_TRUE(AwaitFocus(*launcher)) << "the launcher did not take the keyboard";
  ASSERT_TRUE(Xdo("key alt+F4"));
  EXPECT_EQ(first.WaitFor(kPatience), std::optional<int>(0));
  const fs::path backup = dataRoot.Path() / "Clients" / "BackupMain.qzr";
  ASSERT_TRUE(fs::exists(backup));
  EXPECT_EQ(Bytes(backup), Bytes(dataRoot.Path() / "csdb.qzr"));
  EXPECT_EQ(fs::file_size(dataRoot.Path() / "QZConfig.dat"), 404u);

  // The next start remembers the ticked hint, and its Exit button ends it.
  ChildProcess again(AURELON_FOCUSLINE);
  ASSERT_TRUE(focuslinex::WaitForLauncher(std::chrono::steady_clock::now(), kPatience));
  // The hint would come with the launcher's start-up timer, which shows
  // nothing else: its period is waited out, twice over.
  std::this_thread::sleep_for(2 * std::chrono::milliseconds(CFocuslineDlg::kStartupTimerPeriod) + 100ms);
  EXPECT_FALSE(HintShown(display::ScreenCapture::Take()));
  const POINT exit = focuslinex::kButtonFaces[5];
  ASSERT_TRUE(ClickAt(exit.x + 20, exit.y));
  EXPECT_EQ(again.WaitFor(kPatience), std::optional<int>(0));
}

// The launcher's menu bar as the program lays it out, on a stand-in of the
// launcher's frame at the shown launcher's place: where the user clicks.
class LauncherMenuPlaces {
 public:
  explicit LauncherMenuPlaces(const ScreenRect& launcher) {
    frame_ = CreateWindowEx(WS_EX_DLGMODALFRAME, u"#32770", u"", WS_POPUP | WS_CAPTION | WS_SYSMENU, launcher.x,
                            launcher.y, launcher.width, launcher.height, nullptr, nullptr, nullptr, nullptr);
    HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(CFocuslineDlg::kMenuId));
    const int barTexts[] = {110, 104, 6124, 105};
    for (int position = 0; position < 4; ++position) {
      ModifyMenu(bar, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP,
                 reinterpret_cast<UINT_PTR>(GetSubMenu(bar, position)), LoadLangString(barTexts[position]));
    }
    SetMenu(frame_, bar);
  }
  ~LauncherMenuPlaces() {
    HMENU bar = GetMenu(frame_);
    DestroyWindow(frame_);
    DestroyMenu(bar);
  }
  LauncherMenuPlaces(const LauncherMenuPlaces&) = delete;
  LauncherMenuPlaces& operator=(const LauncherMenuPlaces&) = delete;

  POINT BarItem(int position) const {
    const RECT r = gdi::MenuBarItemRect(frame_, position);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // An item of the drop-down that opens under bar item `position`.
  POINT DropDownItem(int position, int item) const {
    const RECT under = gdi::MenuBarItemRect(frame_, position);
    HMENU dropDown = GetSubMenu(GetMenu(frame_), position);
    const int row = gdi::PopupMenuItemTop(dropDown, item + 1) - gdi::PopupMenuItemTop(dropDown, item);
    return POINT{under.left + 30, under.bottom + gdi::PopupMenuItemTop(dropDown, item) + row / 2};
  }

 private:
  HWND frame_ = nullptr;
};

// The preferences laid out as the program lays them out, on a window of
// this process: control places relative to the dialog's corner.
class PreferencesPlaces {
 public:
  PreferencesPlaces() : dialog_(2, nullptr) { dialog_.Create(CGlobalPreferences::IDD); }
  ~PreferencesPlaces() { dialog_.DestroyWindow(); }

  POINT Tab(int index) const {
    HWND tab = ::GetDlgItem(dialog_.m_hWnd, CGlobalPreferences::kTabId);
    RECT item{};
    ::SendMessage(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ::ClientToScreen(tab, &centre);
    return Relative(centre);
  }
  // A point inside the control, `inset` from its left end.
  POINT Control(CWnd& page, int id, int inset = 6) const {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, id), &r);
    return Relative(POINT{r.left + inset, (r.top + r.bottom) / 2});
  }
  POINT Button(int id) const {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(dialog_.m_hWnd, id), &r);
    return Relative(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  CGlobalPreferences& Dialog() { return dialog_; }

 private:
  POINT Relative(POINT screen) const {
    RECT corner{};
    ::GetWindowRect(dialog_.m_hWnd, &corner);
    return POINT{screen.x - corner.left, screen.y - corner.top};
  }

  CGlobalPreferences dialog_;
};

std::u16string PreferenceKey(const fs::path& dataRoot, const char16_t* key) {
  char16_t value[64] = {};
  const std::u16string file = win32::FromUtf8((dataRoot / "Focusline.ini").string());
  GetPrivateProfileString(u"ADVANCED_OPTIONS", key, u"<missing>", value, 64, file.c_str());
  return value;
}

// Alt+F4 ends the program from the launcher as it is first shown, with
// nothing clicked, and with one of its buttons holding the focus: the keys
// reach the window whichever of its windows they go to.
TEST(DisplayFocusline, AltF4EndsTheProgramFromTheLauncherAndFromAFocusedButton) {
  const std::vector<std::string> beforeAltF4[] = {{}, {"key Tab"}};
  for (const std::vector<std::string>& keys : beforeAltF4) {
    testx::XvfbServer server({focuslinex::kScreen});
    EmptyDataRoot dataRoot;
    ChildProcess program(AURELON_FOCUSLINE);
    ASSERT_TRUE(focuslinex::WaitForLauncher(std::chrono::steady_clock::now(), kPatience));
    ASSERT_TRUE(DismissFileNamesHint(false));
    ASSERT_TRUE(AwaitScreen(focuslinex::LauncherShown));
    for (const std::string& key : keys) ASSERT_TRUE(Xdo(key));
    ASSERT_TRUE(Xdo("key alt+F4"));
    EXPECT_EQ(program.WaitFor(kPatience), std::optional<int>(0)) << "after " << keys.size() << " key(s)";
  }
}

// Replaces an edit's text as a user does: a click into it, the old text
// deleted from its end, the new one typed.
bool TypeInto(const ScreenRect& window, POINT edit, const std::string& text) {
  return ClickIn(window, edit) && Xdo("key End") && Xdo("key --repeat 10 BackSpace") && Xdo("type " + text);
}

// The window's picture changes with `act` (a click on a page's tab) and then
// holds still: the page is up.
bool ShowsPageAfter(const ScreenRect& window, const std::function<bool()>& act) {
  const display::ScreenCapture before = display::ScreenCapture::Take();
  if (!act()) return false;
  const auto changed = [&](const display::ScreenCapture& screen) {
    for (int y = window.y; y < window.y + window.height; ++y)
      for (int x = window.x; x < window.x + window.width; ++x)
        if (screen.At(x, y) != before.At(x, y)) return true;
    return false;
  };
  return AwaitScreen(changed) && AwaitStillPicture(Shown{"", window});
}

TEST(DisplayFocusline, PreferencesFromTheMenuRefuseAShortPeriodAndStoreTheNextOne) {
  testx::XvfbServer server({focuslinex::kScreen});
  EmptyDataRoot dataRoot;
  ChildProcess program(AURELON_FOCUSLINE);
  ASSERT_TRUE(focuslinex::WaitForLauncher(std::chrono::steady_clock::now(), kPatience));
  // The first start's file-names hint goes with its OK.
  ASSERT_TRUE(DismissFileNamesHint(false));

  // Tools, then Preferences, by the mouse.
  const auto launcher = AwaitWindow("--all --pid " + std::to_string(program.Pid()) + " --classname '#32770'");
  ASSERT_TRUE(launcher);
  const LauncherMenuPlaces menu(*launcher);
  constexpr int kTools = 2, kPreferencesItem = 6;
  ASSERT_TRUE(ClickAt(menu.BarItem(kTools).x, menu.BarItem(kTools).y));
  ASSERT_TRUE(AwaitWindow("--classname AurelonPopupMenu")) << "Tools did not drop down";
  ASSERT_TRUE(ClickAt(menu.DropDownItem(kTools, kPreferencesItem).x, menu.DropDownItem(kTools, kPreferencesItem).y));
  const auto shown = AwaitCaption(2455);
  ASSERT_TRUE(shown) << "no preferences";
  SaveScreen("focusline-preferences.png");

  // The Advanced page: automatic pause on, half a second refused with its
  // message, twenty seconds taken.
  PreferencesPlaces places;
  ASSERT_TRUE(ShowsPageAfter(*shown, [&] { return ClickIn(*shown, places.Tab(2)); })) << "the Advanced page did not show";
  CWnd& advanced = places.Dialog().m_pageAdvanced;
  ASSERT_TRUE(ClickIn(*shown, places.Control(advanced, COptionsPageAdvanced::kAutoPause)));
  const POINT period = places.Control(advanced, COptionsPageAdvanced::kPeriod);
  // Half a second, with the Spanish decimal comma.
  ASSERT_TRUE(TypeInto(*shown, period, "0,5"));
  SaveScreen("focusline-preferences-advanced.png");
  ASSERT_TRUE(ClickIn(*shown, places.Button(IDOK)));
  const auto refusal = AwaitWindow("--all --pid " + std::to_string(program.Pid()) + " --classname AurelonMessageBox");
  ASSERT_TRUE(refusal) << "half a second was not refused";
  ASSERT_TRUE(ClickAt(refusal->x + refusal->width / 2, refusal->y + refusal->height - 25));
  ASSERT_TRUE(AwaitNoWindow("--all --pid " + std::to_string(program.Pid()) + " --classname AurelonMessageBox"))
      << "the refusal stayed";

  EXPECT_NE(PreferenceKey(dataRoot.Path(), u"Auto_Pause"), u"1") << "the refused period was stored";
  ASSERT_TRUE(TypeInto(*shown, period, "20"));
  ASSERT_TRUE(ClickIn(*shown, places.Button(IDOK)));
  // The keys are written one by one, the period after the switch: the save
  // is over when the period is no longer the first start's "20".
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (PreferenceKey(dataRoot.Path(), u"Auto_Pause_Period") == u"20" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(PreferenceKey(dataRoot.Path(), u"Auto_Pause"), u"1");
  // Written in the program's numeric locale, Spain's decimal comma.
  EXPECT_EQ(PreferenceKey(dataRoot.Path(), u"Auto_Pause_Period"), u"20,000")
      << "with a decimal point es_ES.UTF-8 is not installed: run scripts/install-deps";

  const POINT exit = focuslinex::kButtonFaces[5];
  ASSERT_TRUE(AwaitScreen(focuslinex::LauncherShown));
  ASSERT_TRUE(ClickAt(exit.x + 20, exit.y));
  EXPECT_EQ(program.WaitFor(kPatience), std::optional<int>(0));
}

// The help file is not in the build's program folder: F1 and Help,
// Contents each say so in a box of the program (which names the file),
// with the keyboard for Return.
testing::AssertionResult MissingHelpFileTold(ProgramWindows& windows, const std::string& shot) {
  const auto box = windows.AwaitNew(ProgramMessage());
  SaveScreen(shot);
  if (!box) return testing::AssertionFailure() << "no word of the help file";
  if (!AwaitFocus(*box) || !Xdo("key Return") || !windows.AwaitGone(*box))
    return testing::AssertionFailure() << "Return did not close the box";
  return testing::AssertionSuccess();
}

TEST(DisplayFocusline, HelpNamesTheMissingHelpFileAndAboutShowsTheVersionInWhite) {
  testx::XvfbServer server({focuslinex::kScreen});
  EmptyDataRoot dataRoot;
  ChildProcess program(AURELON_FOCUSLINE);
  ProgramWindows windows(program.Pid());
  ASSERT_TRUE(focuslinex::WaitForLauncher(std::chrono::steady_clock::now(), kPatience));
  ASSERT_TRUE(DismissFileNamesHint(false));
  windows.KnowAllShown();
  const auto launcher = AwaitWindow("--all --pid " + std::to_string(program.Pid()) + " --classname '#32770'");
  ASSERT_TRUE(launcher);
  const LauncherMenuPlaces menu(*launcher);
  constexpr int kHelp = 3, kContentsItem = 0, kAboutItem = 3;

  ASSERT_TRUE(ClickAt(kBackground.x, kBackground.y));
  ASSERT_TRUE(Xdo("key F1"));
  ASSERT_TRUE(MissingHelpFileTold(windows, "focusline-help-f1.png"));
  ASSERT_TRUE(ClickAt(menu.BarItem(kHelp).x, menu.BarItem(kHelp).y));
  ASSERT_TRUE(AwaitWindow("--classname AurelonPopupMenu")) << "Help did not drop down";
  ASSERT_TRUE(ClickAt(menu.DropDownItem(kHelp, kContentsItem).x, menu.DropDownItem(kHelp, kContentsItem).y));
  ASSERT_TRUE(MissingHelpFileTold(windows, "focusline-help-contents.png"));

  // Help, then About, by the mouse.
  ASSERT_TRUE(ClickAt(menu.BarItem(kHelp).x, menu.BarItem(kHelp).y));
  ASSERT_TRUE(AwaitWindow("--classname AurelonPopupMenu")) << "Help did not drop down";
  ASSERT_TRUE(ClickAt(menu.DropDownItem(kHelp, kAboutItem).x, menu.DropDownItem(kHelp, kAboutItem).y));
  const auto about = AwaitCaption(114);
  ASSERT_TRUE(about) << "no About box";
  // The version lines stand in white on the picture's dark band, right of
  // the middle, once the box has painted them.
  int white = 0, dark = 0;
  AwaitScreen([&](const display::ScreenCapture& screen) {
    white = dark = 0;
    for (int y = about->y + 240; y < about->y + 520; ++y)
      for (int x = about->x + 570; x < about->x + 870; ++x) {
        const COLORREF c = screen.At(x, y);
        white += c == RGB(255, 255, 255);
        dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 150;
      }
    return white > 200;
  });
  SaveScreen("focusline-about.png");
  EXPECT_GT(white, 200) << "no white lines";
  EXPECT_GT(dark, 20 * white) << "not on the dark picture";
  ASSERT_TRUE(Xdo("key Return"));
  EXPECT_TRUE(AwaitNoWindow("--name '^" + win32::ToUtf8(LoadLangString(114).GetString()) + "$'"))
      << "Return did not close the About box";

  const POINT exit = focuslinex::kButtonFaces[5];
  ASSERT_TRUE(AwaitScreen(focuslinex::LauncherShown));
  ASSERT_TRUE(ClickAt(exit.x + 20, exit.y));
  EXPECT_EQ(program.WaitFor(kPatience), std::optional<int>(0));
}

}  // namespace displayfocusline

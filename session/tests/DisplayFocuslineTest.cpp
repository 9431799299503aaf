// Focusline as a user meets it: the real program on a private X server,
// started on an empty data root and driven with real mouse and keyboard
// input; what it shows is probed on screenshots of the root window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "ChildProcess.h"
#include "FocuslineOnScreen.h"
#include "XvfbServer.h"
#include "datafiles/LanguageTexts.h"
#include "clients/CClientDataDlg.h"
#include "datafiles/DataFileTrailers.h"
#include "db/ChannelSetRecords.h"
#include "gdi/MenuLook.h"
#include "review/CSelectScreens.h"
#include "session/CFocuslineDlg.h"
#include "session/CGlobalPreferences.h"
#include "session/CStartSession.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Dialog.h"
#include "win32/DialogTemplate.h"
#include "win32/Profile.h"
#include "win32/UserMenu.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using focuslinex::EmptyDataRoot;
using focuslinex::Bytes;
using focuslinex::ClickAt;
using focuslinex::SamePlace;
using focuslinex::ScreenRect;
using testx::ChildProcess;
using testx::Xdo;

namespace {

void SaveScreen(const std::string& name) {
  fs::create_directories(AURELON_RENDER_DIR);
  display::ScreenCapture::Take().SavePng(fs::path(AURELON_RENDER_DIR) / name);
}

// The grey face of a dialog.
bool IsDialogFace(COLORREF colour) { return GetRValue(colour) > 180 && GetGValue(colour) > 180 && GetBValue(colour) > 180; }

// Where the file-names hint shows over the launcher's top left.
constexpr POINT kHintFace{150, 150};

bool HintShown(const display::ScreenCapture& screen) { return IsDialogFace(screen.At(kHintFace.x, kHintFace.y)); }

// The waits are long for a busy machine; each ends as soon as it can.
constexpr auto kPatience = 15s;

bool AwaitScreen(const std::function<bool(const display::ScreenCapture&)>& shows) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (shows(display::ScreenCapture::Take())) return true;
    std::this_thread::sleep_for(30ms);
  }
  return false;
}

// The window's place once it has settled: a window may show before it is
// moved to its place.
std::optional<ScreenRect> AwaitWindow(const std::string& search) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::optional<ScreenRect> before;
  while (std::chrono::steady_clock::now() < deadline) {
    auto rect = focuslinex::FindWindowRect(search);
    if (rect && before && SamePlace(*rect, *before)) return rect;
    before = rect;
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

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
  ASSERT_TRUE(AwaitScreen(HintShown)) << "no file-names hint";
  const auto hint = AwaitWindow("--name 'Mostrar los nombres'");
  ASSERT_TRUE(hint);
  ASSERT_TRUE(ClickAt(hint->x + 24, hint->y + 127));
  ASSERT_TRUE(ClickAt(hint->x + 250, hint->y + 160));
  ASSERT_TRUE(AwaitScreen([](const display::ScreenCapture& screen) { return !HintShown(screen); }))
      << "the hint stayed";

  // A second start finds the first, says so in a box of its own and ends
  // when the user has read it; the first goes on.
  ChildProcess second(AURELON_FOCUSLINE);
  const auto box = AwaitWindow("--pid " + std::to_string(second.Pid()));
  ASSERT_TRUE(box) << "the second start showed no message";
  SaveScreen("focusline-second-start.png");
  ASSERT_TRUE(ClickAt(box->x + box->width / 2, box->y + box->height - 25));
  EXPECT_EQ(second.WaitFor(kPatience), std::optional<int>(0));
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
  ASSERT_TRUE(ClickAt(300, 300));
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(Xdo("key alt+F4"));
  EXPECT_EQ(first.WaitFor(kPatience), std::optional<int>(0));
  const fs::path backup = dataRoot.Path() / "Clients" / "BackupMain.qzr";
  ASSERT_TRUE(fs::exists(backup));
  EXPECT_EQ(Bytes(backup), Bytes(dataRoot.Path() / "csdb.qzr"));
  EXPECT_EQ(fs::file_size(dataRoot.Path() / "QZConfig.dat"), 404u);

  // The next start remembers the ticked hint, and its Exit button ends it.
  ChildProcess again(AURELON_FOCUSLINE);
  ASSERT_TRUE(focuslinex::WaitForLauncher(std::chrono::steady_clock::now(), kPatience));
  std::this_thread::sleep_for(400ms);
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

bool ClickIn(const ScreenRect& window, POINT at) { return ClickAt(window.x + at.x, window.y + at.y); }

std::u16string PreferenceKey(const fs::path& dataRoot, const char16_t* key) {
  char16_t value[64] = {};
  const std::u16string file = win32::FromUtf8((dataRoot / "Focusline.ini").string());
  GetPrivateProfileString(u"ADVANCED_OPTIONS", key, u"<missing>", value, 64, file.c_str());
  return value;
}

// Replaces an edit's text as a user does: a click into it, the old text
// deleted from its end, the new one typed.
bool TypeInto(const ScreenRect& window, POINT edit, const std::string& text) {
  return ClickIn(window, edit) && Xdo("key End") && Xdo("key --repeat 10 BackSpace") && Xdo("type " + text);
}

TEST(DisplayFocusline, PreferencesFromTheMenuRefuseAShortPeriodAndStoreTheNextOne) {
  testx::XvfbServer server({focuslinex::kScreen});
  EmptyDataRoot dataRoot;
  ChildProcess program(AURELON_FOCUSLINE);
  ASSERT_TRUE(focuslinex::WaitForLauncher(std::chrono::steady_clock::now(), kPatience));
  // The first start's file-names hint goes with its OK.
  ASSERT_TRUE(AwaitScreen(HintShown)) << "no file-names hint";
  const auto hint = AwaitWindow("--name 'Mostrar los nombres'");
  ASSERT_TRUE(hint);
  ASSERT_TRUE(ClickAt(hint->x + 250, hint->y + 160));
  ASSERT_TRUE(AwaitScreen([](const display::ScreenCapture& screen) { return !HintShown(screen); }));

  // Tools, then Preferences, by the mouse.
  const auto launcher = AwaitWindow("--all --pid " + std::to_string(program.Pid()) + " --classname '#32770'");
  ASSERT_TRUE(launcher);
  const LauncherMenuPlaces menu(*launcher);
  constexpr int kTools = 2, kPreferencesItem = 6;
  ASSERT_TRUE(ClickAt(menu.BarItem(kTools).x, menu.BarItem(kTools).y));
  ASSERT_TRUE(AwaitWindow("--classname AurelonPopupMenu")) << "Tools did not drop down";
  ASSERT_TRUE(ClickAt(menu.DropDownItem(kTools, kPreferencesItem).x, menu.DropDownItem(kTools, kPreferencesItem).y));
  const auto shown = AwaitWindow("--name '^" + win32::ToUtf8(LoadLangString(2455).GetString()) + "$'");
  ASSERT_TRUE(shown) << "no preferences";
  SaveScreen("focusline-preferences.png");

  // The Advanced page: automatic pause on, half a second refused with its
  // message, twenty seconds taken.
  PreferencesPlaces places;
  ASSERT_TRUE(ClickIn(*shown, places.Tab(2)));
  std::this_thread::sleep_for(200ms);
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
  std::this_thread::sleep_for(200ms);

  EXPECT_NE(PreferenceKey(dataRoot.Path(), u"Auto_Pause"), u"1") << "the refused period was stored";
  ASSERT_TRUE(TypeInto(*shown, period, "20"));
  ASSERT_TRUE(ClickIn(*shown, places.Button(IDOK)));
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (PreferenceKey(dataRoot.Path(), u"Auto_Pause") != u"1" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(PreferenceKey(dataRoot.Path(), u"Auto_Pause"), u"1");
  EXPECT_EQ(PreferenceKey(dataRoot.Path(), u"Auto_Pause_Period"), u"20.000");

  const POINT exit = focuslinex::kButtonFaces[5];
  ASSERT_TRUE(AwaitScreen(focuslinex::LauncherShown));
  ASSERT_TRUE(ClickAt(exit.x + 20, exit.y));
  EXPECT_EQ(program.WaitFor(kPatience), std::optional<int>(0));
}

// Where a dialog's controls lie from its window's corner, as the program
// lays the dialog out: its template made into a window of this process.
class TemplatePlaces {
 public:
  explicit TemplatePlaces(UINT id) {
    const auto dialogTemplate = win32::FindDialogTemplate(MAKEINTRESOURCE(id));
    if (dialogTemplate) window_ = CreateDialogIndirectParam(nullptr, dialogTemplate.get(), nullptr, &Quiet, 0);
  }
  ~TemplatePlaces() {
    if (window_ != nullptr) DestroyWindow(window_);
  }
  TemplatePlaces(const TemplatePlaces&) = delete;
  TemplatePlaces& operator=(const TemplatePlaces&) = delete;

  bool Made() const { return window_ != nullptr; }
  POINT Centre(int id) const {
    const RECT r = Item(id);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // A point (dx, dy) from the control's top left corner.
  POINT Inside(int id, int dx, int dy) const {
    const RECT r = Item(id);
    return POINT{r.left + dx, r.top + dy};
  }

 private:
  static INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
  RECT Item(int id) const {
    RECT corner{}, item{};
    ::GetWindowRect(window_, &corner);
    ::GetWindowRect(::GetDlgItem(window_, id), &item);
    return RECT{item.left - corner.left, item.top - corner.top, item.right - corner.left, item.bottom - corner.top};
  }

  HWND window_ = nullptr;
};

// A list row's background: white, or marked as selected (the highlight
// blue with the focus, a grey without).
bool IsWhite(COLORREF colour) { return colour == RGB(255, 255, 255); }
bool IsMarkedRow(COLORREF colour) {
  const bool blue = GetBValue(colour) > 150 && GetRValue(colour) < 120;
  const int red = GetRValue(colour), green = GetGValue(colour), blue_ = GetBValue(colour);
  const bool grey = std::max({red, green, blue_}) - std::min({red, green, blue_}) < 20 && red > 150 && red < 245;
  return blue || grey;
}

// One channel set with one screen in the data root, before the first start.
void WriteSessionContent(const fs::path& dataRoot) {
  fs::create_directories(dataRoot / "Channels");
  fs::create_directories(dataRoot / "Screens" / "Walk");
  const fs::path set = dataRoot / "Channels" / "Walk.chs";
  fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "ChannelSets.emp", set);
  const CString setPath(std::u16string_view(win32::WindowsPath(set.string())));
  fixture::AddRow<CRecChannelSetInfo>(setPath, [](CRecChannelSetInfo& row) {
    row.Description = u"Walk set";
    row.ProtocolID = 1;
    row.NumberOfEncoders = 1;
  }, true);
  TChannelSetFileInfo info;
  info.Description = u"Walk set";
  info.ProtocolID = 1;
  info.NumberOfEncoders = 1;
  ASSERT_TRUE(WriteChannelSetTrailer(info, setPath, true));
  const fs::path screen = dataRoot / "Screens" / "Walk" / "Calm.scr";
  fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Screens.emp", screen);
  TScreenFileInfo screenInfo;
  screenInfo.Description = u"Calm";
  ASSERT_TRUE(WriteScreenTrailer(screenInfo, CString(std::u16string_view(win32::WindowsPath(screen.string()))), true));
}

// The open-display road by the mouse: the start dialog, a client added
// through the client record dialog and selected, then "define a new
// session" leading to the choice of channel set and screens.
TEST(DisplayFocusline, TheStartDialogTakesANewClientAndLeadsToTheScreenChoice) {
  testx::XvfbServer server({focuslinex::kScreen});
  EmptyDataRoot dataRoot;
  ASSERT_NO_FATAL_FAILURE(WriteSessionContent(dataRoot.Path()));
  ChildProcess program(AURELON_FOCUSLINE);
  ASSERT_TRUE(focuslinex::WaitForLauncher(std::chrono::steady_clock::now(), kPatience));
  ASSERT_TRUE(AwaitScreen(HintShown)) << "no file-names hint";
  const auto hint = AwaitWindow("--name 'Mostrar los nombres'");
  ASSERT_TRUE(hint);
  ASSERT_TRUE(ClickAt(hint->x + 250, hint->y + 160));
  ASSERT_TRUE(AwaitScreen([](const display::ScreenCapture& screen) { return !HintShown(screen); }));

  const POINT openDisplay = focuslinex::kButtonFaces[1];
  ASSERT_TRUE(ClickAt(openDisplay.x + 20, openDisplay.y));
  const auto start = AwaitWindow("--name '^" + win32::ToUtf8(LoadLangString(564).GetString()) + "$'");
  ASSERT_TRUE(start) << "no start dialog";
  CStartSession startLayout(nullptr, true, 0);
  const TemplatePlaces startPlaces(CStartSession::IDD);
  ASSERT_TRUE(startPlaces.Made());

  // A new client: first and last name typed into the record dialog.
  ASSERT_TRUE(ClickIn(*start, startPlaces.Centre(CStartSession::kAddClientId)));
  const auto record = AwaitWindow("--name '^" + win32::ToUtf8(LoadLangString(118).GetString()) + "$'");
  ASSERT_TRUE(record) << "no client record dialog";
  CClientDataDlg recordLayout(true, 0, nullptr);
  const TemplatePlaces recordPlaces(CClientDataDlg::IDD);
  const auto& fields = CClientDataDlg::TextFields();
  ASSERT_TRUE(ClickIn(*record, recordPlaces.Inside(fields[CClientDataDlg::kFirstNameField].edit, 6, 6)));
  ASSERT_TRUE(Xdo("type Lucia"));
  ASSERT_TRUE(ClickIn(*record, recordPlaces.Inside(fields[CClientDataDlg::kLastNameField].edit, 6, 6)));
  ASSERT_TRUE(Xdo("type Prado"));
  SaveScreen("start-road-new-client.png");
  ASSERT_TRUE(ClickIn(*record, recordPlaces.Centre(IDOK)));

  // The client's row is listed and selected, the only one.
  // In the empty clinic-id cell, clear of any text.
  const POINT firstRow = startPlaces.Inside(CStartSession::kClientListId, 185, 28);
  const POINT secondRow = startPlaces.Inside(CStartSession::kClientListId, 185, 46);
  COLORREF first = 0, second = 0;
  const bool selected = AwaitScreen([&](const display::ScreenCapture& screen) {
    first = screen.At(start->x + firstRow.x, start->y + firstRow.y);
    second = screen.At(start->x + secondRow.x, start->y + secondRow.y);
    return IsMarkedRow(first) && IsWhite(second);
  });
  SaveScreen("start-road-start-dialog.png");
  ASSERT_TRUE(selected) << "the new client is not selected: " << std::hex << first << " " << second;

  // A new session for the client: the choice of channel set and screens.
  ASSERT_TRUE(ClickIn(*start, startPlaces.Centre(CStartSession::kNewSessionId)));
  const auto screens = AwaitWindow("--name '^" + win32::ToUtf8(LoadLangString(196).GetString()) + "$'");
  ASSERT_TRUE(screens) << "no screen choice";
  SaveScreen("start-road-screen-choice.png");
  CSelectScreens screensLayout(nullptr, 0);
  const TemplatePlaces screenPlaces(CSelectScreens::IDD);
  ASSERT_TRUE(ClickIn(*screens, screenPlaces.Centre(IDCANCEL)));
  ASSERT_TRUE(AwaitScreen(focuslinex::LauncherShown)) << "the launcher did not come back";

  const POINT exit = focuslinex::kButtonFaces[5];
  ASSERT_TRUE(ClickAt(exit.x + 20, exit.y));
  EXPECT_EQ(program.WaitFor(kPatience), std::optional<int>(0));
  // The client has its folder with its own client database.
  int clientFolders = 0;
  for (const auto& entry : fs::directory_iterator(dataRoot.Path() / "Clients"))
    clientFolders += fs::exists(entry.path() / "ClSn.dat") ? 1 : 0;
  EXPECT_EQ(clientFolders, 1);
}

}  // namespace

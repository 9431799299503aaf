// The real QZFlashPlayer of the program folder on its own X server, started
// with a movie as the main program starts it, against a real server of the
// link in this process: its caption, found by another process; the green
// pane while the link runs and the red one once the server stops; SIGTERM
// ending it with its settings written. And the player's window in this
// process, as the program runs it, its tables filled by its own poll timer
// from the same link and handed to the movie on screen. The screenshots stay
// in the renders folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <thread>

#include "CFlashPluginDlg.h"
#include "CSelectComputerDialog.h"
#include "ChildProcess.h"
#include "ClickAt.h"
#include "FakeNetwork.h"
#include "MovieCalls.h"
#include "PumpUntil.h"
#include "ScopedEnvironment.h"
#include "com/ServerFolder.h"
#include "TempDir.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "link/ConnectionServerApi.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/Profile.h"
#include "win32/Utf.h"
#include "win32/Window.h"

namespace {

using namespace std::chrono_literals;
using link_test::PumpUntil;

constexpr COLORREF kGreen = RGB(0x00, 0xCC, 0x99);
constexpr COLORREF kRed = RGB(0xCC, 0x00, 0x00);

int CountColour(const display::ScreenCapture& screen, COLORREF colour) {
  int count = 0;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) count += screen.At(x, y) == colour;
  return count;
}

// Pixels of a window's client area on the screen that are (or, with
// `differing`, are not) of a colour.
int CountInWindow(const display::ScreenCapture& screen, HWND window, COLORREF colour, bool differing = false) {
  RECT area;
  GetClientRect(window, &area);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) count += (screen.At(x, y) == colour) != differing;
  return count;
}

// Waits until the screen shows at least `least` pixels of a colour.
bool ScreenShows(COLORREF colour, int least, const char* name) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    const display::ScreenCapture screen = display::ScreenCapture::Take();
    if (CountColour(screen, colour) >= least) {
      std::filesystem::create_directories(AURELON_RENDER_DIR);
      screen.SavePng(std::filesystem::path(AURELON_RENDER_DIR) / name);
      return true;
    }
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

template <class Condition>
bool Within(std::chrono::milliseconds span, Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + span;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

TEST(DisplayFlashPlayer, ShowsTheLinkAndEndsOnTermination) {
  TempDir data;
  TempDir registry;
  const std::filesystem::path movies = data.path() / "movies";
  std::filesystem::create_directories(movies);
  std::ofstream(movies / "bars.swf") << "FWS";
  ScopedEnvironment environment;
  environment.Set("AURELON_COMMON_APPDATA", data.path().string());
  environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
  testx::XvfbServer xvfb;
  // This process looks for the player's window as the main program does,
  // through its own display host.
  ASSERT_EQ(display::StartDisplayHost(), "");

  HMODULE server = LoadLibrary(win32::FromUtf8(AURELON_SERVER_LIBRARY).c_str());
  ASSERT_NE(server, nullptr);
  auto start = reinterpret_cast<decltype(cxsStart)*>(GetProcAddress(server, "cxsStart"));
  auto stop = reinterpret_cast<decltype(cxsStop)*>(GetProcAddress(server, "cxsStop"));
  auto send = reinterpret_cast<decltype(cxsSend)*>(GetProcAddress(server, "cxsSend"));
  auto clients =
      reinterpret_cast<decltype(cxsGetNumberOfConnectedClients)*>(GetProcAddress(server, "cxsGetNumberOfConnectedClients"));
  uint16_t port = static_cast<uint16_t>(41000 + ::getpid() % 1000);
  while (start(port) != 1) ++port;
  const std::filesystem::path settings = data.path() / "Veltrane" / "Aurelon" / "Externals" / "QZFlashPlayer.ini";
  std::filesystem::create_directories(settings.parent_path());
  {
    std::ofstream file(settings);
    file << "[QZ_FLASH_PLAYER]\nPort=" << port << "\nleft=20\ntop=20\nwidth=500\nheight=400\n";
  }

  std::filesystem::current_path(movies);
  testx::ChildProcess player(AURELON_FLASHPLAYER, {"bars.swf"});
  // The main program finds the player it started by class and caption.
  ASSERT_TRUE(Within(30s, [] { return FindWindow(u"#32770", u"QZFlash Player:bars.swf") != nullptr; }));
  ASSERT_TRUE(Within(10s, [&] { return clients() == 1; }));
  const int32_t one = 1;
  ASSERT_TRUE(Within(10s, [&] { return send(9999, 6, &one, 1) == 1; }));
  send(0, 14, &one, 1);
  send(0, 13, &one, 1);
  const float value = 42;
  send(3, 3, &value, 1);
  send(3, 3, &value, 1);
  EXPECT_TRUE(ScreenShows(kGreen, 2000, "flashplayer-connected.png"));

  stop();
  EXPECT_TRUE(ScreenShows(kRed, 2000, "flashplayer-disconnected.png"));

  ::kill(player.Pid(), SIGTERM);
  EXPECT_EQ(player.WaitFor(20s), std::optional<int>(0));
  std::ifstream written(settings, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("AlwaysOnTop"), std::string::npos) << "settings written on termination";
  FreeLibrary(server);
  display::StopDisplayHost();
}

// The player's window as the program runs it, on the screen with its
// message loop turning: no poll is called by the test, the window's own
// 62 ms timer brings the link's values and formats into its tables, and a
// movie asking for a channel through the control's FSCommand event reads
// them back as its variables.
TEST(DisplayFlashPlayer, TablesFillFromTheLinkAndReachTheMovie) {
  TempDir data;
  TempDir registry;
  const std::filesystem::path movies = data.path() / "movies";
  std::filesystem::create_directories(movies);
  std::ofstream(movies / "bars.swf") << "FWS";
  ScopedEnvironment environment;
  environment.Set("AURELON_COMMON_APPDATA", data.path().string());
  environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
  testx::XvfbServer xvfb;
  ASSERT_EQ(display::StartDisplayHost(), "");
  com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR));

  HMODULE server = LoadLibrary(win32::FromUtf8(AURELON_SERVER_LIBRARY).c_str());
  ASSERT_NE(server, nullptr);
  auto start = reinterpret_cast<decltype(cxsStart)*>(GetProcAddress(server, "cxsStart"));
  auto stop = reinterpret_cast<decltype(cxsStop)*>(GetProcAddress(server, "cxsStop"));
  auto send = reinterpret_cast<decltype(cxsSend)*>(GetProcAddress(server, "cxsSend"));
  uint16_t port = static_cast<uint16_t>(43000 + ::getpid() % 1000);
  while (start(port) != 1) ++port;
  const std::filesystem::path settings = win32::NativePath(CFlashPluginDlg::SettingsFile().GetString());
  std::filesystem::create_directories(settings.parent_path());
  std::ofstream(settings) << "[QZ_FLASH_PLAYER]\nPort=" << port << "\nleft=30\ntop=30\nwidth=460\nheight=360\n";
  std::filesystem::current_path(movies);
  {
    CFlashPluginDlg dialog(u"bars.swf");
    ASSERT_TRUE(dialog.Create(CFlashPluginDlg::IDD));
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(dialog.m_hWnd) != 0; }));
    ASSERT_TRUE(dialog.Connected());
    CWnd* flash = dialog.GetDlgItem(flashplayer::kFlashControl);
    ASSERT_NE(flash, nullptr);

    const int32_t id = 5;
    ASSERT_TRUE(PumpUntil([&] { return send(9999, 6, &id, 1) == 1; }));
    const int32_t session = 1;
    send(0, 14, &session, 1);
    send(0, 13, &session, 1);
    // Channel 7's scale, thresholds and values; channel 8's values.
    const std::pair<int, float> formats[] = {{7, -10}, {8, 90}, {4, 20}, {5, 70.126f}};
    for (const auto& [type, value] : formats) send(7, type, &value, 1);
    for (const float value : {12.5f, 12.5f}) send(7, 3, &value, 1);
    for (const float value : {3.0f, 2.0f}) send(8, 3, &value, 1);
    ASSERT_TRUE(PumpUntil([&] {
      return dialog.Receiving() && dialog.Entry(CFlashPluginDlg::kSignal, 8) == u"2.00" &&
             dialog.Entry(CFlashPluginDlg::kScaleMax, 7) == u"90.00";
    })) << "the poll timer brought the link's data";

    link_test::FireFSCommand(flash, u"GetNewData", u"ConnectionALL");
    const std::pair<const char16_t*, const char16_t*> variables[] = {
        {u"g_strState", u"1"},           {u"g_strSignal7", u"12.50"},     {u"g_strSignal8", u"2.00"},
        {u"g_strThreshold7_1", u"20.00"}, {u"g_strThreshold7_2", u"70.13"}, {u"g_strScaleMin7", u"-10.00"},
        {u"g_strScaleMax7", u"90.00"},    {u"g_strSignal9", u"0.00"},      {u"g_strScaleMax63", u"0.00"},
    };
    for (const auto& [name, value] : variables)
      EXPECT_EQ(link_test::MovieVariable(flash, name), CString(value)) << win32::ToUtf8(name);

    // On the screen: the movie's placeholder over the green link pane.
    const COLORREF grey = RGB(0xC0, 0xC0, 0xC0);
    const auto drawn = [&](const display::ScreenCapture& screen) {
      return CountInWindow(screen, dialog.StatusBar().m_hWnd, kGreen) > 1000 &&
             CountInWindow(screen, flash->m_hWnd, grey) > 10000 && CountInWindow(screen, flash->m_hWnd, grey, true) > 20;
    };
    Within(20s, [&] {
      display::FlushDisplay();
      return drawn(display::ScreenCapture::Take());
    });
    const display::ScreenCapture screen = display::ScreenCapture::Take();
    std::filesystem::create_directories(AURELON_RENDER_DIR);
    screen.SavePng(std::filesystem::path(AURELON_RENDER_DIR) / "flashplayer-tables.png");
    EXPECT_GT(CountInWindow(screen, dialog.StatusBar().m_hWnd, kGreen), 1000);
    EXPECT_GT(CountInWindow(screen, flash->m_hWnd, grey), 10000) << "the placeholder's background";
    EXPECT_GT(CountInWindow(screen, flash->m_hWnd, grey, true), 20) << "the movie's name drawn";
    dialog.DestroyWindow();
  }
  stop();
  FreeLibrary(server);
  display::StopDisplayHost();
}

// The player is always on top by default: its Connect to PC dialog, owned by
// it, must still show above it and take the user's click, or the player
// looks hung behind a dialog nobody sees.
TEST(DisplayFlashPlayer, ConnectToPcShowsItsDialogAboveTheAlwaysOnTopPlayer) {
  TempDir data;
  TempDir registry;
  const std::filesystem::path movies = data.path() / "movies";
  std::filesystem::create_directories(movies);
  std::ofstream(movies / "bars.swf") << "FWS";
  ScopedEnvironment environment;
  environment.Set("AURELON_COMMON_APPDATA", data.path().string());
  environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
  testx::XvfbServer xvfb;
  ASSERT_EQ(display::StartDisplayHost(), "");
  com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR));
  const std::filesystem::path settings = win32::NativePath(CFlashPluginDlg::SettingsFile().GetString());
  std::filesystem::create_directories(settings.parent_path());
  std::ofstream(settings) << "[QZ_FLASH_PLAYER]\nleft=10\ntop=10\nwidth=700\nheight=560\n";
  std::filesystem::current_path(movies);
  link_test::FakeNetwork network;
  network.levels[u""] = {link_test::Entry(CSelectComputerNetwork::kDomain, u"WORKGROUP")};
  {
    CFlashPluginDlg player(u"bars.swf", &network);
    ASSERT_TRUE(player.Create(CFlashPluginDlg::IDD));
    player.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(player.m_hWnd) != 0; }));
    ASSERT_TRUE(player.GetExStyle() & WS_EX_TOPMOST) << "the player starts always on top";

    // The dialog runs modally inside the command: a second thread looks at
    // the screen and clicks, as the user does.
    std::atomic<bool> seen = false, clicked = false;
    std::thread user([&] {
      HWND chooser = nullptr;
      seen = Within(20s, [&] {
        chooser = FindWindow(u"#32770", u"Select Computer");
        if (!chooser || display::XWindowOf(chooser) == 0) return false;
        // The computer list's white field shows where the dialog is, and
        // only when nothing lies over it.
        HWND list = GetDlgItem(chooser, flashplayer::kComputerList);
        display::FlushDisplay();
        const display::ScreenCapture screen = display::ScreenCapture::Take();
        RECT area;
        GetClientRect(list, &area);
        const int whole = (area.right - area.left) * (area.bottom - area.top);
        return whole > 0 && CountInWindow(screen, list, RGB(0xFF, 0xFF, 0xFF)) * 10 > whole * 8;
      });
      if (chooser) {
        std::filesystem::create_directories(AURELON_RENDER_DIR);
        display::ScreenCapture::Take().SavePng(std::filesystem::path(AURELON_RENDER_DIR) / "flashplayer-connect.png");
        RECT cancel;
        GetClientRect(GetDlgItem(chooser, IDCANCEL), &cancel);
        clicked = link_test::ClickAt(GetDlgItem(chooser, IDCANCEL), {cancel.right / 2, cancel.bottom / 2});
      }
      // Whatever the screen showed, the modal loop must end for the test to:
      // the dialog open now is cancelled, even one that showed late.
      if (!Within(10s, [] { return FindWindow(u"#32770", u"Select Computer") == nullptr; }))
        PostMessage(FindWindow(u"#32770", u"Select Computer"), WM_COMMAND, IDCANCEL, 0);
    });
    PostMessage(player.m_hWnd, WM_COMMAND, flashplayer::kConnectToPc, 0);
    const bool closed = PumpUntil([&] { return clicked && !FindWindow(u"#32770", u"Select Computer"); });
    user.join();
    EXPECT_TRUE(seen) << "the Select Computer dialog never showed above the player";
    EXPECT_TRUE(closed) << "the dialog did not answer the click on Cancel";
    player.DestroyWindow();
  }
  display::StopDisplayHost();
}

}  // namespace

// The real QZFlashPlayer of the program folder on its own X server, started
// with a movie as the main program starts it, against a real server of the
// link in this process: its caption, found by another process; the green
// pane while the link runs and the red one once the server stops; SIGTERM
// ending it with its settings written. The screenshots stay in the renders
// folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "XvfbServer.h"
#include "display/DisplayHost.h"
#include "display/ScreenCapture.h"
#include "link/ConnectionServerApi.h"
#include "win32/Module.h"
#include "win32/Profile.h"
#include "win32/Utf.h"
#include "win32/Window.h"

namespace {

using namespace std::chrono_literals;

constexpr COLORREF kGreen = RGB(0x00, 0xCC, 0x99);
constexpr COLORREF kRed = RGB(0xCC, 0x00, 0x00);

int CountColour(const display::ScreenCapture& screen, COLORREF colour) {
  int count = 0;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) count += screen.At(x, y) == colour;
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

}  // namespace

// The connection instrument starting the real QZFlashPlayer of the program
// folder through its target file, on a private X server: the player's
// window found by its caption, the player linked to the instrument's
// server, no warning about its movie, and the player ending when the
// connection is closed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ScopedEnvironment.h"
#include "ScreenSupport.h"
#include "TempDir.h"
#include "XvfbServer.h"
#include "datafiles/ProgramTexts.h"
#include "display/DisplayHost.h"
#include "instruments/CConnectionInstrument.h"
#include "instruments/ReviewState.h"
#include "link/ConnectionServerApi.h"
#include "link/tests/LinkPeers.h"
#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/Window.h"

namespace {

using namespace std::chrono_literals;

// Polls every 20 ms and returns as soon as the condition holds. The condition is tested before the
// deadline, so it gets at least one try even with a span of zero.
template <class Condition>
bool Within(std::chrono::milliseconds span, Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + span;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Reads the process state from /proc; a file that cannot be read means the process is gone. The
// state letter is two places after the last closing bracket, as in "123 (player) S 1". Searching
// from the end matters because the program name inside the brackets may itself contain brackets or
// spaces. Z is a process that has exited but has not been collected by its parent, and counts as
// ended.
bool Ended(DWORD pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  return line.substr(line.rfind(')') + 2, 1) == "Z";
}

TEST(DisplayConnection, StartsTheAnimationPlayerThroughItsTargetFileAndClosesIt) {
  TempDir data;
  TempDir registry;
  ScopedEnvironment environment;
  environment.Set("AURELON_COMMON_APPDATA", data.path().string());
  environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
  // The X server must be running before the display host is started on it.
  testx::XvfbServer xvfb;
  ASSERT_EQ(display::StartDisplayHost(), "");

  const std::filesystem::path root = data.path() / "root";
  std::filesystem::create_directories(root / "Externals");
  // Only the signature of an uncompressed Flash file, with no movie behind it.
  std::ofstream(root / "bars.swf") << "FWS";
  const std::u16string movie = win32::WindowsPath((root / "bars.swf").string());
  // The same port goes into the target file and into the player's own settings; the two must agree
  // for the player to reach the server.
  const uint16_t port = link_test::FreePort();
  std::ofstream(root / "Externals" / "Player.xml")
      << "<Target><Path>\"QZFlashPlayer.exe\"</Path><Arguments>" << win32::ToUtf8(movie) << "</Arguments><TCPPort>" << port
      << "</TCPPort></Target>";
  // The player finds the server through its own settings.
  const std::filesystem::path settings = data.path() / "Veltrane" / "Aurelon" / "Externals" / "QZFlashPlayer.ini";
  std::filesystem::create_directories(settings.parent_path());
  std::ofstream(settings) << "[QZ_FLASH_PLAYER]\nPort=" << port << "\nleft=20\ntop=20\nwidth=500\nheight=400\n";
  g_strDataRoot = win32::WindowsPath(root.string()).c_str();
  g_strAppFolder = win32::WindowsPath(AURELON_PROGRAM_DIR).c_str();

  CTestHost screen;
  {
    // The inner block ends the connection's life before the display host is stopped and the
    // folders are emptied.
    CConnectionInstrument connection(&screen);
    connection.m_targetApplication = u"Player.xml";
    connection.SetConnectionState(CConnectionInstrument::kStateOff);  // as its window starts
    connection.RunTargetApplication();
    ASSERT_TRUE(connection.TargetRunning());
    ASSERT_TRUE(cxsIsRunning());
    // Kept now because it is needed after the connection has been closed.
    const DWORD pid = connection.TargetProcessId();
    const CString caption = CString(u"QZFlash Player:") + CString(movie.c_str());
    // #32770 is the window class of standard dialogs. The caption contains the movie's path, so
    // finding it also shows that the argument from the target file arrived.
    ASSERT_TRUE(Within(30s, [&] { return FindWindow(u"#32770", caption) != nullptr; }));
    // The window appearing and the player linking to the server are separate events, so each has
    // its own wait.
    ASSERT_TRUE(Within(10s, [] { return cxsGetNumberOfConnectedClients() == 1; }));
    connection.SetConnectionState(CConnectionInstrument::kStateOn);  // as its state timer finds
    connection.StartDisplay();
    EXPECT_TRUE(connection.m_running);
    EXPECT_EQ(TheReviewState().connectedChannelsWindow, nullptr) << "the player shows the movie of the target file";

    connection.CloseConnection();
    // The server must have stopped by the time CloseConnection returns, whereas the player process
    // and its window are given time to disappear.
    EXPECT_FALSE(cxsIsRunning());
    EXPECT_TRUE(Within(20s, [&] { return Ended(pid); }));
    EXPECT_TRUE(Within(5s, [&] { return FindWindow(u"#32770", caption) == nullptr; }));
  }
  display::StopDisplayHost();
  g_strDataRoot.Empty();
  g_strAppFolder.Empty();
}

}  // namespace

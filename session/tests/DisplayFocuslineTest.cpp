// Focusline as a user meets it: the real program on a private X server,
// started on an empty data root and driven with real mouse and keyboard
// input; what it shows is probed on screenshots of the root window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "ChildProcess.h"
#include "FocuslineOnScreen.h"
#include "XvfbServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using focuslinex::EmptyDataRoot;
using focuslinex::ScreenRect;
using testx::ChildProcess;
using testx::Xdo;

namespace {

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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

std::optional<ScreenRect> AwaitWindow(const std::string& search) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto rect = focuslinex::FindWindowRect(search)) return rect;
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

bool ClickAt(int x, int y) { return Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"); }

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

  // A click on a road that is not there yet (the database button) does
  // nothing: no dialog, the launcher stays.
  const POINT database = focuslinex::kButtonFaces[3];
  ASSERT_TRUE(ClickAt(database.x + 20, database.y));
  EXPECT_FALSE(first.WaitFor(300ms));
  EXPECT_TRUE(focuslinex::LauncherShown(display::ScreenCapture::Take()));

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

}  // namespace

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

bool AwaitScreen(const std::function<bool(const display::ScreenCapture&)>& shows) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (shows(display::ScreenCapture::Take())) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

std::optional<focuslinex::ScreenRect> AwaitWindowOf(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto rect = focuslinex::WindowOfProcess(pid)) return rect;
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

TEST(DisplayFocusline, StartsOnAnEmptyDataRootStaysAloneAndBacksUpWhenClosed) {
  testx::XvfbServer server({focuslinex::kScreen});
  EmptyDataRoot dataRoot;
  const auto started = std::chrono::steady_clock::now();
  ChildProcess first(AURELON_FOCUSLINE);
  const auto shownAfter = focuslinex::WaitForLauncher(started, 10s);
  SaveScreen("focusline-launcher.png");
  ASSERT_TRUE(shownAfter) << "the launcher's background and six buttons did not show";
  std::printf("launcher shown %lld ms after the start\n", static_cast<long long>(shownAfter->count()));
  EXPECT_TRUE(fs::exists(dataRoot.Path() / "csdb.qzr"));
  EXPECT_TRUE(fs::exists(dataRoot.Path() / "Focusline.ini"));

  // The file-names hint of a first start comes over the launcher's top
  // left and has the keyboard: Enter is its OK.
  ASSERT_TRUE(AwaitScreen([](const display::ScreenCapture& screen) { return IsDialogFace(screen.At(150, 150)); }))
      << "no file-names hint";
  ASSERT_TRUE(Xdo("key Return"));
  ASSERT_TRUE(AwaitScreen([](const display::ScreenCapture& screen) { return !IsDialogFace(screen.At(150, 150)); }))
      << "the hint stayed";

  // A second start finds the first, says so in a box of its own and ends
  // when the user has read it; the first goes on.
  ChildProcess second(AURELON_FOCUSLINE);
  const auto box = AwaitWindowOf(second.Pid());
  ASSERT_TRUE(box) << "the second start showed no message";
  SaveScreen("focusline-second-start.png");
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(box->x + box->width / 2) + " " +
                  std::to_string(box->y + box->height - 25) + " click 1"));
  EXPECT_EQ(second.WaitFor(5s), std::optional<int>(0));
  EXPECT_FALSE(first.WaitFor(0ms));

  // A click on a road that is not there yet (the database button) does
  // nothing: no dialog, the launcher stays.
  const POINT database = focuslinex::kButtonFaces[3];
  ASSERT_TRUE(Xdo("mousemove " + std::to_string(database.x + 20) + " " + std::to_string(database.y) + " click 1"));
  EXPECT_FALSE(first.WaitFor(300ms));
  EXPECT_TRUE(focuslinex::LauncherShown(display::ScreenCapture::Take()));

  // Alt+F4 on the launcher ends the program, which backs up the client
  // database on its way out.
  ASSERT_TRUE(Xdo("mousemove 300 300 click 1"));
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(Xdo("key alt+F4"));
  EXPECT_EQ(first.WaitFor(5s), std::optional<int>(0));
  const fs::path backup = dataRoot.Path() / "Clients" / "BackupMain.qzr";
  ASSERT_TRUE(fs::exists(backup));
  EXPECT_EQ(Bytes(backup), Bytes(dataRoot.Path() / "csdb.qzr"));
  EXPECT_EQ(fs::file_size(dataRoot.Path() / "QZConfig.dat"), 404u);
}

}  // namespace

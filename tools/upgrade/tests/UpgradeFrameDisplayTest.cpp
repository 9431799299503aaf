// A visible all-files run on a real X display: the progress dialog shows at
// the screen's corner, where its template puts it, and its bar advances
// while the files are upgraded.
#include <thread>

#include "UpgradeTestSupport.h"
#include "XvfbServer.h"
#include "display/ScreenCapture.h"
#include "gdi/Gdi.h"
#include "tools/upgrade/frame/UpgradePicture.h"

namespace upgradetest {
namespace {

int PixelsOf(const display::ScreenCapture& shot, COLORREF colour) {
  int count = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) count += shot.At(x, y) == colour;
  return count;
}

// Pixels of the screen that are not black (the empty root window), or not
// the same as in `before`.
int ChangedPixels(const display::ScreenCapture& now, const display::ScreenCapture* before) {
  int changed = 0;
  for (int y = 0; y < now.Height(); ++y)
    for (int x = 0; x < now.Width(); ++x) {
      const COLORREF pixel = now.At(x, y);
      if (before ? pixel != before->At(x, y) : pixel != 0) ++changed;
    }
  return changed;
}

class UpgradeFrameDisplay : public DataRootTest {};

TEST_F(UpgradeFrameDisplay, AllFilesRunShowsItsProgress) {
  for (int i = 0; i < 40; ++i) FromTemplate("Protocols.emp", Root() / "Scripts" / ("S" + std::to_string(i) + ".prt"));
  fs::create_directories(AURELON_RENDER_DIR);
  testx::XvfbServer server;
  // The run waits for this lock with its dialog already up, so the dialog is
  // seen before any file is upgraded however long it takes to reach the
  // screen; a slow program (a sanitizer build) shows it only once the
  // files are done.
  HeldInstanceLock instanceLock(Root() / "scripts.log.lock");
  testx::ChildProcess child((ProgramDir() / "ScriptMender").string());
  std::optional<display::ScreenCapture> first;
  bool advanced = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!child.WaitFor(std::chrono::milliseconds(150)) && std::chrono::steady_clock::now() < deadline) {
    display::ScreenCapture shot = display::ScreenCapture::Take();
    if (!first) {
      if (ChangedPixels(shot, nullptr) > 20000) {
        first = std::move(shot);
        first->SavePng(fs::path(AURELON_RENDER_DIR) / "ScriptMenderProgress.png");
        instanceLock.Release();
      }
      continue;
    }
    if (ChangedPixels(shot, &*first) > 50) {
      advanced = true;
      shot.SavePng(fs::path(AURELON_RENDER_DIR) / "ScriptMenderProgressLater.png");
    }
  }
  instanceLock.Release();
  ASSERT_TRUE(first.has_value()) << "no dialog on the screen";
  EXPECT_EQ(first->At(200, 8), GetSysColor(COLOR_ACTIVECAPTION)) << "its caption at the screen's corner";
  EXPECT_GT(PixelsOf(*first, kUpgradePictureDrum), 1000) << "no picture beside the texts";
  EXPECT_TRUE(advanced) << "the dialog did not change while the run went on";
  EXPECT_EQ(child.WaitFor(std::chrono::seconds(60)), 0);
  EXPECT_EQ(ReadFile(Root() / "scripts.log"), "");
}

// Without its language library a utility says so in a box on the screen,
// whatever its command line asks for: also the hidden one-file run the main
// program starts waits for the box to be answered, and then ends without
// touching its log.
TEST_F(UpgradeFrameDisplay, MissingLanguageLibraryIsShownEvenToAOneFileRun) {
  WriteFile(Root() / "Screens" / "Alone.scr", "x");
  const fs::path program = dir_.path() / "bare" / "ScreenMender";
  fs::create_directories(program.parent_path());
  fs::copy_file(ProgramDir() / "ScreenMender", program);
  testx::XvfbServer server;
  testx::ChildProcess child(program.string(), {(Root() / "Screens" / "Alone.scr").string()});
  const std::string box = "search --onlyvisible --class AurelonMessageBox";
  bool shown = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!shown && !child.WaitFor(std::chrono::milliseconds(100)) && std::chrono::steady_clock::now() < deadline)
    shown = testx::Xdo(box);
  ASSERT_TRUE(shown) << "no box on the screen";
  // A box that is replaced by its first frame while the key goes out fails
  // the send, which is then made again until the program ends.
  const auto answerBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!child.WaitFor(std::chrono::milliseconds(200)) && std::chrono::steady_clock::now() < answerBy)
    testx::Xdo(box + " windowfocus --sync key --window %1 Return");
  EXPECT_EQ(child.WaitFor(std::chrono::seconds(30)), 1);
  EXPECT_FALSE(fs::exists(Root() / "screens.log"));
}

// A one-file run needs no display: it upgrades its file with DISPLAY
// pointing nowhere.
TEST_F(UpgradeFrameDisplay, OneFileRunNeedsNoDisplay) {
  const fs::path script = FromTemplate("Protocols.emp", Root() / "Scripts" / "Alone.prt");
  environment_.Set("DISPLAY", ":999");
  EXPECT_EQ(Run("ScriptMender", {script.string()}), 0);
  EXPECT_EQ(LastBlock(script, 2088).tag, 0xC919C002u);
}

}  // namespace
}  // namespace upgradetest

// The favourites editor in the real Focusline on a private X server: opened
// by the launcher's Tools menu from the keyboard, its Add command starting
// the edit flow with the welcome dialog, and both closed again, by real X
// input.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ChildProcess.h"
#include "FocuslineWalk.h"
#include "XvfbServer.h"
#include "datafiles/LanguageTexts.h"

namespace {

using namespace focuslinex;
using namespace std::chrono_literals;
using testx::ChildProcess;
using testx::Xdo;

TEST(FavouritesOnScreen, TheLauncherOpensTheEditorWhoseAddStartsWithTheWelcome) {
  testx::XvfbServer server({focuslinex::kScreen});
  EmptyDataRoot dataRoot;
  ChildProcess program(AURELON_FOCUSLINE);
  ASSERT_TRUE(WaitForLauncher(std::chrono::steady_clock::now(), kPatience));
  ASSERT_TRUE(DismissFileNamesHint(false));
  ASSERT_TRUE(AwaitScreen(LauncherShown));

  // Tools by its underlined letter, then Favourites Editor.
  ASSERT_TRUE(ClickAt(300, 300));
  ASSERT_TRUE(Xdo("key alt+h"));
  ASSERT_TRUE(AwaitWindow("--classname AurelonPopupMenu")) << "Tools did not drop down";
  // Favourites Editor is the first item, highlighted when the menu opens.
  ASSERT_TRUE(Xdo("key Return"));
  const auto editor = AwaitCaption(2227);
  SaveScreen("favourites-editor-on-screen.png");
  ASSERT_TRUE(editor) << "the favourites editor did not open";
  EXPECT_TRUE(std::filesystem::is_directory(dataRoot.Path() / "Presets")) << "made when missing";

  // Favourite, then Add Favourite: the editor steps aside for the welcome.
  ASSERT_TRUE(Xdo("key alt+f"));
  ASSERT_TRUE(AwaitWindow("--classname AurelonPopupMenu")) << "Favourite did not drop down";
  ASSERT_TRUE(Xdo("key Return"));
  const auto welcome = AwaitCaption(2228);
  ASSERT_TRUE(welcome) << "the welcome dialog did not open";
  SaveScreen("favourites-welcome-on-screen.png");
  // Cancel brings the editor back; Escape closes it.
  ASSERT_TRUE(Xdo("key Escape"));
  ASSERT_TRUE(AwaitCaption(2227)) << "the editor did not come back";
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(Xdo("key Escape"));
  ASSERT_TRUE(AwaitScreen(LauncherShown)) << "the launcher did not come back";
  const POINT exit = focuslinex::kButtonFaces[5];
  ASSERT_TRUE(ClickAt(exit.x + 20, exit.y));
  EXPECT_EQ(program.WaitFor(kPatience), std::optional<int>(0));
}

}  // namespace

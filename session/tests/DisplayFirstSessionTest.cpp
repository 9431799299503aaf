// A new user's first session, walked as the README's run command leads to
// it: the real Focusline started by the run command's own script on its
// private X server, with the encoder simulator on a pseudo-terminal, from an
// empty data root. The starter content appears, a client is registered and
// the screen choice offers the starter sets and their screens. And the same
// first step on a program folder without the starter content: the start
// road says which folder it looked in instead of closing without a word.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "ChildProcess.h"
#include "FileLock.h"
#include "FocuslineRoad.h"
#include "ScopedEnvironment.h"
#include "XvfbServer.h"
#include "review/CSelectScreens.h"
#include "review/ScreenChoiceColumns.h"

namespace fs = std::filesystem;

namespace firstsession {

using namespace focuslinex;

// The starter set of the simulated serial-line encoder: the seventh of the
// starter sets in the list, which is ordered by description.
constexpr int kSimulatedSetRow = 6;

void SaveStep(const std::string& name) { SaveScreen("first-session-" + name + ".png"); }

// The walk's X server, data root and dialog places; the program comes from
// each test.
class DisplayFirstSession : public ::testing::Test {
 protected:
  void SetUp() override {
    RoadShots() = "first-session-";
    environment.Set("AURELON_COM_PORTS", std::nullopt);
    environment.Set("SDL_AUDIODRIVER", "dummy");
    { CStartSession registers(nullptr, true, 0); }
    { CClientDataDlg registers(true, 0, nullptr); }
    { CSelectScreens registers(nullptr, 0); }
  }

  // The launcher warns at its start of a screen designer running anywhere.
  testx::FileLock designers{testx::ScreenDesignerLockFile(), testx::FileLock::kShared};
  testx::XvfbServer server{{focuslinex::kScreen}};
  focuslinex::EmptyDataRoot dataRoot;
  const fs::path root = dataRoot.Path();
  ScopedEnvironment environment;
};


TEST_F(DisplayFirstSession, TheStarterContentIsInstalledAndOfferedOnTheFirstRoad) {
  testx::ChildProcess program(AURELON_RUN_FOCUSLINE, {AURELON_BUILD_DIR});
  ProgramWindows windows(program.Pid());
  ASSERT_TRUE(AwaitFirstStart(windows));
  SaveStep("1-launcher");
  // The first start installed the starter content into the data root.
  for (const char* file : {"Channels/QuorvelLumeric.chs", "Screens/QuorvelLumeric/BarrasLineas.scr",
                           "Scripts/Relajacion.prt", "Presets/Inicio.fvr"})
    EXPECT_TRUE(fs::exists(root / file)) << file;

  const auto start = OpenStartDialog(windows);
  ASSERT_TRUE(start) << "no start dialog";
  ASSERT_TRUE(AddClient(windows, *start, "Lucia", "Prado"));
  ASSERT_TRUE(PickFirstRow(*start, CStartSession::IDD, CStartSession::kClientListId));
  const auto screens = OpenScreenChoice(windows, *start);
  ASSERT_TRUE(screens) << "no screen choice";
  // The starter sets are listed; the simulated encoder's set offers its
  // screens.
  ASSERT_TRUE(FirstRowFilled(*screens, CSelectScreens::IDD, CSelectScreens::kSetListId)) << "no starter sets listed";
  ASSERT_TRUE(ClickIn(*screens, TemplatePlaces(CSelectScreens::IDD).Inside(CSelectScreens::kSetListId, 30, 28)));
  for (int row = 0; row < kSimulatedSetRow; ++row) ASSERT_TRUE(Xdo("key Down"));
  ASSERT_TRUE(FirstRowFilled(*screens, CSelectScreens::IDD, CScreenPreviewList::kListId)) << "no starter screens";
  SaveStep("2-screens");
  ASSERT_TRUE(ClickIn(*screens, TemplatePlaces(CSelectScreens::IDD).Centre(IDCANCEL)));
  ASSERT_TRUE(windows.AwaitGone(*screens));
  ASSERT_TRUE(AwaitScreen(focuslinex::LauncherShown)) << "the launcher did not come back";
  ASSERT_TRUE(ExitProgram(program));
}

// The program folder as the build makes it, but for the starter content:
// the program itself copied (its folder is the one it runs from), every
// other file linked.
class ProgramFolderWithoutContent {
 public:
  ProgramFolderWithoutContent() {
    fs::create_directories(folder_);
    for (const auto& entry : fs::directory_iterator(AURELON_PROGRAM_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name == "Content") continue;
      if (name == "Focusline")
        fs::copy_file(entry.path(), folder_ / name);
      else
        fs::create_symlink(entry.path(), folder_ / name);
    }
  }
  ~ProgramFolderWithoutContent() {
    std::error_code ignored;
    fs::remove_all(folder_.parent_path(), ignored);
  }
  std::string Program() const { return (folder_ / "Focusline").string(); }

 private:
  fs::path folder_ = fs::path(AURELON_BUILD_DIR) / ("first-session-" + std::to_string(::getpid())) / "bin";
};

TEST_F(DisplayFirstSession, WithoutTheStarterContentTheStartRoadSaysWhichFolderItLookedIn) {
  const ProgramFolderWithoutContent folder;
  environment.Set("AURELON_COM_PORTS", "COM3=/dev/null");
  testx::ChildProcess program(folder.Program());
  ProgramWindows windows(program.Pid());
  ASSERT_TRUE(AwaitFirstStart(windows));
  EXPECT_FALSE(fs::exists(root / "Channels" / "QuorvelLumeric.chs")) << "nothing to install";
  const auto start = OpenStartDialog(windows);
  ASSERT_TRUE(start) << "no start dialog";
  ASSERT_TRUE(AddClient(windows, *start, "Lucia", "Prado"));
  ASSERT_TRUE(PickFirstRow(*start, CStartSession::IDD, CStartSession::kClientListId));
  ASSERT_TRUE(ClickIn(*start, TemplatePlaces(CStartSession::IDD).Centre(CStartSession::kNewSessionId)));
  // A message, captioned with the program's title and as wide as the
  // folder's path it names, instead of the screen choice.
  const auto message = windows.AwaitNew();
  ASSERT_TRUE(message) << "the road closed without a word";
  SaveStep("no-content");
  EXPECT_TRUE(HasCaption(*message, 102)) << "not the program's message";
  EXPECT_GT(message->rect.width, 400) << "no line as wide as the folder's path";
  EXPECT_GT(message->rect.height, 120) << "the folder and how content gets there, on lines of their own";
  ASSERT_TRUE(ClickIn(*message, MessageBoxButton(*message, 0, 1)));
  ASSERT_TRUE(windows.AwaitGone(*message));
  EXPECT_TRUE(AwaitScreen(focuslinex::LauncherShown)) << "the launcher did not come back";
}

}  // namespace firstsession

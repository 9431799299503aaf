// A new user's first session, walked as the README's run command leads to
// it: the real Focusline started by the run command's own script on its
// private X server, with the encoder simulator on a pseudo-terminal, from an
// empty data root. The starter content appears, a client is registered, a
// session on a starter screen records with moving traces, is saved and
// replayed. And the same first step on a program folder without the starter
// content: the start road says which folder it looked in instead of closing
// without a word.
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
#include "session/CSessionNotes.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace firstsession {

using namespace focuslinex;

// The starter set of the simulated serial-line encoder: the seventh of the
// starter sets in the list, which is ordered by description.
constexpr int kSimulatedSetRow = 6;
// Its inputs A and B (EEG and EMG), as the live values name them.
constexpr int kEegInput = 1;
constexpr std::u16string_view kEegName = u"EEG";
// The starter screen with bars and line graphs: the line graphs' face.
constexpr COLORREF kLineBackground = RGB(245, 250, 255);
// Twenty seconds of blocks of 62.5 ms.
constexpr uint32_t kTwentySeconds = 320;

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
    { CSaveSession registers(0, nullptr); }
    { CSessionNotes registers(nullptr); }
  }

  // The launcher warns at its start of a screen designer running anywhere.
  testx::FileLock designers{testx::ScreenDesignerLockFile(), testx::FileLock::kShared};
  testx::XvfbServer server{{focuslinex::kScreen}};
  focuslinex::EmptyDataRoot dataRoot;
  const fs::path root = dataRoot.Path();
  ScopedEnvironment environment;
};

// A point of a line of the set list, from the list's top left corner.
POINT SetRow(int row) { return TemplatePlaces(CSelectScreens::IDD).Inside(CSelectScreens::kSetListId, 30, 28 + 18 * row); }

// Waits until the area shows something else than it did: the traces move.
bool AwaitChange(const display::ScreenCapture& before, RECT area, int pixels) {
  return AwaitScreen([&](const display::ScreenCapture& now) { return ChangedPixels(before, now, area) > pixels; });
}

// Waits for the session's live values to reach a block count.
bool AwaitBlocks(uint32_t blocks) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto reading = ReadLiveValues(kEegInput, kEegName);
    if (reading && reading->blocks >= blocks) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

TEST_F(DisplayFirstSession, TheStarterContentLeadsToARecordedAndReplayedSession) {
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
  // The simulated encoder's set, then its first screen (bars and lines).
  ASSERT_TRUE(FirstRowFilled(*screens, CSelectScreens::IDD, CSelectScreens::kSetListId)) << "no starter sets listed";
  ASSERT_TRUE(ClickIn(*screens, SetRow(kSimulatedSetRow)));
  ASSERT_TRUE(FirstRowFilled(*screens, CSelectScreens::IDD, CScreenPreviewList::kListId)) << "no starter screens";
  SaveStep("2-screens");
  ASSERT_TRUE(PickFirstRow(*screens, CSelectScreens::IDD, CScreenPreviewList::kListId));
  ASSERT_TRUE(ClickIn(*screens, TemplatePlaces(CSelectScreens::IDD).Centre(IDOK)));
  ASSERT_TRUE(ConfirmEncoders(windows));

  const auto session = windows.AwaitNew();
  ASSERT_TRUE(session) << "no session window";
  std::optional<POINT> startButton;
  ASSERT_TRUE(AwaitScreen([&](const display::ScreenCapture&) {
    return (startButton = ToolBarButton(*session, kStartGreen)).has_value();
  })) << "no Start button";
  ASSERT_TRUE(ClickAt(startButton->x, startButton->y));

  // Recording: the line graphs' traces move, for twenty seconds of blocks.
  ASSERT_TRUE(AwaitBlocks(16)) << "the session does not record";
  const display::ScreenCapture early = display::ScreenCapture::Take();
  const RECT lines = AreaOf(early, kLineBackground, WholeOf(*session));
  ASSERT_LT(lines.left, lines.right) << "no line graph";
  EXPECT_TRUE(AwaitChange(early, lines, 200)) << "the traces stood still";
  SaveStep("3-recording");
  ASSERT_TRUE(AwaitBlocks(kTwentySeconds)) << "the recording stopped before twenty seconds";

  // Saved in full, the notes confirmed, then replayed: the traces move again.
  ASSERT_TRUE(StopWithFullSave(windows, *session));
  const auto notes = windows.AwaitNew();
  ASSERT_TRUE(notes) << "no session notes";
  ASSERT_TRUE(ClickIn(*notes, TemplatePlaces(CSessionNotes::IDD).Centre(IDOK)));
  const auto question = windows.AwaitNew();
  ASSERT_TRUE(question) << "no review or replay question";
  ASSERT_TRUE(ClickIn(*question, TemplatePlaces(CSaveSession::IDD).Centre(CSaveSession::kSecondId)));
  ASSERT_TRUE(windows.AwaitGone(*session));
  const auto replay = windows.AwaitNew();
  ASSERT_TRUE(replay) << "no replay window";
  std::optional<POINT> replayStart;
  ASSERT_TRUE(AwaitScreen([&](const display::ScreenCapture&) {
    return (replayStart = ToolBarButton(*replay, kStartGreen)).has_value();
  })) << "no Start button in the replay";
  const display::ScreenCapture beforeReplay = display::ScreenCapture::Take();
  ASSERT_TRUE(ClickAt(replayStart->x, replayStart->y));
  const RECT replayLines = AreaOf(beforeReplay, kLineBackground, WholeOf(*replay));
  ASSERT_LT(replayLines.left, replayLines.right) << "no line graph in the replay";
  EXPECT_TRUE(AwaitChange(beforeReplay, replayLines, 200)) << "the replay stood still";
  SaveStep("4-replay");

  // The session is in the client's folder.
  bool recorded = false;
  for (const auto& entry : fs::recursive_directory_iterator(root / "Clients"))
    recorded |= entry.path().filename() == "Session.dat";
  EXPECT_TRUE(recorded) << "no recording kept";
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

// A new user's first session, walked as the README's run command leads to
// it: the real Focusline started by the run command's own script on its
// private X server, with the encoder simulators it serves, from an empty
// data root. The starter content appears, a client is registered, and
// a session on a starter screen records, is saved, replayed, reviewed and
// reported in each output kind. And the same first step on a program folder
// without the starter content: the start road says which folder it looked
// in instead of closing without a word.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "FocuslineRoad.h"
#include "RecordingOpener.h"
#include "ReviewRoad.h"
#include "ScopedEnvironment.h"
#include "XvfbServer.h"
#include "review/CSelectScreens.h"
#include "review/ScreenChoiceColumns.h"
#include "session/CSaveSession.h"
#include "session/CSessionNotes.h"

namespace fs = std::filesystem;

namespace firstsession {

using namespace focuslinex;

// The starter set of the simulated serial-line encoder: the sixth of the
// starter sets in the list, which is ordered by description.
constexpr int kSimulatedSetRow = 5;

void SaveStep(const std::string& name) { SaveScreen("first-session-" + name + ".png"); }

// The value a variable of a running process's environment had when it
// started, empty when it had none.
std::string StartedWith(pid_t pid, const std::string& variable) {
  std::ifstream environ("/proc/" + std::to_string(pid) + "/environ");
  std::string entry;
  while (std::getline(environ, entry, '\0'))
    if (entry.rfind(variable + "=", 0) == 0) return entry.substr(variable.size() + 1);
  return {};
}

// The walk's X server, data root and dialog places; the program comes from
// each test.
class DisplayFirstSession : public ::testing::Test {
 protected:
  void SetUp() override {
    RoadShots() = "first-session-";
    environment.Set("AURELON_COM_PORTS", std::nullopt);
    environment.Set("AURELON_LOCALE", std::nullopt);
    environment.Set("SDL_AUDIODRIVER", "dummy");
    { CStartSession registers(nullptr, true, 0); }
    { CClientDataDlg registers(true, 0, nullptr); }
    { CSelectScreens registers(nullptr, 0); }
    { CSaveSession registers(0, nullptr); }
    { CSessionNotes registers(nullptr); }
    { CMainDatabaseDlg registers(nullptr); }
    { CReviewSet registers(nullptr, 2, false, nullptr); }
    { CSelectReviewScreens registers(nullptr, true, 2, true); }
    { CPrintSession registers(nullptr, 0xFFFF, false); }
  }

  testx::XvfbServer server{{focuslinex::kScreen}};
  focuslinex::EmptyDataRoot dataRoot;
  const fs::path root = dataRoot.Path();
  ScopedEnvironment environment;
};

// The line graphs' face on the starter screens.
constexpr COLORREF kLineFace = RGB(245, 250, 255);
constexpr auto kRecording = std::chrono::seconds(20);
// The line graphs turn a page every ten seconds: a look before the second
// page ends.
constexpr auto kLastLook = std::chrono::seconds(18);

// The pixels of the first input's trace inside an area: its blue, with the
// shades the line's edges take on the face.
int TracePixels(const display::ScreenCapture& screen, RECT area) {
  int count = 0;
  for (LONG y = area.top; y < area.bottom; ++y)
    for (LONG x = area.left; x < area.right; ++x) {
      const COLORREF c = screen.At(x, y);
      count += GetBValue(c) > 150 && GetRValue(c) < 120 && GetGValue(c) < 160;
    }
  return count;
}

// The first bar of the bars screen, on the amplitude of the EMG: its face,
// and the colour it takes above its threshold.
constexpr COLORREF kBarFace = RGB(250, 250, 240);
constexpr COLORREF kBarAbove = RGB(0, 170, 0);

// The pixels of the first bar in its colour above the threshold: the bar
// lies at the window's left, beside the second.
int BarAbovePixels(const display::ScreenCapture& screen, const Shown& window) {
  const RECT whole = WholeOf(window);
  const RECT bars = AreaOf(screen, kBarFace, RECT{whole.left, whole.top, whole.left + 300, whole.bottom});
  if (bars.left >= bars.right) return 0;
  const RECT first{bars.left, bars.top, bars.left + (bars.right - bars.left) / 2, bars.bottom};
  int count = 0;
  for (LONG y = first.top; y < first.bottom; ++y)
    for (LONG x = first.left; x < first.right; ++x) count += screen.At(x, y) == kBarAbove;
  return count;
}

// The first line graph of the window: the upper of the screen's two.
RECT FirstLineGraph(const display::ScreenCapture& screen, const Shown& window) {
  const RECT both = AreaOf(screen, kLineFace, WholeOf(window));
  return RECT{both.left, both.top, both.right, both.top + (both.bottom - both.top) / 2 - 10};
}

TEST_F(DisplayFirstSession, ANewUsersFirstSessionRunsFromTheStarterContentToItsReports) {
  RecordingOpener opener;
  testx::ChildProcess program(AURELON_RUN_FOCUSLINE, {AURELON_BUILD_DIR});
  ProgramWindows windows(program.Pid());
  ASSERT_TRUE(AwaitFirstStart(windows));
  SaveStep("1-launcher");
  // The run command starts the program in the locale of its own language,
  // which its dates, numbers and message boxes' buttons follow.
  EXPECT_EQ(StartedWith(program.Pid(), "AURELON_LOCALE"), "es_ES.UTF-8");
  // The first start installed the starter content into the data root.
  for (const char* file : {"Channels/QuorvelLumeric.chs", "Screens/QuorvelLumeric/BarrasLineas.scr",
                           "Scripts/Relajacion.prt", "Presets/Inicio.fvr"})
    EXPECT_TRUE(fs::exists(root / file)) << file;

  // A new client, and a new session on the simulated encoder's set and its
  // first screen, the bars and line graphs.
  const auto start = OpenStartDialog(windows);
  ASSERT_TRUE(start) << "no start dialog";
  ASSERT_TRUE(AddClient(windows, *start, "Lucia", "Prado"));
  ASSERT_TRUE(PickFirstRow(*start, CStartSession::IDD, CStartSession::kClientListId));
  const auto screens = OpenScreenChoice(windows, *start);
  ASSERT_TRUE(screens) << "no screen choice";
  ASSERT_TRUE(FirstRowFilled(*screens, CSelectScreens::IDD, CSelectScreens::kSetListId)) << "no starter sets listed";
  ASSERT_TRUE(ClickIn(*screens, TemplatePlaces(CSelectScreens::IDD).Inside(CSelectScreens::kSetListId, 30, 28)));
  for (int row = 0; row < kSimulatedSetRow; ++row) ASSERT_TRUE(Xdo("key Down"));
  ASSERT_TRUE(PickFirstRow(*screens, CSelectScreens::IDD, CScreenPreviewList::kListId)) << "no starter screens";
  SaveStep("2-screens");
  ASSERT_TRUE(ClickIn(*screens, TemplatePlaces(CSelectScreens::IDD).Centre(IDOK)));
  ASSERT_TRUE(ConfirmEncoders(windows));
  const auto session = windows.AwaitNew();
  ASSERT_TRUE(session) << "no session window";
  SaveStep("3-session");

  // Twenty seconds of recording: the simulator's signals move the traces.
  const auto startButton = ToolBarButton(*session, kStartGreen);
  ASSERT_TRUE(startButton) << "no Start button";
  ASSERT_TRUE(ClickAt(startButton->x, startButton->y));
  const auto started = std::chrono::steady_clock::now();
  // The first look, once the line graph shows a trace.
  display::ScreenCapture early;
  RECT line{};
  AwaitScreen([&](const display::ScreenCapture& shot) {
    early = shot;
    line = FirstLineGraph(shot, *session);
    return line.left < line.right && TracePixels(shot, line) > 50;
  }, std::chrono::seconds(10));
  ASSERT_LT(line.left, line.right) << "no line graph";
  // Until the last look, the EMG's bursts lift the first bar above its
  // threshold.
  const bool barAbove = AwaitScreen([&](const display::ScreenCapture& shot) {
    return BarAbovePixels(shot, *session) > 50;
  }, std::chrono::duration_cast<std::chrono::milliseconds>(started + kLastLook - std::chrono::steady_clock::now()));
  if (!barAbove) SaveStep("4-bar-never-above");
  EXPECT_TRUE(barAbove) << "the bar never rose above its threshold";
  std::this_thread::sleep_until(started + kLastLook);
  const display::ScreenCapture later = display::ScreenCapture::Take();
  SaveStep("4-recording");
  EXPECT_GT(ChangedPixels(early, later, line), 50) << "the line graph stood still";
  EXPECT_GT(TracePixels(later, line), 50) << "no trace in the line graph";
  std::this_thread::sleep_until(started + kRecording);

  // A full save with the notes as they come, then the replay moves the
  // traces again until the recording's end.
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
  const auto replayStart = ToolBarButton(*replay, kStartGreen);
  ASSERT_TRUE(replayStart) << "no Start button in the replay";
  const display::ScreenCapture replayEarly = display::ScreenCapture::Take();
  const RECT replayLine = FirstLineGraph(replayEarly, *replay);
  ASSERT_LT(replayLine.left, replayLine.right) << "no line graph in the replay";
  ASSERT_TRUE(ClickAt(replayStart->x, replayStart->y));
  display::ScreenCapture replayLater;
  AwaitScreen([&](const display::ScreenCapture& shot) {
    replayLater = shot;
    return ChangedPixels(replayEarly, shot, replayLine) > 50;
  }, std::chrono::seconds(20));
  SaveStep("5-replaying");
  EXPECT_GT(ChangedPixels(replayEarly, replayLater, replayLine), 50) << "the replay stood still";
  // The user has seen the replay move and closes it before its end.
  ASSERT_TRUE(CloseReplay(windows, *replay));

  // The review, opened from the client browser: the line graph shows the
  // recording's trace as soon as it opens.
  const auto review = OpenReviewFromBrowser(windows, "first-session-6-", true);
  ASSERT_TRUE(review) << "no review window";
  RECT reviewLine{};
  const bool traced = AwaitScreen([&](const display::ScreenCapture& screen) {
    reviewLine = FirstLineGraph(screen, *review);
    return reviewLine.left < reviewLine.right && TracePixels(screen, reviewLine) > 50;
  }, std::chrono::seconds(20));
  SaveStep("7-review");
  EXPECT_TRUE(traced) << "the review's line graph is empty";

  // The whole session's statistics, from the statistics button's drop-down
  // (its bars are the tool bar's first red): no channel is chosen for
  // statistics yet in a first session, and the program says there are none
  // instead of an empty table; its OK leaves the review as it was.
  {
    const auto bars = ToolBarButton(*review, kStopRed);
    ASSERT_TRUE(bars) << "no statistics button";
    ASSERT_TRUE(ClickAt(bars->x, bars->y));
    ASSERT_TRUE(AwaitWindow("--classname AurelonPopupMenu")) << "no statistics drop-down";
    ASSERT_TRUE(Xdo("key Down Return"));
    const auto none = windows.AwaitNew();
    ASSERT_TRUE(none) << "neither statistics nor a message";
    SaveStep("7-no-statistics");
    EXPECT_TRUE(HasCaption(*none, 102)) << "not the program's message";
    ASSERT_TRUE(ClickIn(*none, MessageBoxButton(*none, 0, 1)));
    ASSERT_TRUE(windows.AwaitGone(*none));
  }

  // A report in each output kind, written and handed to the opener.
  for (const auto& [kind, name] : {std::pair{0, "REPORT.HTML"}, {1, "REPORT.PDF"}, {2, "SessionReport.docx"}}) {
    SCOPED_TRACE(name);
    fs::remove(opener.Record());
    ASSERT_TRUE(ChooseOutputKind(*review, kind));
    ASSERT_TRUE(AskForReport(*review));
    // An open-display session without markers offers its notes and graphs.
    ASSERT_TRUE(ChooseEverySection(windows, "first-session-8-options-" + std::to_string(kind) + ".png",
                                   {CPrintSession::kNotesId, CPrintSession::kGraphsId}));
    const std::string opened = AwaitOpened(opener);
    SaveStep("9-report-" + std::to_string(kind));
    ASSERT_NE(opened.find(name), std::string::npos) << opened;
    EXPECT_TRUE(fs::exists(opened.substr(0, opened.find('\n')))) << opened;
  }

  // Closed, back at the launcher, and the program ends.
  ASSERT_TRUE(ClickIn(*review, POINT{review->rect.width / 2, 8}));
  ASSERT_TRUE(Xdo("key alt+F4"));
  ASSERT_TRUE(windows.AwaitGone(*review)) << "the review window stayed";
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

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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "FocuslineRoad.h"
#include "RecordingOpener.h"
#include "ReviewRoad.h"
#include "ScopedEnvironment.h"
#include "XvfbServer.h"
#include "export/CExportData.h"
#include "review/CSelectExportType.h"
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
    { CSelectExportType registers(true, nullptr); }
    { CExportData registers(true, CExportData::kModeChannelData, false, nullptr, nullptr); }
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
  const auto session = windows.AwaitNew(FrameWindow());
  ASSERT_TRUE(session) << "no session window";
  SaveStep("3-session");

  // Twenty seconds of recording: the simulator's signals move the traces.
  const auto startButton = ToolBarButton(*session, kStartGreen);
  ASSERT_TRUE(startButton) << "no Start button";
  EXPECT_FALSE(DrawnGreyed(display::ScreenCapture::Take(), *startButton, kStartGreen)) << "Start is offered";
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
  const auto notes = windows.AwaitNew(DialogOf(CSessionNotes::IDD));
  ASSERT_TRUE(notes) << "no session notes";
  ASSERT_TRUE(ClickIn(*notes, TemplatePlaces(CSessionNotes::IDD).Centre(IDOK)));
  const auto question = windows.AwaitNew(DialogOf(CSaveSession::IDD));
  ASSERT_TRUE(question) << "no review or replay question";
  ASSERT_TRUE(ClickIn(*question, TemplatePlaces(CSaveSession::IDD).Centre(CSaveSession::kSecondId)));
  ASSERT_TRUE(windows.AwaitGone(*session));
  const auto replay = windows.AwaitNew(FrameWindow());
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

  // No channel is chosen for statistics yet in a first session, so the
  // statistics button (its bars are the tool bar's first red) is grey.
  {
    const display::ScreenCapture shot = display::ScreenCapture::Take();
    const auto bars = ToolBarButton(shot, *review, kStopRed);
    ASSERT_TRUE(bars) << "no statistics button";
    EXPECT_TRUE(DrawnGreyed(shot, *bars, kStopRed)) << "statistics are offered where none were chosen";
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

// The first start, a new client and a new session on the simulated
// encoder's starter set and its first screen, up to the encoders
// confirmed: what the session window's start shows comes next.
testing::AssertionResult StartStarterSession(ProgramWindows& windows) {
  if (auto first = AwaitFirstStart(windows); !first) return first;
  const auto start = OpenStartDialog(windows);
  if (!start) return testing::AssertionFailure() << "no start dialog";
  if (auto added = AddClient(windows, *start, "Lucia", "Prado"); !added) return added;
  if (auto picked = PickFirstRow(*start, CStartSession::IDD, CStartSession::kClientListId); !picked) return picked;
  const auto screens = OpenScreenChoice(windows, *start);
  if (!screens) return testing::AssertionFailure() << "no screen choice";
  if (auto sets = FirstRowFilled(*screens, CSelectScreens::IDD, CSelectScreens::kSetListId); !sets) return sets;
  if (!ClickIn(*screens, TemplatePlaces(CSelectScreens::IDD).Inside(CSelectScreens::kSetListId, 30, 28)))
    return testing::AssertionFailure() << "no click on the sets";
  for (int row = 0; row < kSimulatedSetRow; ++row)
    if (!Xdo("key Down")) return testing::AssertionFailure() << "no Down";
  if (auto screen = PickFirstRow(*screens, CSelectScreens::IDD, CScreenPreviewList::kListId); !screen) return screen;
  if (!ClickIn(*screens, TemplatePlaces(CSelectScreens::IDD).Centre(IDOK))) return testing::AssertionFailure() << "no OK";
  return ConfirmEncoders(windows);
}

// Start, two seconds of recording (the line graph's ten-second page shows
// the trace past its first fifth), Stop with a full save, the notes as they
// come; the question of a review or a replay comes next.
testing::AssertionResult RecordAndSave(ProgramWindows& windows, const Shown& session) {
  const auto startButton = ToolBarButton(session, kStartGreen);
  if (!startButton) return testing::AssertionFailure() << "no Start button";
  if (!ClickAt(startButton->x, startButton->y)) return testing::AssertionFailure() << "no click on Start";
  const bool traced = AwaitScreen([&](const display::ScreenCapture& shot) {
    const RECT line = FirstLineGraph(shot, session);
    const LONG fifth = line.left + (line.right - line.left) / 5;
    return line.left < line.right && TracePixels(shot, RECT{fifth, line.top, fifth + 6, line.bottom}) > 0;
  });
  if (!traced) return testing::AssertionFailure() << "nothing recorded";
  if (auto stopped = StopWithFullSave(windows, session); !stopped) return stopped;
  const auto notes = windows.AwaitNew(DialogOf(CSessionNotes::IDD));
  if (!notes) return testing::AssertionFailure() << "no session notes";
  if (!ClickIn(*notes, TemplatePlaces(CSessionNotes::IDD).Centre(IDOK)))
    return testing::AssertionFailure() << "no OK in the notes";
  return testing::AssertionSuccess();
}

// A machine without a sound device: each session window's start says so
// once, and the replay the user asks for after the save shows its box over
// the launcher with the keyboard, instead of waiting behind it. Closing the
// replay offers another recording, as after the live session it follows;
// taken, the live session starts again with the sound error alone (no word
// of a sensor calibration this run never made).
TEST_F(DisplayFirstSession, WithoutASoundDeviceTheReplayAfterTheSaveShowsItsSoundErrorToTheUser) {
  environment.Set("SDL_AUDIODRIVER", "none-on-this-machine");
  testx::ChildProcess program(AURELON_RUN_FOCUSLINE, {AURELON_BUILD_DIR});
  ProgramWindows windows(program.Pid());
  ASSERT_TRUE(StartStarterSession(windows));
  ASSERT_TRUE(AnswerSoundError(windows, "silent-live"));
  const auto session = windows.AwaitNew(FrameWindow());
  ASSERT_TRUE(session) << "no session window after the one sound error";
  ASSERT_FALSE(windows.ShowsNew(ProgramMessage())) << "a second sound error";
  ASSERT_TRUE(RecordAndSave(windows, *session));
  const auto question = windows.AwaitNew(DialogOf(CSaveSession::IDD));
  ASSERT_TRUE(question) << "no review or replay question";
  ASSERT_TRUE(ClickIn(*question, TemplatePlaces(CSaveSession::IDD).Centre(CSaveSession::kSecondId)));
  ASSERT_TRUE(windows.AwaitGone(*session));

  ASSERT_TRUE(AnswerSoundError(windows, "silent-replay"));
  const auto replay = windows.AwaitNew(FrameWindow());
  ASSERT_TRUE(replay) << "no replay window";
  EXPECT_TRUE(ToolBarButton(*replay, kStartGreen)) << "no Start button in the replay";
  SaveStep("silent-replay");
  ASSERT_TRUE(ClickIn(*replay, POINT{replay->rect.width / 2, 8}));
  ASSERT_TRUE(Xdo("key alt+F4"));
  const auto another = windows.AwaitNew(ProgramMessage());
  ASSERT_TRUE(another) << "no question of another session";
  ASSERT_TRUE(ClickIn(*another, MessageBoxButton(*another, 0, 2)));
  ASSERT_TRUE(AnswerSoundError(windows, "silent-restart"));
  const auto again = windows.AwaitNew(FrameWindow());
  ASSERT_TRUE(again) << "no live session window";
  SaveStep("silent-restart");
  ASSERT_FALSE(windows.ShowsNew(ProgramMessage())) << "another box before the live session";
  EXPECT_TRUE(ToolBarButton(*again, kStartGreen)) << "no Start button in the live session";
  // Closed before a recording: the reminder, and the launcher is back.
  ASSERT_TRUE(ClickIn(*again, POINT{again->rect.width / 2, 8}));
  ASSERT_TRUE(Xdo("key alt+F4"));
  const auto reminder = windows.AwaitNew(ProgramMessage());
  ASSERT_TRUE(reminder) << "no reminder";
  ASSERT_TRUE(ClickIn(*reminder, MessageBoxButton(*reminder, 0, 1)));
  ASSERT_TRUE(AwaitScreen(focuslinex::LauncherShown)) << "the launcher did not come back";
  ASSERT_TRUE(ExitProgram(program));
}

using DisplayExport = DisplayFirstSession;

// The client browser's data export of the session just recorded, its
// channels and one of them chosen, goes to the file the display's file
// chooser proposes: the client's name and the session's date, in the
// export folder of the settings row, which a new row sets to the data root.
// The file holds that channel's samples, one a line, for the whole session.
TEST_F(DisplayExport, AChannelOfARecordedSessionIsWrittenToTheFileTheUserNames) {
  // The chooser keeps its settings in memory: the machine may have no
  // session bus for the desktop's.
  environment.Set("GSETTINGS_BACKEND", "memory");
  testx::ChildProcess program(AURELON_RUN_FOCUSLINE, {AURELON_BUILD_DIR});
  ProgramWindows windows(program.Pid());
  ASSERT_TRUE(StartStarterSession(windows));
  const auto session = windows.AwaitNew(FrameWindow());
  ASSERT_TRUE(session) << "no session window";
  ASSERT_TRUE(RecordAndSave(windows, *session));
  // Neither review nor replay, no other session, the reminder read.
  const auto question = windows.AwaitNew(DialogOf(CSaveSession::IDD));
  ASSERT_TRUE(question) << "no review or replay question";
  ASSERT_TRUE(ClickIn(*question, TemplatePlaces(CSaveSession::IDD).Centre(CSaveSession::kNoId)));
  const auto another = windows.AwaitNew(ProgramMessage());
  ASSERT_TRUE(another) << "no question of another session";
  ASSERT_TRUE(ClickIn(*another, MessageBoxButton(*another, 1, 2)));
  const auto reminder = windows.AwaitNew(ProgramMessage());
  ASSERT_TRUE(reminder) << "no reminder";
  ASSERT_TRUE(ClickIn(*reminder, MessageBoxButton(*reminder, 0, 1)));
  ASSERT_TRUE(AwaitScreen(focuslinex::LauncherShown)) << "the launcher did not come back";

  // The browser, the session picked, Export Data.
  ASSERT_TRUE(ClickAt(kButtonFaces[3].x + 20, kButtonFaces[3].y));
  const auto browser = windows.AwaitNew(DialogOf(CMainDatabaseDlg::IDD));
  ASSERT_TRUE(browser) << "no browser";
  const TemplatePlaces browserPlaces(CMainDatabaseDlg::IDD);
  const POINT sessionRow = browserPlaces.Inside(CMainDatabaseDlg::kSessionList, 30, 28);
  ASSERT_TRUE(ClickIn(*browser, sessionRow));
  const RECT exportButton = browserPlaces.Item(CMainDatabaseDlg::kExportData);
  ASSERT_TRUE(AwaitScreen([&](const display::ScreenCapture& screen) { return ShowsText(screen, *browser, exportButton); },
                          std::chrono::seconds(10)))
      << "Export Data stayed disabled";
  ASSERT_TRUE(ClickIn(*browser, POINT{(exportButton.left + exportButton.right) / 2, (exportButton.top + exportButton.bottom) / 2}));
  // The channels' export, the first kind offered.
  const auto kind = windows.AwaitNew(DialogOf(CSelectExportType::IDD));
  ASSERT_TRUE(kind) << "no export kinds";
  const TemplatePlaces kindPlaces(CSelectExportType::IDD);
  ASSERT_TRUE(ClickIn(*kind, kindPlaces.Inside(CSelectExportType::kTypeList, 30, 6)));
  ASSERT_TRUE(ClickIn(*kind, kindPlaces.Centre(IDOK)));
  const auto channels = windows.AwaitNew(DialogOf(CExportData::IDD));
  ASSERT_TRUE(channels) << "no channel export";
  SaveStep("export-channels");
  ASSERT_TRUE(PickFirstRow(*channels, CExportData::IDD, CExportData::kChannelList));
  ASSERT_TRUE(ClickIn(*channels, TemplatePlaces(CExportData::IDD).Centre(IDOK)));

  // The file chooser, with the name it proposes in its name field, which
  // has the keyboard, and its Save button, at its bottom right, clicked.
  // The suite names it no title: it takes Windows' Spanish one.
  const auto chooser = windows.AwaitNew(Named("Guardar como"));
  ASSERT_TRUE(chooser) << "no file chooser";
  ASSERT_TRUE(AwaitFocus(*chooser));
  // Save is alive (its label dark) while the chooser has a name.
  const RECT save{chooser->rect.width - 85, chooser->rect.height - 36, chooser->rect.width - 10, chooser->rect.height - 8};
  ASSERT_TRUE(AwaitScreen([&](const display::ScreenCapture& screen) { return ShowsText(screen, *chooser, save); },
                          std::chrono::seconds(20)))
      << "Save stayed disabled";
  SaveStep("export-chooser");
  ASSERT_TRUE(ClickIn(*chooser, POINT{(save.left + save.right) / 2, (save.top + save.bottom) / 2}));
  const auto done = windows.AwaitNew(ProgramMessage());
  ASSERT_TRUE(done) << "no word of the export's end";
  SaveStep("export-done");
  ASSERT_TRUE(ClickIn(*done, MessageBoxButton(*done, 0, 1)));
  fs::path written;
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.path().filename().string().rfind("Prado, Lucia ", 0) == 0) written = entry.path();
  ASSERT_FALSE(written.empty()) << "no export in the data root";
  EXPECT_EQ(written.extension(), ".txt");
  std::istringstream lines(Bytes(written));
  std::set<std::string> values;
  int rows = 0;
  for (std::string line; std::getline(lines, line); ++rows) {
    ASSERT_EQ(line.find_first_not_of("-0123456789,\r"), std::string::npos) << line;
    values.insert(line);
  }
  // The EEG's 256 samples a second, over more than a second, and the
  // simulator's signal moving in them.
  EXPECT_GE(rows, 256);
  EXPECT_GT(values.size(), 10u);
  ASSERT_TRUE(windows.AwaitGone(*done));
  ASSERT_TRUE(ClickIn(*browser, browserPlaces.Centre(IDCANCEL)));
  ASSERT_TRUE(windows.AwaitGone(*browser));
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
  const auto message = windows.AwaitNew(ProgramMessage());
  SaveStep("no-content");
  ASSERT_TRUE(message) << "the road closed without a word";
  EXPECT_GT(message->rect.width, 400) << "no line as wide as the folder's path";
  EXPECT_GT(message->rect.height, 120) << "the folder and how content gets there, on lines of their own";
  ASSERT_TRUE(ClickIn(*message, MessageBoxButton(*message, 0, 1)));
  ASSERT_TRUE(windows.AwaitGone(*message));
  EXPECT_TRUE(AwaitScreen(focuslinex::LauncherShown)) << "the launcher did not come back";
}

}  // namespace firstsession

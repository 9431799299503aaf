// A new client's first live session as a user walks it: the real Focusline
// on a private X server, first started on a data root that holds only what
// a session runs (a channel set for one simulated encoder on a serial line
// and a screen with a bar graph and a line graph, made by code from the
// templates); the client typed in through the start dialog, the screen's
// connection diagram looked at, the encoder simulator behind a
// pseudo-terminal, everything driven by X input and probed on screenshots,
// then the files the client and the session left.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "FocuslineRoad.h"
#include "FocuslineWalk.h"
#include "RenderEngine/CCameraPreview.h"
#include "RenderEngine/tests/MediaClip.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "XvfbServer.h"
#include "acquisition/LiveValuesLayout.h"
#include "session/CClientDataDlg.h"
#include "datafiles/DataFileTrailers.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ScreenRecords.h"
#include "db/SettingsRecords.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/MultiplexedStream.h"
#include "dialogs/CPhysChannelConfig.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CMovieInstrument.h"
#include "reports/CScreenReport.h"
#include "review/CSelectScreens.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "session/CSaveSession.h"
#include "session/CSessionNotes.h"
#include "session/CStartSession.h"
#include "testsupport/DatabaseRows.h"
#include "win32/FileMapping.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A namespace of its own: the folder's tests are built as one unit.
namespace liveroad {

using namespace focuslinex;
using testx::Xdo;

// Input 1 of the encoder, shown by both instruments; virtual channel 101
// follows it.
constexpr int kShownInput = 1;
constexpr std::u16string_view kShownName = u"signal";
// The protocol of other makers' encoders on a serial line, and the inputs
// the channel set uses (1 and 2).
constexpr uint8_t kSerialProtocol = 3;
constexpr int16_t kUsedInputs = 0b11;
// The instruments' faces: colours found nowhere else on the screen.
// The instruments' scale, a little wider than the simulator's wave.
constexpr double kShownRange = 2.0;
constexpr COLORREF kBarBackground = RGB(255, 255, 200);
constexpr COLORREF kLineBackground = RGB(200, 255, 255);
constexpr COLORREF kInhibitedBackground = RGB(255, 220, 200);
// What the user types into the session's description.
constexpr std::u16string_view kTypedDescription = u"Calm walk";

CString WindowsText(const fs::path& path) { return CString(std::u16string_view(win32::WindowsPath(path.string()))); }

void SaveStep(const std::string& name) { SaveScreen("live-road-" + name + ".png"); }

std::optional<LiveReading> ReadLiveValues() { return focuslinex::ReadLiveValues(kShownInput, kShownName); }

// The recording's blocks come 16 a second.
constexpr uint32_t kBlocksPerSecond = 16;

// The live values once the recording holds `blocks` blocks; nothing when it
// never gets there.
std::optional<LiveReading> AwaitBlocks(uint32_t blocks) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto reading = ReadLiveValues();
    if (reading && reading->blocks >= blocks) return reading;
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

// ---- The data root, made before the program's first start ----

CString CopyTemplate(const char* name, const fs::path& target) {
  fs::create_directories(target.parent_path());
  fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / name, target, fs::copy_options::overwrite_existing);
  return WindowsText(target);
}

// Two inputs of the one encoder, and a virtual channel computed from the
// first.
void WriteChannelSet(const fs::path& root) {
  const CString path = CopyTemplate("ChannelSets.emp", root / "Channels" / "Live.chs");
  fixture::AddRow<CRecChannelSetInfo>(path, [](CRecChannelSetInfo& r) {
    r.Description = u"Live road";
    r.ProtocolID = kSerialProtocol;
    r.NumberOfEncoders = 1;
    r.Encoder1PhysChanStatus = kUsedInputs;
    r.GenericEncoderID_1 = -1;
  }, false);
  for (int input : {1, 2}) {
    fixture::AddRow<CRecPhysChan>(path, [input](CRecPhysChan& r) {
      r.PChannelNumber = static_cast<short>(input);
      r.EncoderNumber = 1;
      r.SensorType = 9;
      r.SamplingRate = 256;
      r.Description = CString(input == kShownInput ? kShownName : std::u16string_view(u"second"));
    });
  }
  fixture::AddRow<CRecVirtChan>(path, [](CRecVirtChan& r) {
    r.VChannelNumber = 101;
    r.AlgorithmID = 1;
    r.Input1 = kShownInput;
    r.InputSamplingRate = r.SamplingRate = 256;
    r.Description = u"virtual";
  });
  fixture::AddRow<CRecAlgSettings>(path, [](CRecAlgSettings& r) { r.VChannelNumber = 101; });
  TChannelSetFileInfo info;
  info.Description = u"Live road";
  info.ProtocolID = kSerialProtocol;
  info.NumberOfEncoders = 1;
  info.EncoderPhysChanStatus[0] = kUsedInputs;
  ASSERT_TRUE(WriteChannelSetTrailer(info, path, true));
}

void AddControl(const CString& screen, int id, int type, int left, int top, int width, int height) {
  fixture::AddRow<CRecControlInfo>(screen, [=](CRecControlInfo& r) {
    r.ControlID = static_cast<short>(id);
    r.Type = static_cast<BYTE>(type);
    r.Left = left;
    r.Top = top;
    r.Width = width;
    r.Height = height;
  });
}

// A bar graph of the shown input, or one that the input inhibits.
void AddBar(const CString& path, int id, RECT place, COLORREF background, COLORREF colour, bool inhibited) {
  AddControl(path, id, CBargraphInstrument::kType, place.left, place.top, place.right - place.left,
             place.bottom - place.top);
  fixture::AddRow<CRecBargraph>(path, [&](CRecBargraph& r) {
    r.ControlID = static_cast<short>(id);
    r.ChannelNumber = kShownInput;
    r.ChannelDescription = u"signal";
    r.BackgroundColor = static_cast<int>(background);
    r.Color = static_cast<int>(colour);
    r.YMin = -kShownRange;
    r.YMax = kShownRange;
    if (!inhibited) return;
    r.InhibitByControlID = kShownInput;
    r.InhibitByChannel = TRUE;
    r.InhibitBy = u"signal";
  });
}

// A bar graph and a line graph of the shown input, and a small bar that
// the input inhibits.
bool CloseScreen(const CString& path) {
  TScreenFileInfo info;
  info.Description = u"Live road";
  return WriteScreenTrailer(info, path, true);
}

// A screen of the set, without instruments yet.
CString NewScreen(const fs::path& root, const char* name, short controls) {
  const CString path = CopyTemplate("Screens.emp", root / "Screens" / "Live" / name);
  fixture::AddRow<CRecScreenInfo>(path, [controls](CRecScreenInfo& r) {
    r.Description = u"Live road";
    r.ChannelSet = u"Live.chs";
    r.Right = 900;
    r.Bottom = 600;
    r.DefaultTimeFrame = 5;
    r.MaxControlID = controls;
  }, true);
  return path;
}

void WriteScreen(const fs::path& root) {
  const CString path = NewScreen(root, "Live.scr", 3);
  AddBar(path, 1, RECT{20, 20, 140, 420}, kBarBackground, RGB(0, 0, 255), false);
  AddControl(path, 2, CLinegraphInstrument::kSingleLine, 180, 20, 640, 400);
  fixture::AddRow<CRecLinegraph>(path, [](CRecLinegraph& r) {
    r.ControlID = 2;
    r.ChannelNumber = kShownInput;
    r.ChannelDescription = u"signal";
    r.BackgroundColor = static_cast<int>(kLineBackground);
    r.Color = RGB(200, 0, 0);
    r.YMin = -kShownRange;
    r.YMax = kShownRange;
    r.TwoPolarity = TRUE;
  });
  // Below them the screen's one input relation, which its connection
  // diagram draws.
  AddBar(path, 3, RECT{180, 440, 380, 490}, kInhibitedBackground, RGB(0, 128, 128), true);
  ASSERT_TRUE(CloseScreen(path));
}

// A sine of two seconds on every input, so that both instruments move.
int32_t Wave(int, uint32_t tick) { return static_cast<int32_t>(3000.0 * std::sin(tick * 2.0 * M_PI / 512.0)); }

// The encoder on a serial line: the simulator behind a pseudo-terminal that
// the program knows as COM3, with sensors on inputs A and B, the set's two.
struct SerialEncoder {
  static sim::LegacySettings Settings() {
    sim::LegacySettings settings;
    settings.serialNumber = 4711;
    settings.sensorStatus = 0b11;
    return settings;
  }
  sim::MultiplexedStream stream{sim::MultiplexedModel::Lumeric, Settings(), Wave};
  sim::PtyEncoderServer line{stream};
};

// A walk on its own X server and an empty data root that holds the channel
// set, with the encoder on its serial line; the dialogs' templates are
// registered for the places of their controls.
class LiveRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    RoadShots() = "live-road-";
    ASSERT_NO_FATAL_FAILURE(WriteChannelSet(root));
    ASSERT_TRUE(encoder.line.Start());
    environment.Set("AURELON_COM_PORTS", "COM3=" + encoder.line.SlavePath());
    environment.Set("SDL_AUDIODRIVER", "dummy");
    { CStartSession registers(nullptr, true, 0); }
    { CClientDataDlg registers(true, 0, nullptr); }
    { CSelectScreens registers(nullptr, 0); }
    { CPhysChannelConfig registers(nullptr); }
    { CCameraPreview registers(nullptr, 1, {}); }
    { CSaveSession registers(0, nullptr); }
    { CSessionNotes registers(nullptr); }
  }

  testx::XvfbServer server{{focuslinex::kScreen}};
  focuslinex::EmptyDataRoot dataRoot;
  const fs::path root = dataRoot.Path();
  SerialEncoder encoder;
  ScopedEnvironment environment;
};

// The set and its screen picked from their lists, and OK.
testing::AssertionResult PickSetAndScreen(const Shown& screens) {
  if (testing::AssertionResult set = PickFirstRow(screens, CSelectScreens::IDD, CSelectScreens::kSetListId); !set)
    return set;
  if (testing::AssertionResult screen = PickFirstRow(screens, CSelectScreens::IDD, CScreenPreviewList::kListId); !screen)
    return screen;
  SaveStep("4-screens");
  if (!ClickIn(screens, TemplatePlaces(CSelectScreens::IDD).Centre(IDOK))) return testing::AssertionFailure() << "no OK";
  return testing::AssertionSuccess();
}

TEST_F(LiveRoad, ANewClientsFirstSessionIsRecordedSavedAndReplayedAsTheUserWalksIt) {
  ASSERT_NO_FATAL_FAILURE(WriteScreen(root));
  testx::ChildProcess program(AURELON_FOCUSLINE);
  ProgramWindows windows(program.Pid());
  ASSERT_TRUE(AwaitFirstStart(windows));

  // The open-display road: a client typed in, listed and chosen, then a new
  // session; the user cancels the screen choice and is back at the
  // launcher.
  const auto start = OpenStartDialog(windows);
  ASSERT_TRUE(start) << "no start dialog";
  ASSERT_TRUE(AddClient(windows, *start, "Lucia", "Prado"));
  const testing::AssertionResult chosen = OnlyClientChosen(*start);
  SaveStep("2-start");
  ASSERT_TRUE(chosen);
  const auto cancelled = OpenScreenChoice(windows, *start);
  ASSERT_TRUE(cancelled) << "no screen choice";
  SaveStep("3-screens-cancelled");
  ASSERT_TRUE(ClickIn(*cancelled, TemplatePlaces(CSelectScreens::IDD).Centre(IDCANCEL)));
  ASSERT_TRUE(windows.AwaitGone(*cancelled));
  ASSERT_TRUE(windows.AwaitGone(*start));
  ASSERT_TRUE(AwaitScreen(focuslinex::LauncherShown)) << "the launcher did not come back";

  // Again: the client is listed (the last session's client is chosen for
  // the user, and she has none yet) and picked from the list; the channel
  // set and its screen are picked from theirs.
  const auto again = OpenStartDialog(windows);
  ASSERT_TRUE(again) << "no start dialog the second time";
  ASSERT_TRUE(PickFirstRow(*again, CStartSession::IDD, CStartSession::kClientListId));
  const auto screens = OpenScreenChoice(windows, *again);
  ASSERT_TRUE(screens) << "no screen choice";
  ASSERT_TRUE(PickSetAndScreen(*screens));
  // The devices come up with every sensor the set expects on its input:
  // the connections check closes by itself, unseen.
  ASSERT_TRUE(ConfirmEncoders(windows));

  const auto session = windows.AwaitNew(FrameWindow());
  if (!session) SaveStep("6-no-session");
  ASSERT_TRUE(session) << "no session window";
  SaveStep("6-session");

  // Before the start, Tools and Instrument Connections from the keyboard:
  // the screen's signal flow, its arrows in red, in the diagram dialog;
  // Escape ends it and the session window is back.
  constexpr int kToolsMenu = 6124;
  ASSERT_TRUE(MenuKeys(*session, kToolsMenu, "Down Down Down Return"));
  const auto diagram = windows.AwaitNew(DialogOf(CScreenReport::IDD));
  ASSERT_TRUE(diagram) << "no screen diagram";
  // Its one-shot layout draws the arrows.
  int red = 0;
  AwaitScreen([&](const display::ScreenCapture& shot) {
    const RECT whole = WholeOf(*diagram);
    red = 0;
    for (LONG y = whole.top; y < whole.bottom; ++y)
      for (LONG x = whole.left; x < whole.right; ++x) red += shot.At(x, y) == RGB(255, 0, 0);
    return red > 50;
  }, 20s);
  SaveStep("6-diagram");
  EXPECT_GT(red, 50) << "no arrow from the input to the bar it inhibits";
  // A click on the empty diagram gives it the keyboard.
  ASSERT_TRUE(ClickIn(*diagram, POINT{diagram->rect.width / 2, diagram->rect.height / 2}));
  ASSERT_TRUE(AwaitFocus(*diagram)) << "the diagram did not take the keyboard";
  ASSERT_TRUE(Xdo("key Escape"));
  ASSERT_TRUE(windows.AwaitGone(*diagram)) << "Escape did not end the diagram";

  // The window repaints where the diagram was before its button shows again.
  std::optional<POINT> startButton;
  for (int i = 0; i < 100 && !(startButton = ToolBarButton(*session, kStartGreen)); ++i)
    std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(startButton) << "no Start button";
  ASSERT_TRUE(ClickAt(startButton->x, startButton->y));

  // Recording: both instruments move, and an outside reader of the live
  // values sees the simulator's wave go up and down.
  ASSERT_TRUE(AwaitBlocks(1)) << "the recording did not start";
  const display::ScreenCapture early = display::ScreenCapture::Take();
  const RECT bar = AreaOf(early, kBarBackground, WholeOf(*session));
  const RECT line = AreaOf(early, kLineBackground, WholeOf(*session));
  ASSERT_LT(bar.left, bar.right) << "no bar graph";
  ASSERT_LT(line.left, line.right) << "no line graph";
  float lowest = 1e9f, highest = -1e9f;
  uint32_t firstBlocks = 0, lastBlocks = 0;
  int readings = 0;
  // The bar shows the wave's present value, which comes back every period:
  // it is compared at several moments, not one that may fall a whole
  // period later. The readings go on until the wave has shown both sides
  // of zero and both instruments have moved.
  int barChange = 0, lineChange = 0;
  const auto sampledUntil = std::chrono::steady_clock::now() + kPatience;
  for (int i = 0; std::chrono::steady_clock::now() < sampledUntil; ++i, std::this_thread::sleep_for(75ms)) {
    if (i % 7 == 6) {
      const display::ScreenCapture shot = display::ScreenCapture::Take();
      barChange = std::max(barChange, ChangedPixels(early, shot, bar));
      lineChange = std::max(lineChange, ChangedPixels(early, shot, line));
    }
    const auto reading = ReadLiveValues();
    if (!reading) continue;
    EXPECT_EQ(reading->state, acq::kLiveRunning);
    if (readings++ == 0) firstBlocks = reading->blocks;
    lastBlocks = reading->blocks;
    lowest = std::min(lowest, reading->value);
    highest = std::max(highest, reading->value);
    if (readings >= 10 && lastBlocks > firstBlocks && lowest < 0.0f && highest > 0.0f && barChange > 50 &&
        lineChange > 50)
      break;
  }
  EXPECT_GE(readings, 10) << "the live values did not show the session's input";
  EXPECT_GT(lastBlocks, firstBlocks);
  EXPECT_LT(lowest, 0.0f);
  EXPECT_GT(highest, 0.0f);
  const display::ScreenCapture later = display::ScreenCapture::Take();
  SaveStep("7-recording");
  EXPECT_GT(std::max(barChange, ChangedPixels(early, later, bar)), 50) << "the bar graph stood still";
  EXPECT_GT(std::max(lineChange, ChangedPixels(early, later, line)), 50) << "the line graph stood still";

  // Freeze, clicked, holds the line graph while the recording goes on;
  // clicked again, the graph moves on.
  // Both stand after Stop, in the tool bar's band only.
  const auto stopFirst = ToolBarButton(*session, kStopRed);
  ASSERT_TRUE(stopFirst) << "no Stop button";
  const auto pauseButton = ToolBarButton(*session, kButtonBlue, stopFirst->x + 1, stopFirst->y - 8);
  ASSERT_TRUE(pauseButton) << "no Pause button";
  const auto freezeButton = ToolBarButton(*session, kButtonBlue, pauseButton->x + 16, stopFirst->y - 8);
  ASSERT_TRUE(freezeButton) << "no Freeze button";
  // The freeze has taken hold once the graph stood still over a quarter
  // second of recording; it is held over half a second more.
  ASSERT_TRUE(ClickAt(freezeButton->x, freezeButton->y));
  std::optional<display::ScreenCapture> frozen;
  std::optional<LiveReading> frozenReading;
  const auto freezeDeadline = std::chrono::steady_clock::now() + kPatience;
  while (!frozen && std::chrono::steady_clock::now() < freezeDeadline) {
    const display::ScreenCapture before = display::ScreenCapture::Take();
    const auto reading = ReadLiveValues();
    ASSERT_TRUE(reading) << "the live values went";
    const auto quarterLater = AwaitBlocks(reading->blocks + kBlocksPerSecond / 4);
    ASSERT_TRUE(quarterLater) << "the recording stopped with the freeze";
    display::ScreenCapture after = display::ScreenCapture::Take();
    if (ChangedPixels(before, after, line) < 20) {
      frozen = std::move(after);
      frozenReading = quarterLater;
    }
  }
  ASSERT_TRUE(frozen) << "the line graph never stood still";
  const auto frozenLater = AwaitBlocks(frozenReading->blocks + kBlocksPerSecond / 2);
  const display::ScreenCapture stillFrozen = display::ScreenCapture::Take();
  SaveStep("7-frozen");
  EXPECT_LT(ChangedPixels(*frozen, stillFrozen, line), 20) << "the frozen line graph moved";
  ASSERT_TRUE(frozenLater);
  EXPECT_GT(frozenLater->blocks, frozenReading->blocks) << "the recording stopped with the freeze";
  ASSERT_TRUE(ClickAt(freezeButton->x, freezeButton->y));
  const auto thawed = [&](const display::ScreenCapture& shot) { return ChangedPixels(stillFrozen, shot, line) > 50; };
  EXPECT_TRUE(AwaitScreen(thawed, 20s)) << "the line graph stayed frozen";

  // Space, pressed on the keyboard, marks the recording; the status bar
  // shows the marker's label.
  const auto marked = ReadLiveValues();
  ASSERT_TRUE(marked) << "the live values went";
  ASSERT_TRUE(Xdo("key space"));
  // A little more recording (half a second past the marker, four seconds
  // in all), then Stop with a full save and a description typed into the
  // notes.
  ASSERT_TRUE(AwaitBlocks(std::max(marked->blocks + kBlocksPerSecond / 2, 4 * kBlocksPerSecond)));
  ASSERT_TRUE(StopWithFullSave(windows, *session));
  const auto notes = windows.AwaitNew(DialogOf(CSessionNotes::IDD));
  ASSERT_TRUE(notes) << "no session notes";
  const TemplatePlaces notePlaces(CSessionNotes::IDD);
  ASSERT_TRUE(TypeIntoEmptyField(*notes, notePlaces, CSessionNotes::kDescriptionId, win32::ToUtf8(kTypedDescription)));
  SaveStep("9-notes");
  ASSERT_TRUE(ClickIn(*notes, notePlaces.Centre(IDOK)));

  // Replay at once: the replay window's Start moves the instruments again
  // until the recording ends.
  const auto question = windows.AwaitNew(DialogOf(CSaveSession::IDD));
  ASSERT_TRUE(question) << "no review or replay question";
  SaveStep("10-review-or-replay");
  ASSERT_TRUE(ClickIn(*question, TemplatePlaces(CSaveSession::IDD).Centre(CSaveSession::kSecondId)));
  ASSERT_TRUE(windows.AwaitGone(*session));
  const auto replay = windows.AwaitNew(FrameWindow());
  ASSERT_TRUE(replay) << "no replay window";
  SaveStep("11-replay");
  const auto replayStart = ToolBarButton(*replay, kStartGreen);
  ASSERT_TRUE(replayStart) << "no Start button in the replay";
  const display::ScreenCapture replayEarly = display::ScreenCapture::Take();
  ASSERT_TRUE(ClickAt(replayStart->x, replayStart->y));
  const RECT replayLine = AreaOf(replayEarly, kLineBackground, WholeOf(*replay));
  ASSERT_LT(replayLine.left, replayLine.right) << "no line graph in the replay";
  display::ScreenCapture replayLater;
  AwaitScreen([&](const display::ScreenCapture& shot) {
    replayLater = shot;
    return ChangedPixels(replayEarly, shot, replayLine) > 50;
  }, 20s);
  SaveStep("12-replaying");
  EXPECT_GT(ChangedPixels(replayEarly, replayLater, replayLine), 50) << "the replay stood still";
  const bool ended = AwaitReplayEnd(*replay);
  if (!ended) SaveStep("12-no-end");
  ASSERT_TRUE(ended) << "the replay did not reach the recording's end";

  // Closed, no other session, and the program ends.
  ASSERT_TRUE(CloseReplay(windows, *replay));
  SaveStep("14-launcher");

  // The next start dialog chooses the last session's client for the user;
  // Cancel leaves it.
  const auto next = OpenStartDialog(windows);
  ASSERT_TRUE(next) << "no start dialog after the session";
  ASSERT_TRUE(OnlyClientChosen(*next));
  ASSERT_TRUE(ClickIn(*next, TemplatePlaces(CStartSession::IDD).Centre(IDCANCEL)));
  ASSERT_TRUE(windows.AwaitGone(*next));
  ASSERT_TRUE(AwaitScreen(focuslinex::LauncherShown)) << "the launcher did not come back";
  ASSERT_TRUE(ExitProgram(program));

  // What the client left: the client of the last session, with one
  // session; the settings row keeps the chosen channel set and screen; one
  // client folder with its own database.
  int clientId = 0;
  {
    CADODatabase opened;
    ASSERT_TRUE(opened.Open(WindowsText(root / "csdb.qzr")));
    CRecClients client(&opened, false);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&client, true));
    ASSERT_FALSE(client.IsEOF());
    clientId = client.ClientID;
    EXPECT_GT(clientId, 0);
    EXPECT_EQ(client.LastSessionID, 1);
    CRecSettings settings(&opened);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&settings, true));
    ASSERT_FALSE(settings.IsEOF());
    EXPECT_EQ(settings.LastClientID, clientId);
    EXPECT_EQ(settings.ODScreenNumber, 1);
    EXPECT_EQ(settings.ODChannelSetFileName, CString(u"Live.chs"));
    EXPECT_EQ(settings.ODScreen1FileName, CString(u"Live.scr"));
  }
  const fs::path clientFolder = root / "Clients" / std::to_string(clientId);
  int clientFolders = 0;
  for (const auto& entry : fs::directory_iterator(root / "Clients"))
    clientFolders += fs::exists(entry.path() / "ClSn.dat") ? 1 : 0;
  EXPECT_EQ(clientFolders, 1);

  // What the session left: its folder with the recording, its settings and
  // its events; in both databases, the program's and the client's own, the
  // typed client's row and the session's.
  const fs::path folder = clientFolder / "Sess0001";
  EXPECT_TRUE(fs::exists(folder / "Settings.dat"));
  for (const fs::path& database : {root / "csdb.qzr", clientFolder / "ClSn.dat"}) {
    SCOPED_TRACE(database.string());
    CADODatabase opened;
    ASSERT_TRUE(opened.Open(WindowsText(database)));
    CRecClients client(&opened, false);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&client, true));
    ASSERT_FALSE(client.IsEOF());
    EXPECT_EQ(client.ClientID, clientId);
    EXPECT_EQ(client.FirstName, CString(u"Lucia"));
    EXPECT_EQ(client.LastName, CString(u"Prado"));
    client.MoveNext();
    EXPECT_TRUE(client.IsEOF()) << "more than the one client";
    CRecSessions row(&opened);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    ASSERT_FALSE(row.IsEOF());
    EXPECT_EQ(row.ClientID, clientId);
    EXPECT_EQ(row.SessionID, 1);
    EXPECT_GT(row.Duration, 3.0f);
    EXPECT_LT(row.Duration, 30.0f);
    EXPECT_TRUE(row.OpenSession);
    EXPECT_TRUE(row.FullSaving);
    EXPECT_EQ(row.FileName, CString(u"Live.chs"));
    EXPECT_EQ(row.Screen1FileName, CString(u"Live.scr"));
    EXPECT_EQ(row.Description, CString(kTypedDescription));
    // The recording holds the blocks its duration gives (16 a second of
    // both inputs' samples, after a header shorter than a block).
    constexpr double kBlockBytes = 2 * 16 * sizeof(float);
    EXPECT_NEAR(static_cast<double>(fs::file_size(folder / "Session.dat")) / kBlockBytes, row.Duration * 16.0, 1.0);
    row.MoveNext();
    EXPECT_TRUE(row.IsEOF()) << "more than the one session";
  }
  // The one marker of the Space key.
  ASSERT_TRUE(LoadSessionEventsFile(WindowsText(folder / "Events.dat")));
  {
    SessionEventStoreLock lock;
    ASSERT_EQ(GetSessionEventList().GetCount(), 1);
    const auto* marker = static_cast<const TSessionEvent*>(GetSessionEventList().GetHead());
    EXPECT_EQ(marker->type, kEventUserMarker);
    EXPECT_EQ(EventLabelText(marker->label), CString(u"M1"));
  }
  ClearSessionEventList();
  EXPECT_EQ(Bytes(root / "Clients" / "BackupMain.qzr"), Bytes(root / "csdb.qzr"));
}

// ---- A session that records a camera ----

// A clip stands in for the camera: four seconds of red, then blue.
constexpr rendertest::Yuv kClipRed{81, 90, 240};
constexpr rendertest::Yuv kClipBlue{41, 240, 110};
constexpr int kRedFrames = 4 * 25;
// The movie instrument's size on the screen: what its picture fills.
constexpr int kMovieWidth = 320, kMovieHeight = 240;

// A screen with one movie instrument, which shows camera 1.
void WriteCameraScreen(const fs::path& root) {
  const CString path = NewScreen(root, "Camera.scr", 1);
  AddControl(path, 1, CMovieInstrument::kType, 20, 20, kMovieWidth, kMovieHeight);
  fixture::AddRow<CRecMovie>(path, [](CRecMovie& r) { r.ControlID = 1; });
  ASSERT_TRUE(CloseScreen(path));
}

// The pixels of the window in the clip's red, or else its blue.
int ClipPixels(const display::ScreenCapture& screen, const Shown& window, bool red) {
  int count = 0;
  const RECT whole = WholeOf(window);
  for (LONG y = whole.top; y < whole.bottom; y += 2)
    for (LONG x = whole.left; x < whole.right; x += 2) {
      const COLORREF c = screen.At(x, y);
      const int strong = red ? GetRValue(c) : GetBValue(c);
      const int other = red ? GetBValue(c) : GetRValue(c);
      count += strong > 200 && other < 60 && GetGValue(c) < 60;
    }
  return count;
}

// Most of the movie instrument shows the colour (the pixels are counted
// on every second row and column).
bool ShowsClip(const Shown& window, bool red) {
  return AwaitScreen([&](const display::ScreenCapture& screen) {
    return ClipPixels(screen, window, red) > kMovieWidth * kMovieHeight / 8;
  });
}

TEST_F(LiveRoad, ACameraIsRecordedWithTheSessionAndItsVideoFollowsTheReplay) {
  ASSERT_NO_FATAL_FAILURE(WriteCameraScreen(root));
  TempDir clips;
  const fs::path clip = clips.path() / "stand-in.y4m";
  rendertest::WriteY4mClip(clip.string(), 64, 48, {{kRedFrames, kClipRed}, {60 * 25, kClipBlue}});
  environment.Set("AURELON_VIDEO_DEVICES", "Stand-in=" + clip.string());
  testx::ChildProcess program(AURELON_FOCUSLINE);
  ProgramWindows windows(program.Pid());
  ASSERT_TRUE(AwaitFirstStart(windows));
  const auto start = OpenStartDialog(windows);
  ASSERT_TRUE(start) << "no start dialog";
  ASSERT_TRUE(AddClient(windows, *start, "Marta", "Gil"));
  ASSERT_TRUE(OnlyClientChosen(*start));
  const auto screens = OpenScreenChoice(windows, *start);
  ASSERT_TRUE(screens) << "no screen choice";
  ASSERT_TRUE(PickSetAndScreen(*screens));

  // The screen's movie instrument asks for a camera: the preview shows the
  // stand-in's picture, and OK takes it.
  const auto preview = windows.AwaitNew(DialogOf(CCameraPreview::IDD));
  ASSERT_TRUE(preview) << "no camera preview";
  EXPECT_TRUE(AwaitScreen([&](const display::ScreenCapture& screen) { return ClipPixels(screen, *preview, true) > 200; }))
      << "the preview does not show the camera";
  SaveScreen("camera-road-1-preview.png");
  ASSERT_TRUE(ClickIn(*preview, TemplatePlaces(CCameraPreview::IDD).Centre(IDOK)));
  ASSERT_TRUE(ConfirmEncoders(windows));
  const auto session = windows.AwaitNew(FrameWindow());
  ASSERT_TRUE(session) << "no session window";

  // Start: the camera records and its picture shows in the instrument, red
  // and then, four seconds into the clip, blue; two seconds more.
  const auto startButton = ToolBarButton(*session, kStartGreen);
  ASSERT_TRUE(startButton) << "no Start button";
  ASSERT_TRUE(ClickAt(startButton->x, startButton->y));
  ASSERT_TRUE(ShowsClip(*session, true)) << "the camera's picture does not show";
  SaveScreen("camera-road-2-recording.png");
  ASSERT_TRUE(ShowsClip(*session, false)) << "the camera's picture stood still";
  const auto blue = ReadLiveValues();
  ASSERT_TRUE(blue) << "no live values of the recording";
  // The replay is judged blue at its block for seven seconds, or a second
  // past where the recording showed the blue when that came later: the
  // recording goes on a second beyond it.
  const uint32_t blueAt = std::max(blue->blocks + kBlocksPerSecond, 7 * kBlocksPerSecond);
  ASSERT_TRUE(AwaitBlocks(std::max(blue->blocks + 2 * kBlocksPerSecond, blueAt + kBlocksPerSecond)));

  // A full save that keeps the video (question 2071, Yes), empty notes,
  // then a replay.
  ASSERT_TRUE(StopWithFullSave(windows, *session));
  const auto keepVideo = windows.AwaitNew(ProgramMessage());
  ASSERT_TRUE(keepVideo) << "no question of the video";
  SaveScreen("camera-road-3-keep-video.png");
  ASSERT_TRUE(ClickIn(*keepVideo, MessageBoxButton(*keepVideo, 0, 2)));
  const auto notes = windows.AwaitNew(DialogOf(CSessionNotes::IDD));
  ASSERT_TRUE(notes) << "no session notes";
  ASSERT_TRUE(ClickIn(*notes, TemplatePlaces(CSessionNotes::IDD).Centre(IDOK)));
  // The wait box of the camera's move, when it shows, is passed by.
  const auto question = windows.AwaitNew(DialogOf(CSaveSession::IDD));
  if (!question) SaveScreen("camera-road-no-question.png");
  ASSERT_TRUE(question) << "no review or replay question";
  ASSERT_TRUE(ClickIn(*question, TemplatePlaces(CSaveSession::IDD).Centre(CSaveSession::kSecondId)));
  ASSERT_TRUE(windows.AwaitGone(*session));
  const auto replay = windows.AwaitNew(FrameWindow());
  ASSERT_TRUE(replay) << "no replay window";

  // Before Start the instrument shows its place mat. The video is judged
  // by the replay's own position, its block counter in the live values (a
  // busy machine replays slower than the clock): within the span where the
  // recording showed red it shows the clip's red (the clip's first picture
  // takes its player a moment, two seconds in a sanitizer build); at the
  // block for seven seconds, the blue, the red gone.
  const display::ScreenCapture before = display::ScreenCapture::Take();
  EXPECT_LT(ClipPixels(before, *replay, true) + ClipPixels(before, *replay, false), 50)
      << "a picture before the replay started";
  const auto replayStart = ToolBarButton(*replay, kStartGreen);
  ASSERT_TRUE(replayStart) << "no Start button in the replay";
  ASSERT_TRUE(ClickAt(replayStart->x, replayStart->y));
  EXPECT_TRUE(ShowsClip(*replay, true)) << "the replay does not show the video's start";
  const auto redAt = ReadLiveValues();
  SaveScreen("camera-road-4-replay-start.png");
  ASSERT_TRUE(redAt) << "no live values of the replay";
  EXPECT_LT(redAt->blocks, blue->blocks) << "the video's start came late";
  // The screenshot follows the position, so the picture's position is never
  // earlier than the block awaited.
  ASSERT_TRUE(AwaitBlocks(blueAt)) << "the replay did not reach seven seconds";
  const display::ScreenCapture later = display::ScreenCapture::Take();
  SaveScreen("camera-road-5-replay-later.png");
  EXPECT_GT(ClipPixels(later, *replay, false), kMovieWidth * kMovieHeight / 8) << "the video did not follow the replay";
  EXPECT_LT(ClipPixels(later, *replay, true), 50);
  ASSERT_TRUE(AwaitReplayEnd(*replay)) << "the replay did not reach the recording's end";

  ASSERT_TRUE(CloseReplay(windows, *replay));
  ASSERT_TRUE(ExitProgram(program));
  int videos = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "Clients"))
    videos += entry.path().filename() == "Camera1.m4v";
  EXPECT_EQ(videos, 1) << "the saved session keeps its video";
  EXPECT_FALSE(fs::exists(root / "camera1.m4v"));
}

}  // namespace liveroad

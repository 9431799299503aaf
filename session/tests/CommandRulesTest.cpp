// The session window's menu and tool-bar items over the session mode, the
// kind of session and the run state, and the small commands behind them:
// pause and freeze, the graph and Y-scale switches, the session's
// information and notes, and a scale value typed just before a tool-bar
// button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "ProbeInstrument.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventStore.h"
#include "db/ClientRecords.h"
#include "db/SettingsRecords.h"
#include "review/CSetODStatistics.h"
#include "db/ScreenRecords.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "review/CScreenOrder.h"
#include "session/SessionDevices.h"
#include "reports/TimeFrames.h"
#include "db/ProgramObjects.h"
#include "instruments/AudioFeedback.h"
#include "mfc/CCmdUI.h"
#include "review/SessionWindowIds.h"
#include "testsupport/BmpFile.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace sessionwnd;

namespace {

class StateCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override { enabled = on != FALSE; }
  void SetCheck(int check) override { checked = check != 0; }
  void SetRadio(BOOL on) override { checked = on != FALSE; }
  bool enabled = true;
  bool checked = false;
};

enum RunState { kNotReady, kReady, kRunning, kPaused, kFrozen, kStopped };

struct Expected {
  bool start, pause, resume, stop, idle, battery;
};

class CommandRules : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    TheReviewState() = ReviewState{};
    TheProgramFeedback().soundOn = true;
  }
  void TearDown() override {
    // A live session's pauses go into the program-wide event list; the test
    // windows close without saving their session, so the list is emptied here.
    ClearSessionEventList();
    TheReviewState() = ReviewState{};
    TheProgramFeedback().soundOn = true;
    g_nCurrentSessionID = 0;
  }

  static void Enter(CMainFrame& frame, RunState state) {
    frame.m_bInitialised = state != kNotReady;
    frame.m_bRunning = state == kRunning || state == kPaused || state == kFrozen;
    frame.m_bPaused = state == kPaused;
    frame.m_bFrozen = state == kFrozen;
    frame.m_bStopped = state == kStopped;
  }
  static StateCmdUI Update(CMainFrame& frame, UINT id) {
    StateCmdUI item;
    item.m_nID = id;
    item.DoUpdate(&frame, TRUE);
    return item;
  }
  // A window with menu 1005 and its bars, as creation leaves it.
  CMainFrame* OpenWindow(int mode, bool openDisplay = true) {
    TheReviewState().sessionMode = mode;
    CMainFrame* frame = NewSessionWindow(mode, openDisplay);
    EXPECT_TRUE(frame->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 768), nullptr,
                              MAKEINTRESOURCE(kMenu)));
    EXPECT_TRUE(frame->CreateSessionBars());
    return frame;
  }

  acqtest::FakeDevices fakes;
  CDBChannelSet set;
  BoundChannelSet bound{set};
  win32::ScriptedResponder responder;
};

// The run-control items and those that need an idle window follow one
// table over the mode, the kind of session and the run state.
TEST_F(CommandRules, RunItemsFollowTheModeKindAndRunState) {
  struct Case {
    int mode;
    bool openDisplay;
    RunState state;
    Expected expected;
  };
  const Case cases[] = {
      {kSessionLive, true, kNotReady, {false, false, false, false, true, true}},
      {kSessionLive, true, kReady, {true, false, false, false, true, true}},
      {kSessionLive, true, kRunning, {false, true, false, true, false, false}},
      {kSessionLive, true, kPaused, {false, false, true, true, true, true}},
      {kSessionLive, true, kFrozen, {false, false, true, true, false, false}},
      {kSessionLive, true, kStopped, {true, false, false, false, true, true}},
      {kSessionLive, false, kRunning, {false, true, false, true, false, false}},
      {kSessionLive, false, kPaused, {false, false, true, true, true, true}},
      {kSessionReplay, true, kRunning, {false, true, false, true, false, false}},
      {kSessionReplay, false, kFrozen, {false, false, true, true, false, false}},
      {kSessionReplay, true, kReady, {true, false, false, false, true, false}},
      {kSessionReview, true, kReady, {true, false, false, false, true, false}},
      {kSessionReview, false, kRunning, {false, true, false, true, true, false}},
  };
  for (const Case& c : cases) {
    TheReviewState().sessionMode = c.mode;
    TestSessionWindow frame(c.mode, c.openDisplay);
    Enter(frame, c.state);
    const std::string where = "mode " + std::to_string(c.mode) + (c.openDisplay ? " open display" : " script") +
                              " state " + std::to_string(c.state);
    EXPECT_EQ(Update(frame, kStart).enabled, c.expected.start) << where;
    EXPECT_EQ(Update(frame, kPauseMenu).enabled, c.expected.pause) << where;
    EXPECT_EQ(Update(frame, kFreezeMenu).enabled, c.expected.pause) << where;
    EXPECT_EQ(Update(frame, kResumeMenu).enabled, c.expected.resume) << where;
    EXPECT_EQ(Update(frame, kStop).enabled, c.expected.stop) << where;
    for (UINT idle : {kSessionInfo, kSessionNotes, kEventTypeSettings, kChannelParameters})
      EXPECT_EQ(Update(frame, idle).enabled, c.expected.idle) << where << " item " << idle;
    EXPECT_EQ(Update(frame, kBatteryLevel).enabled, c.expected.battery) << where;
    EXPECT_TRUE(Update(frame, kExit).enabled) << where;
    EXPECT_EQ(Update(frame, kHelpAbout).enabled, c.expected.idle) << where;
    // Items whose tools are still to come stay greyed.
    for (UINT later : {kHrvReport, kOutsideReportItem})
      EXPECT_FALSE(Update(frame, later).enabled) << where << " item " << later;
  }
}

TEST_F(CommandRules, OptionsFollowTheSessionAndTheRunState) {
  struct Case {
    const char* what;
    int mode;
    bool openDisplay;
    RunState state;
    UINT id;
    bool enabled;
  };
  const Case cases[] = {
      {"auto pause of an idle open display", kSessionLive, true, kReady, kAutoPause, true},
      {"auto pause while running", kSessionLive, true, kRunning, kAutoPause, false},
      {"auto pause of a script", kSessionLive, false, kReady, kAutoPause, false},
      {"labels while replaying", kSessionReplay, true, kReady, kEventLabels, false},
      {"labels while paused live", kSessionLive, true, kPaused, kEventLabels, true},
      {"jump by time in a running script", kSessionReplay, false, kRunning, kJumpByTime, true},
      {"jump by event in a stopped script", kSessionReplay, false, kReady, kJumpByEvent, false},
      {"sound in review", kSessionReview, true, kReady, kSound, false},
      {"sound live", kSessionLive, true, kRunning, kSound, true},
      {"video sound without cameras", kSessionLive, true, kReady, kVideoSound, false},
      {"one Y axis", kSessionLive, true, kReady, kScale1, false},
  };
  for (const Case& c : cases) {
    TheReviewState().sessionMode = c.mode;
    TestSessionWindow frame(c.mode, c.openDisplay);
    Enter(frame, c.state);
    EXPECT_EQ(Update(frame, c.id).enabled, c.enabled) << c.what;
  }
}

// The hardware tools are offered for what the session's devices and sensors
// can do: zeroing and the offset test only with a sensor that takes them,
// the calibration only with sensors to calibrate, the encoder type only for
// the encoders that tell it.
TEST_F(CommandRules, HardwareItemsNeedASensorOrEncoderThatTakesThem) {
  struct Case {
    const char* what;
    UINT id;
    size_t feature;  // the channel set's feature the item needs, or 5 for none
    int protocol;
    bool calibrationToTake;
    bool enabled;
  };
  constexpr size_t kNone = 5;
  const Case cases[] = {
      {"zero with a zeroable sensor", kZero, 3, 1, false, true},
      {"zero with no zeroable sensor", kZero, kNone, 1, false, false},
      {"zero with only an offset sensor", kZero, 4, 1, false, false},
      {"offset with a sensor that drifts", kOffset, 4, 1, false, true},
      {"offset with no such sensor", kOffset, 3, 1, false, false},
      {"encoder type of protocol 2", kEncoderTypeVerification, kNone, 2, false, true},
      {"encoder type of protocol 3", kEncoderTypeVerification, kNone, 3, false, true},
      {"encoder type of protocol 1", kEncoderTypeVerification, kNone, 1, false, false},
      {"calibration of sensors that take one", kCalibration, kNone, 1, true, true},
      {"calibration with nothing to calibrate", kCalibration, kNone, 1, false, false},
  };
  DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  const DeviceFunctionTable saved = device;
  device.SetAutoZero = [](int32_t, float) { return int32_t(0); };
  device.GetChannelOffset = [](int32_t) { return 0.0f; };
  device.QuerySensorCalibration = [] { return int32_t(0); };
  const BYTE protocol = g_nCurrentEncoderProtocol;
  SessionDeviceState& devices = TheSessionDeviceState();
  const SessionDeviceState savedDevices = devices;
  for (const Case& c : cases) {
    TheReviewState().sessionMode = kSessionLive;
    TestSessionWindow frame(kSessionLive, true);
    Enter(frame, kReady);
    if (c.feature != kNone) frame.m_bChannelSetFeatures[c.feature] = true;
    g_nCurrentEncoderProtocol = BYTE(c.protocol);
    devices.calibrationCreated = devices.calibrationFlag = c.calibrationToTake;
    EXPECT_EQ(Update(frame, c.id).enabled, c.enabled) << c.what;
  }
  devices = savedDevices;
  g_nCurrentEncoderProtocol = protocol;
  device = saved;
}

// The rules reach the real menu as it opens, and a command whose item is
// greyed does not run.
TEST_F(CommandRules, TheMenuShowsTheRulesAndAGreyedCommandDoesNotRun) {
  // The session's working copy, which the sensor-location items read.
  const std::filesystem::path workingCopy = sessiontest::DataRoot() / "SettingsTemp.dat";
  std::filesystem::copy_file(sessiontest::AppFolder() / "Settings.emp", workingCopy);
  ASSERT_TRUE(WriteSessionFileTrailer(sessiontest::SuitePath(workingCopy), false, true));
  CMainFrame* frame = OpenWindow(kSessionLive);
  Enter(*frame, kRunning);
  CMenu* session = frame->GetMenu()->GetSubMenu(1);
  ASSERT_NE(session, nullptr);
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(session->GetSafeHmenu()), 1);
  const auto greyed = [&](UINT id) { return (session->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  EXPECT_TRUE(greyed(kStart));
  EXPECT_FALSE(greyed(kStop));
  EXPECT_FALSE(greyed(kFreezeMenu));
  EXPECT_TRUE(greyed(kResumeMenu));

  // Freezing twice: the second is greyed and the status keeps what came
  // after the first.
  frame->SendMessage(WM_COMMAND, kFreezeMenu, 0);
  EXPECT_TRUE(frame->m_bFrozen);
  EXPECT_EQ(frame->StatusText(kStatusPane), CString(u"Sesión congelada"));
  EXPECT_TRUE(frame->m_wndToolBar.IsButtonPressed(kFreeze));
  EXPECT_FALSE(frame->m_wndToolBar.IsButtonEnabled(kPause));
  frame->SetStatusText(kStatusPane, u"after");
  frame->SendMessage(WM_COMMAND, kFreezeMenu, 0);
  frame->OnFreeze();
  EXPECT_EQ(frame->StatusText(kStatusPane), u"after");
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(session->GetSafeHmenu()), 1);
  EXPECT_TRUE(greyed(kFreezeMenu));
  EXPECT_FALSE(greyed(kResumeMenu));
  // The freeze button thaws.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(kFreeze, BN_CLICKED), reinterpret_cast<LPARAM>(frame->m_wndToolBar.m_hWnd));
  EXPECT_FALSE(frame->m_bFrozen);
  frame->m_bRunning = false;
  frame->DestroyWindow();
}

// A script step's label goes to the status bar unless the session is
// frozen, whose notice stays there.
TEST_F(CommandRules, AStepLabelLeavesTheFrozenNoticeStanding) {
  const struct {
    RunState state;
    const char16_t* shown;
  } cases[] = {{kRunning, u"Relax (1)"}, {kFrozen, u"Sesión congelada"}};
  for (const auto& c : cases) {
    CMainFrame* frame = OpenWindow(kSessionLive, false);
    Enter(*frame, c.state);
    frame->SetStatusText(0, u"Sesión congelada");
    frame->ShowStepLabel(u"Relax (1)");
    EXPECT_EQ(frame->StatusText(0), CString(c.shown)) << c.state;
    frame->m_bRunning = false;
    frame->DestroyWindow();
  }
}

// The report output items: the choice is marked, kept in the program's
// options and written to the configuration file (byte 45); the output
// already chosen leaves the file alone.
TEST_F(CommandRules, TheReportFormatItemsMarkAndStoreTheChoice) {
  const uint8_t before = GlobalOptions.ReportFormat;
  GlobalOptions.ReportFormat = 0;
  CMainFrame* frame = OpenWindow(kSessionReview);
  CMenu* menu = frame->GetMenu();
  const auto marked = [&](UINT id) { return (menu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
  const std::filesystem::path config = sessiontest::DataRoot() / "QZConfig.dat";
  const struct {
    UINT command;
    uint8_t format;
  } cases[] = {{kReportWord, 2}, {kReportPdf, 1}, {kReportHtml, 0}};
  for (const auto& c : cases) {
    frame->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(GlobalOptions.ReportFormat, c.format);
    for (UINT item : {kReportHtml, kReportPdf, kReportWord}) EXPECT_EQ(marked(item), item == c.command) << item;
    const std::string bytes = sessiontest::ReadFile(config);
    ASSERT_EQ(bytes.size(), 404u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[45]), c.format);
  }
  // The output already chosen again: nothing is written.
  std::filesystem::remove(config);
  frame->SendMessage(WM_COMMAND, kReportHtml, 0);
  EXPECT_FALSE(std::filesystem::exists(config));
  EXPECT_TRUE(marked(kReportHtml));
  frame->DestroyWindow();
  GlobalOptions.ReportFormat = before;
}

// Each graph item switches to the other mode; each Y-scale item to the
// other axis.
TEST_F(CommandRules, GraphAndScaleItemsSwitchToTheOtherChoice) {
  CMainFrame* frame = OpenWindow(kSessionLive);
  Enter(*frame, kReady);
  CMenu* menu = frame->GetMenu();
  const auto radioOn = [&](UINT id) { return (menu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
  TheReviewState().displayMode = 0;
  frame->SendMessage(WM_COMMAND, kMovingPaper, 0);
  EXPECT_EQ(TheReviewState().displayMode, 1);
  EXPECT_TRUE(radioOn(kTrace));
  EXPECT_FALSE(radioOn(kMovingPaper));
  frame->SendMessage(WM_COMMAND, kMovingPaper, 0);
  EXPECT_EQ(TheReviewState().displayMode, 0);
  EXPECT_TRUE(radioOn(kMovingPaper));

  frame->m_nScaleIndex = 0;
  frame->SendMessage(WM_COMMAND, kScale1, 0);
  EXPECT_EQ(frame->m_nScaleIndex, 0) << "greyed with one Y axis";
  // The axis button shows the picture of the axis chosen: the bar's
  // image 1 (scale 2's) while scale 2 is on.
  const auto scalePicture = [&] {
    UINT id = 0, style = 0;
    int image = -1;
    frame->m_wndToolBar.GetButtonInfo(frame->m_wndToolBar.CommandToIndex(kScale1), id, style, image);
    return image;
  };
  frame->m_ScaleInfo.inputs = 2;
  frame->SendMessage(WM_COMMAND, kScale1, 0);
  EXPECT_EQ(frame->m_nScaleIndex, 1);
  EXPECT_TRUE(radioOn(kScale2));
  // The button wears the second axis's picture; the refresh after the
  // switch sets its state whole, enabled and released, and the radio mark
  // names the axis.
  EXPECT_TRUE(frame->m_wndToolBar.IsButtonEnabled(kScale1));
  EXPECT_FALSE(frame->m_wndToolBar.IsButtonPressed(kScale1));
  EXPECT_EQ(scalePicture(), 1);
  frame->SendMessage(WM_COMMAND, kScale1, 0);
  EXPECT_EQ(frame->m_nScaleIndex, 0);
  EXPECT_TRUE(radioOn(kScale1));
  EXPECT_FALSE(frame->m_wndToolBar.IsButtonPressed(kScale1));
  EXPECT_EQ(scalePicture(), 0);
  frame->DestroyWindow();
}

// A minimum typed in its field and not yet left reaches the instrument
// before the tool-bar button's command runs.
TEST_F(CommandRules, AValueTypedBeforeAToolBarButtonReachesTheInstrumentFirst) {
  CMainFrame* frame = OpenWindow(kSessionLive);
  Enter(*frame, kReady);
  auto probe = std::make_unique<CProbeInstrument>(frame, 2, std::vector<int>{1});
  probe->m_scale.inputs = 1;
  probe->m_scale.minimum[0] = 10.0f;
  probe->m_scale.maximum[0] = 50.0f;
  TheReviewState().currentInstrument = probe.get();
  frame->OnInstrumentSelected(nullptr);
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(kMinimumEdit, EN_SETFOCUS),
                     reinterpret_cast<LPARAM>(frame->m_wndScaleEdits[0].m_hWnd));
  frame->m_wndScaleEdits[0].SetValue(20.0);
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(kScaleCoefficient, BN_CLICKED),
                     reinterpret_cast<LPARAM>(frame->m_wndToolBar.m_hWnd));
  EXPECT_EQ(probe->m_scale.minimum[0], 20.0f);
  EXPECT_EQ(frame->m_nEditFocus, -1);
  EXPECT_TRUE(frame->m_bWholeUnits);
  TheReviewState().currentInstrument = nullptr;
  probe.reset();
  frame->DestroyWindow();
}

// Session 0 shows only the description; a stored session adds its row.
// Notes of a session without a row say so and change nothing.
TEST_F(CommandRules, SessionInformationAndNotesReadTheSessionsRow) {
  sessiontest::OpenClientDatabaseWith(7, u"Ortiz");
  g_nCurrentClientID = 7;
  std::filesystem::create_directories(sessiontest::DataRoot() / "Channels");
  const std::filesystem::path channelSet = sessiontest::DataRoot() / "Channels" / "Run.chs";
  std::filesystem::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", channelSet);
  TChannelSetFileInfo info;
  info.Description = u"Relajación";
  ASSERT_TRUE(WriteChannelSetTrailer(info, sessiontest::SuitePath(channelSet), true));
  Program().m_strCurrentChannelSetFile = u"Run.chs";
  TestSessionWindow frame(kSessionReview, true);
  g_nCurrentSessionID = 0;
  CString text = frame.ComposeSessionInformation();
  EXPECT_EQ(text, LoadLangString(2029) + u": Relajación\n\n");

  g_nCurrentSessionID = 3;
  responder.OnMessageBox(u"", IDOK);
  frame.OnSessionNotes();
  ASSERT_FALSE(responder.Requests().empty());
  EXPECT_EQ(CString(responder.Requests().back().text.c_str()), LoadLangString(583));

  CRecSessions row(&Program().m_dbClients);
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false));
  row.AddNew();
  row.ClientID = 7;
  row.SessionID = 3;
  row.Duration = 3725.0f;
  row.Description = u"Segunda";
  row.Update();
  row.Close();
  text = frame.ComposeSessionInformation();
  EXPECT_NE(text.Find(u"\n\nInformación de la sesión:\n"), -1);
  EXPECT_NE(text.Find(LoadLangString(1025) + u": Segunda\n"), -1);
  EXPECT_NE(text.Find(u": 01:02:05"), -1);
}

// The synchronisation sensor's loss pauses a started live session and says
// so; before the start it changes nothing.
TEST_F(CommandRules, ALostSynchronisationSensorPausesAStartedLiveSession) {
  CMainFrame* frame = OpenWindow(kSessionLive);
  Enter(*frame, kReady);
  frame->SendMessage(CMainFrame::AvSyncNotConnectedMessage(), 0, 0);
  EXPECT_FALSE(frame->m_bPaused);
  EXPECT_TRUE(responder.Requests().empty());
  Enter(*frame, kRunning);
  responder.OnMessageBox(u"", IDOK);
  frame->SendMessage(CMainFrame::AvSyncNotConnectedMessage(), 0, 0);
  EXPECT_TRUE(frame->m_bPaused);
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests().back().text.rfind(u"El sensor QZ-AV Sync se ha desconectado del puerto USB.", 0), 0u);
  Enter(*frame, kStopped);
  frame->DestroyWindow();
}

// The caption names the client by name, and the CD tracks are greyed
// without a CD drive.
TEST_F(CommandRules, TheCaptionNamesTheClientAndCdTracksNeedADrive) {
  sessiontest::OpenClientDatabaseWith(7, u"Ortiz");
  g_nCurrentClientID = 7;
  TestSessionWindow frame(kSessionLive, true);
  EXPECT_TRUE(std::u16string(frame.SessionCaptionPrefix().GetString()).ends_with(u": Ortiz, "))
      << win32::ToUtf8(frame.SessionCaptionPrefix().GetString());
  TheProgramFeedback().audioCdDrive.Empty();
  EXPECT_FALSE(Update(frame, kFirstCdTrack).enabled);
}

// The statistics count after the statistics are chosen again is that of the
// mode's rows: those not for review outside a review.
TEST_F(CommandRules, OpenDisplayStatisticsAreCountedForTheMode) {
  const std::filesystem::path workingCopy = sessiontest::DataRoot() / "SettingsTemp.dat";
  std::filesystem::copy_file(sessiontest::AppFolder() / "Settings.emp", workingCopy);
  const CString path = sessiontest::SuitePath(workingCopy);
  for (bool review : {false, true, false})
    fixture::AddRow<CRecODStatistics>(path, [review](CRecODStatistics& row) {
      row.VirtualChannelNumber = 101;
      row.Review = review;
    }, true);
  ASSERT_TRUE(WriteSessionFileTrailer(path, false, true));
  std::filesystem::create_directories(sessiontest::DataRoot() / "Channels");
  const std::filesystem::path channelSet = sessiontest::DataRoot() / "Channels" / "Run.chs";
  std::filesystem::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", channelSet);
  ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, sessiontest::SuitePath(channelSet), true));
  Program().m_strCurrentChannelSetFile = u"Run.chs";
  TestSessionWindow frame(kSessionLive, true);
  responder.OnDialog(CSetODStatistics::IDD, IDCANCEL);
  responder.OnMessageBox(u"", IDOK);  // the empty set has no statistics to offer
  frame.OnConfigureStatistics();
  EXPECT_EQ(frame.m_nStatisticsCount, 2);
}

// ---- Screens ----

class ScreenCommands : public CommandRules {
 protected:
  void SetUp() override {
    CommandRules::SetUp();
    ClearSessionEventList();
    Program().m_strCurrentChannelSetFile = u"Run.chs";
    std::filesystem::create_directories(Folder());
  }
  static std::filesystem::path Folder() { return sessiontest::DataRoot() / "Screens" / "Run"; }
  // A screen file with its information row and block.
  static CString MakeScreen(const char* file, const char16_t* description, short reviewFrame = 0,
                            const std::function<void(CRecScreenInfo&)>& more = {}) {
    const std::filesystem::path path = Folder() / file;
    std::filesystem::copy_file(sessiontest::AppFolder() / "Screens.emp", path);
    const CString suitePath = sessiontest::SuitePath(path);
    fixture::AddRow<CRecScreenInfo>(suitePath, [&](CRecScreenInfo& row) {
      row.Description = description;
      row.DefaultTimeFrame = 10;
      row.ReviewTimeFrame = reviewFrame;
      if (more) more(row);
    }, false);
    TScreenFileInfo info;
    info.Description = description;
    EXPECT_TRUE(WriteScreenTrailer(info, suitePath, true));
    return suitePath;
  }
  static std::vector<std::pair<int, CString>> Events() {
    std::vector<std::pair<int, CString>> events;
    CPtrList& list = GetSessionEventList();
    for (POSITION at = list.GetHeadPosition(); at;) {
      const auto* event = static_cast<TSessionEvent*>(list.GetNext(at));
      events.emplace_back(event->type, EventLabelText(event->label));
    }
    return events;
  }
};

// While recording, each switch leaves one screen-change event named after
// the screen switched to; the shown screen chosen again and a paused
// session leave none.
TEST_F(ScreenCommands, SwitchesWhileRecordingAreMarkedWithTheScreenSwitchedTo) {
  CMainFrame* frame = OpenWindow(kSessionLive);
  Enter(*frame, kRunning);
  frame->m_nScreenCount = 3;
  frame->m_nCurrentScreen = 1;
  frame->SendMessage(WM_COMMAND, kScreen1, 0);
  EXPECT_TRUE(Events().empty()) << "the shown screen";
  frame->SendMessage(WM_COMMAND, kScreen1 + 2, 0);
  frame->SendMessage(WM_COMMAND, kScreen1 + 1, 0);
  frame->SendMessage(WM_COMMAND, kScreen1 + 4, 0);  // greyed: the session has three
  EXPECT_EQ(frame->m_nCurrentScreen, 2);
  CString first, second;
  first.Format(LoadLangString(636).GetString(), 3);
  second.Format(LoadLangString(636).GetString(), 2);
  const std::vector<std::pair<int, CString>> expected = {{6, first}, {6, second}};
  EXPECT_EQ(Events(), expected);
  EXPECT_TRUE(frame->m_wndToolBar.IsButtonChecked(kScreen1 + 1));
  frame->m_bPaused = true;
  frame->SendMessage(WM_COMMAND, kScreen1, 0);
  EXPECT_EQ(Events().size(), 2u) << "none while paused";
  EXPECT_EQ(frame->m_nCurrentScreen, 1);
  frame->m_bRunning = frame->m_bPaused = false;
  frame->DestroyWindow();
}

// A review writes the time frame shown into the screen's review column,
// and writes nothing when the column already holds it.
TEST_F(ScreenCommands, AReviewStoresItsTimeFrameOnlyWhenItDiffers) {
  const CString path = MakeScreen("Main.scr", u"Principal");
  CMainFrame* frame = OpenWindow(kSessionReview);
  frame->m_strScreenName = u"Main.scr";
  frame->m_bInitialised = false;  // the frame is set, not yet shown
  frame->SetTimeFrame(kTimeFrames[4].command, true);
  frame->StoreScreenTimeFrame();
  {
    CADODatabase screen;
    ASSERT_TRUE(screen.Open(path));
    CRecScreenInfo row(&screen, false);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    EXPECT_EQ(row.ReviewTimeFrame, 5);
    EXPECT_EQ(row.DefaultTimeFrame, 10) << "the live and replay frame stays";
  }
  const std::string before = sessiontest::ReadFile(Folder() / "Main.scr");
  frame->StoreScreenTimeFrame();
  EXPECT_EQ(sessiontest::ReadFile(Folder() / "Main.scr"), before);
  frame->m_strScreenName.Empty();
  frame->DestroyWindow();
}

// The option to stretch every background picture overrides the placement
// the screen file keeps: the Background menu marks Fit for a screen stored
// to keep its picture's ratio.
TEST_F(ScreenCommands, TheStretchOptionFitsTheScreensPictureAsItLoads) {
  std::filesystem::create_directories(sessiontest::DataRoot() / "Pictures");
  ASSERT_TRUE(testbmp::WriteBmp((sessiontest::DataRoot() / "Pictures" / "Sky.bmp").string(), 8, 8, {},
                                [](int, int) { return 0x2040C0u; }));
  MakeScreen("Main.scr", u"Principal", 0, [](CRecScreenInfo& row) {
    row.BackgroundType = FALSE;
    row.Picture = u"Sky.bmp";
    row.DisplayMode = 2;
  });
  const int before = GlobalOptions.BGR_Picture_Option;
  struct Case {
    int option;
    UINT marked, unmarked;
  };
  for (const Case& c : {Case{0, kBackgroundKeepRatio, kBackgroundFit}, Case{1, kBackgroundFit, kBackgroundKeepRatio}}) {
    SCOPED_TRACE(c.option);
    GlobalOptions.BGR_Picture_Option = c.option;
    CMainFrame* frame = OpenWindow(kSessionLive);
    Enter(*frame, kReady);
    frame->LoadScreen(u"Main.scr");
    CMenu* background = frame->GetMenu()->GetSubMenu(3)->GetSubMenu(3);
    ASSERT_NE(background, nullptr);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(background->GetSafeHmenu()), 3);
    const auto marked = [&](UINT id) { return (background->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
    EXPECT_TRUE(marked(c.marked));
    EXPECT_FALSE(marked(c.unmarked));
    frame->m_strScreenName.Empty();
    frame->DestroyWindow();
  }
  GlobalOptions.BGR_Picture_Option = before;
}

// Sound settings changed on an instrument may have chosen the audio CD: the
// Audio CD menu is built again and lists the tracks of the drive now set.
TEST_F(ScreenCommands, EditedSoundSettingsRebuildTheAudioCdMenu) {
  MakeScreen("Main.scr", u"Principal");
  const std::filesystem::path drive = sessiontest::DataRoot() / "cd";
  std::filesystem::create_directories(drive);
  for (int i = 1; i <= 3; ++i) std::ofstream(drive / ("Track" + std::to_string(i) + ".cda")) << "cd";
  CMainFrame* frame = OpenWindow(kSessionLive);
  CMenu* options = frame->GetMenu()->GetSubMenu(5);
  ASSERT_NE(options, nullptr);
  ASSERT_EQ(options->GetSubMenu(6)->GetMenuItemCount(), 1) << "the menu as the window was made";
  TheProgramFeedback().audioCdDrive = sessiontest::SuitePath(drive);
  TheSessionWindowGlobals().usesAudioCd = true;
  ASSERT_TRUE(frame->OpenScreenFile(u"Main.scr"));
  CProbeInstrument probe(frame, 2, {});
  frame->LoadInstrumentFeedback(&probe);
  frame->CloseScreenFile();
  EXPECT_FALSE(options->GetMenuState(6, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_EQ(options->GetSubMenu(6)->GetMenuItemCount(), 3);
  TheSessionWindowGlobals().usesAudioCd = false;
  TheProgramFeedback().audioCdDrive.Empty();
  frame->DestroyWindow();
}

// A new order keeps the shown screen: its number, mark and button follow
// it to its new place.
TEST_F(ScreenCommands, ReorderingKeepsTheShownScreen) {
  sessiontest::OpenClientDatabaseWith(7, u"Ortiz");
  // The order of a live session is kept in the client's Settings row.
  fixture::AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"), [](CRecSettings&) {});
  MakeScreen("a.scr", u"Alfa");
  MakeScreen("b.scr", u"Beta");
  MakeScreen("c.scr", u"Gamma");
  CMainFrame* frame = OpenWindow(kSessionLive);
  Enter(*frame, kReady);
  frame->m_nScreenCount = 3;
  frame->m_strScreenFiles[0] = u"a.scr";
  frame->m_strScreenFiles[1] = u"b.scr";
  frame->m_strScreenFiles[2] = u"c.scr";
  frame->m_nCurrentScreen = 1;
  frame->m_strScreenName = u"a.scr";
  // The buttons' tips as the session's load gave them.
  frame->m_pToolTip = std::make_unique<CToolTipCtrl>();
  ASSERT_TRUE(frame->m_pToolTip->Create(frame, 0));
  const char16_t* const loaded[] = {u"Alfa", u"Beta", u"Gamma", u"", u""};
  for (UINT i = 0; i < 5; ++i) frame->m_pToolTip->AddTool(&frame->m_wndToolBar, loaded[i], nullptr, kScreen1 + i);
  const auto tip = [&](int button) {
    CString text;
    frame->m_pToolTip->GetText(text, &frame->m_wndToolBar, kScreen1 + button);
    return text;
  };
  EXPECT_EQ(tip(0), u"Alfa");
  responder.OnDialog(CScreenOrder::IDD, [](HWND dialog) -> win32::ModalAnswer {
    dialogtest::Click(dialog, CScreenOrder::kCleanId);
    for (int left = 3; left > 0; --left) {  // the last listed first: c, b, a
      dialogtest::ClickRow(dialog, CScreenOrder::kScreensId, left - 1);
      dialogtest::Click(dialog, CScreenOrder::kAddId);
    }
    dialogtest::Click(dialog, IDOK);
    return std::nullopt;
  });
  frame->SendMessage(WM_COMMAND, kScreenOrder, 0);
  EXPECT_EQ(frame->m_strScreenFiles[0], u"c.scr");
  EXPECT_EQ(frame->m_strScreenFiles[2], u"a.scr");
  EXPECT_EQ(frame->m_nCurrentScreen, 3);
  EXPECT_EQ(frame->m_strScreenName, u"a.scr") << "not loaded again";
  EXPECT_EQ(frame->m_strScreenDescriptions[0], u"Gamma");
  // Each button's tip names the screen now in its place.
  EXPECT_EQ(tip(0), u"Gamma");
  EXPECT_EQ(tip(1), u"Beta");
  EXPECT_EQ(tip(2), u"Alfa");
  EXPECT_EQ(tip(3), LoadLangString(kScreen1 + 3));
  EXPECT_TRUE(frame->m_wndToolBar.IsButtonChecked(kScreen1 + 2));
  CMenu* menu = frame->GetMenu();
  EXPECT_TRUE(menu->GetMenuState(kScreen1 + 2, MF_BYCOMMAND) & MF_CHECKED);
  frame->m_strScreenName.Empty();
  frame->DestroyWindow();
}

}  // namespace

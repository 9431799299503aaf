// The session window as the launcher creates it: the whole creation on a
// data root made by code from the templates (a channel set with a virtual
// channel, three screens, a script, the client database and a recorded
// session folder), in every mode and kind of session.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "LauncherSupport.h"
#include "ProbeInstrument.h"
#include "ScopedEnvironment.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "StarterContentFiles.h"
#include "TestSet.h"
#include "datafiles/CInvisibleDialog.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelOffsetFile.h"
#include "datafiles/ContentComponentChecks.h"
#include "datafiles/SessionValues.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileStamping.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "win32/Hook.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionThread.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/DvdDrive.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/CCheckEncoderType.h"
#include "dialogs/CFilterFrequency.h"
#include "dialogs/CWarningDlg.h"
#include "dialogs/CVCSettings.h"
#include "export/CExportData.h"
#include "gdi/WindowDc.h"
#include "instruments/CSettingsInstrument.h"
#include "instruments/CTextInstrument.h"
#include "scripts/CProtocol.h"
#include "scripts/ScriptRunValues.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "session/DeliveryList.h"
#include "datafiles/GlobalOptions.h"
#include "session/ClientBrowserRunner.h"
#include "session/InternetProbe.h"
#include "session/ScreenBufferList.h"
#include "session/SessionDevices.h"
#include "review/SessionWindowIds.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "review/CReplayJumpTo.h"
#include "review/CShowStatistics.h"
#include "review/ReviewStatistics.h"
#include "session/CSelectIdenticalSession.h"
#include "session/CImpedanceChecking.h"
#include "session/CVivuVezizudoCalibration.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Profile.h"
#include "win32/Responder.h"
#include "win32/Utf.h"
#include "tools/upgrade/tests/OldScreens.h"
#include "tools/upgrade/tests/UpgradeTestSupport.h"

namespace {

namespace fs = std::filesystem;
using acqtest::FakeBridge;
using namespace sessionwnd;

constexpr int kCreationClient = 7;
constexpr int kCreationSession = 1;
constexpr int kSumAlgorithm = 1;

class SessionCreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment.Set("SDL_AUDIODRIVER", "dummy");
    TheReviewState() = ReviewState{};
    TheSessionWindowGlobals() = SessionWindowGlobals{};
    TheDeliveryList().Clear();
    TheScreenBufferList().Clear();
    TheHiddenInstruments().clear();
    GlobalOptions = TGlobalOptions{};
    acq::Acquisition().m_values.reviewDuration = 0.0f;
    sessiontest::FreshDataRoot();
    root = sessiontest::DataRoot();
    for (const char* folder : {"Channels", "Screens/Session", "Scripts", "Clients/7/Sess0001"})
      fs::create_directories(root / folder);
    sessionFolder = root / "Clients" / "7" / "Sess0001";
    FakeBridge::Instance().AddInput(1, 1, 256);
    WriteChannelSet();
    ASSERT_TRUE(WriteSessionFileTrailer(Copy("Settings.emp", root / "SettingsTemp.dat"), false, true));
    for (const char* name : {"One.scr", "Two.scr", "Three.scr"}) WriteScreen(name, 0);
    WriteScript();
    WriteClientDatabase();
    g_nCurrentClientID = kCreationClient;
    g_nCurrentSessionID = kCreationSession;
    g_nNumberOfEncoders = 1;
    g_nCurrentEncoderID = 3;
    Program().m_strCurrentChannelSetFile = u"Session.chs";
    Program().m_strCurrentScriptFile = u"walk.prt";
  }
  void TearDown() override {
    CMainFrame::s_reportedSoundVersion = 0;
    SetInternetProbe({});
    Program().m_dbLabels.Close();
    Program().m_dbClients.Close();
    Program().m_strCurrentChannelSetFile.Empty();
    Program().m_strCurrentScriptFile.Empty();
    acq::Acquisition().m_values.reviewDuration = 0.0f;
    GlobalOptions = TGlobalOptions{};
    TheReviewState() = ReviewState{};
    ClearMultiSettingsList();
    ClearSessionEventList();
  }

  static CString Copy(const char* name, const fs::path& target) {
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / name, target, fs::copy_options::overwrite_existing);
    return sessiontest::SuitePath(target);
  }

  // Input 1 of encoder 1 and virtual channel 101 computed from it, and the
  // rows a test adds.
  void WriteChannelSet(const std::function<void(const CString& path)>& more = {}) {
    const CString path = Copy("ChannelSets.emp", root / "Channels" / "Session.chs");
    fixture::AddRow<CRecPhysChan>(path, [](CRecPhysChan& r) {
      r.PChannelNumber = 1;
      r.EncoderNumber = 1;
      r.SensorType = 9;
      r.Description = u"input";
    });
    fixture::AddRow<CRecVirtChan>(path, [](CRecVirtChan& r) {
      r.VChannelNumber = 101;
      r.AlgorithmID = kSumAlgorithm;
      r.Input1 = 1;
      r.InputSamplingRate = r.SamplingRate = 256;
      r.Description = u"virtual";
    });
    fixture::AddRow<CRecAlgSettings>(path, [](CRecAlgSettings& r) { r.VChannelNumber = 101; });
    if (more) more(path);
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, path, true));
  }

  static constexpr COLORREF kScreenBackground = RGB(230, 240, 255);

  // A numeric read-out of channel 1 on a screen of the given review frame,
  // and the rows a test adds.
  void WriteScreen(const char* name, short reviewTimeFrame,
                   const std::function<void(const CString& path)>& more = {}) {
    const CString path = Copy("Screens.emp", root / "Screens" / "Session" / name);
    fixture::AddRow<CRecScreenInfo>(
        path,
        [&](CRecScreenInfo& r) {
          r.Description = CString(u"Screen ") + CString(name);
          r.Right = 640;
          r.Bottom = 480;
          r.DefaultTimeFrame = 5;
          r.ReviewTimeFrame = reviewTimeFrame;
          r.BackgroundType = TRUE;  // a plain colour
          r.BackgroundColor = static_cast<int>(kScreenBackground);
        },
        true);
    fixture::AddRow<CRecControlInfo>(path, [](CRecControlInfo& r) {
      r.ControlID = 3;
      r.Type = CTextInstrument::kNumeric;
      r.Left = 20;
      r.Top = 80;
      r.Width = 120;
      r.Height = 30;
    });
    fixture::AddRow<CRecTextInstr>(path, [](CRecTextInstr& r) { r.ControlID = 3; });
    fixture::AddRow<CRecNumericInfo>(path, [](CRecNumericInfo& r) {
      r.ControlID = 3;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"input";
    });
    if (more) more(path);
    TScreenFileInfo info;
    info.Description = CString(u"Screen ") + CString(name);
    ASSERT_TRUE(WriteScreenTrailer(info, path, true));
  }

  // A script of activities of one step each that shows "One.scr" (one
  // activity of 10 s unless told), and the working copy of the session that
  // runs it.
  void WriteScript(int activities = 1, float seconds = 10.0f) {
    const CString script = Copy("Protocols.emp", root / "Scripts" / "walk.prt");
    const CString copy = Copy("Protocol.emp", root / "Protocol.dat");
    fixture::AddRow<CRecProtocol>(
        script,
        [&](CRecProtocol& r) {
          r.Description = u"Walk";
          r.ChannelSet = u"Session.chs";
          r.NumberOfActivities = static_cast<short>(activities);
        },
        true);
    fixture::AddRow<CRecProtocolInfo>(copy, [&](CRecProtocolInfo& r) {
      r.ProtocolFileName = u"walk.prt";
      r.Duration = seconds * static_cast<float>(activities);
    });
    for (short n = 1; n <= activities; ++n) {
      fixture::AddRow<CRecActivity>(script, [&](CRecActivity& r) {
        r.ActivityNumber = n;
        r.Description = n == 1 ? CString(u"Walk") : CString(u"Walk ") + CString(std::to_string(n).c_str());
        r.NumberOfSteps = 1;
      });
      fixture::AddRow<CRecStep>(script, [&](CRecStep& r) {
        r.ActivityNumber = n;
        r.StepNumber = 1;
        r.InstrumentScreen = u"One.scr";
      });
      fixture::AddRow<CRecActivityCycles>(copy, [&](CRecActivityCycles& r) {
        r.ActivityNumber = n;
        r.NumberOfCycles = 1;
        r.ActivityDuration = seconds;
      });
      fixture::AddRow<CRecStepDurations>(copy, [&](CRecStepDurations& r) {
        r.ActivityNumber = n;
        r.StepNumber = 1;
        r.StepDuration = seconds;
        r.ScreenName = u"One.scr";
      });
    }
    ASSERT_EQ(StampScriptFile(script), stampDone);
    ASSERT_EQ(StampSessionProtocolFile(copy), stampDone);
  }

  void WriteClientDatabase() {
    const CString path = Copy("Main.emp", root / "csdb.qzr");
    fixture::AddRow<CRecSettings>(path, [](CRecSettings& r) {
      r.ODScreenNumber = 3;
      r.ODChannelSetFileName = u"Session.chs";
      r.ODScreen1FileName = u"One.scr";
      r.ODScreen2FileName = u"Two.scr";
      r.ODScreen3FileName = u"Three.scr";
      r.RRScreenNumber = 1;
      r.RRChannelSetFileName = u"Session.chs";
      r.RRScreen1FileName = u"One.scr";
      r.ShowVerificationOnStart = FALSE;
      r.TraceMode = TRUE;
    });
    fixture::AddRow<CRecSessions>(path, [](CRecSessions& r) {
      r.ClientID = kCreationClient;
      r.SessionID = kCreationSession;
      r.FileName = u"Session.chs";
      r.Screen1FileName = u"One.scr";
    });
    ASSERT_TRUE(Program().m_dbClients.Open(path));
  }

  template <class Fill>
  void EditSettingsRow(Fill fill) {
    CRecSettings row(&Program().m_dbClients);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false));
    row.Edit();
    fill(row);
    row.Update();
    row.Close();
  }

  // A recording of channel 1 in the session folder (or another).
  void Record(int blocks, const fs::path& into = {}) {
    const fs::path folder = into.empty() ? sessionFolder : into;
    CDBChannelSet recorder;
    acqtest::AddEncoder(recorder, 1, {{1, 256}});
    acqtest::ConnectLive(recorder);
    int error = 15000;
    CString message;
    ASSERT_EQ(recorder.CreateSessionDataFile(error, message, sessiontest::SuitePath(folder / "Session.dat")), 0);
    ASSERT_TRUE(recorder.Start(false));
    for (int k = 0; k < blocks; ++k) {
      FakeBridge::Instance().Produce(1);
      ASSERT_EQ(recorder.AcquireBlock(false, false), 0);
    }
    ASSERT_TRUE(recorder.Stop(false));
    ASSERT_TRUE(recorder.CloseDataFile(true, true));
    // The session's own copy of its script.
    fs::copy_file(root / "Protocol.dat", folder / "Protocol.dat", fs::copy_options::overwrite_existing);
    FakeBridge::Instance().Reset();
    FakeBridge::Instance().AddInput(1, 1, 256);
  }

  // Creates the window as the launcher does; the status it wrote.
  int Create(int mode, bool openDisplay, CMainFrame*& frame) {
    status = 0;
    frame = new CMainFrame(nullptr, openDisplay, mode, &status, 0, false, false, false, false);
    if (!frame->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 768), nullptr,
                       MAKEINTRESOURCE(kMenu)))
      frame = nullptr;
    return status;
  }

  // Closes the window and lets go of what its session held: the labels file
  // and the channel set's channels.
  void Close(CMainFrame* frame) {
    frame->DestroyWindow();
    Program().m_dbLabels.Close();
    set.RemoveAll(true);
  }

  // A general constant 501, "offset", of that value in the file at `path`.
  static void AddOffsetConstant(const CString& path, float value) {
    fixture::AddRow<CRecGeneralConstant>(path, [value](CRecGeneralConstant& r) {
      r.ConstantNumber = 501;
      r.Value = value;
      r.Description = u"offset";
    });
  }

  // Whether the tool bar offers Jump once a replay of the recording has
  // started and the user has paused it with the Pause menu item.
  bool JumpOfferedInAPausedReplay() {
    CMainFrame* frame = nullptr;
    EXPECT_EQ(Create(kSessionReplay, true, frame), 0);
    if (!frame) return false;
    frame->SendMessage(WM_COMMAND, kStartButton, 0);
    EXPECT_TRUE(frame->m_bRunning);
    frame->SendMessage(WM_COMMAND, kPauseMenu, 0);
    EXPECT_TRUE(frame->m_bPaused);
    const bool offered = frame->m_wndToolBar.IsButtonEnabled(kJump) != FALSE;
    // The replay's thread reads this test's channel set.
    acq::StopAcquisitionThread(true);
    frame->DestroyWindow();
    set.RemoveAll(true);
    return offered;
  }

  ScopedEnvironment environment;
  acqtest::FakeDevices fakes;
  CDBChannelSet set;
  BoundChannelSet bound{set};
  fs::path root, sessionFolder;
  int status = 0;
};

TEST_F(SessionCreationTest, EveryModeAndKindOfSessionOpens) {
  ASSERT_NO_FATAL_FAILURE(Record(48));
  for (int mode : {kSessionLive, kSessionReplay, kSessionReview}) {
    for (bool openDisplay : {true, false}) {
      const auto where = testing::Message() << "mode " << mode << " open display " << openDisplay;
      CMainFrame* frame = nullptr;
      EXPECT_EQ(Create(mode, openDisplay, frame), 0) << where;
      ASSERT_NE(frame, nullptr) << where;
      EXPECT_TRUE(frame->m_bInitialised) << where;
      EXPECT_FALSE(frame->m_bLaunchOptionC) << where;
      EXPECT_EQ(frame->m_strSessionFileName, u"Session.chs") << where;
      const bool scriptRun = !openDisplay && mode != kSessionReview;
      if (!scriptRun) {
        EXPECT_EQ(frame->GetScreenName(), u"One.scr") << where;
        EXPECT_EQ(frame->Instruments().size(), 1u) << where;
      }
      EXPECT_EQ((frame->m_wndProgress.GetStyle() & WS_VISIBLE) != 0, !openDisplay) << where;
      EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(1), scriptRun ? LoadLangString(670) : CString()) << where;
      EXPECT_TRUE(fs::exists(root / "Labels.dat") || mode == kSessionReplay) << where;
      Close(frame);
    }
  }
}

// A channel whose second input is a general constant: in a live session
// and in a replay it takes the constant's value from the working copy,
// which the window first writes into the channel's settings there.
TEST_F(SessionCreationTest, ALiveSessionOrReplayTakesTheWorkingCopysGeneralConstants) {
  ASSERT_NO_FATAL_FAILURE(WriteChannelSet([](const CString& path) {
    AddOffsetConstant(path, 1.0f);
    fixture::AddRow<CRecVirtChan>(path, [](CRecVirtChan& r) {
      r.VChannelNumber = 102;
      r.AlgorithmID = kSumAlgorithm;
      r.Input1 = 1;
      r.Input2 = 501;
      r.InputSamplingRate = r.SamplingRate = 256;
      r.Description = u"shifted";
    });
    fixture::AddRow<CRecAlgSettings>(path, [](CRecAlgSettings& r) { r.VChannelNumber = 102; });
  }));
  ASSERT_NO_FATAL_FAILURE(Record(48));
  const CString working = sessiontest::SuitePath(root / "SettingsTemp.dat");
  for (int mode : {kSessionLive, kSessionReplay}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(WriteSessionFileTrailer(Copy("Settings.emp", root / "SettingsTemp.dat"), false, true));
    AddOffsetConstant(working, 7.5f);
    fixture::AddRow<CRecVCSettings>(working, [](CRecVCSettings& r) {
      r.VChannelNumber = 102;
      r.AlgorithmID = kSumAlgorithm;
      r.Constant2 = 1.0f;
    });
    ASSERT_TRUE(WriteSessionFileTrailer(working, false, true));
    CMainFrame* frame = nullptr;
    ASSERT_EQ(Create(mode, true, frame), 0);
    ASSERT_NE(set.FindVirtChannel(102), nullptr);
    EXPECT_FLOAT_EQ(set.FindVirtChannel(102)->settableValue, 7.5f);
    Close(frame);
    CADODatabase settings;
    ASSERT_TRUE(settings.Open(working));
    CRecVCSettings row(&settings);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    ASSERT_EQ(row.GetRecordCount(), 1);
    EXPECT_FLOAT_EQ(row.Constant2, 7.5f) << "the working copy holds the value the session ran with";
    row.Close();
  }
}

// The labels file is the program's while a live or review window records
// markers under its labels; once the window closes nothing holds it open.
TEST_F(SessionCreationTest, ClosingTheWindowLetsTheLabelsFileGo) {
  ASSERT_NO_FATAL_FAILURE(Record(16));
  const auto heldOpen = [&] {
    const fs::path labels = fs::canonical(root / "Labels.dat");
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (fs::read_symlink(fd.path(), error) == labels) return true;
    }
    return false;
  };
  for (int mode : {kSessionLive, kSessionReview}) {
    SCOPED_TRACE(mode == kSessionLive ? "live" : "review");
    CMainFrame* frame = nullptr;
    ASSERT_EQ(Create(mode, true, frame), 0);
    EXPECT_TRUE(heldOpen());
    win32::ScriptedResponder responder;
    responder.OnMessageBox(std::u16string(LoadLangString(351).GetString()), IDOK);
    frame->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(heldOpen());
    frame->DestroyWindow();
    set.RemoveAll(true);
  }
}

// The time frame chosen while the session was open is the screen's own
// when the window closes, as a switch to another screen keeps it.
TEST_F(SessionCreationTest, ClosingTheWindowKeepsTheTimeFrameInTheScreen) {
  ASSERT_NO_FATAL_FAILURE(Record(16));
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionLive, true, frame), 0);
  CComboBox& combo = frame->m_wndTimeFrameCombo;
  constexpr UINT kTenSeconds = 33070;
  int chosen = -1;
  for (int i = 0; i < combo.GetCount() && chosen < 0; ++i)
    if (combo.GetItemData(i) == kTenSeconds) chosen = i;
  ASSERT_GE(chosen, 0);
  combo.SetCurSel(chosen);
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(kTimeFrameCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
  win32::ScriptedResponder responder;
  responder.OnMessageBox(std::u16string(LoadLangString(351).GetString()), IDOK);
  frame->SendMessage(WM_CLOSE, 0, 0);
  frame->DestroyWindow();
  set.RemoveAll(true);
  CADODatabase screen;
  ASSERT_TRUE(screen.Open(sessiontest::SuitePath(root / "Screens" / "Session" / "One.scr")));
  CRecScreenInfo info(&screen, false);
  ASSERT_TRUE(CADORecordset::OpenTableChecked(&info, true));
  EXPECT_EQ(info.DefaultTimeFrame, 10);
}

// The starter content's screens in the session window as it shows each of
// them: sized to the screen's rectangle, every instrument of the screen
// lies inside the window's instrument area, under its bars.
TEST_F(SessionCreationTest, EveryStarterScreenFitsTheSessionWindowsInstrumentArea) {
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionLive, true, frame), 0);
  ASSERT_NE(frame, nullptr);
  int screens = 0;
  for (const auto& entry : fs::recursive_directory_iterator(starter::kContent / "Screens")) {
    if (entry.path().extension() != ".scr") continue;
    SCOPED_TRACE(entry.path().string());
    ++screens;
    CADODatabase database;
    ASSERT_TRUE(database.Open(sessiontest::SuitePath(entry.path())));
    CRecScreenInfo info(&database, true);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&info, true));
    frame->MoveWindow(info.Left, info.Top, info.Right - info.Left, info.Bottom - info.Top);
    info.Close();
    const CRect area = frame->InstrumentAreaRect();
    CRecControlInfo controls(&database);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&controls, true));
    for (; !controls.IsEOF(); controls.MoveNext()) {
      const CRect place(controls.Left, controls.Top, controls.Left + controls.Width, controls.Top + controls.Height);
      EXPECT_TRUE(place.left >= area.left && place.top >= area.top && place.right <= area.right &&
                  place.bottom <= area.bottom)
          << "instrument " << controls.ControlID << " at " << place.left << "," << place.top << " to " << place.right
          << "," << place.bottom << " in an area of " << area.Width() << " x " << area.Height();
    }
    controls.Close();
    database.Close();
  }
  EXPECT_GE(screens, 30);
  frame->DestroyWindow();
}

// The launcher's session window: opened over a disabled launcher, and the
// launcher given back with its buttons when it closes without a restart.
constexpr int kLauncherButtons[] = {CFocuslineDlg::kDatabaseButton,  CFocuslineDlg::kOpenDisplayButton,
                                    CFocuslineDlg::kScriptButton,    CFocuslineDlg::kQuickStartButton,
                                    CFocuslineDlg::kDownloadOptionsButton, CFocuslineDlg::kExitButton};

int VisibleLauncherButtons(CFocuslineDlg& launcher) {
  int visible = 0;
  for (int id : kLauncherButtons) visible += launcher.GetDlgItem(id)->IsWindowVisible() ? 1 : 0;
  return visible;
}

TEST_F(SessionCreationTest, TheLauncherOpensItOverItselfDisabledAndGetsItsButtonsBackWithoutARestart) {
  win32::ScriptedResponder responder;
  sessiontest::RunLauncher(responder, [](CFocuslineDlg& launcher) {
    launcher.ShowLauncherButtons(false);
    EXPECT_EQ(VisibleLauncherButtons(launcher), 0);
    ASSERT_TRUE(launcher.OpenSessionWindow(true, kSessionLive, 0, false, false, false));
    ASSERT_NE(launcher.m_hSessionWindow, nullptr);
    EXPECT_TRUE(::IsWindowVisible(launcher.m_hSessionWindow));
    EXPECT_EQ(CMainFrame::GetSessionWindowHandle(), launcher.m_hSessionWindow);
    EXPECT_FALSE(launcher.IsWindowEnabled());

    TheSessionDeviceState().calibrationCreated = true;
    launcher.OnSessionWindowClosed();
    EXPECT_EQ(launcher.m_hSessionWindow, nullptr);
    EXPECT_TRUE(launcher.IsWindowEnabled());
    EXPECT_EQ(VisibleLauncherButtons(launcher), 6);
    EXPECT_EQ(::GetFocus(), launcher.GetDlgItem(CFocuslineDlg::kExitButton)->m_hWnd);
    EXPECT_FALSE(TheSessionDeviceState().calibrationCreated);
    EXPECT_TRUE(launcher.m_bReleaseTimerStarted);
    // The release timer takes the closed window's object away.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (launcher.m_pSessionWindow != nullptr && std::chrono::steady_clock::now() < end) {
      PumpWaitingMessages();
      Sleep(10);
    }
    EXPECT_EQ(launcher.m_pSessionWindow, nullptr);
    EXPECT_EQ(CMainFrame::Current(), nullptr);
  });
}

// A review after a save: the working settings name three review screens,
// which are checked and kept in the Settings row with two empty names.
TEST_F(SessionCreationTest, TheLaunchersReviewRestartTakesTheRecordedReviewScreens) {
  ASSERT_NO_FATAL_FAILURE(Record(48));
  const CString working = sessiontest::SuitePath(root / "SettingsTemp.dat");
  fixture::AddRow<CRecSessionSettings>(working, [](CRecSessionSettings& row) {
    row.ODChannelSetFileName = u"Session.chs";
    row.RRChannelSetFileName = u"Session.chs";
    row.RRScreenNumber = 3;
    row.RRScreen1FileName = u"One.scr";
    row.RRScreen2FileName = u"Two.scr";
    row.RRScreen3FileName = u"Three.scr";
  });
  ASSERT_TRUE(WriteSessionFileTrailer(working, false, true));
  EditSettingsRow([](CRecSettings& row) { row.RRScreen4FileName = u"Old.scr"; });
  win32::ScriptedResponder responder;
  sessiontest::RunLauncher(responder, [](CFocuslineDlg& launcher) {
    launcher.m_bOpenDisplaySession = true;
    launcher.m_bRestartRequested = true;
    launcher.m_nRestartMode = 2;
    launcher.OnSessionWindowClosed();
    EXPECT_NE(launcher.m_hSessionWindow, nullptr);
    EXPECT_FALSE(launcher.m_bRestartRequested);
    CRecSettings row(&Program().m_dbClients);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    EXPECT_EQ(row.RRScreenNumber, 3);
    EXPECT_EQ(row.RRScreen3FileName, CString(u"Three.scr"));
    EXPECT_TRUE(row.RRScreen4FileName.IsEmpty());
    EXPECT_EQ(row.RRChannelSetFileName, CString(u"Session.chs"));
    row.Close();
    if (launcher.m_pSessionWindow) launcher.m_pSessionWindow->DestroyWindow();
    launcher.m_pSessionWindow = nullptr;
    launcher.OnSessionWindowClosed();
  });
}


// A working copy whose review settings table is of an older layout: the
// launcher tells it, in a box it owns, as the session's "Settings.dat", and
// no session window opens.
TEST_F(SessionCreationTest, AReviewRestartOnAnOutdatedWorkingCopyIsToldOnTheLauncher) {
  ASSERT_NO_FATAL_FAILURE(Record(48));
  {
    CADODatabase working;
    ASSERT_TRUE(working.Open(sessiontest::SuitePath(root / "SettingsTemp.dat")));
    ASSERT_TRUE(working.Execute(_T("DROP TABLE SessionSettings")));
  }
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Settings.dat", IDOK);
  sessiontest::RunLauncher(responder, [&](CFocuslineDlg& launcher) {
    launcher.m_bOpenDisplaySession = true;
    launcher.m_bRestartRequested = true;
    launcher.m_nRestartMode = 2;
    launcher.OnSessionWindowClosed();
    EXPECT_EQ(launcher.m_hSessionWindow, nullptr);
    std::vector<win32::ModalRequest> boxes;
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(u": Settings.dat "), std::u16string::npos);
    EXPECT_EQ(boxes[0].window, launcher.m_hWnd);
  });
}

// A review set on another channel set than the recording's: the working
// settings are built again for it, with the seeds of the session's own
// settings, and the review opens on its screens.
TEST_F(SessionCreationTest, AReviewRestartOnAnotherChannelSetRebuildsTheWorkingSettingsFromTheSession) {
  ASSERT_NO_FATAL_FAILURE(Record(48));
  fs::copy_file(root / "Channels" / "Session.chs", root / "Channels" / "Review.chs");
  fs::create_directories(root / "Screens" / "Review");
  fs::copy_file(root / "Screens" / "Session" / "One.scr", root / "Screens" / "Review" / "One.scr");
  fs::copy_file(root / "SettingsTemp.dat", sessionFolder / "Settings.dat");
  const CString working = sessiontest::SuitePath(root / "SettingsTemp.dat");
  fixture::AddRow<CRecSessionSettings>(working, [](CRecSessionSettings& row) {
    row.ODChannelSetFileName = u"Session.chs";
    row.RRChannelSetFileName = u"Review.chs";
    row.RRScreenNumber = 1;
    row.RRScreen1FileName = u"One.scr";
  });
  ASSERT_TRUE(WriteSessionFileTrailer(working, false, true));
  const auto before = fs::last_write_time(root / "SettingsTemp.dat");
  win32::ScriptedResponder responder;
  sessiontest::RunLauncher(responder, [&](CFocuslineDlg& launcher) {
    launcher.m_bOpenDisplaySession = true;
    launcher.m_bRestartRequested = true;
    launcher.m_nRestartMode = 2;
    launcher.OnSessionWindowClosed();
    EXPECT_NE(launcher.m_hSessionWindow, nullptr) << "the review opens";
    EXPECT_TRUE(g_bWorkingSettingsChanged);
    EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(u"Review.chs"));
    EXPECT_NE(fs::last_write_time(root / "SettingsTemp.dat"), before) << "the working settings are built again";
    if (launcher.m_pSessionWindow) launcher.m_pSessionWindow->DestroyWindow();
    launcher.m_pSessionWindow = nullptr;
    launcher.OnSessionWindowClosed();
  });
}

// The texts of the wait boxes closed on this thread while the hook below
// is set.
std::vector<std::u16string>& WaitBoxesClosed() {
  static std::vector<std::u16string> closed;
  return closed;
}

LRESULT CALLBACK RecordClosingWaitBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_DESTROYWND) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    if (HWND message = ::GetDlgItem(window, CWarningDlg::kMessageId); message && ::GetParent(message) == window) {
      TCHAR text[512] = {};
      ::GetWindowText(message, text, 512);
      WaitBoxesClosed().push_back(text);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A session the browser hands back opens with the DVD zoom flag of the
// screens it is shown on: the open-display screens for a replay, the review
// screens for a review, and for a script replay what the launcher's own
// check of the working script finds behind its wait box, whatever an
// earlier check had left.
TEST_F(SessionCreationTest, TheBrowsersSessionOpensWithTheZoomFlagOfItsScreens) {
  ASSERT_NO_FATAL_FAILURE(Record(48));
  WriteScreen("Two.scr", 0, [](const CString& path) {
    fixture::AddRow<CRecDVDInstrument>(path, [](CRecDVDInstrument& r) { r.ZoomActionSource = 1; });
  });
  struct Case {
    int mode;
    bool openDisplay;
    const char16_t* reviewScreen;
    bool scriptZoom;  // what an earlier script check had left
    bool zoom;
  };
  const Case cases[] = {
      {kSessionReplay, true, u"One.scr", false, true},  // "Two.scr" is the second open-display screen
      {kSessionReview, true, u"One.scr", true, false},  {kSessionReview, true, u"Two.scr", false, true},
      {kSessionReplay, false, u"One.scr", true, false}, {kSessionReplay, false, u"Two.scr", false, true},
  };
  const ClientBrowserRunner browser = TheClientBrowserRunner();
  win32::ScriptedResponder responder;
  // A wait box whose worker ends before the thread first goes idle is never
  // handed to the responder: the boxes are told as they close.
  responder.OnDialog(CWarningDlg::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; });
  std::vector<std::u16string>& waits = WaitBoxesClosed();
  const HHOOK watch = SetWindowsHookEx(WH_CBT, RecordClosingWaitBox, nullptr, GetCurrentThreadId());
  sessiontest::RunLauncher(responder, [&](CFocuslineDlg& launcher) {
    for (const Case& c : cases) {
      const auto where = testing::Message() << "mode " << c.mode << " open display " << c.openDisplay << " review "
                                            << CString(c.reviewScreen);
      EditSettingsRow([&](CRecSettings& row) { row.RRScreen1FileName = c.reviewScreen; });
      {
        // The working script's step shows the case's screen.
        CADODatabase working;
        ASSERT_TRUE(working.Open(sessiontest::SuitePath(root / "Protocol.dat")));
        ASSERT_TRUE(working.Execute(CString(u"UPDATE StepDurations SET ScreenName = '") + c.reviewScreen + u"'"));
      }
      g_SessionMediaNeeds = TSessionMediaNeeds{};
      g_SessionMediaNeeds.dvdZoomSource = c.scriptZoom;
      TheClientBrowserRunner() = [&](CWnd*) { return ClientBrowserAnswer{true, c.mode, c.openDisplay}; };
      waits.clear();
      launcher.SendMessage(WM_COMMAND, CFocuslineDlg::kDatabaseCommand, 0);
      const bool scriptReplay = c.mode == kSessionReplay && !c.openDisplay;
      EXPECT_EQ(waits, scriptReplay ? std::vector<std::u16string>{std::u16string(LoadLangString(2634).GetString())} : std::vector<std::u16string>{})
          << where;
      auto* frame = static_cast<CMainFrame*>(launcher.m_pSessionWindow);
      ASSERT_NE(frame, nullptr) << where;
      EXPECT_EQ(frame->m_bLaunchOptionA, c.zoom) << where;
      frame->DestroyWindow();
      launcher.m_pSessionWindow = nullptr;
      launcher.OnSessionWindowClosed();
    }
  });
  UnhookWindowsHookEx(watch);
  TheClientBrowserRunner() = browser;
  g_SessionMediaNeeds = TSessionMediaNeeds{};
}

// The browser's session opens on its screens whatever media files their
// components name: they are not looked for on this road. Without a
// disc in a drive the session is opened as one without a DVD, so a replay
// whose screen holds a DVD instrument offers the DVD's start options once
// that screen shows, as any such session does.
TEST_F(SessionCreationTest, TheBrowsersSessionOpensOnItsScreensWithoutLookingForTheirMedia) {
  ASSERT_NO_FATAL_FAILURE(Record(48));
  WriteScreen("Media.scr", 0, [](const CString& path) {
    fixture::AddRow<CRecComponents>(path, [](CRecComponents& r) { r.FileName = u"Gone.mp3"; });
    fixture::AddRow<CRecDVDInstrument>(path, [](CRecDVDInstrument& r) { r.ZoomActionSource = 0; });
  });
  EditSettingsRow([](CRecSettings& row) {
    row.ODScreenNumber = 1;
    row.ODScreen1FileName = u"Media.scr";
    row.RRScreen1FileName = u"Media.scr";
  });
  const DvdSystem drives = DvdSystemSources();
  // A machine without optical drives.
  DvdSystemSources().cdromInfo = (root / "no-cdrom-info").string();
  DvdSystemSources().blockDevices = (root / "no-block-devices").string();
  const ClientBrowserRunner browser = TheClientBrowserRunner();
  win32::ScriptedResponder responder;
  sessiontest::RunLauncher(responder, [&](CFocuslineDlg& launcher) {
    for (const int mode : {kSessionReplay, kSessionReview}) {
      TheClientBrowserRunner() = [&](CWnd*) { return ClientBrowserAnswer{true, mode, true}; };
      const size_t before = responder.Requests().size();
      launcher.SendMessage(WM_COMMAND, CFocuslineDlg::kDatabaseCommand, 0);
      for (size_t i = before; i < responder.Requests().size(); ++i)
        ADD_FAILURE() << "mode " << mode << ": " << win32::DescribeModalRequest(responder.Requests()[i]);
      auto* frame = static_cast<CMainFrame*>(launcher.m_pSessionWindow);
      ASSERT_NE(frame, nullptr) << "mode " << mode;
      if (mode == kSessionReplay) {
        CMenu* options = frame->GetMenu()->GetSubMenu(5);
        ASSERT_NE(options, nullptr);
        constexpr UINT kStartOptionsItem = 3;
        EXPECT_EQ(options->GetMenuState(kStartOptionsItem, MF_BYPOSITION) & MF_GRAYED, 0u);
      }
      frame->DestroyWindow();
      launcher.m_pSessionWindow = nullptr;
      launcher.OnSessionWindowClosed();
    }
  });
  TheClientBrowserRunner() = browser;
  DvdSystemSources() = drives;
}

// Without a readable Settings table the browser's session does not open,
// whatever its kind: the table is told, and a script replay stops before
// its script is checked.
TEST_F(SessionCreationTest, ABrowsedSessionDoesNotOpenWithoutTheSettingsTable) {
  ASSERT_NO_FATAL_FAILURE(Record(48));
  const ClientBrowserRunner browser = TheClientBrowserRunner();
  win32::ScriptedResponder responder;
  responder.OnDialog(CWarningDlg::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; });
  responder.OnMessageBox(u"", IDOK);
  std::vector<std::u16string>& waits = WaitBoxesClosed();
  const HHOOK watch = SetWindowsHookEx(WH_CBT, RecordClosingWaitBox, nullptr, GetCurrentThreadId());
  sessiontest::RunLauncher(responder, [&](CFocuslineDlg& launcher) {
    ASSERT_TRUE(Program().m_dbClients.Execute(_T("DROP TABLE Settings")));
    const struct {
      int mode;
      bool openDisplay;
    } cases[] = {{kSessionReplay, true}, {kSessionReview, true}, {kSessionReplay, false}};
    for (const auto& c : cases) {
      const auto where = testing::Message() << "mode " << c.mode << " open display " << c.openDisplay;
      TheClientBrowserRunner() = [&](CWnd*) { return ClientBrowserAnswer{true, c.mode, c.openDisplay}; };
      waits.clear();
      const size_t before = responder.Requests().size();
      launcher.SendMessage(WM_COMMAND, CFocuslineDlg::kDatabaseCommand, 0);
      EXPECT_EQ(launcher.m_pSessionWindow, nullptr) << where;
      EXPECT_TRUE(waits.empty()) << where;
      EXPECT_GT(responder.Requests().size(), before) << where;
      if (launcher.m_pSessionWindow != nullptr) {
        launcher.m_pSessionWindow->DestroyWindow();
        launcher.m_pSessionWindow = nullptr;
        launcher.OnSessionWindowClosed();
      }
    }
  });
  UnhookWindowsHookEx(watch);
  TheClientBrowserRunner() = browser;
}

// A session the launcher opened without a DVD whose screen holds a DVD
// instrument offers the DVD's start options once that screen shows.
TEST_F(SessionCreationTest, AScreenWithADvdInstrumentOffersTheStartOptions) {
  WriteScreen("One.scr", 0, [](const CString& path) {
    fixture::AddRow<CRecDVDInstrument>(path, [](CRecDVDInstrument& r) { r.ZoomActionSource = 0; });
  });
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionLive, true, frame), 0);
  CMenu* options = frame->GetMenu()->GetSubMenu(5);
  ASSERT_NE(options, nullptr);
  constexpr UINT kStartOptionsItem = 3;
  EXPECT_EQ(options->GetMenuState(kStartOptionsItem, MF_BYPOSITION) & MF_GRAYED, 0u);
  Close(frame);
}

// What each mode leaves of menu 1005, by command; the Session submenu's
// positions shift as its separators and Replay Speed go.
TEST_F(SessionCreationTest, TheMenuKeepsWhatTheModeCanUse) {
  ASSERT_NO_FATAL_FAILURE(Record(48));
  const struct {
    int mode;
    bool start, freeze, autoPause, sessionInfo, reports, loadIdentical, restore, replaySpeed;
    int sessionItems;
  } cases[] = {
      {kSessionLive, true, true, true, false, false, false, false, false, 9},
      {kSessionReplay, true, false, false, true, false, true, false, true, 10},
      {kSessionReview, false, false, false, true, true, true, true, false, 7},
  };
  for (const auto& c : cases) {
    const auto where = testing::Message() << "mode " << c.mode;
    CMainFrame* frame = nullptr;
    ASSERT_EQ(Create(c.mode, true, frame), 0) << where;
    CMenu* menu = frame->GetMenu();
    auto has = [menu](UINT command) { return menu->GetMenuState(command, MF_BYCOMMAND) != static_cast<UINT>(-1); };
    EXPECT_EQ(has(kStart), c.start) << where;
    EXPECT_EQ(has(kFreezeMenu), c.freeze) << where;
    EXPECT_EQ(has(kAutoPause), c.autoPause) << where;
    EXPECT_EQ(has(kSessionInfo), c.sessionInfo) << where;
    EXPECT_EQ(has(kSessionNotes), c.sessionInfo) << where;
    EXPECT_EQ(has(kHrvReport), c.reports) << where;
    EXPECT_EQ(has(kLoadIdentical), c.loadIdentical) << where;
    EXPECT_EQ(has(kRestoreGraph), c.restore) << where;
    EXPECT_EQ(has(32940), c.replaySpeed) << where;
    EXPECT_TRUE(has(kSensorLocations)) << where;
    EXPECT_EQ(menu->GetSubMenu(1)->GetMenuItemCount(), c.sessionItems) << where;
    const bool sound = (menu->GetMenuState(kSound, MF_BYCOMMAND) & MF_GRAYED) == 0;
    EXPECT_EQ(sound, c.mode != kSessionReview) << where;
    EXPECT_NE(menu->GetMenuState(kReportHtml, MF_BYCOMMAND) & MF_CHECKED, 0u) << where;
    Close(frame);
  }
}

// A review's Session menu: the session's information, then the text, Excel
// and HRV reports, in that order.
TEST_F(SessionCreationTest, TheReviewSessionMenuListsTheTextExcelAndHrvReportsInThatOrder) {
  ASSERT_NO_FATAL_FAILURE(Record(48));
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReview, true, frame), 0);
  CMenu* session = frame->GetMenu()->GetSubMenu(1);
  std::vector<UINT> items;
  for (int position = 0; position < session->GetMenuItemCount(); ++position)
    items.push_back(session->GetMenuItemID(position));
  EXPECT_EQ(items, (std::vector<UINT>{kSessionInfo, kSessionNotes, kSensorLocations, 0, kTextReport, kExcelReport,
                                      kHrvReport}));
  Close(frame);
}

// A replay opens at the recording's own speed, and its Replay Speed menu
// says so before the user picks any speed.
TEST_F(SessionCreationTest, AReplayOpensWithTheNormalSpeedCheckedInItsMenu) {
  ASSERT_NO_FATAL_FAILURE(Record(16));
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReplay, true, frame), 0);
  CMenu* menu = frame->GetMenu();
  const UINT speeds[] = {32939, 32940, 32941, 32942, 32943};
  for (UINT speed : speeds)
    EXPECT_EQ((menu->GetMenuState(speed, MF_BYCOMMAND) & MF_CHECKED) != 0, speed == 32940) << speed;
  CString shown;
  frame->m_wndSpeedCombo.GetLBText(frame->m_wndSpeedCombo.GetCurSel(), shown);
  EXPECT_EQ(shown, CString(u"1 x"));
  frame->DestroyWindow();
  set.RemoveAll(true);
}

TEST_F(SessionCreationTest, AScriptSessionGreysTheScreensAndDropsTheScreenEdits) {
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionLive, false, frame), 0);
  CMenu* menu = frame->GetMenu();
  EXPECT_NE(menu->GetMenuState(2, MF_BYPOSITION) & MF_GRAYED, 0u);
  EXPECT_EQ(menu->GetMenuState(kEditScreen, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(menu->GetMenuState(kNewScreen, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_NE(menu->GetMenuState(kTrace, MF_BYCOMMAND) & MF_CHECKED, 0u) << "the client's trace mode";
  frame->DestroyWindow();
}

// Three screens of the settings row enable their three buttons, each with
// the screen's description as its tip; showing the third checks its item.
TEST_F(SessionCreationTest, TheScreensOfTheSettingsRowHaveTheirButtonsAndShowByNumber) {
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionLive, true, frame), 0);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(frame->m_wndToolBar.IsButtonEnabled(static_cast<int>(kScreen1) + i) != FALSE, i < 3) << i;
  EXPECT_NE(frame->m_wndToolBar.IsButtonChecked(kScreen1), FALSE);
  EXPECT_EQ(frame->m_strScreenDescriptions[1], u"Screen Two.scr");
  frame->m_nCurrentScreen = 3;
  ASSERT_TRUE(frame->ShowCurrentScreen(false));
  EXPECT_EQ(frame->GetScreenName(), u"Three.scr");
  CMenu* menu = frame->GetMenu();
  EXPECT_NE(menu->GetMenuState(32802, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(menu->GetMenuState(32800, MF_BYCOMMAND) & MF_CHECKED, 0u);
  CString caption;
  frame->GetWindowText(caption);
  EXPECT_TRUE(std::u16string(caption.GetString()).ends_with(u". Pantalla: Screen Three.scr"))
      << win32::ToUtf8(caption.GetString());
  EXPECT_EQ(frame->WiredInputCount(), 1);
  frame->DestroyWindow();
}

// A screen an earlier version wrote is upgraded by the real utilities from
// the program folder when the window shows it, and then shows the
// instruments the upgraded tables describe.
TEST_F(SessionCreationTest, AnOldScreenIsUpgradedWhenShownAndShowsItsInstruments) {
  const fs::path old = root / "Screens" / "Session" / "Three.scr";
  for (const std::string& failure : upgradetest::MakeOldScreen(fs::path(AURELON_PROGRAM_DIR) / "Screens.emp", old))
    ADD_FAILURE() << failure;
  const CString appFolder = g_strAppFolder;
  g_strAppFolder = sessiontest::SuitePath(AURELON_PROGRAM_DIR);
  const int showAutoModify = g_nShowAutoModifyMessage;
  g_nShowAutoModifyMessage = 0;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK).OnDialog(CInvisibleDialog::IDD, IDCANCEL);
  CMainFrame* frame = nullptr;
  const int created = Create(kSessionLive, true, frame);
  if (frame) {
    frame->m_nCurrentScreen = 3;
    EXPECT_TRUE(frame->ShowCurrentScreen(false));
  }
  g_strAppFolder = appFolder;
  g_nShowAutoModifyMessage = showAutoModify;
  ASSERT_EQ(created, 0);
  // The old Flash movie is looked for as the video it was renamed to, which
  // this data root does not hold: the only box shown.
  std::vector<std::string> boxes;
  for (const win32::ModalRequest& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(win32::ToUtf8(request.text));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].ends_with(": Waves.avi")) << boxes[0];
  EXPECT_EQ(frame->GetScreenName(), u"Three.scr");
  const upgradetest::TrailerHeader trailer = upgradetest::LastBlock(old, 2084);
  EXPECT_EQ(trailer.tag, kScreenTrailerTag);
  EXPECT_EQ(trailer.version, kCurrentEngineMark + kUpgradedScreenVersion);
  // The old Flash row came back as a video animation, the bar as itself.
  ASSERT_EQ(frame->Instruments().size(), 2u);
  CInstrument* animation = frame->FindInstrument(-1, 1, true);
  CInstrument* bar = frame->FindInstrument(-1, 2, true);
  ASSERT_NE(animation, nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(animation->GetInstrumentType(), 8);
  EXPECT_EQ(bar->GetInstrumentType(), 3);
  EXPECT_EQ(sessiontest::ReadFile(root / "screens.log"), "");
  EXPECT_EQ(sessiontest::ReadFile(root / "versions.log"), "");
  frame->DestroyWindow();
}

// A review whose row names no screen does not open; the launcher reports it.
TEST_F(SessionCreationTest, AReviewWithoutScreensDoesNotOpen) {
  ASSERT_NO_FATAL_FAILURE(Record(16));
  EditSettingsRow([](CRecSettings& r) { r.RRScreenNumber = 0; });
  CMainFrame* frame = nullptr;
  EXPECT_EQ(Create(kSessionReview, true, frame), -1);
  EXPECT_EQ(frame, nullptr);
}

// A session window that cannot be made gives the launcher back with its
// buttons; text 722 says so unless the window has told the user itself
// (status 2: the encoder confirmation was cancelled).
TEST_F(SessionCreationTest, AFailedWindowIsToldByTheLauncherUnlessItToldTheUserItself) {
  struct Case {
    const char* what;
    int protocol;
    unsigned soundVersion;
    size_t boxes;  // the last one the launcher's, if any
  };
  const Case cases[] = {
      {"the encoder confirmation cancelled", 2, 0, 0},
      {"a sound library too old (text 1051, then 722)", 1, 0x43602, 2},
  };
  EditSettingsRow([](CRecSettings& r) { r.ChannelSetEncoderID = 4; });
  for (const Case& c : cases) {
    g_nCurrentEncoderProtocol = c.protocol;
    CMainFrame::s_reportedSoundVersion = c.soundVersion;
    win32::ScriptedResponder responder;
    responder.OnDialog(CCheckEncoderType::IDD, IDCANCEL);
    responder.OnMessageBox(u"", IDOK);
    size_t before = 0;
    sessiontest::RunLauncher(responder, [&](CFocuslineDlg& launcher) {
      launcher.ShowLauncherButtons(false);
      before = responder.Requests().size();
      EXPECT_FALSE(launcher.OpenSessionWindow(true, kSessionLive, 0, false, false, false)) << c.what;
      EXPECT_EQ(launcher.m_hSessionWindow, nullptr) << c.what;
      EXPECT_TRUE(launcher.IsWindowEnabled()) << c.what;
      EXPECT_EQ(VisibleLauncherButtons(launcher), 6) << c.what;
    });
    std::vector<std::u16string> boxes;
    for (size_t i = before; i < responder.Requests().size(); ++i)
      if (responder.Requests()[i].kind == win32::ModalKind::MessageBox) boxes.push_back(responder.Requests()[i].text);
    ASSERT_EQ(boxes.size(), c.boxes) << c.what;
    if (!boxes.empty()) EXPECT_EQ(boxes.back(), std::u16string(LoadLangString(722).GetString())) << c.what;
  }
  CMainFrame::s_reportedSoundVersion = 0;
}

// Protocol 2 asks the user to confirm the encoders unless the row holds
// this session's and asks not to; Cancel closes without the launcher's
// message.
TEST_F(SessionCreationTest, TheEncoderConfirmationIsAskedWhenTheEncodersChangedAndCancelEndsQuietly) {
  g_nCurrentEncoderProtocol = 2;
  EditSettingsRow([](CRecSettings& r) {
    r.NumberOfEncoders = 1;
    r.EncoderProtocolID = 2;
    r.ChannelSetEncoderID = 3;
  });
  CMainFrame* frame = nullptr;
  {
    win32::ScriptedResponder unexpected;
    EXPECT_EQ(Create(kSessionLive, true, frame), 0) << "the same encoders: nothing asked";
    EXPECT_TRUE(unexpected.Requests().empty());
    Close(frame);
  }
  EditSettingsRow([](CRecSettings& r) { r.ChannelSetEncoderID = 4; });
  win32::ScriptedResponder responder;
  responder.OnDialog(CCheckEncoderType::IDD, IDCANCEL);
  EXPECT_EQ(Create(kSessionLive, true, frame), 2);
  EXPECT_EQ(frame, nullptr);
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].kind, win32::ModalKind::Dialog);
}

// Any other protocol records the session's encoders in the row.
TEST_F(SessionCreationTest, OtherProtocolsRecordTheEncodersWithoutAsking) {
  g_nCurrentEncoderProtocol = 1;
  g_nNumberOfEncoders = 3;
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionLive, true, frame), 0);
  EXPECT_EQ(frame->m_nEncoderIds[0], 3);
  EXPECT_EQ(frame->m_nEncoderIds[2], 3);
  EXPECT_EQ(frame->m_nEncoderIds[3], -1);
  frame->DestroyWindow();
}

TEST_F(SessionCreationTest, ASoundLibraryOlderThanRequiredEndsTheCreation) {
  CMainFrame::s_reportedSoundVersion = 0x43602;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(std::u16string(LoadLangString(1051)), IDOK);
  CMainFrame* frame = nullptr;
  EXPECT_EQ(Create(kSessionLive, true, frame), -1);
  ASSERT_EQ(responder.Requests().size(), 1u);
  const std::u16string text = responder.Requests()[0].text;
  EXPECT_NE(text.find(u"FMOD 00043602."), std::u16string::npos);
  EXPECT_NE(text.find(u"requiere 00043603."), std::u16string::npos);
  EXPECT_EQ(TheProgramFeedback().system, nullptr);
}

// The window with its bars, status bar and first screen, for a look.
TEST_F(SessionCreationTest, TheCreatedWindowIsRenderedWithItsScreen) {
  CMainFrame* frame = nullptr;
  TheReviewState().splitterPresent = true;  // left by an earlier screen
  ASSERT_EQ(Create(kSessionLive, true, frame), 0);
  EXPECT_FALSE(TheReviewState().splitterPresent);
  EXPECT_NE(frame->SendMessage(WM_GETICON, ICON_BIG, 0), 0);
  // The instruments lie in the client window, between the tool bar and the
  // status bar.
  CWnd* client = frame->ClientWindow();
  ASSERT_NE(client, frame);
  EXPECT_EQ(client->GetDlgCtrlID(), 8038);
  ASSERT_EQ(frame->Instruments().size(), 1u);
  EXPECT_EQ(::GetParent(frame->Instruments().front()->m_hWnd), client->m_hWnd);
  CRect bar, status, area;
  frame->m_wndToolBar.GetWindowRect(&bar);
  frame->m_wndStatusBar.GetWindowRect(&status);
  client->GetWindowRect(&area);
  EXPECT_EQ(area.top, bar.bottom);
  EXPECT_EQ(area.bottom, status.top);
  frame->RefreshInstruments();
  frame->ShowWindow(SW_SHOW);
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const fs::path folder(AURELON_RENDER_DIR);
  fs::create_directories(folder);
  EXPECT_TRUE(RenderWindowToPng(frame->m_hWnd, folder / "session_window_created.png"));
  // The read-out shows over the background, below the tool bar.
  HBITMAP picture = RenderWindowToBitmap(frame->m_hWnd);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  CRect window, readOut;
  frame->GetWindowRect(&window);
  frame->Instruments().front()->GetWindowRect(&readOut);
  const COLORREF inside = GetPixel(dc, readOut.left - window.left + 4, readOut.top - window.top + 4);
  const COLORREF background = GetPixel(dc, readOut.left - window.left - 10, readOut.top - window.top + 4);
  EXPECT_EQ(background, kScreenBackground);
  EXPECT_NE(inside, background);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(picture);
  frame->DestroyWindow();
}

}  // namespace

namespace {

// A replay applies its stored setting changes in their order at once, or
// leaves them to be replayed at their times when the client's option asks.
TEST_F(SessionCreationTest, StoredSettingChangesApplyInOrderUnlessReplayedAtTheirTimes) {
  ASSERT_NO_FATAL_FAILURE(Record(48));
  TVirtChannelSettings block = NewVirtChannelSettings();
  block.TimePeriod = 7.5f;
  AddMultiSettingsEntry(1.0, 101, kMultiSettingsBoth, block, 4.0f);
  AddMultiSettingsEntry(2.0, 101, kMultiSettingsValue, NewVirtChannelSettings(), 9.0f);
  ASSERT_TRUE(SaveMultiSettingsFile(sessiontest::SuitePath(sessionFolder / "MultiSetting.dat")));
  for (bool replayAtTimes : {false, true}) {
    GlobalOptions.ODMultiSetting = replayAtTimes ? 1 : 0;
    CMainFrame* frame = nullptr;
    ASSERT_EQ(Create(kSessionReplay, true, frame), 0) << replayAtTimes;
    const CVirtChannel* channel = set.FindVirtChannel(101);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(TheReviewState().multiSettingsSession, replayAtTimes);
    EXPECT_FLOAT_EQ(channel->settableValue, replayAtTimes ? 0.0f : 9.0f) << "the last change wins";
    if (!replayAtTimes) {
      ASSERT_TRUE(channel->pendingSettings);
      EXPECT_FLOAT_EQ(channel->pendingSettings->TimePeriod, 7.5f);
    }
    frame->DestroyWindow();
    set.RemoveAll(true);
  }
}

// A review shows the screen's own frame when the recording is long enough,
// else the whole session, or the whole activity for a frame of -1.
TEST_F(SessionCreationTest, AReviewTakesTheScreensFrameWhenTheRecordingHoldsIt) {
  ASSERT_NO_FATAL_FAILURE(Record(320));  // 20 s
  const struct {
    short reviewFrame;
    bool openDisplay;
    UINT command;
  } cases[] = {{30, true, kFitToSession}, {10, true, 33070}, {-1, false, kFitToActivity}};
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(WriteScreen("One.scr", c.reviewFrame));
    CMainFrame* frame = nullptr;
    ASSERT_EQ(Create(kSessionReview, c.openDisplay, frame), 0) << c.reviewFrame;
    EXPECT_EQ(frame->m_nTimeFrameCommand, static_cast<int>(c.command)) << c.reviewFrame;
    EXPECT_EQ(CMainFrame::GetComboSelectionData(frame->m_wndTimeFrameCombo), static_cast<int>(c.command));
    Close(frame);
  }
}

// The internet check probes only while its warning is wanted; ticking the
// box keeps it from asking again, a clear box warns next time too.
TEST_F(SessionCreationTest, TheInternetCheckWarnsUntilTheUserTicksTheBox) {
  int probes = 0;
  SetInternetProbe([&probes] {
    ++probes;
    return false;
  });
  auto* window = new TestSessionWindow;  // deletes itself with its window
  ASSERT_TRUE(window->Create(nullptr, u"Session"));
  CMainFrame& frame = *window;
  GlobalOptions.Internet_Connection_Message = 0;
  EXPECT_TRUE(frame.CheckInternetConnection());
  EXPECT_EQ(probes, 0);
  GlobalOptions.Internet_Connection_Message = 1;
  const CString ini = sessiontest::SuitePath(root / "Focusline.ini");
  for (bool tick : {false, true}) {
    win32::ScriptedResponder responder;
    responder.OnDialog(CShowFileNamesPopup::IDD, [tick](HWND dialog) -> win32::ModalAnswer {
      CString text;
      CWnd::FromHandle(dialog)->GetDlgItemText(CShowFileNamesPopup::kMessageId, text);
      EXPECT_EQ(text.Left(20), LoadLangString(2659).Left(20));
      if (tick) ::SendDlgItemMessage(dialog, CShowFileNamesPopup::kDontShowAgainId, BM_CLICK, 0, 0);
      ::SendDlgItemMessage(dialog, IDOK, BM_CLICK, 0, 0);
      return std::nullopt;
    });
    EXPECT_FALSE(frame.CheckInternetConnection()) << tick;
    EXPECT_EQ(GetPrivateProfileInt(u"GENERAL_OPTIONS", u"Internet_Connection_Message", -1, ini), tick ? 0 : -1);
  }
  EXPECT_EQ(probes, 2);
  EXPECT_TRUE(frame.CheckInternetConnection());
  EXPECT_EQ(probes, 2);
  frame.DestroyWindow();
}

// An instrument converted on the screen may show a video of the Internet:
// without a connection the hint comes once per window, never in review or
// with a DVD.
TEST_F(SessionCreationTest, AConvertedInstrumentChecksTheInternetOncePerWindow) {
  struct Case {
    int mode;
    bool dvd;
    int hints;
  };
  const Case cases[] = {{kSessionLive, false, 1}, {kSessionReplay, false, 1}, {kSessionReview, false, 0},
                        {kSessionLive, true, 0}};
  SetInternetProbe([] { return false; });
  GlobalOptions.Internet_Connection_Message = 1;
  for (const Case& c : cases) {
    TheReviewState().sessionMode = c.mode;
    auto* window = new TestSessionWindow(c.mode);  // deletes itself with its window
    ASSERT_TRUE(window->Create(nullptr, u"Session"));
    window->m_bUsesDvd = c.dvd;
    win32::ScriptedResponder responder;
    responder.OnDialog(CShowFileNamesPopup::IDD, IDOK);
    const InputCallback none[7] = {};
    for (int conversion = 0; conversion < 2; ++conversion) window->ReplaceDataCallbacks(nullptr, none, nullptr, none);
    EXPECT_EQ(responder.Requests().size(), size_t(c.hints)) << "mode " << c.mode << " dvd " << c.dvd;
    window->DestroyWindow();
  }
}

// The real probe connects to a port that listens on this machine and not
// to one that does not.
TEST(InternetProbeTest, TheProbeConnectsOnlyToAListeningPort) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string port = std::to_string(ntohs(address.sin_port));
  EXPECT_TRUE(ProbeInternet(InternetProbeTarget{"127.0.0.1", port, 2000}));
  ::close(listener);
  EXPECT_FALSE(ProbeInternet(InternetProbeTarget{"127.0.0.1", port, 2000}));
}

}  // namespace

namespace {

// The session's own copy of its script, made by each case.
class ScriptTimelineTest : public SessionCreationTest {
 protected:
  struct Activity {
    short number;
    short cycles;
    float duration;
    CString description;
  };
  struct Step {
    short activity, number;
    float duration;
    BYTE type = 0;
    CString description;
  };
  struct Prompt {
    short activity, step, number;
    float duration;
  };
  void WriteCopy(const std::vector<Activity>& activities, const std::vector<Step>& steps,
                 const std::vector<Prompt>& prompts, const std::vector<std::pair<short, short>>& jumps) {
    const CString copy = Copy("Protocol.emp", sessionFolder / "Protocol.dat");
    for (const Activity& a : activities)
      fixture::AddRow<CRecActivityCycles>(copy, [&](CRecActivityCycles& r) {
        r.ActivityNumber = a.number;
        r.NumberOfCycles = a.cycles;
        r.ActivityDuration = a.duration;
        r.ActivityDescription = a.description;
      });
    for (const Step& st : steps)
      fixture::AddRow<CRecStepDurations>(copy, [&](CRecStepDurations& r) {
        r.ActivityNumber = st.activity;
        r.StepNumber = st.number;
        r.StepDuration = st.duration;
        r.StepType = st.type;
        r.StepDescription = st.description;
      });
    for (const Prompt& p : prompts)
      fixture::AddRow<CRecPromptDurations>(copy, [&](CRecPromptDurations& r) {
        r.ActivityNumber = p.activity;
        r.StepNumber = p.step;
        r.PromptNumber = p.number;
        r.PromptDuration = p.duration;
      });
    for (const auto& [from, to] : jumps)
      fixture::AddRow<CRecTransition>(copy, [&, from = from, to = to](CRecTransition& r) {
        r.Activity = from;
        r.JumpedTo = to;
      });
    ASSERT_EQ(StampSessionProtocolFile(copy), stampDone);
  }

  struct Mark {
    double time;
    int type;
    std::u16string label;
    bool operator==(const Mark&) const = default;
  };
  // The marks of the walk, in the order it made them.
  std::vector<Mark> Walk() {
    ClearSessionEventList();
    TestSessionWindow frame(kSessionReview, false);
    CProbeInstrument probe(&frame, 6, {});
    frame.MarkScriptTimeline();
    std::vector<Mark> marks;
    for (POSITION at = GetSessionEventList().GetHeadPosition(); at;) {
      const auto* event = static_cast<const TSessionEvent*>(GetSessionEventList().GetNext(at));
      marks.push_back(Mark{event->time, event->type, EventLabelText(event->label).GetString()});
    }
    EXPECT_EQ(probe.markerTypes.size(), marks.size()) << "every mark also reaches the screen";
    return marks;
  }
};

TEST_F(ScriptTimelineTest, AJumpBackWalksTheActivitiesFromItsTargetAgain) {
  ASSERT_NO_FATAL_FAILURE(WriteCopy({{1, 1, 10.0f, u""}, {2, 1, 10.0f, u""}, {3, 1, 10.0f, u""}},
                                    {{1, 1, 10.0f}, {2, 1, 10.0f}, {3, 1, 10.0f}}, {}, {{3, 2}}));
  const std::u16string step = LoadLangString(188).GetString();
  const std::vector<Mark> expected = {{0.0, 2, u"A1" + step + u"S1"},
                                      {10.0, 2, u"A2" + step + u"S1"},
                                      {20.0, 2, u"A2" + step + u"S1"},
                                      {30.0, 2, u"A3" + step + u"S1"}};
  EXPECT_EQ(Walk(), expected);
}

TEST_F(ScriptTimelineTest, CyclesRepeatTheStepMarksAndTheNextActivityStartsAfterAllOfThem) {
  ASSERT_NO_FATAL_FAILURE(WriteCopy({{1, 2, 60.0f, u"Rest"}, {2, 1, 5.0f, u"Work"}},
                                    {{1, 1, 10.0f, 0, u"Eyes"}, {1, 2, 20.0f, 0, u"Breathe"}, {2, 1, 5.0f, 0, u""}}, {},
                                    {}));
  const std::u16string step = LoadLangString(188).GetString();
  const std::vector<Mark> expected = {{0.0, 2, u"Rest" + step + u"Eyes"},
                                      {10.0, 3, u"Breathe"},
                                      {30.0, 3, u"Eyes"},
                                      {40.0, 3, u"Breathe"},
                                      {60.0, 2, u"Work" + step + u"S1"}};
  EXPECT_EQ(Walk(), expected);
}

TEST_F(ScriptTimelineTest, EveryPromptButTheFirstMarksWhereItBegan) {
  ASSERT_NO_FATAL_FAILURE(WriteCopy({{1, 1, 10.0f, u""}}, {{1, 1, 10.0f, 1}}, {{1, 1, 1, 5.0f}, {1, 1, 2, 5.0f}}, {}));
  const std::u16string step = LoadLangString(188).GetString();
  const std::vector<Mark> expected = {{0.0, 2, u"A1" + step + u"S1"}, {5.0, 4, u"A1, S1, P2"}};
  EXPECT_EQ(Walk(), expected);
}

// An activity without step rows and a prompted step without prompt rows
// take no time, as the run skips them: the marks after them come earlier
// by their durations, and the data export's events column gives the same
// marks as the window.
TEST_F(ScriptTimelineTest, TheExportMarksTheTimesTheWindowShows) {
  ASSERT_NO_FATAL_FAILURE(WriteCopy({{1, 1, 10.0f, u""}, {2, 1, 30.0f, u""}, {3, 1, 20.0f, u""}},
                                    {{2, 1, 10.0f, 1}, {2, 2, 20.0f}, {3, 1, 20.0f}}, {}, {}));
  const std::u16string step = LoadLangString(188).GetString();
  const std::vector<Mark> expected = {
      {0.0, 2, u"A2" + step + u"S1"}, {0.0, 3, u"S2"}, {30.0, 2, u"A3" + step + u"S1"}};
  EXPECT_EQ(Walk(), expected);
  std::filesystem::copy_file(sessionFolder / "Protocol.dat", root / "Protocol.dat",
                             std::filesystem::copy_options::overwrite_existing);
  ClearSessionEventList();
  CExportData dialog(false, CExportData::kModeChannelData, true, nullptr, nullptr);
  dialog.AddScriptMarks();
  std::vector<Mark> exported;
  for (POSITION at = GetSessionEventList().GetHeadPosition(); at;) {
    const auto* event = static_cast<const TSessionEvent*>(GetSessionEventList().GetNext(at));
    exported.push_back(Mark{event->time, event->type, EventLabelText(event->label).GetString()});
  }
  ClearSessionEventList();
  EXPECT_EQ(exported, expected);
}

// The script's marks come from the walk; stored settings changes show only
// while the session replays them, when area marks are hidden.
// Load Identical Session in a review: the shown session keeps its events,
// and the window shows the chosen session's recording on its screen, with
// the chosen session made the current one.
TEST_F(SessionCreationTest, LoadIdenticalSessionShowsTheChosenRecordingInItsPlace) {
  const fs::path second = root / "Clients" / "7" / "Sess0002";
  fs::create_directories(second);
  ASSERT_NO_FATAL_FAILURE(Record(48));           // 3 s
  ASSERT_NO_FATAL_FAILURE(Record(96, second));   // 6 s
  ASSERT_TRUE(WriteSessionFileTrailer(Copy("Settings.emp", second / "Settings.dat"), false, true));
  TChannelSetFileInfo info;
  info.SetID = 3;
  ASSERT_TRUE(WriteChannelSetTrailer(info, sessiontest::SuitePath(root / "Channels" / "Session.chs"), true));
  fixture::AddRow<CRecSessions>(sessiontest::SuitePath(root / "csdb.qzr"), [](CRecSessions& r) {
    r.ClientID = kCreationClient;
    r.SessionID = 2;
    r.FileName = u"Session.chs";
    r.OpenSession = TRUE;
    r.FullSaving = TRUE;
    r.Duration = 6.0f;
    r.Screen1FileName = u"One.scr";
  });
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReview, true, frame), 0);
  EXPECT_DOUBLE_EQ(set.GetSegmentTime(), 3.0);
  AddSessionEvent(1.5, 1, u"first");
  // The user has put the review cursor into the shown session.
  frame->ShowReplayTime(2.5);
  win32::ScriptedResponder responder;
  int listed = 0;
  responder.OnDialog(
      CSelectIdenticalSession::IDD,
      [&](HWND dialog) -> win32::ModalAnswer {
        listed = int(::SendDlgItemMessage(dialog, CSelectIdenticalSession::kListId, LVM_GETITEMCOUNT, 0, 0));
        dialogtest::ClickRow(dialog, CSelectIdenticalSession::kListId, 0);
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        return std::nullopt;
      },
      1);
  responder.OnMessageBox(u"", INT_PTR(IDOK));
  frame->SendMessage(WM_COMMAND, kLoadIdentical, 0);
  EXPECT_EQ(listed, 1) << "the session saved in full with the same channel set";
  EXPECT_EQ(g_nCurrentSessionID, 2);
  EXPECT_TRUE(fs::exists(sessionFolder / kEventsFileName)) << "the shown session keeps its events";
  EXPECT_EQ(frame->m_strSessionFolder, sessiontest::SuitePath(second));
  EXPECT_DOUBLE_EQ(set.GetSegmentTime(), 6.0) << "the chosen recording is mapped";
  EXPECT_EQ(frame->GetScreenName(), u"One.scr");
  EXPECT_EQ(frame->Instruments().size(), 1u);
  EXPECT_EQ(frame->StatusText(kTimePane), CString(u"Sesión abierta: 00:00:00.0000 / 00:00:06.0000"))
      << "the chosen session is shown from its start";
  // The screens read the chosen session's buffers: none of the shown
  // session's, which went with its channels, is left to be read or woken.
  const auto held = [&](const CDataConsumerBuffer* buffer) {
    for (uint32_t i = 0; i < set.ConsumerCount(); ++i)
      if (set.ConsumerAt(i) == buffer) return true;
    return false;
  };
  ASSERT_FALSE(TheScreenBufferList().Entries().empty());
  for (const ScreenBufferEntry& entry : TheScreenBufferList().Entries()) EXPECT_TRUE(held(entry.buffer));
  frame->DestroyWindow();
  Program().m_dbLabels.Close();
  set.RemoveAll(true);
}

// A script replay jumped by activity: the dialog lists the script's
// activities, and the chosen one runs from its start on its screen.
TEST_F(SessionCreationTest, AReplayJumpsToTheChosenActivityAndRunsItFromItsStart) {
  ASSERT_NO_FATAL_FAILURE(WriteScript(2, 2.0f));
  ASSERT_NO_FATAL_FAILURE(Record(64));  // 4 s
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReplay, false, frame), 0);
  ASSERT_NE(frame->m_pProtocol, nullptr);
  frame->m_nJumpOption = 2;  // by activity
  win32::ScriptedResponder responder;
  std::vector<std::u16string> listed;
  responder.OnDialog(
      CReplayJumpTo::IDD,
      [&](HWND dialog) -> win32::ModalAnswer {
        const int rows = int(::SendDlgItemMessage(dialog, CReplayJumpTo::kListId, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row) listed.push_back(dialogtest::RowText(dialog, CReplayJumpTo::kListId, row, 0));
        dialogtest::ClickRow(dialog, CReplayJumpTo::kListId, 1);
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        return std::nullopt;
      },
      1);
  responder.OnMessageBox(u"", INT_PTR(IDOK));
  ASSERT_TRUE(ItemEnabledBy(*frame, kJump));
  frame->SendMessage(WM_COMMAND, kJump, 0);
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"Walk", u"Walk 2"}));
  EXPECT_EQ(frame->m_nCurrentActivityIndex, 2);
  EXPECT_EQ(frame->m_pProtocol->CurrentActivity(), 2);
  EXPECT_NEAR(set.GetSessionTime(), 2.0, 1.0 / 16) << "the second activity's start";
  EXPECT_TRUE(frame->m_bRunning);
  EXPECT_FALSE(frame->m_wndToolBar.IsButtonEnabled(kJump));
  EXPECT_EQ(frame->GetScreenName(), u"One.scr");
  // The replay runs on: its thread reads this test's channel set.
  acq::StopAcquisitionThread(true);
  frame->DestroyWindow();
  Program().m_dbLabels.Close();
  set.RemoveAll(true);
}

// A replay whose script ran to its end, jumped to an activity without a
// Start, runs that activity through and ends again: the end of its data is
// heard, not taken for a late notice of the first replay.
TEST_F(SessionCreationTest, AReplayPlayedToItsEndRunsAgainAfterAJumpToAnActivity) {
  ASSERT_NO_FATAL_FAILURE(WriteScript(2, 1.0f));
  ASSERT_NO_FATAL_FAILURE(Record(48));  // 3 s, longer than the script
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReplay, false, frame), 0);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", INT_PTR(IDOK));
  const auto runsFor = [&](int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (frame->m_bRunning && std::chrono::steady_clock::now() < end) {
      PumpWaitingMessages();
      Sleep(10);
    }
    return frame->m_bRunning;
  };
  frame->SetReplaySpeed(250);
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  ASSERT_FALSE(runsFor(20)) << "the first replay ends with its script";
  responder.OnDialog(
      CReplayJumpTo::IDD,
      [&](HWND dialog) -> win32::ModalAnswer {
        dialogtest::ClickRow(dialog, CReplayJumpTo::kListId, 1);
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        return std::nullopt;
      },
      1);
  ASSERT_TRUE(ItemEnabledBy(*frame, kJump));
  frame->SendMessage(WM_COMMAND, kJump, 0);
  ASSERT_TRUE(frame->m_bRunning) << "the chosen activity runs";
  EXPECT_FALSE(runsFor(20)) << "and the replay ends after it";
  acq::StopAcquisitionThread(true);
  frame->DestroyWindow();
  Program().m_dbLabels.Close();
  set.RemoveAll(true);
}

TEST_F(SessionCreationTest, StoredEventsShowByTheSettingsReplay) {
  for (int type : {1, 2, 9, 10, 11}) AddSessionEvent(type, type, u"e");
  for (bool replaying : {false, true}) {
    TheReviewState().multiSettingsSession = replaying;
    TestSessionWindow frame(kSessionReview);
    CProbeInstrument probe(&frame, 6, {});
    frame.MarkStoredEvents();
    EXPECT_EQ(probe.markerTypes, replaying ? std::vector<int>({1, 11}) : std::vector<int>({1, 9, 10})) << replaying;
  }
}

}  // namespace

namespace {

// A session whose channel set stimulates evoked potentials from virtual
// channel 102, shown by the instrument of "Two.scr".
class EvokedPotentialSessionTest : public SessionCreationTest {
 protected:
  void SetUp() override {
    SessionCreationTest::SetUp();
    AddStimulusGenerator(102, u"stimulus");
    const CString screen = sessiontest::SuitePath(root / "Screens" / "Session" / "Two.scr");
    fixture::AddRow<CRecEPInstrument>(screen, [](CRecEPInstrument& r) {
      r.ControlID = 9;
      r.ChannelNumber = 102;
    });
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screen, true));
  }
  // Virtual channel `number` of the session's set, a stimulus generator
  // (algorithm 64) on input 1.
  void AddStimulusGenerator(std::int32_t number, const char16_t* description) {
    const CString setPath = sessiontest::SuitePath(root / "Channels" / "Session.chs");
    fixture::AddRow<CRecVirtChan>(setPath, [&](CRecVirtChan& r) {
      r.VChannelNumber = number;
      r.AlgorithmID = 64;
      r.Input1 = 1;
      r.InputSamplingRate = r.SamplingRate = 256;
      r.Description = description;
    });
    fixture::AddRow<CRecAlgSettings>(setPath, [&](CRecAlgSettings& r) { r.VChannelNumber = number; });
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
  }
  // The seeds the stored session was recorded with.
  void StoreSeeds(const char16_t* screen) {
    const CString settings = sessiontest::SuitePath(root / "SettingsTemp.dat");
    fixture::AddRow<CRecVCSeeds>(settings, [](CRecVCSeeds& r) {
      r.VChannelNumber = 102;
      r.Seed = 77;
    });
    if (screen)
      fixture::AddRow<CRecScreenSeeds>(settings, [screen](CRecScreenSeeds& r) {
        r.ScreenFileName = screen;
        r.Seed = 1234;
      });
    ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
  }
};

TEST_F(EvokedPotentialSessionTest, ALiveSessionFindsTheScreenOfItsStimulus) {
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionLive, true, frame), 0);
  EXPECT_EQ(frame->m_strEPScreenName, u"Two.scr");
  EXPECT_EQ(frame->m_nEPChannel, 102);
  frame->DestroyWindow();
}

// A replay runs the stimulus with its recorded seed and cannot jump; one
// whose recording used another screen's stimulus does not open.
TEST_F(EvokedPotentialSessionTest, AReplayTakesItsRecordedSeedOnlyFromTheSameScreen) {
  ASSERT_NO_FATAL_FAILURE(Record(16));
  ASSERT_NO_FATAL_FAILURE(StoreSeeds(u"two.scr"));
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReplay, true, frame), 0);
  EXPECT_EQ(TheScriptRunValues().stimulusScreenSeed, 1234);
  EXPECT_FALSE(frame->m_wndToolBar.IsButtonEnabled(kJump));
  EXPECT_FALSE(frame->m_wndJumpEdit.IsWindowEnabled());
  frame->DestroyWindow();
  set.RemoveAll(true);

  const CString settings = sessiontest::SuitePath(root / "SettingsTemp.dat");
  ASSERT_TRUE(WriteSessionFileTrailer(Copy("Settings.emp", root / "SettingsTemp.dat"), false, true));
  ASSERT_NO_FATAL_FAILURE(StoreSeeds(u"Three.scr"));
  win32::ScriptedResponder responder;
  responder.OnMessageBox(std::u16string(LoadLangString(319).GetString()), IDOK);
  EXPECT_EQ(Create(kSessionReplay, true, frame), -1);
  EXPECT_EQ(TheScriptRunValues().stimulusScreenSeed, 0);
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_NE(responder.Requests()[0].text.find(u": Three.scr"), std::u16string::npos);
}

// The seeds a recording stimulated with are kept in its "Settings.dat"
// when it is saved, and its replay takes them back: the generator's as the
// generator channel's InputMin (the seed it starts from on stored data),
// the stimulus screen's as the run's seed.
TEST_F(EvokedPotentialSessionTest, AReplayStimulatesWithTheSeedsItsRecordingWasSavedWith) {
  const CString settingsTemp = sessiontest::SuitePath(root / "SettingsTemp.dat");
  fixture::AddRow<CRecVCSettings>(settingsTemp, [](CRecVCSettings& r) {
    r.VChannelNumber = 102;
    r.AlgorithmID = 64;
  });
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionLive, true, frame), 0);
  TheSessionWindowGlobals().stimulusSeed = 4321.0f;  // as the stimulus instrument starts
  const int generatorSeed = frame->GetEPGeneratorSeed(102);
  ASSERT_NE(generatorSeed, 0);
  frame->m_strSessionFolder = sessiontest::SuitePath(sessionFolder);
  frame->StoreSessionSettingsFile();
  frame->DestroyWindow();
  set.RemoveAll(true);
  TheSessionWindowGlobals() = SessionWindowGlobals{};

  // The replay starts from the session's settings, as the launcher prepares it.
  ASSERT_NO_FATAL_FAILURE(Record(16));
  fs::copy_file(sessionFolder / "Settings.dat", root / "SettingsTemp.dat", fs::copy_options::overwrite_existing);
  ASSERT_EQ(Create(kSessionReplay, true, frame), 0);
  EXPECT_EQ(TheScriptRunValues().stimulusScreenSeed, 4321);
  TVirtChannelSettings generator{};
  int algorithm = 0;
  ASSERT_TRUE(set.GetVirtChannelSettings(102, generator, algorithm));
  EXPECT_EQ(algorithm, 64);
  EXPECT_EQ(generator.InputMin, static_cast<float>(generatorSeed));
  frame->DestroyWindow();
}

// A paused replay offers no jump when its channel set has an
// evoked-potential generator; without one the pause offers it.
TEST_F(EvokedPotentialSessionTest, APausedReplayKeepsJumpGrey) {
  ASSERT_NO_FATAL_FAILURE(Record(64));
  ASSERT_NO_FATAL_FAILURE(StoreSeeds(u"Two.scr"));
  EXPECT_FALSE(JumpOfferedInAPausedReplay());
}

TEST_F(SessionCreationTest, APausedReplayWithoutAStimulusOffersJump) {
  ASSERT_NO_FATAL_FAILURE(Record(64));
  EXPECT_TRUE(JumpOfferedInAPausedReplay());
}

// A review does not look for the stimulus screen, so without a stored
// screen seed it opens.
TEST_F(EvokedPotentialSessionTest, AReviewWithoutAScreenSeedOpens) {
  ASSERT_NO_FATAL_FAILURE(Record(16));
  ASSERT_NO_FATAL_FAILURE(StoreSeeds(nullptr));
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReview, true, frame), 0);
  EXPECT_TRUE(frame->m_strEPScreenName.IsEmpty());
  EXPECT_EQ(frame->m_nEPChannel, 102);
  frame->DestroyWindow();
}

// A second generator, 103, that no stimulus instrument reads: it stood
// still while the session ran, the stimulus of 102 on its first screen
// stimulated. Its review works out 102 alone.
class TwoGeneratorReviewTest : public EvokedPotentialSessionTest {
 protected:
  void SetUp() override {
    EvokedPotentialSessionTest::SetUp();
    AddStimulusGenerator(103, u"other stimulus");
  }
  // A screen of numeric read-outs of the channels, control ids from 3 on,
  // with the stimulus instrument of 102.
  void WriteReadOuts(const char* name, const std::vector<short>& channels) {
    ASSERT_NO_FATAL_FAILURE(WriteScreen(name, 5, [&](const CString& path) {
      {
        CADODatabase screen;
        ASSERT_TRUE(screen.Open(path));
        CRecNumericInfo row(&screen);
        ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false));
        row.Edit();
        row.ChannelNumber = channels[0];
        row.Update();
      }
      for (size_t i = 1; i < channels.size(); ++i) {
        const short id = short(kFirstReadOut + i);
        fixture::AddRow<CRecControlInfo>(path, [&](CRecControlInfo& r) {
          r.ControlID = id;
          r.Type = CTextInstrument::kNumeric;
          r.Left = 20;
          r.Top = short(80 + 60 * i);
          r.Width = 120;
          r.Height = 30;
        });
        fixture::AddRow<CRecTextInstr>(path, [&](CRecTextInstr& r) { r.ControlID = id; });
        fixture::AddRow<CRecNumericInfo>(path, [&](CRecNumericInfo& r) {
          r.ControlID = id;
          r.ChannelNumber = channels[i];
        });
      }
      fixture::AddRow<CRecEPInstrument>(path, [](CRecEPInstrument& r) {
        r.ControlID = 9;
        r.ChannelNumber = 102;
      });
    }));
  }
  // The texts of the shown screen's read-outs at 0.5 s.
  static std::vector<std::u16string> ReadOuts(CMainFrame& frame, size_t count) {
    frame.ShowReplayTime(0.5);
    std::vector<std::u16string> shown;
    for (size_t i = 0; i < count; ++i) {
      auto* text = dynamic_cast<CTextInstrument*>(frame.FindInstrument(-1, int(kFirstReadOut + i), true));
      shown.push_back(text ? std::u16string(text->Text().GetString()) : u"no read-out");
    }
    return shown;
  }
  static constexpr short kFirstReadOut = 3;
};

// A read-out of 102 shows its output (0 between stimuli), one of 103 shows
// none, as in the session.
TEST_F(TwoGeneratorReviewTest, OnlyTheGeneratorTheSessionStimulatedWithShowsValues) {
  ASSERT_NO_FATAL_FAILURE(WriteReadOuts("One.scr", {102, 103}));
  ASSERT_NO_FATAL_FAILURE(Record(16));
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReview, true, frame), 0);
  EXPECT_EQ(ReadOuts(*frame, 2), (std::vector<std::u16string>{u"0.00", u""}));
  frame->DestroyWindow();
}

// A rejection rule on 103 wakes it for the replay that gives the rule its
// samples; the values the review then works out with the rule's segments
// go without it again: a read-out of 104, which adds 0 to 103, stays empty.
TEST_F(TwoGeneratorReviewTest, ARejectionRuleOnTheOtherGeneratorLeavesTheReviewWithoutIt) {
  const CString setPath = sessiontest::SuitePath(root / "Channels" / "Session.chs");
  fixture::AddRow<CRecVirtChan>(setPath, [](CRecVirtChan& r) {
    r.VChannelNumber = 104;
    r.AlgorithmID = kSumAlgorithm;
    r.Input1 = 103;
    r.InputSamplingRate = r.SamplingRate = 256;
  });
  fixture::AddRow<CRecAlgSettings>(setPath, [](CRecAlgSettings& r) { r.VChannelNumber = 104; });
  ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
  ASSERT_NO_FATAL_FAILURE(WriteReadOuts("One.scr", {104}));
  const CString settings = sessiontest::SuitePath(root / "SettingsTemp.dat");
  fixture::AddRow<CRecSessionSettings>(settings, [](CRecSessionSettings& r) { r.AutoRejection = TRUE; });
  fixture::AddRow<CRecRejection>(settings, [](CRecRejection& r) {
    r.ChannelNumber = 103;
    r.Condition = 1;  // above 50: a generator's 0 between stimuli passes
    r.ThresholdValue = 50.0f;
  });
  ASSERT_NO_FATAL_FAILURE(Record(16));
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReview, true, frame), 0);
  EXPECT_EQ(ReadOuts(*frame, 1), std::vector<std::u16string>{u""});
  frame->DestroyWindow();
  ClearSessionSegmentList();
}

}  // namespace

namespace {

// Names in a settings row come with imported sessions: a channel set or a
// screen outside its folder is an unreadable file.
TEST_F(SessionCreationTest, NamesThatLeaveTheirFolderAreUnreadable) {
  const struct {
    const char16_t* channelSet;
    const char16_t* screen;
    const char16_t* named;
  } cases[] = {{u"..\\Session.chs", u"One.scr", u"..\\Session.chs"},
               {u"Session.chs", u"..\\Session\\One.scr", u"..\\Session\\One.scr"}};
  for (const auto& c : cases) {
    EditSettingsRow([&c](CRecSettings& r) {
      r.ODChannelSetFileName = c.channelSet;
      r.ODScreen1FileName = c.screen;
    });
    win32::ScriptedResponder responder;
    responder.OnMessageBox(std::u16string(LoadLangString(189).GetString()), IDOK);
    CMainFrame* frame = nullptr;
    EXPECT_EQ(Create(kSessionLive, true, frame), -1) << win32::ToUtf8(c.named);
    ASSERT_FALSE(responder.Requests().empty());
    EXPECT_EQ(responder.Requests()[0].text, std::u16string(LoadLangString(189).GetString()) + c.named);
    set.RemoveAll(true);
  }
}

}  // namespace

namespace {

// The label database is made from its template once and found again; one
// that cannot be opened is never replaced.
// The device calls of the stored offsets.
std::vector<std::pair<int32_t, float>> g_offsetCalls;

// A live window gives the EMG inputs that have a sensor the offsets of the
// last zero run, when that run was for this channel set; then negative EMG
// samples read as 0.
TEST_F(SessionCreationTest, ALiveWindowRestoresTheStoredChannelOffsetsOfItsChannelSet) {
  const CString set = sessiontest::SuitePath(root / "Channels" / "Session.chs");
  for (int channel : {2, 3}) {
    FakeBridge::Instance().AddInput(1, channel, 256);
    fixture::AddRow<CRecPhysChan>(set, [&](CRecPhysChan& r) {
      r.PChannelNumber = short(channel);
      r.EncoderNumber = 1;
      r.SensorType = 1;
      r.Description = u"emg";
    });
  }
  ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, set, true));
  DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  const DeviceFunctionTable saved = device;
  device.GetSensorStatus = [](int32_t encoder) { return encoder == 0 ? int32_t(0b011) : int32_t(0); };
  device.SetChannelOffset = [](int32_t handle, float offset) {
    g_offsetCalls.emplace_back(handle, offset);
    return int32_t(0);
  };
  // Another set's stamp, or a file longer than the record, restores nothing.
  const struct {
    const char16_t* stamp;
    bool longer, ours;
  } files[] = {{u"Session.chs", false, true}, {u"session.chs", false, false}, {u"Session.chs", true, false}};
  for (const auto& [stamp, longer, ours] : files) {
    SCOPED_TRACE(longer ? "one byte longer" : win32::ToUtf8(stamp));
    TChannelOffsetRecord record{};
    std::copy_n(stamp, 11, record.channelSet);
    record.offsets[1] = 4.25f;
    record.offsets[2] = -1.5f;
    std::ofstream file(root / "ChannelOffset.dat", std::ios::binary);
    file.write(reinterpret_cast<const char*>(&record), sizeof(record));
    if (longer) file.put('\0');
    file.close();
    g_offsetCalls.clear();
    acq::Acquisition().m_values.rmsEmgClampNegative = true;  // left by another window
    CMainFrame* frame = nullptr;
    ASSERT_EQ(Create(kSessionLive, true, frame), 0);
    EXPECT_EQ(acq::Acquisition().m_values.rmsEmgClampNegative, ours);
    // Input C has no sensor; input A is no EMG input.
    std::vector<std::pair<int32_t, float>> expected;
    if (ours) expected.emplace_back(int32_t(frame->ChannelSet()->FindPhysChannel(2)->handle), 4.25f);
    EXPECT_EQ(g_offsetCalls, expected);
    frame->DestroyWindow();
    Program().m_dbLabels.Close();
  }
  device = saved;
}

// A screen's settings instruments get their editor's range from the
// session's channel set: a filter's cut-offs reach a quarter of its rate
// (256 / 4 Hz), a band's edges the bins of its spectrum (128 bins of
// 0.5 Hz: 64 Hz). A value typed beyond is taken back to the top.
TEST_F(SessionCreationTest, TheSettingsInstrumentsEditorsReachWhatTheChannelsAllow) {
  using acqtest::FakeComputation;
  const struct {
    int number, algorithm, input;
    BYTE option;
  } channels[] = {{111, FakeComputation::kFilter, 1, 0},
                  {112, FakeComputation::kSpectrum, 1, 1},
                  {113, FakeComputation::kBandShare, 112, 0}};
  ASSERT_NO_FATAL_FAILURE(WriteChannelSet([&](const CString& set) {
    for (const auto& c : channels) {
      fixture::AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
        r.VChannelNumber = short(c.number);
        r.AlgorithmID = BYTE(c.algorithm);
        r.Input1 = short(c.input);
        r.InputSamplingRate = r.SamplingRate = 256;
        r.Description = u"virtual";
      });
      fixture::AddRow<CRecAlgSettings>(set, [&](CRecAlgSettings& r) {
        r.VChannelNumber = short(c.number);
        r.Option = c.option;
        r.LowCutoffFrequency = 8.0f;
        r.HighCutoffFrequency = 12.0f;
      });
    }
  }));
  const struct {
    int id, settingsType, channel, edit;
    double top;
  } instruments[] = {{11, CSettingsInstrument::kCutoffs, 111, CFilterFrequency::kLowEditId, 64.0},
                     {12, CSettingsInstrument::kBandEdges, 113, CFilterFrequency::kHighEditId, 64.0}};
  ASSERT_NO_FATAL_FAILURE(WriteScreen("One.scr", 0, [&](const CString& screen) {
    for (const auto& i : instruments) {
      fixture::AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
        r.ControlID = short(i.id);
        r.Type = BYTE(CSettingsInstrument::kType);
        r.Left = 200;
        r.Top = short(i.id * 10);
        r.Width = 160;
        r.Height = 50;
      });
      fixture::AddRow<CRecSettingsInstr>(screen, [&](CRecSettingsInstr& r) {
        r.ControlID = short(i.id);
        r.SettingsType = short(i.settingsType);
        r.ChannelNumber = short(i.channel);
        r.ChannelDescription = u"virtual";
      });
    }
  }));
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionLive, true, frame), 0);
  ASSERT_NE(frame, nullptr);
  for (const auto& i : instruments) {
    SCOPED_TRACE(i.id);
    auto* instrument = static_cast<CSettingsInstrument*>(frame->FindInstrument(-1, i.id, true));
    ASSERT_NE(instrument, nullptr);
    instrument->OpenEditor();
    ASSERT_NE(instrument->EditorDialog, nullptr);
    const HWND editor = instrument->EditorDialog->m_hWnd;
    ::SetDlgItemText(editor, i.edit, u"1000");
    ::SendMessage(editor, WM_COMMAND, MAKEWPARAM(i.edit, EN_KILLFOCUS), LPARAM(::GetDlgItem(editor, i.edit)));
    char16_t shown[64] = {};
    ::GetDlgItemText(editor, i.edit, shown, 64);
    EXPECT_DOUBLE_EQ(std::stod(win32::ToUtf8(shown)), i.top) << win32::ToUtf8(shown);
    instrument->StopDisplay();
  }
  frame->DestroyWindow();
}

// A session's settings editor notes that a settings instrument on its
// screen shows the values too (text 834) only while its own screen holds
// one: a session opened after one with such an instrument has no note.
TEST_F(SessionCreationTest, TheSettingsEditorNotesOnlyTheSessionsOwnSettingsInstrument) {
  const auto withSettingsInstrument = [](const CString& screen) {
    fixture::AddRow<CRecControlInfo>(screen, [](CRecControlInfo& r) {
      r.ControlID = 11;
      r.Type = BYTE(CSettingsInstrument::kType);
      r.Left = 200;
      r.Top = 110;
      r.Width = 160;
      r.Height = 50;
    });
    fixture::AddRow<CRecSettingsInstr>(screen, [](CRecSettingsInstr& r) {
      r.ControlID = 11;
      r.SettingsType = short(CSettingsInstrument::kConstant);
      r.ChannelNumber = 101;
      r.ChannelDescription = u"virtual";
    });
  };
  // The working copy holds channel 101's settings, as the launcher copies
  // them from the channel set: without a row the editor has nothing to list
  // and closes at once.
  const CString working = sessiontest::SuitePath(root / "SettingsTemp.dat");
  fixture::AddRow<CRecVCSettings>(working, [](CRecVCSettings& r) {
    r.VChannelNumber = 101;
    r.AlgorithmID = kSumAlgorithm;
  });
  ASSERT_TRUE(WriteSessionFileTrailer(working, false, true));
  const struct {
    bool settingsInstrument;
    std::u16string note;
  } sessions[] = {{true, testsupport::Text(834)}, {false, u""}};
  for (const auto& session : sessions) {
    SCOPED_TRACE(session.settingsInstrument);
    ASSERT_NO_FATAL_FAILURE(WriteScreen("One.scr", 0, session.settingsInstrument
                                                          ? std::function<void(const CString&)>(withSettingsInstrument)
                                                          : std::function<void(const CString&)>()));
    CMainFrame* frame = nullptr;
    ASSERT_EQ(Create(kSessionLive, true, frame), 0);
    ASSERT_NE(frame, nullptr);
    win32::ScriptedResponder responder;
    std::u16string note = u"(no editor)";
    responder.OnDialog(
        CVCSettings::IDD,
        [&](HWND editor) -> win32::ModalAnswer {
          note = testsupport::DialogItemText(editor, CVCSettings::kNote);
          return IDCANCEL;
        },
        1);
    frame->SendMessage(WM_COMMAND, kEditVcSettings, 0);
    EXPECT_EQ(note, session.note);
    frame->DestroyWindow();
  }
}

// A live window ends the replaced inputs after the encoders' forty: an
// entry past them, left from elsewhere, replaces nothing; one within them
// gives its channel the constant. The channel's samples tell.
TEST_F(SessionCreationTest, ALiveWindowReplacesOnlyInputsOfTheFirstFortyEntries) {
  const struct {
    int entry;
    bool replaced;
  } cases[] = {{39, true}, {40, false}, {42, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    for (int i = 0; i < kReplacedInputEntries; ++i) g_ReplacedInputs[i] = {0, 0.0f, 0};  // passed over
    g_ReplacedInputs[c.entry] = {1, 5.0f, 256};
    if (c.entry + 1 < kReplacedInputEntries) g_ReplacedInputs[c.entry + 1].nChannel = -1;
    CMainFrame* frame = nullptr;
    ASSERT_EQ(Create(kSessionLive, true, frame), 0);
    ASSERT_NE(frame, nullptr);
    std::vector<uint8_t> recording(1 << 16);
    set.SetDataBuffer(recording.data(), recording.size());
    ASSERT_TRUE(set.Start(true));
    FakeBridge::Instance().Produce(1);
    ASSERT_EQ(set.AcquireBlock(false, false), 0);
    const float value = set.FindChannel(1)->GetValue();
    EXPECT_EQ(value == 5.0f, c.replaced) << value;
    set.Stop(true);
    set.SetDataBuffer(nullptr, 0);
    Close(frame);
  }
  ClearReplacedInputs();
}

// The Z-score channel's EEG sites are taken when the session loads, from
// the session's settings copy that the window's channel set holds, not
// left from an earlier session.
TEST_F(SessionCreationTest, TheZScoreSitesAreTheLoadedSessionsOwn) {
  ASSERT_NO_FATAL_FAILURE(WriteChannelSet([](const CString& path) {
    fixture::AddRow<CRecVirtChan>(path, [](CRecVirtChan& r) {
      r.VChannelNumber = 102;
      r.AlgorithmID = 57;
      r.Input1 = 1;
      r.InputSamplingRate = r.SamplingRate = 256;
      r.Description = u"z-scores";
    });
    fixture::AddRow<CRecAlgSettings>(path, [](CRecAlgSettings& r) { r.VChannelNumber = 102; });
  }));
  // The session's settings copy holds the sites the user chose for it.
  const CString settings = sessiontest::SuitePath(root / "SettingsTemp.dat");
  fixture::AddRow<CRecVCSettings>(settings, [](CRecVCSettings& r) {
    r.VChannelNumber = 102;
    r.AlgorithmID = 57;
    r.Type = 5;
    r.Order = 6;
  });
  ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
  ZScoreTwoSiteMode = true;
  ZScoreSiteNames = {CString(u"earlier"), CString(u"earlier"), CString(), CString()};
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionLive, true, frame), 0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(ZScoreSiteNames[0], GetEEGSiteName(5));
  EXPECT_EQ(ZScoreSiteNames[1], GetEEGSiteName(6));
  frame->DestroyWindow();
  ZScoreSiteNames = {};
}

// Takes the window's messages until a timer of the test's own, set to go
// off after `milliseconds`, has: every window timer due before it has had
// its turn by then.
void PumpPast(UINT milliseconds) {
  const UINT_PTR marker = SetTimer(nullptr, 0, milliseconds, nullptr);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == marker) break;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  KillTimer(nullptr, marker);
}

// Just after a live window opens, a balance platform that answers is
// calibrated before anything else; a replay or review, or a session
// without a platform, opens no calibration.
TEST_F(SessionCreationTest, ALiveWindowOpensThePlatformCalibrationOnceWhenAPlatformAnswers) {
  struct Case {
    int mode;
    bool platform;
    size_t calibrations;
  };
  const Case cases[] = {{kSessionLive, true, 1}, {kSessionLive, false, 0}, {kSessionReplay, true, 0},
                        {kSessionReview, true, 0}};
  ASSERT_NO_FATAL_FAILURE(Record(48));
  DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  const DeviceFunctionTable saved = device;
  static bool s_present = false;
  device.IsBalancePlatformPresent = [] { return s_present; };
  for (const Case& c : cases) {
    const auto where = testing::Message() << "mode " << c.mode << " platform " << c.platform;
    s_present = c.platform;
    win32::ScriptedResponder responder;
    responder.OnDialog(CVivuVezizudoCalibration::IDD, IDCANCEL);
    CMainFrame* frame = nullptr;
    ASSERT_EQ(Create(c.mode, true, frame), 0) << where;
    EXPECT_TRUE(responder.Requests().empty()) << where << ": nothing is asked while the window is made";
    PumpPast(1000);
    EXPECT_EQ(responder.Requests().size(), c.calibrations) << where;
    Close(frame);
  }
  device = saved;
}

// The impedance check first asks the session's own device channel of each
// input for its sensor: input A here is device channel 1, whose sensor is
// the one the channel set names; the device's first channel holds another.
TEST_F(SessionCreationTest, TheImpedanceCheckAsksTheSessionsOwnDeviceChannelsForTheirSensors) {
  // Input B holds an electrode whose impedance is measured.
  constexpr short kElectrode = 12;
  const CString set = sessiontest::SuitePath(root / "Channels" / "Session.chs");
  FakeBridge::Instance().AddInput(1, 2, 256);
  fixture::AddRow<CRecPhysChan>(set, [&](CRecPhysChan& r) {
    r.PChannelNumber = 2;
    r.EncoderNumber = 1;
    r.EncoderChannel = u"B";
    r.SensorType = kElectrode;
    r.Description = u"electrode";
  });
  ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, set, true));
  g_nCurrentEncoderProtocol = 1;
  DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  const DeviceFunctionTable saved = device;
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionLive, true, frame), 0);
  static int32_t s_inputs[2] = {};
  for (int channel : {1, 2}) {
    ASSERT_NE(frame->ChannelSet()->FindPhysChannel(channel), nullptr);
    s_inputs[channel - 1] = int32_t(frame->ChannelSet()->FindPhysChannel(channel)->handle);
  }
  // Any other device channel holds a sensor of another kind.
  device.GetSensorCode = [](int32_t handle) {
    return handle == s_inputs[0] ? int32_t(9) : handle == s_inputs[1] ? int32_t(kElectrode) : int32_t(3);
  };
  // The check is offered: the device measures impedances and a sensor of
  // the set takes them.
  device.SetImpedanceCheckType = [](int32_t) { return int32_t(0); };
  device.GetImpedanceCheckResult = [](int32_t, int32_t) { return -1.0f; };
  frame->m_bChannelSetFeatures[2] = true;
  ASSERT_TRUE(ItemEnabledBy(*frame, kImpedance));
  win32::ScriptedResponder responder;
  responder.OnDialog(CImpedanceChecking::IDD, IDCANCEL);
  frame->SendMessage(WM_COMMAND, kImpedance, 0);
  const std::vector<win32::ModalRequest> asked = responder.Requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].templateId, static_cast<UINT>(CImpedanceChecking::IDD)) << "no sensor reported as wrong";
  device = saved;
  frame->DestroyWindow();
}

// A review whose screen the designer changed shows the recording again
// through the changed instruments: the read-out now on the virtual channel
// has that channel's values, which the review never read before.
TEST_F(SessionCreationTest, AReviewedScreenChangedInTheDesignerShowsItsNewChannelsRecording) {
  ASSERT_NO_FATAL_FAILURE(Record(48));
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReview, true, frame), 0);
  const auto shown = [&] {
    for (CInstrument* instrument : frame->Instruments())
      if (auto* text = dynamic_cast<CTextInstrument*>(instrument)) return std::u16string(text->Text().GetString());
    return std::u16string(u"no read-out");
  };
  ASSERT_FALSE(shown().empty());
  // The designer moved the read-out to the virtual channel.
  {
    CADODatabase screen;
    ASSERT_TRUE(screen.Open(sessiontest::SuitePath(root / "Screens" / "Session" / "One.scr")));
    CRecNumericInfo row(&screen);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false));
    row.Edit();
    row.ChannelNumber = 101;
    row.Update();
    row.Close();
  }
  frame->ReloadScreensAfterDesigner();
  PumpPast(1000);
  const std::u16string after = shown();
  EXPECT_FALSE(after.empty()) << "the virtual channel's value at the review time";
  EXPECT_NE(after.find(u'.'), std::u16string::npos) << win32::ToUtf8(after);
  // The review starts over: the cursor stands at the end of the first window.
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, TheReviewState().timeWindow);
  frame->DestroyWindow();
}

// A review opens with the recording's unnamed markers named and, when the
// session asks for it, the samples its rejection rules find marked.
TEST_F(SessionCreationTest, AReviewNamesItsMarkersAndAppliesTheSessionsRejectionRules) {
  ASSERT_NO_FATAL_FAILURE(Record(48));
  AddSessionEvent(0.5, kEventUserMarker, CString());
  AddSessionEvent(1.0, kEventUserMarker, u"Breath");
  ASSERT_TRUE(SaveSessionEventsFile(sessiontest::SuitePath(sessionFolder / "Events.dat")));
  ClearSessionEventList();
  const CString settings = sessiontest::SuitePath(root / "SettingsTemp.dat");
  fixture::AddRow<CRecSessionSettings>(settings, [](CRecSessionSettings& r) { r.AutoRejection = TRUE; });
  // Every sample of input 1 lies above the limit: the whole recording.
  fixture::AddRow<CRecRejection>(settings, [](CRecRejection& r) {
    r.ChannelNumber = 1;
    r.Condition = 0;
    r.ThresholdValue = -1.0e6f;
  });
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReview, true, frame), 0);
  std::vector<std::u16string> labels;
  std::vector<std::pair<int, double>> segments;
  {
    SessionEventStoreLock lock;
    CPtrList& events = GetSessionEventList();
    for (POSITION p = events.GetHeadPosition(); p;)
      labels.emplace_back(EventLabelText(static_cast<const TSessionEvent*>(events.GetNext(p))->label).GetString());
    CPtrList& marked = GetSessionSegmentList();
    for (POSITION p = marked.GetHeadPosition(); p;) {
      const auto* segment = static_cast<const TSessionSegment*>(marked.GetNext(p));
      segments.emplace_back(segment->channel, segment->end - segment->start);
    }
  }
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"UM1", u"Breath"}));
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].first, 1);
  EXPECT_NEAR(segments[0].second, 3.0, 0.01) << "48 blocks of a sixteenth of a second";
  frame->DestroyWindow();
  ClearSessionSegmentList();
}

// A live open-display window made with automatic pauses on keeps Freeze
// grey when its Pause and Freeze are enabled again; a period the pauses do
// not accept, or the option off, leaves Freeze to be used.
TEST_F(SessionCreationTest, AutomaticPausesKeepTheLiveWindowsFreezeGrey) {
  const struct {
    int autoPause;
    float period;
    bool held;
  } cases[] = {{1, 20.0f, true}, {1, 1800.0f, true}, {1, 1800.5f, false}, {1, 0.5f, false}, {0, 20.0f, false}};
  for (const auto& c : cases) {
    GlobalOptions.Auto_Pause = c.autoPause;
    GlobalOptions.Auto_Pause_Period = c.period;
    CMainFrame* frame = nullptr;
    ASSERT_EQ(Create(kSessionLive, true, frame), 0);
    frame->EnablePauseFreeze(true);
    const std::string where = "option " + std::to_string(c.autoPause) + ", period " + std::to_string(c.period);
    EXPECT_TRUE(frame->m_wndToolBar.IsButtonEnabled(kPause)) << where;
    EXPECT_EQ(frame->m_wndToolBar.IsButtonIndeterminate(kFreeze) != FALSE, c.held) << where;
    frame->DestroyWindow();
  }
}

// The review's figures are worked out with the segments its rejection
// rules found: a virtual channel's read-out, which follows the rising
// recording elsewhere, stands still through a stretch that a rule over all
// channels rejects.
TEST_F(SessionCreationTest, AReviewWorksOutItsValuesWithTheSegmentsItsRejectionRulesFound) {
  ASSERT_NO_FATAL_FAILURE(WriteScreen("One.scr", 5, [](const CString& path) {
    CADODatabase screen;
    ASSERT_TRUE(screen.Open(path));
    CRecNumericInfo row(&screen);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false));
    row.Edit();
    row.ChannelNumber = 101;
    row.Update();
  }));
  ASSERT_NO_FATAL_FAILURE(Record(48));
  const CString settings = sessiontest::SuitePath(root / "SettingsTemp.dat");
  fixture::AddRow<CRecSessionSettings>(settings, [](CRecSessionSettings& r) { r.AutoRejection = TRUE; });
  // Input 1 rises through 1500 at about 1.95 s and stays above it.
  fixture::AddRow<CRecRejection>(settings, [](CRecRejection& r) {
    r.ChannelNumber = 1;
    r.Condition = 0;
    r.ThresholdValue = 1500.0f;
    r.Scope = TRUE;
  });
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReview, true, frame), 0);
  const auto shownAt = [&](double time) {
    frame->ShowReplayTime(time);
    for (CInstrument* instrument : frame->Instruments())
      if (auto* text = dynamic_cast<CTextInstrument*>(instrument)) return std::u16string(text->Text().GetString());
    return std::u16string(u"no read-out");
  };
  const std::u16string before = shownAt(1.0), inside = shownAt(2.25), later = shownAt(2.75);
  EXPECT_FALSE(before.empty());
  EXPECT_NE(before, inside) << "the recording rises up to the stretch";
  EXPECT_EQ(inside, later) << "the rejected stretch holds the channel's output";
  frame->DestroyWindow();
  ClearSessionSegmentList();
}

// A script session of two activities of a second each, recorded for three
// seconds and reviewed, with the script's statistics of channel 101 (a copy
// of input 1) in the activities given.
class ScriptReviewTest : public SessionCreationTest {
 protected:
  void SetUp() override {
    SessionCreationTest::SetUp();
    RegisterReviewStatistics();
    // Channel 101 follows input 1 sample for sample.
    ASSERT_NO_FATAL_FAILURE(WriteChannelSet([](const CString& path) {
      CADODatabase database;
      ASSERT_TRUE(database.Open(path));
      CRecAlgSettings row(&database);
      ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, false));
      row.Edit();
      row.Coefficient1 = 1.0f;
      row.Update();
    }));
    ASSERT_NO_FATAL_FAILURE(WriteScript(2, 1.0f));
    ASSERT_NO_FATAL_FAILURE(Record(48));
  }
  // The script written afresh with the statistics.
  void WriteStatistics(const std::vector<short>& activities) {
    ASSERT_NO_FATAL_FAILURE(WriteScript(2, 1.0f));
    const CString script = sessiontest::SuitePath(root / "Scripts" / "walk.prt");
    for (const short activity : activities)
      fixture::AddRow<CRecStatistic>(script, [&](CRecStatistic& r) {
        r.ActivityNumber = activity;
        r.StepNumber = 1;
        r.VirtualChannelNumber = 101;
        r.ChannelDescription = u"virtual";
      }, true);
    ASSERT_EQ(StampScriptFile(script), stampDone);
  }
  // The rows of the statistics table: activity, statistic and value.
  struct Row {
    std::u16string activity, statistic, value;
    bool operator==(const Row&) const = default;
    friend void PrintTo(const Row& row, std::ostream* out) {
      *out << win32::ToUtf8(row.activity) << " " << win32::ToUtf8(row.statistic) << " " << win32::ToUtf8(row.value);
    }
  };
  static std::vector<Row> ShownRows(HWND dialog) {
    CListCtrl list;
    list.m_hWnd = ::GetDlgItem(dialog, CShowStatistics::kListId);
    std::vector<Row> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
      CString value = list.GetItemText(row, 5);
      value.Trim();
      rows.push_back({list.GetItemText(row, 0).GetString(), list.GetItemText(row, 4).GetString(), value.GetString()});
    }
    list.m_hWnd = nullptr;
    return rows;
  }
  static std::u16string ValueAt(uint64_t sample) {
    CString text;
    text.Format(u"%.2f", double(FakeBridge::Sample(1, sample)));
    return text.GetString();
  }
};

// The whole session's statistics of a reviewed script session are the
// script's, activity by activity: input 1 as each activity ended.
TEST_F(ScriptReviewTest, TheWholeSessionsStatisticsAreEachActivitysOwn) {
  ASSERT_NO_FATAL_FAILURE(WriteStatistics({1, 2}));
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReview, false, frame), 0);
  win32::ScriptedResponder responder;
  std::vector<Row> rows;
  responder.OnDialog(CShowStatistics::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    rows = ShownRows(dialog);
    ::SendMessage(dialog, WM_COMMAND, CShowStatistics::kCloseId, 0);
    return std::nullopt;
  });
  responder.OnMessageBox(u"", INT_PTR(IDOK));
  frame->SendMessage(WM_COMMAND, kWholeSessionStatistics, 0);
  const std::vector<Row> expected = {{u"1", u"virtual", ValueAt(255)}, {u"2", u"virtual", ValueAt(511)}};
  EXPECT_EQ(rows, expected);
  for (const win32::ModalRequest& request : responder.Requests())
    EXPECT_NE(request.kind, win32::ModalKind::MessageBox) << win32::ToUtf8(request.text);
  Close(frame);
}

// A screen that reviews by activity shows one activity at a time: the
// scroll bar has a place per activity, and its next place shows the next
// activity.
TEST_F(ScriptReviewTest, FitToActivityScrollsByTheScriptsActivities) {
  ASSERT_NO_FATAL_FAILURE(WriteScreen("One.scr", -1));
  ASSERT_NO_FATAL_FAILURE(WriteStatistics({1}));
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionReview, false, frame), 0);
  ASSERT_EQ(CMainFrame::GetComboSelectionData(frame->m_wndTimeFrameCombo), static_cast<int>(kFitToActivity));
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL};
  frame->m_wndScrollBar.GetScrollInfo(&info);
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 1) << "two activities";
  EXPECT_TRUE(frame->m_wndScrollBar.IsWindowEnabled());
  EXPECT_DOUBLE_EQ(TheReviewState().timeWindow, 1.0);
  frame->m_wndToolBar.SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(frame->m_wndScrollBar.m_hWnd));
  EXPECT_EQ(frame->m_wndScrollBar.GetScrollPos(), 1);
  EXPECT_DOUBLE_EQ(TheReviewState().timeWindow, 1.0);
  Close(frame);
}

// The review's statistics button is grey when the review has no statistic
// to show: none chosen, or only some of an activity the script lacks.
TEST_F(ScriptReviewTest, TheStatisticsButtonIsGreyWhenNoActivityHoldsAStatistic) {
  const struct {
    bool openDisplay;
    std::vector<short> statistics;  // activities of the script's, or a chosen one for an open display
    bool enabled;
  } cases[] = {{false, {1, 2}, true}, {false, {3}, false}, {true, {}, false}, {true, {1}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "open display " << c.openDisplay << ", " << c.statistics.size() << " statistics");
    ASSERT_NO_FATAL_FAILURE(WriteStatistics(c.openDisplay ? std::vector<short>{} : c.statistics));
    if (c.openDisplay && !c.statistics.empty()) {
      const CString settings = sessiontest::SuitePath(root / "SettingsTemp.dat");
      fixture::AddRow<CRecODStatistics>(settings, [](CRecODStatistics& r) {
        r.VirtualChannelNumber = 101;
        r.ChannelDescription = u"virtual";
        r.Review = TRUE;
      }, true);
      ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
    }
    CMainFrame* frame = nullptr;
    ASSERT_EQ(Create(kSessionReview, c.openDisplay, frame), 0);
    EXPECT_EQ(frame->m_wndToolBar.IsButtonEnabled(kShowStatistics) != FALSE, c.enabled);
    Close(frame);
  }
}

TEST_F(SessionCreationTest, TheLabelDatabaseIsMadeOnceAndNeverReplaced) {
  CMainFrame* frame = nullptr;
  ASSERT_EQ(Create(kSessionLive, true, frame), 0);
  EXPECT_TRUE(Program().m_recLabels.IsOpen());
  frame->DestroyWindow();
  Program().m_dbLabels.Close();
  set.RemoveAll(true);
  ASSERT_EQ(Create(kSessionLive, true, frame), 0) << "the second window opens the file made by the first";
  frame->DestroyWindow();
  Program().m_dbLabels.Close();
  set.RemoveAll(true);

  sessiontest::WriteFile(root / "Labels.dat", "not a database");
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  EXPECT_EQ(Create(kSessionLive, true, frame), -1);
  EXPECT_EQ(sessiontest::ReadFile(root / "Labels.dat"), "not a database");
  ASSERT_FALSE(responder.Requests().empty());
  const std::u16string copyFailed = LoadLangString(634).Left(20).GetString();
  EXPECT_EQ(responder.Requests().back().text.substr(0, copyFailed.size()), copyFailed);
}

}  // namespace

namespace {

// A review window over "One.scr" (designed 640 x 480) that holds a numeric
// display (20, 80, 120 x 30) and a link (200, 40, 64 x 32).
class ResizedScreensTest : public SessionCreationTest {
 protected:
  void SetUp() override {
    SessionCreationTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Record(16));
    GlobalOptions.ScreenAutoResizing = 0;
    ASSERT_EQ(Create(kSessionReview, true, frame), 0);
    ASSERT_EQ(frame->m_strScreenName, CString(u"One.scr"));
    fixture::AddRow<CRecControlInfo>(ScreenPath(), [](CRecControlInfo& r) {
      r.ControlID = 4;
      r.Type = 11;
      r.Left = 200;
      r.Top = 40;
      r.Width = 64;
      r.Height = 32;
    });
  }
  void TearDown() override {
    if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    SessionCreationTest::TearDown();
  }
  CString ScreenPath() const { return sessiontest::SuitePath(root / "Screens" / "Session" / "One.scr"); }

  // What borders and bars take of the window.
  CSize Allowance() {
    CRect window, area;
    frame->GetWindowRect(&window);
    frame->ClientWindow()->GetClientRect(&area);
    return CSize(window.Width() - area.Width(), window.Height() - area.Height());
  }
  // The user drags the window to the rectangle.
  void SizeByHand(const CRect& target) {
    frame->SendMessage(WM_ENTERSIZEMOVE, 0, 0);
    frame->MoveWindow(target.left, target.top, target.Width(), target.Height());
    frame->SendMessage(WM_EXITSIZEMOVE, 0, 0);
  }
  CRect InstrumentRect(int index) {
    CRect place;
    frame->Instruments()[static_cast<size_t>(index)]->GetWindowRect(&place);
    frame->ClientWindow()->ScreenToClient(&place);
    return place;
  }
  struct Stored {
    CRect screen;
    std::vector<CRect> controls;  // by ControlID
  };
  Stored ReadScreenFile() {
    Stored stored;
    CADODatabase database;
    EXPECT_TRUE(OpenDataFile(database, ScreenPath()));
    CRecScreenInfo info(&database, true);
    EXPECT_TRUE(info.OpenTable(CADORecordset::openTable, true));
    stored.screen = CRect(info.Left, info.Top, info.Right, info.Bottom);
    CRecControlInfo controls(&database);
    EXPECT_TRUE(controls.Open(CADORecordset::openQuery, u"SELECT * FROM ControlInfo ORDER BY ControlID", true));
    for (; !controls.IsEOF(); controls.MoveNext())
      stored.controls.emplace_back(controls.Left, controls.Top, controls.Left + controls.Width,
                                   controls.Top + controls.Height);
    return stored;
  }

  CMainFrame* frame = nullptr;
};

// Sized by hand to twice its designed instrument area, the screen is
// written back only when the user says Yes at closing: its instruments
// scaled by two, the link at its designed size, the shown rectangle.
TEST_F(ResizedScreensTest, AScreenSizedByHandIsWrittenBackWhenTheUserSaysYesAtClosing) {
  struct Case {
    const char* what;
    int32_t confirm;
    int answer;
    bool written;
  };
  const Case cases[] = {
      {"Yes", 1, IDYES, true},
      {"No", 1, IDNO, false},
      {"the question switched off", 0, 0, false},
  };
  const Stored designed = ReadScreenFile();
  const fs::path backup = root / "One.scr.designed";
  fs::copy_file(root / "Screens" / "Session" / "One.scr", backup);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!frame) ASSERT_EQ(Create(kSessionReview, true, frame), 0);
    GlobalOptions.Show_Manual_Resize_Saving_Confirm = c.confirm;
    const CSize allowance = Allowance();
    const CRect target(10, 20, 10 + 2 * 640 - allowance.cx, 20 + 2 * 480 - allowance.cy);
    const CRect before = InstrumentRect(0);
    SizeByHand(target);
    EXPECT_GT(InstrumentRect(0).Width(), before.Width()) << "the instruments follow the window";
    ASSERT_EQ(frame->m_ResizedScreens.size(), 1u);

    win32::ScriptedResponder responder;
    if (c.answer) responder.OnMessageBox(std::u16string(LoadLangString(2414).GetString()), c.answer);
    frame->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(responder.Requests().size(), c.answer ? 1u : 0u);
    if (c.answer) EXPECT_EQ(responder.Requests()[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
    EXPECT_TRUE(frame->m_ResizedScreens.empty());
    frame->DestroyWindow();
    frame = nullptr;
    set.RemoveAll(true);

    const Stored stored = ReadScreenFile();
    if (c.written) {
      EXPECT_EQ(stored.screen, target);
      ASSERT_EQ(stored.controls.size(), 2u);
      EXPECT_EQ(stored.controls[0], CRect(40, 160, 40 + 240, 160 + 60));
      EXPECT_EQ(stored.controls[1], CRect(400, 80, 400 + 64, 80 + 32));
    } else {
      EXPECT_EQ(stored.screen, designed.screen);
      EXPECT_EQ(stored.controls, designed.controls);
    }
    fs::copy_file(backup, root / "Screens" / "Session" / "One.scr", fs::copy_options::overwrite_existing);
  }
}

// Moved by hand at the same size, the screen only remembers its new place:
// the instruments keep theirs.
TEST_F(ResizedScreensTest, AWindowMovedByHandOnlyRemembersItsPlace) {
  CRect window;
  frame->GetWindowRect(&window);
  const CRect before = InstrumentRect(0);
  window.OffsetRect(30, 12);
  SizeByHand(window);
  EXPECT_EQ(InstrumentRect(0), before);
  ASSERT_EQ(frame->m_ResizedScreens.size(), 1u);
  EXPECT_EQ(CRect(frame->m_ResizedScreens[0].rect), window);
}

}  // namespace

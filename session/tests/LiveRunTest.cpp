// A live session in the session window, headless, on the fake bridge:
// Start, Pause and Resume, Stop with its questions, the save kept in full,
// compressed or discarded, the offer of another recording and the close,
// the window's acquisition messages and relayed keys, and the device
// messages that pause a session.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BmpFile.h"
#include "MessageWindow.h"
#include "RenderEngine/MediaPlayer.h"
#include "RenderEngine/tests/MediaClip.h"
#include "ProbeInstrument.h"
#include "RecordedSession.h"
#include "RecordingCamera.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "CursorAtMessageBox.h"
#include "TestSet.h"
#include "VideoDvdSystem.h"
#include "acquisition/AcquisitionThread.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/DataFileStamping.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CDVDInstrument.h"
#include "instruments/CFilledGraphInstrument.h"
#include "instruments/CMovieInstrument.h"
#include "instruments/tests/RecordingDvdPlayer.h"
#include "media/SessionDvd.h"
#include "session/SessionDvdPlayer.h"
#include "media/CQZVideoCapture.h"
#include "RenderEngine/CFreeImage.h"
#include "scripts/CProtocol.h"
#include "scripts/ScriptRunValues.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "datafiles/DataFileStamping.h"
#include "instruments/CShowConnectedChannels.h"
#include "dialogs/CWarningDlg.h"
#include "gdi/WindowDc.h"
#include "testsupport/ScrollRepaint.h"
#include "library/CCabinetArchive.h"
#include "review/CSelectedAreaStatistics.h"
#include "session/CSaveSession.h"
#include "session/CameraRecording.h"
#include "session/CpuLoadMeter.h"
#include "session/ReviewTimeScroll.h"
#include "session/CSessionNotes.h"
#include "datafiles/GlobalOptions.h"
#include "session/SessionDevices.h"
#include "session/SessionNumbers.h"
#include "review/SessionWindowIds.h"
#include "testsupport/DatabaseRows.h"
#include "ScopedEnvironment.h"
#include "sound/PlaySound.h"
#include "sound/tests/SoundProbe.h"
#include "win32/FileMapping.h"
#include "win32/Input.h"
#include "win32/Utf.h"
#include "win32/Responder.h"
#include "win32/Time.h"

namespace {

namespace fs = std::filesystem;
using sessiontest::DataRoot;
using sessiontest::SuitePath;

// What the user answers, in order of the questions; every question asked
// is kept. A dialog answer may drive the dialog and answer nothing.
class RunAnswers {
 public:
  using Answer = std::function<win32::ModalAnswer(const win32::ModalRequest&)>;
  RunAnswers() {
    previous_ = win32::SetModalResponder([this](const win32::ModalRequest& request) -> win32::ModalAnswer {
      asked.push_back(request);
      if (answers_.empty()) {
        ADD_FAILURE() << "unexpected " << win32::DescribeModalRequest(request);
        return request.kind == win32::ModalKind::Dialog ? win32::ModalAnswer(IDCANCEL) : win32::ModalAnswer(IDOK);
      }
      Answer answer = std::move(answers_.front());
      answers_.pop_front();
      return answer(request);
    });
  }
  ~RunAnswers() { win32::SetModalResponder(previous_); }
  void Then(INT_PTR button) {
    answers_.push_back([button](const win32::ModalRequest&) { return win32::ModalAnswer(button); });
  }
  void Then(Answer answer) { answers_.push_back(std::move(answer)); }
  bool AllGiven() const { return answers_.empty(); }
  std::vector<win32::ModalRequest> asked;

 private:
  std::deque<Answer> answers_;
  win32::ModalResponder previous_;
};

// Clicks a button of the dialog the request shows; the dialog ends itself.
RunAnswers::Answer ClickButton(int id) {
  return [id](const win32::ModalRequest& request) -> win32::ModalAnswer {
    ::SendMessage(request.window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    return std::nullopt;
  };
}

RunAnswers::Answer NotesWithDescription(const char16_t* description) {
  return [description](const win32::ModalRequest& request) -> win32::ModalAnswer {
    ::SetDlgItemText(request.window, CSessionNotes::kDescriptionId, description);
    ::SendMessage(request.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return std::nullopt;
  };
}

// The command that asks an instrument to show its connections.
constexpr int kShowConnection = 8055;

std::u16string RunText(int number) { return std::u16string(LoadLangString(number)); }

// Dispatches the test thread's messages (the delivery timer, the window's
// timers and posted messages) for a while, or while going answers true
// (false when it still does after the timeout).
void RunPumpFor(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    acqtest::MessageWindow::Pump();
    Sleep(2);
  } while (std::chrono::steady_clock::now() < end);
}

bool RunPumpWhile(const std::function<bool()>& going, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (going()) {
    if (std::chrono::steady_clock::now() > end) return false;
    acqtest::MessageWindow::Pump();
    Sleep(2);
  }
  acqtest::MessageWindow::Pump();
  return true;
}

class LiveRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    ASSERT_NO_FATAL_FAILURE(sessiontest::OpenClientDatabaseWith(1, _T("Navarro")));
    fs::copy_file(sessiontest::AppFolder() / "Settings.emp", DataRoot() / "SettingsTemp.dat");
    g_nCurrentClientID = 1;
    g_strCurrentFavourite.Empty();
    Program().m_strCurrentChannelSetFile = _T("Run.chs");
    GlobalOptions = TGlobalOptions{};
    TheReviewState() = ReviewState{};
    ClearSessionEventList();
    ClearSessionSegmentList();
    acqtest::AddEncoder(set, 1, {{1, 256}});
    acqtest::ConnectLive(set);
    set.segmentFileSize = 1 << 20;
    CMainFrame::SetClosedHandler([this](CMainFrame& window) {
      ++closed;
      reopen = window.m_reopen;
      window.ShowWindow(SW_HIDE);
      window.PostMessage(sessionwnd::kReleaseSessionWindow, 0, 0);
    });
    frame = NewSessionWindow(kSessionLive, true);
    ASSERT_TRUE(frame->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 768), nullptr,
                              MAKEINTRESOURCE(sessionwnd::kMenu)));
    ASSERT_TRUE(frame->CreateSessionBars());
    probe = new CProbeInstrument(frame, 2, {1});
    probe->CreateProbeWindow(frame->ClientWindow());
    frame->WireInputs();
    const CString screens[] = {_T("One.scr"), _T("Two.scr"), _T("Three.scr"), _T("Four.scr"), _T("Five.scr")};
    for (int i = 0; i < CMainFrame::kScreenSlots; ++i) frame->m_strScreenFiles[i] = screens[i];
    frame->m_nScreenCount = 3;
  }
  void TearDown() override {
    if (!closed && frame) {
      frame->m_bBusy = true;
      acq::StopAcquisitionThread(true);
      frame->DestroyWindow();
    }
    Pump(10);
    CMainFrame::SetClosedHandler(nullptr);
    Program().m_dbClients.Close();
    TheReviewState() = ReviewState{};
    GlobalOptions = TGlobalOptions{};
    ClearSessionEventList();
    ClearSessionSegmentList();
  }

  static void Pump(int milliseconds) {
    RunPumpFor(milliseconds);
  }
  // A movie on the screen whose camera, one that records, is opened.
  void OpenRecordingCameraOnScreen() {
    cameras::SetCameraMaker([] { return std::make_unique<camera_test::RecordingCamera>(); });
    auto* movie = new CMovieInstrument(frame);
    ASSERT_TRUE(movie->Create(CMovieInstrument::kTemplateId, frame->ClientWindow()));
    frame->m_nCameras = 1;
    frame->m_cameraDevices = {u"/dev/video0"};
    frame->OpenScreenCameras();
  }
  // Lets the fake encoder deliver until the session holds the seconds.
  void Record(double seconds) {
    const double until = set.GetSessionTime() + seconds;
    ASSERT_TRUE(RunPumpWhile([&] {
      acqtest::FakeBridge::Instance().Produce(1);
      return set.GetSessionTime() < until;
    }, 20000)) << "the recording reaches " << until << " s";
  }
  // Lets the fake encoder deliver until the session pauses.
  bool RunToThePause() {
    return RunPumpWhile([&] {
      acqtest::FakeBridge::Instance().Produce(1);
      return !frame->m_bPaused;
    }, 20000);
  }
  fs::path Folder(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "Sess%04d", number);
    return DataRoot() / "Clients" / "1" / name;
  }
  // "Run.chs" in the data root: virtual channel 101 "Alpha" and general
  // constant 501 "Gain".
  static void WriteRunChannelSet() {
    fs::create_directories(DataRoot() / "Channels");
    const fs::path channelSet = DataRoot() / "Channels" / "Run.chs";
    fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", channelSet);
    fixture::AddRow<CRecChannelSetInfo>(SuitePath(channelSet), [](CRecChannelSetInfo& row) {
      row.Description = _T("Run");
      row.NumberOfEncoders = 1;
    }, true);
    fixture::AddRow<CRecVirtChan>(SuitePath(channelSet), [](CRecVirtChan& row) {
      row.VChannelNumber = 101;
      row.Description = _T("Alpha");
    });
    fixture::AddRow<CRecGeneralConstant>(SuitePath(channelSet), [](CRecGeneralConstant& row) {
      row.ConstantNumber = 501;
      row.Description = _T("Gain");
    });
    ASSERT_EQ(StampChannelSetFile(SuitePath(channelSet)), stampDone);
  }
  int CountEvents(int type) {
    SessionEventStoreLock lock;
    int count = 0;
    CPtrList& events = GetSessionEventList();
    for (POSITION p = events.GetHeadPosition(); p;)
      count += static_cast<const TSessionEvent*>(events.GetNext(p))->type == type;
    return count;
  }

  acqtest::FakeDevices fakes;
  CDBChannelSet set;
  BoundChannelSet bound{set};
  CMainFrame* frame = nullptr;
  CProbeInstrument* probe = nullptr;
  int closed = 0;
  CMainFrame::ReopenRequest reopen;
};

TEST_F(LiveRunTest, StartPauseResumeAndAStopThatIsDeclinedKeepRecording) {
  GlobalOptions.Show_Stop_Recording_Confirm = 1;
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  EXPECT_TRUE(fs::is_directory(Folder(1)));
  EXPECT_TRUE(set.IsMapped());
  EXPECT_FALSE(frame->m_wndToolBar.IsButtonEnabled(sessionwnd::kStartButton));
  EXPECT_TRUE(frame->m_wndToolBar.IsButtonEnabled(sessionwnd::kStopButton));
  frame->StartLiveSession(true);  // running already: nothing
  EXPECT_EQ(g_nCurrentSessionID, 1);
  Record(0.5);

  frame->PauseLiveSession(false);
  frame->PauseLiveSession(false);
  EXPECT_TRUE(frame->m_bPaused);
  EXPECT_EQ(CountEvents(kEventPause), 1);
  EXPECT_EQ(frame->StatusText(0), LoadLangString(664));
  EXPECT_TRUE(frame->ResumeLiveSession(false));
  EXPECT_FALSE(frame->m_bPaused);
  EXPECT_FALSE(frame->ResumeLiveSession(false));  // neither paused nor frozen
  Record(0.25);

  RunAnswers answers;
  answers.Then(IDNO);
  frame->OnStopCommand();
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, RunText(379));
  EXPECT_TRUE(frame->m_bRunning);
  Record(0.25);

  // Yes stops; Don't save removes the folder; No to another session closes.
  answers.Then(IDYES);
  answers.Then(ClickButton(CSaveSession::kNoId));
  answers.Then(IDNO);
  answers.Then(IDOK);
  frame->OnStopCommand();
  EXPECT_TRUE(answers.AllGiven());
  EXPECT_EQ(answers.asked.back().text, RunText(351));
  EXPECT_EQ(answers.asked[answers.asked.size() - 2].text, RunText(332));
  EXPECT_FALSE(fs::exists(Folder(1)));
  EXPECT_EQ(closed, 1);
  Pump(20);
}

// Stop shows the busy cursor from the command on, the confirmation with
// it, and the user's own cursor after.
TEST_F(LiveRunTest, StopShowsTheBusyCursorWhileItStops) {
  GlobalOptions.Show_Stop_Recording_Confirm = 1;
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  Record(0.25);
  RunAnswers answers;
  answers.Then(IDNO);
  {
    CursorAtMessageBox cursor;
    frame->SendMessage(WM_COMMAND, sessionwnd::kStop, 0);
    EXPECT_EQ(cursor.Shape(), reinterpret_cast<UINT_PTR>(IDC_WAIT));
  }
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, RunText(379));
  EXPECT_EQ(win32::ShownCursorShape(), reinterpret_cast<UINT_PTR>(IDC_ARROW));
}

// The tool bar's Pause button pauses a running session and, pressed again,
// resumes it, as the menu's Resume does.
TEST_F(LiveRunTest, ThePauseButtonPressedAgainResumes) {
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  Record(0.25);
  CRect pause;
  frame->m_wndToolBar.GetItemRect(frame->m_wndToolBar.CommandToIndex(sessionwnd::kPause), &pause);
  win32::test::Click(frame->m_wndToolBar.m_hWnd, pause.CenterPoint());
  EXPECT_EQ(CountEvents(kEventPause), 1);
  EXPECT_EQ(frame->StatusText(0), LoadLangString(664));
  win32::test::Click(frame->m_wndToolBar.m_hWnd, pause.CenterPoint());
  EXPECT_NE(frame->StatusText(0), LoadLangString(664));
  EXPECT_EQ(CountEvents(kEventPause), 1);
  EXPECT_FALSE(frame->m_bPaused);
}

// The pressed Pause button shows as soon as the session pauses, before the
// window comes back to its painting: a mark on the button, as stale pixels
// would be, is gone right after the command.
TEST_F(LiveRunTest, TheToolBarShowsThePressedPauseAtOnce) {
  frame->ShowWindow(SW_SHOW);
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  Record(0.25);
  const HWND bar = frame->m_wndToolBar.m_hWnd;
  CRect pause;
  frame->m_wndToolBar.GetItemRect(frame->m_wndToolBar.CommandToIndex(sessionwnd::kPause), &pause);
  const POINT at = pause.CenterPoint();
  RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HDC dc = GetDC(bar);
  HBRUSH brush = CreateSolidBrush(testsupport::kStaleMark);
  const RECT mark{at.x - 1, at.y - 1, at.x + 2, at.y + 2};
  FillRect(dc, &mark, brush);
  DeleteObject(brush);
  ReleaseDC(bar, dc);
  ASSERT_EQ(testsupport::ShownPixel(bar, at), testsupport::kStaleMark);
  frame->SendMessage(WM_COMMAND, sessionwnd::kPauseMenu, 0);
  ASSERT_TRUE(frame->m_bPaused);
  EXPECT_NE(testsupport::ShownPixel(bar, at), testsupport::kStaleMark);
}

// Pausing from the menu shows the busy cursor while the session comes to a
// stop and marks the pause, and the user's own cursor after.
TEST_F(LiveRunTest, PauseShowsTheBusyCursorWhileItMarksThePause) {
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  Record(0.25);
  probe->markerCursors.clear();
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  frame->SendMessage(WM_COMMAND, sessionwnd::kPauseMenu, 0);
  ASSERT_TRUE(frame->m_bPaused);
  EXPECT_EQ(probe->markerCursors, std::vector<UINT_PTR>{reinterpret_cast<UINT_PTR>(IDC_WAIT)});
  EXPECT_EQ(win32::ShownCursorShape(), reinterpret_cast<UINT_PTR>(IDC_ARROW));
}

// The end time reached in an open-display session without automatic
// pauses closes the run's display: the instruments start afresh, the time
// pane is empty, Pause is not held and the caption is the session's own,
// without the screen a run named in it.
TEST_F(LiveRunTest, TheEndTimeWithoutAutoPauseResetsTheSessionDisplay) {
  frame->UpdateCaption(u". Pantalla: One");
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  Record(0.25);
  frame->PauseLiveSession(false);
  ASSERT_FALSE(frame->StatusText(sessionwnd::kTimePane).IsEmpty());
  ASSERT_TRUE(frame->m_wndToolBar.GetToolBarCtrl().IsButtonPressed(sessionwnd::kPause));
  const int resetsBefore = probe->displayResets;
  ASSERT_FALSE(frame->m_bAutoPause);
  frame->SendMessage(acq::kMsgReplayEnd, 1, 0);
  EXPECT_EQ(probe->displayResets, resetsBefore + 1);
  EXPECT_EQ(frame->StatusText(sessionwnd::kTimePane), CString());
  CString caption;
  frame->GetWindowText(caption);
  EXPECT_EQ(caption, frame->SessionCaptionPrefix());
  EXPECT_FALSE(frame->m_wndToolBar.GetToolBarCtrl().IsButtonPressed(sessionwnd::kPause));
}

// Another session after Stop starts from a clean display: the instruments
// start afresh and the time pane shows the new session's zero time.
TEST_F(LiveRunTest, AnotherSessionAfterStopResetsTheSessionDisplay) {
  // Another session in the window loads the set's settings again.
  ASSERT_NO_FATAL_FAILURE(WriteRunChannelSet());
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  Record(0.25);
  const int resetsBefore = probe->displayResets;
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kNoId));
  answers.Then(IDYES);  // another session in the same window
  frame->OnStopCommand();
  EXPECT_TRUE(answers.AllGiven());
  ASSERT_FALSE(frame->m_bRunning);
  EXPECT_EQ(probe->displayResets, resetsBefore + 1);
  EXPECT_EQ(frame->StatusText(sessionwnd::kTimePane), LoadLangString(667) + _T("00:00:00:000"));
  EXPECT_FALSE(frame->m_wndToolBar.GetToolBarCtrl().IsButtonPressed(sessionwnd::kPause));
  EXPECT_EQ(closed, 0);
}

// A stimulus that left full screen during one recording and comes back in
// the next marks no stimulus-off segment there: the off time was the
// ended recording's.
TEST_F(LiveRunTest, AStimulusOffPeriodOpenAtTheSaveMarksNothingInTheNextRecording) {
  ASSERT_NO_FATAL_FAILURE(WriteRunChannelSet());
  frame->m_avSyncChannels = {1};  // the synchronisation sensor's input
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  Record(0.5);
  frame->SendMessage(sessionwnd::kStimulusNotFullScreen, 0, 0);
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kNoId));
  answers.Then(IDYES);  // another session in the same window
  frame->OnStopCommand();
  ASSERT_TRUE(answers.AllGiven());
  ASSERT_FALSE(frame->m_bRunning);
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  Record(1.0);
  frame->SendMessage(sessionwnd::kStimulusFullScreen, 0, 0);
  EXPECT_EQ(GetSessionSegmentCount(), 0);
}

// What an outside program finds in "ChannelData.tmp" in the data root.
acq::LiveValuesHeader ReadLiveValuesFile(std::vector<char>& whole) {
  std::ifstream in(DataRoot() / "ChannelData.tmp", std::ios::binary);
  whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  acq::LiveValuesHeader header{};
  if (whole.size() >= sizeof header) std::memcpy(&header, whole.data(), sizeof header);
  return header;
}

// A live session's values are in the file "ChannelData.tmp" in the data
// root as in the named memory: the same channels, with the block counter
// and state of the run.
TEST_F(LiveRunTest, ARunningSessionKeepsItsLiveValuesInTheDataRootFile) {
  frame->StartLiveValuesExport();
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  std::vector<char> file;
  ASSERT_TRUE(RunPumpWhile([&] {
    acqtest::FakeBridge::Instance().Produce(1);
    return ReadLiveValuesFile(file).blockCounter == 0;
  }, 20000)) << "the file counts the recorded blocks";
  const acq::LiveValuesHeader header = ReadLiveValuesFile(file);
  EXPECT_EQ(header.channelCount, 1u);
  EXPECT_EQ(header.state, uint32_t(acq::kLiveRunning));
  ASSERT_EQ(file.size(), acq::LiveValuesSize(1));
  acq::LiveValueDescriptor descriptor{};
  std::memcpy(&descriptor, file.data() + sizeof header, sizeof descriptor);
  EXPECT_EQ(descriptor.number, 1u);

  HANDLE named = OpenFileMapping(FILE_MAP_READ, FALSE, acq::kLiveValuesName);
  ASSERT_NE(named, nullptr) << "the named memory is still there";
  const void* view = MapViewOfFile(named, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::memcmp(static_cast<const char*>(view) + sizeof header, file.data() + sizeof header, sizeof descriptor), 0);
  UnmapViewOfFile(view);
  CloseHandle(named);

  // Each change of the run's state reaches the file, though no block
  // follows a pause or the stop.
  frame->PauseLiveSession(false);
  EXPECT_EQ(ReadLiveValuesFile(file).state, uint32_t(acq::kLivePaused));
  ASSERT_TRUE(frame->ResumeLiveSession(false));
  EXPECT_EQ(ReadLiveValuesFile(file).state, uint32_t(acq::kLiveRunning));
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kNoId));
  answers.Then(IDNO);  // no other session
  answers.Then(IDOK);  // switch the encoders off
  frame->OnStopCommand();
  EXPECT_TRUE(answers.AllGiven());
  EXPECT_EQ(ReadLiveValuesFile(file).state, uint32_t(acq::kLiveStopped));
}

// A disc locked in its tray for the session is released when the session
// window closes, not only when the program ends.
TEST_F(LiveRunTest, TheDvdTrayLockedForTheSessionIsReleasedWhenItsWindowCloses) {
  const testsupport::VideoDvdSystem computer(DataRoot() / "dvdsystem");
  LockDvdTray(1);
  ASSERT_TRUE(IsDvdTrayLocked());
  RunAnswers answers;
  answers.Then(IDOK);  // switch the encoders off
  frame->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(IsDvdTrayLocked());
  EXPECT_EQ(testsupport::VideoDvdSystem::TrayRequests(), (std::vector<bool>{true, false}));
}

// The Options menu's start options, on a screen whose DVD instrument shows
// the disc: both play the disc at Start; the second ("start the DVD but
// pause the session") holds the session paused at its beginning until the
// user resumes it, and the disc plays on meanwhile and after.
class DvdStartTest : public LiveRunTest {
 protected:
  void SetUp() override {
    LiveRunTest::SetUp();
    // Another session in the window loads the set's settings again.
    ASSERT_NO_FATAL_FAILURE(WriteRunChannelSet());
    computer.emplace(DataRoot() / "dvdsystem");
    dvd::SetPlayerMaker([this] {
      auto made = std::make_unique<RecordingDvdPlayer>();
      player = made.get();
      return made;
    });
    ASSERT_NO_FATAL_FAILURE(ShowDvdInstrument());
    ASSERT_NE(player, nullptr) << "the disc opened in the session's player";
  }
  // A DVD instrument on the screen, as the screen's loading makes one.
  void ShowDvdInstrument() {
    instrument = new CDVDInstrument(frame);
    ASSERT_TRUE(instrument->Create(CDVDInstrument::kTemplateId, frame));
    instrument->MoveWindow(0, 0, 160, 120);
    frame->ShowScreenDvd(instrument);
  }
  // Stop, the recording not kept, and another session in the same window.
  void StopForAnotherSession() {
    RunAnswers answers;
    answers.Then(ClickButton(CSaveSession::kNoId));
    answers.Then(IDYES);
    frame->OnStopCommand();
    Pump(20);
    ASSERT_FALSE(frame->m_bRunning);
  }
  void TearDown() override {
    dvd::CloseDvdPlayer();
    dvd::SetPlayerMaker(nullptr);
    computer.reset();
    TheSessionDvd() = SessionDvd{};
    LiveRunTest::TearDown();
  }

  std::optional<testsupport::VideoDvdSystem> computer;
  RecordingDvdPlayer* player = nullptr;
  CDVDInstrument* instrument = nullptr;
};

TEST_F(DvdStartTest, BothStartOptionsPlayTheDiscAndThePausingOneHoldsTheSessionUntilResumed) {
  const struct {
    const char* name;
    UINT option;
    bool held;
  } cases[] = {
      {"start the DVD and the session", sessionwnd::kStartDvdAndSession, false},
      {"start the DVD but pause the session", sessionwnd::kStartDvdPauseSession, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(c.option, 0), 0);
    frame->StartLiveSession(true);
    ASSERT_TRUE(frame->m_bRunning);
    EXPECT_EQ(player->state, CQZDVDMain::kStateRunning) << "the disc plays at Start";
    EXPECT_EQ(frame->StatusText(0) == LoadLangString(664), c.held) << "\"Sesión en pausa\"";
    EXPECT_EQ(frame->m_wndToolBar.GetToolBarCtrl().IsButtonPressed(sessionwnd::kPause) != FALSE, c.held);
    if (c.held) {
      EXPECT_EQ(set.GetSessionTime(), 0.0) << "held at the beginning";
      EXPECT_TRUE(frame->ResumeLiveSession(false));
      EXPECT_NE(frame->StatusText(0), LoadLangString(664));
    }
    Record(0.25);
    EXPECT_EQ(player->state, CQZDVDMain::kStateRunning) << "the disc plays on with the session";
    ASSERT_NO_FATAL_FAILURE(StopForAnotherSession());
  }
}

// An instrument turned into a DVD instrument takes the program's start
// option: the menu marks it and Start holds the session as it says.
TEST_F(DvdStartTest, AConvertedDvdInstrumentTakesTheProgramsStartOption) {
  const uint8_t before = GlobalOptions.StartOption;
  GlobalOptions.StartOption = 1;
  frame->SetUpDvdPlayer();
  CMenu* menu = frame->GetMenu();
  EXPECT_NE(menu->GetMenuState(sessionwnd::kStartDvdPauseSession, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(menu->GetMenuState(sessionwnd::kStartDvdAndSession, MF_BYCOMMAND) & MF_CHECKED, 0u);
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  EXPECT_EQ(frame->StatusText(0), LoadLangString(664)) << "held at its beginning";
  EXPECT_TRUE(frame->ResumeLiveSession(false));
  GlobalOptions.StartOption = before;
  Record(0.25);
  ASSERT_NO_FATAL_FAILURE(StopForAnotherSession());
}

// A pause stills the disc where the user sees it, in its instrument, and
// the resume plays it on there; a pause that goes on processing lets the
// disc play.
TEST_F(DvdStartTest, APauseStillsTheDiscInItsInstrumentAndTheResumePlaysItOn) {
  const struct {
    const char* name;
    int32_t processingInPause;
    int pausedState;
  } cases[] = {
      {"pause", 0, CQZDVDMain::kStatePaused},
      {"pause that goes on processing", 1, CQZDVDMain::kStateRunning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalOptions.ProcessingInPause = c.processingInPause;
    frame->StartLiveSession(true);
    ASSERT_TRUE(frame->m_bRunning);
    Record(0.125);
    frame->PauseLiveSession(false);
    EXPECT_EQ(player->state, c.pausedState);
    EXPECT_EQ(::GetParent(player->m_hWnd), instrument->m_hWnd) << "the picture stays in the instrument";
    EXPECT_EQ(instrument->m_child, player) << "no place mat over it";
    ASSERT_TRUE(frame->ResumeLiveSession(false));
    EXPECT_EQ(player->state, CQZDVDMain::kStateRunning);
    EXPECT_EQ(::GetParent(player->m_hWnd), instrument->m_hWnd);
    ASSERT_NO_FATAL_FAILURE(StopForAnotherSession());
  }
}

// A screen taken during the pause takes the disc with it: the player
// outlives the instrument of the screen that went, and the resume shows
// and plays it in the new screen's DVD instrument.
TEST_F(DvdStartTest, TheDiscOutlivesAScreenTakenDuringThePause) {
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  Record(0.125);
  frame->PauseLiveSession(false);
  const HWND gone = instrument->m_hWnd;
  RunAnswers answers;
  answers.Then(IDOK);  // the screen file is not found
  answers.Then(IDOK);  // nor opened
  frame->LoadScreen(_T("Missing.scr"));  // the shown screen's instruments go first
  ASSERT_FALSE(::IsWindow(gone));
  ASSERT_NE(player->m_hWnd, nullptr) << "the player window is still there";
  ASSERT_NO_FATAL_FAILURE(ShowDvdInstrument());
  ASSERT_TRUE(frame->ResumeLiveSession(false));
  EXPECT_EQ(::GetParent(player->m_hWnd), instrument->m_hWnd);
  EXPECT_EQ(player->state, CQZDVDMain::kStateRunning);
}

// Pause forgets the instruments' feedback and pauses the sound; a stop from
// the pause leaves the sound unpaused, or every later feedback of the
// window would be silent.
TEST_F(LiveRunTest, PauseForgetsTheFeedbackAndAStopFromThePauseUnpausesTheSound) {
  ASSERT_TRUE(frame->OpenSoundSystem());  // as the window's session load does
  ASSERT_NE(TheProgramFeedback().system, nullptr);
  FMOD::ChannelGroup* master = nullptr;
  ASSERT_EQ(TheProgramFeedback().system->getMasterChannelGroup(&master), FMOD_OK);
  frame->StartLiveSession(true);
  Record(0.25);
  AudioFeedback& feedback = probe->m_feedback;
  feedback.started = true;
  feedback.state = kSoundPaused;
  feedback.sides[0].fileIndex = 2;
  TheReviewState().feedbackOwner = 1;

  frame->PauseLiveSession(false);
  EXPECT_FALSE(feedback.started);
  EXPECT_EQ(feedback.state, kSoundStopped);
  bool paused = false;
  master->getPaused(&paused);
  EXPECT_TRUE(paused);

  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kNoId));
  answers.Then(IDNO);  // another session?
  answers.Then(IDOK);  // switch the encoders off
  frame->OnStopCommand();
  master->getPaused(&paused);
  EXPECT_FALSE(paused);
  EXPECT_EQ(TheReviewState().feedbackOwner, -1);
}

TEST_F(LiveRunTest, WithoutTheConfirmOptionStopAsksNothingAndAFullSaveKeepsEverything) {
  frame->StartLiveSession(true);
  Record(1.0);
  // Space relayed from the keyboard hook marks "M1" at the session time.
  EXPECT_EQ(frame->SendMessage(sessionwnd::kRelayedKey, 32, 0), 1);
  EXPECT_EQ(frame->StatusText(4), CString(_T("M1")));
  Record(0.5);

  // An open connected-channels window: the save asks the current
  // instrument to show its connections again.
  probe->ShowConnectedChannels(u"Channel 1A", 0);
  TheReviewState().currentInstrument = probe;
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kFirstId));  // Save in full
  answers.Then(NotesWithDescription(u"Relaxation"));
  frame->OnStopCommand();
  EXPECT_EQ(std::count(probe->commands.begin(), probe->commands.end(), kShowConnection), 1);
  ASSERT_EQ(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[0].templateId, CSaveSession::IDD);
  EXPECT_FALSE(frame->m_bRunning);
  EXPECT_TRUE(frame->m_bStopped);
  // 34135 after Stop changes nothing.
  frame->m_bAutoPause = true;
  frame->SendMessage(acq::kMsgReplayEnd, 1, 0);
  EXPECT_FALSE(frame->m_bPaused);
  frame->m_bAutoPause = false;

  // The review question follows from timer 2; neither review nor replay.
  answers.Then(ClickButton(CSaveSession::kNoId));
  answers.Then(IDNO);  // another session?
  answers.Then(IDOK);  // switch the encoders off
  ASSERT_TRUE(RunPumpWhile([&] { return closed == 0; }, 5000));
  EXPECT_EQ(answers.asked[2].templateId, CSaveSession::IDD);

  const fs::path folder = Folder(1);
  EXPECT_TRUE(fs::exists(folder / "Settings.dat"));
  ASSERT_TRUE(fs::exists(folder / "Session.dat"));
  EXPECT_GT(fs::file_size(folder / "Session.dat"), 0u);
  EXPECT_LT(fs::file_size(folder / "Session.dat"), 1u << 20);  // cut to what was recorded
  ASSERT_TRUE(LoadSessionEventsFile(SuitePath(folder / "Events.dat")));
  {
    SessionEventStoreLock lock;
    ASSERT_EQ(GetSessionEventList().GetCount(), 1);
    const auto* marker = static_cast<const TSessionEvent*>(GetSessionEventList().GetHead());
    EXPECT_EQ(marker->type, kEventUserMarker);
    EXPECT_EQ(EventLabelText(marker->label), CString(_T("M1")));
  }
  CRecSessions row(&Program().m_dbClients);
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_EQ(row.GetRecordCount(), 1);
  EXPECT_EQ(row.SessionID, 1);
  EXPECT_TRUE(row.FullSaving);
  EXPECT_TRUE(row.OpenSession);
  EXPECT_EQ(row.FileName, CString(_T("Run.chs")));
  EXPECT_EQ(row.Description, CString(_T("Relaxation")));
  EXPECT_EQ(row.Screen3FileName, CString(_T("Three.scr")));
  EXPECT_TRUE(row.Screen4FileName.IsEmpty());
  EXPECT_TRUE(row.Screen5FileName.IsEmpty());
  EXPECT_GT(row.Duration, 1.4f);
  CRecClients client(&Program().m_dbClients, false);
  ASSERT_TRUE(client.OpenTable(CADORecordset::openTable, true));
  EXPECT_EQ(client.LastSessionID, 1);
  EXPECT_TRUE(fs::exists(DataRoot() / "Clients" / "1" / "ClSn.dat"));
}

// Each synchronisation entry of the run is saved as an event at its time,
// named by its picture, beside "AVSync.dat".
TEST_F(LiveRunTest, EachSynchronisationEntryIsSavedAsAnEvent) {
  frame->StartLiveSession(true);
  Record(1.0);
  AddAVSyncEntry(101, 0.25, u"A", u"pics\\one.bmp");
  AddAVSyncEntry(101, 0.75, u"B", u"pics\\two.bmp");
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kFirstId));
  answers.Then(IDCANCEL);  // no notes
  frame->OnStopCommand();
  ClearAVSyncList();
  EXPECT_TRUE(fs::exists(Folder(1) / "AVSync.dat"));
  ASSERT_TRUE(LoadSessionEventsFile(SuitePath(Folder(1) / "Events.dat")));
  std::vector<std::pair<double, CString>> synced;
  {
    SessionEventStoreLock lock;
    CPtrList& events = GetSessionEventList();
    for (POSITION pos = events.GetHeadPosition(); pos != nullptr;) {
      const auto* event = static_cast<const TSessionEvent*>(events.GetNext(pos));
      if (event->type == kEventAVSync) synced.emplace_back(event->time, EventLabelText(event->label));
    }
  }
  EXPECT_EQ(synced, (std::vector<std::pair<double, CString>>{{0.25, u"pics\\one.bmp"}, {0.75, u"pics\\two.bmp"}}));
}

TEST_F(LiveRunTest, ACompressedSaveLeavesOnlyTheCabinet) {
  frame->StartLiveSession(true);
  Record(0.5);
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kSecondId));  // Save compressed
  answers.Then(IDCANCEL);                               // no notes
  answers.Then(IDNO);                                   // another session? (no review question)
  answers.Then(IDOK);                                   // switch the encoders off
  frame->OnStopCommand();
  ASSERT_TRUE(RunPumpWhile([&] { return closed == 0; }, 5000));
  EXPECT_FALSE(reopen.requested);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder(1))) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Sess0001.cab"});
  CRecSessions row(&Program().m_dbClients);
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_EQ(row.GetRecordCount(), 1);
  EXPECT_FALSE(row.FullSaving);
}

TEST_F(LiveRunTest, ACompressedSaveThatCannotPackKeepsThePlainFilesAsAFullSave) {
  frame->StartLiveSession(true);
  Record(0.5);
  // A folder where the cabinet must go: the cabinet cannot be made.
  fs::create_directories(Folder(1) / "Sess0001.cab");
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kSecondId));  // Save compressed
  answers.Then(IDCANCEL);                                   // no notes
  answers.Then(IDOK);                                       // the packing failed
  frame->OnStopCommand();
  ASSERT_EQ(answers.asked.size(), 3u);
  EXPECT_EQ(answers.asked[2].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(answers.asked[2].text, std::u16string(CCabinetArchive::ErrorText(6)));
  EXPECT_TRUE(fs::exists(Folder(1) / "Session.dat"));
  EXPECT_TRUE(fs::exists(Folder(1) / "Settings.dat"));
  CRecSessions row(&Program().m_dbClients);
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_EQ(row.GetRecordCount(), 1);
  EXPECT_TRUE(row.FullSaving);
  EXPECT_TRUE(row.Description.IsEmpty());
  // A plain save is offered for review afterwards.
  answers.Then(ClickButton(CSaveSession::kFirstId));
  ASSERT_TRUE(RunPumpWhile([&] { return closed == 0; }, 5000));
  EXPECT_TRUE(reopen.requested);
  EXPECT_EQ(reopen.sessionMode, kSessionReview);
}

TEST_F(LiveRunTest, AFailedWorkingSettingsCopyKeepsTheRecordingAndNamesItsFolder) {
  frame->StartLiveSession(true);
  Record(0.5);
  fs::remove(DataRoot() / "SettingsTemp.dat");
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kFirstId));
  answers.Then(IDOK);  // the file is missing
  answers.Then(IDOK);
  frame->OnStopCommand();
  ASSERT_EQ(answers.asked.size(), 3u);
  const std::u16string& text = answers.asked[2].text;
  EXPECT_EQ(text.rfind(RunText(189) + u"SettingsTemp.dat", 0), 0u);
  EXPECT_NE(text.find(u"Sess0001"), std::u16string::npos);
  EXPECT_TRUE(fs::exists(Folder(1) / "Session.dat"));
  EXPECT_EQ(closed, 0);
}

// The save dialog ended by Escape or by its close box asks first: Yes
// goes back to the dialog and the recording is kept, No discards it.
struct SaveDialogEnding {
  const char* name;
  UINT message;
  WPARAM wParam;
  int answer;
};

class SaveDialogEndingTest : public LiveRunTest, public ::testing::WithParamInterface<SaveDialogEnding> {};

TEST_P(SaveDialogEndingTest, AsksBeforeTheRecordingIsDiscarded) {
  const SaveDialogEnding& c = GetParam();
  frame->StartLiveSession(true);
  Record(0.5);
  RunAnswers answers;
  answers.Then([&c](const win32::ModalRequest& request) -> win32::ModalAnswer {
    ::SendMessage(request.window, c.message, c.wParam, 0);
    if (c.answer == IDYES)
      ::SendMessage(request.window, WM_COMMAND, MAKEWPARAM(CSaveSession::kFirstId, BN_CLICKED), 0);
    return std::nullopt;
  });
  answers.Then(c.answer);
  if (c.answer == IDYES) {
    answers.Then(IDCANCEL);  // no notes
  } else {
    answers.Then(IDNO);  // no other session
    answers.Then(IDOK);  // switch the encoders off
  }
  frame->OnStopCommand();
  EXPECT_TRUE(answers.AllGiven());
  ASSERT_GE(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[1].text.rfind(RunText(328), 0), 0u);
  EXPECT_EQ(fs::exists(Folder(1) / "Session.dat"), c.answer == IDYES);
  if (c.answer == IDYES) frame->KillTimer(sessionwnd::kReviewQuestionTimer);
}

INSTANTIATE_TEST_SUITE_P(EscapeAndCloseBox, SaveDialogEndingTest,
                         ::testing::Values(SaveDialogEnding{"EscapeThenYes", WM_COMMAND, IDCANCEL, IDYES},
                                           SaveDialogEnding{"EscapeThenNo", WM_COMMAND, IDCANCEL, IDNO},
                                           SaveDialogEnding{"CloseBoxThenYes", WM_CLOSE, 0, IDYES},
                                           SaveDialogEnding{"CloseBoxThenNo", WM_CLOSE, 0, IDNO}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed merge of the recording's pieces keeps the session: the pieces
// left stay beside "Session.dat" and the session is stored.
TEST_F(LiveRunTest, ARecordingWhosePiecesCannotBeMergedIsKeptWithItsPieces) {
  set.segmentFileSize = 1024;
  frame->StartLiveSession(true);
  Record(3.5);
  ASSERT_TRUE(fs::exists(Folder(1) / "Session1.dat"));
  fs::remove(Folder(1) / "Session1.dat");
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kFirstId));
  answers.Then(IDOK);      // the piece cannot be opened
  answers.Then(IDCANCEL);  // no notes
  frame->OnStopCommand();
  ASSERT_TRUE(answers.AllGiven());
  EXPECT_EQ(answers.asked[1].text.rfind(RunText(189), 0), 0u);
  EXPECT_NE(answers.asked[1].text.find(u"Session1.dat"), std::u16string::npos);
  EXPECT_TRUE(fs::exists(Folder(1) / "Session.dat"));
  EXPECT_TRUE(fs::exists(Folder(1) / "Session2.dat"));
  EXPECT_TRUE(fs::exists(Folder(1) / "Settings.dat"));
  CRecSessions row(&Program().m_dbClients);
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  EXPECT_EQ(row.GetRecordCount(), 1);
  frame->KillTimer(sessionwnd::kReviewQuestionTimer);
}

// The saved session's settings take the program's review set when it was
// made for the session's channel set, so its review opens on those screens.
struct ProgramReviewSet {
  const char* name;
  const char16_t* channelSet;
  bool taken;
};

class ProgramReviewSetTest : public LiveRunTest, public ::testing::WithParamInterface<ProgramReviewSet> {};

TEST_P(ProgramReviewSetTest, TheSavedSessionsSettingsHoldIt) {
  const ProgramReviewSet& c = GetParam();
  fixture::AddRow<CRecSettings>(SuitePath(DataRoot() / "csdb.qzr"), [&c](CRecSettings& program) {
    program.RRChannelSetFileName = c.channelSet;
    program.RRScreenNumber = 2;
    program.RRScreen1FileName = _T("Review1.scr");
    program.RRScreen2FileName = _T("Review2.scr");
  });
  frame->StartLiveSession(true);
  Record(0.5);
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kFirstId));
  answers.Then(IDCANCEL);  // no notes
  frame->OnStopCommand();
  frame->KillTimer(sessionwnd::kReviewQuestionTimer);
  ASSERT_TRUE(answers.AllGiven());

  // The session's settings, and the working copy that the review following
  // the save reads its screens from.
  for (const fs::path& file : {Folder(1) / "Settings.dat", DataRoot() / "SettingsTemp.dat"}) {
    SCOPED_TRACE(file.filename().string());
    CADODatabase saved;
    ASSERT_TRUE(OpenDataFile(saved, SuitePath(file)));
    CRecSessionSettings row(&saved);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    ASSERT_FALSE(row.IsEOF());
    EXPECT_EQ(CString(row.RRChannelSetFileName), c.taken ? CString(c.channelSet) : CString());
    EXPECT_EQ(int(row.RRScreenNumber), c.taken ? 2 : 0);
    EXPECT_EQ(CString(row.RRScreen2FileName), c.taken ? CString(_T("Review2.scr")) : CString());
    EXPECT_EQ(CString(row.ODScreen1FileName), CString(_T("One.scr")));
  }
}

INSTANTIATE_TEST_SUITE_P(ChannelSets, ProgramReviewSetTest,
                         ::testing::Values(ProgramReviewSet{"SameChannelSet", u"run.CHS", true},
                                           ProgramReviewSet{"AnotherChannelSet", u"Other.chs", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A clip stands in for the session's one camera, which records into the
// data root from Start.
class CameraRunTest : public LiveRunTest {
 protected:
  void StartWithCamera(int frames = 100) {
    const fs::path clip = DataRoot() / "stand-in.y4m";
    rendertest::WriteY4mClip(clip.string(), 64, 48, frames, {81, 90, 240});
    frame->m_nCameras = 1;
    frame->m_cameraDevices = {clip.u16string()};
    frame->StartLiveSession(true);
    Record(0.5);
    ASSERT_TRUE(RunPumpWhile([&] { return !fs::exists(DataRoot() / "camera1.m4v"); }, 5000));
    // The clip opens with a delay of its own (long under a slow build):
    // the recording goes on until pictures reach the file.
    ASSERT_TRUE(RunPumpWhile([&] {
      acqtest::FakeBridge::Instance().Produce(1);
      return !cameras::CameraDelivering(0);
    }, 20000));
  }
  // Stop, a full save keeping the video and no notes; what was asked.
  std::vector<win32::ModalRequest> SaveKeepingTheVideo() {
    RunAnswers answers;
    answers.Then(ClickButton(CSaveSession::kFirstId));
    answers.Then(IDYES);     // keep the video
    answers.Then(IDCANCEL);  // no notes
    // The wait box runs until the move is done, whenever that is.
    answers.Then([](const win32::ModalRequest&) -> win32::ModalAnswer { return std::nullopt; });
    frame->OnStopCommand();
    return answers.asked;
  }
  // Whether the camera window shows the clip's red.
  static bool ShowsClip(CQZVideoCapture& camera) {
    CFreeImage picture;
    qz::Capture_request request;
    request.picture = &picture;
    if (!camera.Picture().CaptureFrame(request)) return false;
    RGBQUAD colour{};
    FreeImage_GetPixelColor(picture.Bitmap(), picture.GetWidth() / 2, picture.GetHeight() / 2, &colour);
    return colour.rgbRed > 150 && colour.rgbGreen < 100 && colour.rgbBlue < 100;
  }
};

TEST_F(CameraRunTest, TheCamerasVideoGoesIntoTheSavedSessionsFolder) {
  ASSERT_NO_FATAL_FAILURE(StartWithCamera());
  const std::vector<win32::ModalRequest> asked = SaveKeepingTheVideo();
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(asked[1].text, u"¿Desea guardar los datos de vídeo?");
  // A move done before the box opened ends the box before it is shown.
  if (asked.size() > 3)
    EXPECT_EQ(asked[3].templateId, static_cast<UINT>(CWarningDlg::IDD)) << "the move ran behind the wait box";
  EXPECT_FALSE(fs::exists(DataRoot() / "camera1.m4v"));
  const qz::Media_info video = qz::read_media_info((Folder(1) / "Camera1.m4v").string());
  ASSERT_EQ(video.tracks.size(), 1u);
  EXPECT_EQ(video.tracks[0].codec, "h264");
  EXPECT_GT(video.duration_ms, 0);
}

// The camera stops with the recording, before the save asks anything: the
// video is a whole file while the question waits.
TEST_F(CameraRunTest, TheVideoIsWholeBeforeTheSaveIsAsked) {
  ASSERT_NO_FATAL_FAILURE(StartWithCamera());
  size_t tracks = 0;
  RunAnswers answers;
  answers.Then([&](const win32::ModalRequest& request) -> win32::ModalAnswer {
    tracks = qz::read_media_info((DataRoot() / "camera1.m4v").string()).tracks.size();
    ::SendMessage(request.window, WM_COMMAND, MAKEWPARAM(CSaveSession::kNoId, BN_CLICKED), 0);
    return std::nullopt;
  });
  answers.Then(IDNO);  // another session?
  answers.Then(IDOK);  // switch the encoders off
  frame->OnStopCommand();
  ASSERT_FALSE(answers.asked.empty());
  EXPECT_EQ(answers.asked[0].templateId, static_cast<UINT>(CSaveSession::IDD));
  EXPECT_EQ(tracks, 1u);
}

// No to the video keeps the session without it: the video stays in the
// data root for the window's closing to delete.
TEST_F(CameraRunTest, ASessionSavedWithoutItsVideoLeavesItInTheDataRoot) {
  ASSERT_NO_FATAL_FAILURE(StartWithCamera());
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kFirstId));
  answers.Then(IDNO);      // leave the video
  answers.Then(IDCANCEL);  // no notes
  frame->OnStopCommand();
  EXPECT_TRUE(answers.AllGiven());
  EXPECT_TRUE(fs::exists(Folder(1) / "Session.dat"));
  EXPECT_FALSE(fs::exists(Folder(1) / "Camera1.m4v"));
  EXPECT_TRUE(fs::exists(DataRoot() / "camera1.m4v"));
}

TEST_F(CameraRunTest, ADiscardedSessionLeavesNoVideoBehindOnceClosed) {
  ASSERT_NO_FATAL_FAILURE(StartWithCamera());
  RunAnswers answers;
  answers.Then(IDCANCEL);  // discard the recording
  answers.Then(IDNO);      // another session?
  answers.Then(IDOK);      // switch the encoders off
  frame->OnStopCommand();
  ASSERT_TRUE(RunPumpWhile([&] { return closed == 0; }, 5000));
  EXPECT_FALSE(fs::exists(Folder(1)));
  EXPECT_FALSE(fs::exists(DataRoot() / "camera1.m4v"));
}

// The screen's movie instrument shows the camera's picture (the clip's
// red) while the recording grows.
TEST_F(CameraRunTest, TheMovieInstrumentShowsTheCameraWhileItRecords) {
  auto* movie = new CMovieInstrument(frame);
  ASSERT_TRUE(movie->Create(CMovieInstrument::kTemplateId, frame->ClientWindow()));
  movie->MoveWindow(0, 0, 64, 48);
  ASSERT_NO_FATAL_FAILURE(StartWithCamera(25 * 30));
  const auto& shown = frame->Instruments();
  ASSERT_NE(std::find(shown.begin(), shown.end(), movie), shown.end());
  auto* camera = dynamic_cast<CQZVideoCapture*>(movie->m_attached);
  ASSERT_NE(camera, nullptr) << "the place mat still shows";
  EXPECT_EQ(camera->GetDlgCtrlID(), CQZVideoCapture::kCamera1Id);
  EXPECT_TRUE(RunPumpWhile([&] { return !ShowsClip(*camera); }, 5000));
  const fs::path video = DataRoot() / "camera1.m4v";
  const auto size = fs::file_size(video);
  // The camera records on its own clock: no data needs to flow meanwhile.
  EXPECT_TRUE(RunPumpWhile([&] { return fs::file_size(video) <= size; }, 10000)) << "the recording grows";
}

// The saved session replayed: Start shows the recorded video (the clip's
// red) in the screen's movie instrument, playing, and a seek of the replay
// leaves it within half a second of the replay time.
TEST_F(CameraRunTest, AReplayOfTheSavedSessionPlaysTheVideoInItsMovieInstrument) {
  ASSERT_NO_FATAL_FAILURE(StartWithCamera(25 * 30));
  Pump(2500);  // the camera records on its own clock
  ASSERT_NO_FATAL_FAILURE(Record(6.0));
  SaveKeepingTheVideo();
  ASSERT_TRUE(fs::exists(Folder(1) / "Camera1.m4v"));
  if (!closed) {
    frame->m_bBusy = true;
    acq::StopAcquisitionThread(true);
    frame->DestroyWindow();
  }
  Pump(10);
  closed = 1;  // the replay window is the test's own from here

  set.RemoveAll(true);
  acqtest::AddEncoder(set, 1, {{1, 256}});
  set.OpenDataFile(SuitePath(Folder(1) / "Session.dat"));
  ASSERT_TRUE(set.ParseRecordingHeader());
  ASSERT_NO_FATAL_FAILURE(acqtest::ConnectReplay(set));
  TheReviewState() = ReviewState{};
  TheReviewState().sessionMode = kSessionReplay;
  CMainFrame* replay = NewSessionWindow(kSessionReplay, true);
  ASSERT_TRUE(replay->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 768), nullptr,
                             MAKEINTRESOURCE(sessionwnd::kMenu)));
  ASSERT_TRUE(replay->CreateSessionBars());
  replay->m_strSessionFolder = SuitePath(Folder(1));
  auto* movie = new CMovieInstrument(replay);
  ASSERT_TRUE(movie->Create(CMovieInstrument::kTemplateId, replay->ClientWindow()));
  movie->MoveWindow(0, 0, 64, 48);
  replay->OpenScreenCameras();
  EXPECT_TRUE(replay->CameraRecorded());
  replay->StartLiveSession(true);
  ASSERT_TRUE(replay->m_bRunning);

  auto* camera = dynamic_cast<CQZVideoCapture*>(movie->m_attached);
  ASSERT_NE(camera, nullptr) << "the place mat still shows";
  EXPECT_EQ(camera->GetDlgCtrlID(), CQZVideoCapture::kCamera1Id);
  EXPECT_TRUE(RunPumpWhile([&] { return !ShowsClip(*camera); }, 5000));
  EXPECT_TRUE(RunPumpWhile([&] { return camera->GetPosition() <= 0.0; }, 5000)) << "the video plays";

  // A jump of the replay, as a script's jump makes it: the data and the
  // videos to the same time.
  constexpr double kSeekTo = 1.5;
  replay->SeekSessionTime(kSeekTo);
  replay->SyncCameraVideos(kSeekTo);
  Pump(400);
  EXPECT_NEAR(camera->GetPosition(), set.GetSessionTime(), 0.5);

  // Stopped, the replay stands at its start, and so do the videos.
  replay->OnStopCommand();
  EXPECT_FALSE(replay->m_bRunning);
  EXPECT_TRUE(RunPumpWhile([&] { return camera->GetPosition() > 0.1; }, 5000)) << "the video is rewound";

  replay->m_bBusy = true;
  acq::StopAcquisitionThread(true);
  replay->DestroyWindow();
}

// A camera whose recording failed is told once per report; the camera it
// names is given up with its video, and a stopped session hears nothing.
TEST_F(CameraRunTest, AFailedCameraIsToldAndItsVideoGivenUp) {
  ASSERT_NO_FATAL_FAILURE(StartWithCamera());
  const UINT failed = cameras::DeleteRecordedVideoMessage();
  RunAnswers answers;
  answers.Then(IDOK);
  answers.Then(IDOK);
  frame->SendMessage(failed, 0, 0);  // no camera named: only told
  EXPECT_EQ(cameras::CameraCount(), 1);
  EXPECT_TRUE(fs::exists(DataRoot() / "camera1.m4v"));
  frame->SendMessage(failed, cameras::CameraIdentity(0), 1);
  ASSERT_EQ(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[0].text, RunText(2041));
  EXPECT_EQ(answers.asked[1].text, RunText(2040));
  EXPECT_FALSE(cameras::AnyCameraOpen());
  EXPECT_EQ(cameras::CameraIdentity(0), 0u);
  EXPECT_FALSE(fs::exists(DataRoot() / "camera1.m4v"));

  answers.Then(ClickButton(CSaveSession::kFirstId));
  answers.Then(IDCANCEL);  // no notes
  frame->OnStopCommand();
  EXPECT_FALSE(fs::exists(Folder(1) / "Camera1.m4v"));
  const size_t asked = answers.asked.size();
  frame->SendMessage(failed, 0, 0);
  EXPECT_EQ(answers.asked.size(), asked) << "no session runs";
}

// An open-display session with statistics configured shows them at the
// save, worked out over the stored recording.
// The save shows the statistics the session configured, worked out as the
// stored recording's: the dialog is handed the configured rows, each at its
// channel's value as the session stopped (here the input's last sample),
// not an empty list.
TEST_F(LiveRunTest, TheSaveShowsTheConfiguredStatisticsOfTheStoredRecording) {
  struct Shown {
    int32_t mode;
    std::vector<std::pair<int, float>> items;  // channel, value
  };
  static std::vector<Shown> shown;
  shown.clear();
  const CString settings = SuitePath(DataRoot() / "SettingsTemp.dat");
  for (const bool review : {false, true})
    fixture::AddRow<CRecODStatistics>(settings, [review](CRecODStatistics& row) {
      row.VirtualChannelNumber = 1;
      row.ChannelDescription = u"input";
      row.Review = review;
    }, true);
  ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
  const ActivityStatisticsRunner saved = std::exchange(
      TheActivityStatisticsRunner(),
      [](CWnd*, CStatisticItemList* list, CStatisticItemList**, bool, bool, int, CChannelSet* set) -> INT_PTR {
        Shown seen{set->mode, {}};
        for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos != nullptr;) {
          const TStatisticItem* item = list->GetNext(pos);
          seen.items.emplace_back(item->channel, item->value);
        }
        shown.push_back(seen);
        return IDOK;
      });
  frame->m_nStatisticsCount = 1;
  frame->StartLiveSession(true);
  Record(0.5);
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kFirstId));
  answers.Then(IDCANCEL);  // no notes
  frame->OnStopCommand();
  TheActivityStatisticsRunner() = saved;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].mode, acq::kModeStored);
  const auto last = uint64_t(std::llround(set.GetSessionTime() * 256)) - 1;
  EXPECT_EQ(shown[0].items, (std::vector<std::pair<int, float>>{{1, acqtest::FakeBridge::Sample(1, last)}}));
  EXPECT_EQ(frame->ChannelSet()->mode, acq::kModeLive) << "the window's mode comes back";
  EXPECT_TRUE(fs::exists(Folder(1) / "Session.dat"));
}

TEST_F(LiveRunTest, AnAcquisitionOverloadStopsTheRecordingAndSavesIt) {
  frame->StartLiveSession(true);
  Record(0.5);
  RunAnswers answers;
  answers.Then(IDOK);                                    // text 419
  answers.Then(ClickButton(CSaveSession::kNoId));  // do not save
  answers.Then(IDNO);
  answers.Then(IDOK);
  frame->SendMessage(acq::kMsgBacklogGrowing, 0, 0);
  ASSERT_GE(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[0].text, RunText(419));
  EXPECT_EQ(answers.asked[1].templateId, CSaveSession::IDD);
  EXPECT_FALSE(acq::AcquisitionThreadRunning());
  EXPECT_FALSE(fs::exists(Folder(1)));
}

// A camera that recorded no video leaves nothing to keep: the save asks
// nothing about video.
TEST_F(LiveRunTest, ASaveAsksAboutVideoOnlyWhenACameraLeftAVideo) {
  ASSERT_NO_FATAL_FAILURE(OpenRecordingCameraOnScreen());
  frame->StartLiveSession(true);
  Record(0.25);
  ASSERT_TRUE(cameras::AnyCameraOpen());
  ASSERT_FALSE(fs::exists(DataRoot() / "camera1.m4v"));
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kFirstId));
  // No to a question, no notes.
  const auto decline = [](const win32::ModalRequest& request) -> win32::ModalAnswer {
    return request.kind == win32::ModalKind::Dialog ? IDCANCEL : IDNO;
  };
  answers.Then(decline);
  answers.Then(decline);
  frame->OnStopCommand();
  ASSERT_GE(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[1].templateId, static_cast<UINT>(CSessionNotes::IDD)) << "no question about the video";
  for (const win32::ModalRequest& request : answers.asked) EXPECT_NE(request.text, RunText(2071));
  cameras::CloseCameras();
  cameras::SetCameraMaker(nullptr);
}

// The overload's notice comes once the session has stopped: while it shows,
// the camera no longer records and the step's voice is silent.
TEST_F(LiveRunTest, AnAcquisitionOverloadStopsCameraAndSoundBeforeItTells) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  const std::u16string voice = win32::FromUtf8((DataRoot() / "voice.wav").string());
  const std::u16string other = win32::FromUtf8((DataRoot() / "other.wav").string());
  sound_test::WriteToneWav(win32::ToUtf8(voice), 440.0, sound_test::kRate, sound_test::kRate * 30);
  sound_test::WriteToneWav(win32::ToUtf8(other), 440.0, sound_test::kRate, 480);
  camera_test::g_calls.clear();
  ASSERT_NO_FATAL_FAILURE(OpenRecordingCameraOnScreen());
  frame->StartLiveSession(true);
  Record(0.25);
  ASSERT_TRUE(PlaySound(voice.c_str(), nullptr, SND_ASYNC));
  const std::vector<std::string>& calls = camera_test::g_calls;
  ASSERT_NE(std::find(calls.begin(), calls.end(), "1230:Start"), calls.end()) << "the camera records";
  bool cameraStopped = false, silent = false, acquiring = true;
  RunAnswers answers;
  answers.Then([&](const win32::ModalRequest&) -> win32::ModalAnswer {  // text 419
    cameraStopped = std::find(calls.begin(), calls.end(), "1230:Stop") != calls.end();
    silent = PlaySound(other.c_str(), nullptr, SND_ASYNC | SND_NOSTOP) != FALSE;
    acquiring = acq::AcquisitionThreadRunning();
    return IDOK;
  });
  answers.Then(ClickButton(CSaveSession::kNoId));  // do not save
  answers.Then(IDNO);
  answers.Then(IDOK);
  frame->SendMessage(acq::kMsgBacklogGrowing, 0, 0);
  ASSERT_GE(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, RunText(419));
  EXPECT_FALSE(acquiring);
  EXPECT_TRUE(cameraStopped) << "the camera still recorded under the notice";
  EXPECT_TRUE(silent) << "the voice still played under the notice";
  PlaySound(nullptr, nullptr, 0);
  cameras::CloseCameras();
  cameras::SetCameraMaker(nullptr);
}

TEST_F(LiveRunTest, AnAutomaticPauseThatComesLateIsCutBackToThePlannedTime) {
  GlobalOptions.Auto_Pause_Period = 0.5f;
  frame->m_bAutoPause = true;
  frame->StartLiveSession(true);
  ASSERT_DOUBLE_EQ(frame->m_dNextPauseTime, 0.5);
  ASSERT_TRUE(RunToThePause()) << "the period ends";
  EXPECT_TRUE(frame->m_bAutoPaused);
  EXPECT_DOUBLE_EQ(frame->m_dPauseTime, 0.5);
  SessionEventStoreLock lock;
  ASSERT_EQ(GetSessionEventList().GetCount(), 1);
  const auto* pause = static_cast<const TSessionEvent*>(GetSessionEventList().GetHead());
  EXPECT_EQ(pause->type, kEventPause);
  EXPECT_DOUBLE_EQ(pause->time, 0.5);
}

// The next automatic period starts its graphs afresh on moving paper; a
// trace goes on over the pause.
TEST_F(LiveRunTest, AnAutomaticPausesResumeKeepsATraceGoing) {
  GlobalOptions.Auto_Pause_Period = 0.25f;
  frame->m_bAutoPause = true;
  frame->StartLiveSession(true);
  ASSERT_TRUE(RunToThePause()) << "the period ends";
  ASSERT_TRUE(frame->m_bAutoPaused);
  TheReviewState().displayMode = 1;
  probe->historyResets = 0;
  ASSERT_TRUE(frame->ResumeLiveSession(false));
  EXPECT_EQ(probe->historyResets, 0);
  TheReviewState().displayMode = 0;
}

// A setting changed during an automatic pause takes effect from the next
// period's first block: the virtual channels' computation starts afresh
// there instead of going on from the old period's state, as it does when
// nothing changed. Each period starts at once after the resume.
TEST_F(LiveRunTest, ASettingChangedInAnAutomaticPauseStartsTheNextPeriodsComputationAfresh) {
  ClearMultiSettingsList();
  // The fixture's set with a stateful virtual channel on its input.
  set.RemoveAll(false);
  ASSERT_NO_FATAL_FAILURE(acqtest::AddEncoder(set, 1, {{1, 256}}));
  ASSERT_NO_FATAL_FAILURE(acqtest::AddVirtual(set, {101, 49, 1}));
  ASSERT_NO_FATAL_FAILURE(acqtest::ConnectLive(set));
  set.segmentFileSize = 1 << 20;
  auto* computed = new CProbeInstrument(frame, 2, {101});
  computed->CreateProbeWindow(frame->ClientWindow());
  frame->WireInputs();
  TheReviewState().displayMode = 0;  // moving paper
  GlobalOptions.Auto_Pause_Period = 0.25f;
  frame->m_bAutoPause = true;
  frame->StartLiveSession(true);
  // The fake encoder delivers faster than a real one: a period that did
  // not start reading at once would meet a backlog and stop the session.
  ASSERT_TRUE(RunToThePause()) << "the first period ends";
  ASSERT_GT(fakes.computation.calls, 0);
  ASSERT_TRUE(frame->ResumeLiveSession(false));
  ASSERT_TRUE(RunToThePause()) << "the second period ends";
  EXPECT_EQ(fakes.computation.restarts, 0) << "nothing changed: the computation goes on";
  // What the settings editors record for a change while paused.
  AddMultiSettingsEntry(set.GetSessionTime(), 501, kMultiSettingsValue, NewVirtChannelSettings(), 2.0f);
  ASSERT_TRUE(frame->ResumeLiveSession(false));
  ASSERT_TRUE(RunToThePause()) << "the third period ends";
  EXPECT_EQ(fakes.computation.restarts, 1) << "the changed setting starts the computation afresh";
  ClearMultiSettingsList();
}

TEST_F(LiveRunTest, LostEncodersPauseOnceAndResumeOnlyWhenAllAreBack) {
  frame->StartLiveSession(true);
  Record(0.25);
  RunAnswers answers;
  answers.Then(IDOK);
  frame->SendMessage(sessionwnd::kDeviceStateChanged, 1, -1);
  frame->SendMessage(sessionwnd::kDeviceStateChanged, 1, -1);
  EXPECT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(frame->m_nDeviceLossCount, 1);
  EXPECT_TRUE(frame->m_bPaused);
  frame->SendMessage(sessionwnd::kDeviceStateChanged, 1, 2);
  EXPECT_EQ(frame->m_nDeviceLossCount, 0);
  EXPECT_FALSE(frame->m_bPaused);

  // No data from any device counts four losses; one return leaves three.
  answers.Then(IDOK);
  frame->SendMessage(sessionwnd::kDeviceStateChanged, 0, -1);
  EXPECT_EQ(answers.asked.back().text, RunText(2753));
  EXPECT_EQ(frame->m_nDeviceLossCount, 4);
  frame->SendMessage(sessionwnd::kDeviceStateChanged, 1, 2);
  EXPECT_EQ(frame->m_nDeviceLossCount, 3);
  EXPECT_TRUE(frame->m_bPaused);
}

}  // namespace

namespace {

// A script that has not run to its end, put behind a running open-display
// recording, as the script engine leaves it when the user stops early.
class UnfinishedScriptRunTest : public LiveRunTest {
 protected:
  void StartUnfinishedScript() {
    frame->StartLiveSession(true);
    ASSERT_TRUE(frame->m_bRunning);
    Record(0.5);
    script = std::make_unique<CProtocol>(static_cast<IScriptWindow*>(frame));
    frame->m_bOpenDisplay = false;
    frame->m_pProtocol = script.get();
  }
  void TearDown() override {
    if (!closed && frame) frame->m_pProtocol = nullptr;
    // The script keeps its lists in the window's slots: it goes before the
    // window does.
    script.reset();
    LiveRunTest::TearDown();
  }
  std::unique_ptr<CProtocol> script;
};

TEST_F(UnfinishedScriptRunTest, TheUserIsAskedOnceAndNoKeepsRecording) {
  StartUnfinishedScript();
  RunAnswers answers;
  answers.Then(IDNO);
  frame->OnStopCommand();
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, RunText(333) + u"\n" + RunText(379));
  EXPECT_EQ(answers.asked[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
  EXPECT_TRUE(frame->m_bRunning);
}

TEST_F(UnfinishedScriptRunTest, AForcedStopOnlyTellsAndDiscardsTheSessionAFifthOfASecondLater) {
  StartUnfinishedScript();
  RunAnswers answers;
  answers.Then(IDOK);  // 333
  const auto stopped = std::chrono::steady_clock::now();
  EXPECT_TRUE(frame->StopLiveSession(true));
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, RunText(333));
  EXPECT_EQ(answers.asked[0].type & 0xF, static_cast<UINT>(MB_OK));
  EXPECT_TRUE(fs::exists(Folder(1))) << "the save waits for timer 3";
  frame->m_pProtocol = nullptr;
  // No save question: the script did not end.
  answers.Then(IDNO);  // another session?
  answers.Then(IDOK);  // switch the encoders off
  ASSERT_TRUE(RunPumpWhile([&] { return fs::exists(Folder(1)); }, 5000));
  EXPECT_GE(std::chrono::steady_clock::now() - stopped, std::chrono::milliseconds(190));
  EXPECT_EQ(answers.asked[1].text, RunText(332));
}

// A script session whose run differed from its plan: the first activity's
// step ends by the End key after half a second of its twenty, and the user
// leaves the second activity for the third, which runs to the script's end.
class ScriptSaveTest : public LiveRunTest {
 protected:
  static constexpr float kPlanned = 20.0f;
  static constexpr float kLastStep = 0.5f;
  // The kind of each activity's one step.
  virtual uint8_t StepKind(short /*activity*/) const { return kInstrumentStep; }
  void WriteScript() {
    fs::create_directories(DataRoot() / "Scripts");
    fs::create_directories(DataRoot() / "Clients");  // where the copy's schema check works
    const CString script = SuitePath(DataRoot() / "Scripts" / "walk.prt");
    const CString copy = SuitePath(DataRoot() / "Protocol.dat");
    fs::copy_file(sessiontest::AppFolder() / "Protocols.emp", DataRoot() / "Scripts" / "walk.prt");
    fs::copy_file(sessiontest::AppFolder() / "Protocol.emp", DataRoot() / "Protocol.dat");
    fixture::AddRow<CRecProtocol>(script, [](CRecProtocol& r) {
      r.Description = u"Walk";
      r.ChannelSet = u"Run.chs";
      r.NumberOfActivities = 3;
    }, true);
    fixture::AddRow<CRecProtocolInfo>(copy, [](CRecProtocolInfo& r) {
      r.ProtocolFileName = u"walk.prt";
      r.Duration = 2 * kPlanned + kLastStep;
    });
    for (short activity : {1, 2, 3}) {
      const float duration = activity == 3 ? kLastStep : kPlanned;
      fixture::AddRow<CRecActivity>(script, [&](CRecActivity& r) {
        r.ActivityNumber = activity;
        r.Description.Format(u"Activity %d", activity);
        r.NumberOfSteps = 1;
      });
      fixture::AddRow<CRecActivityCycles>(copy, [&](CRecActivityCycles& r) {
        r.ActivityNumber = activity;
        r.NumberOfCycles = 1;
        r.ActivityDuration = duration;
      });
      fixture::AddRow<CRecStep>(script, [&](CRecStep& r) {
        r.ActivityNumber = activity;
        r.StepNumber = 1;
        r.ScreenType = StepKind(activity);
        r.InstrumentScreen = u"One.scr";
        r.EarlyEndingStep = activity == 1;
        r.StepEndEventType = kEndByKey;
      });
      fixture::AddRow<CRecStepDurations>(copy, [&](CRecStepDurations& r) {
        r.ActivityNumber = activity;
        r.StepNumber = 1;
        r.StepDuration = duration;
        r.StepType = StepKind(activity);
        r.ScreenName = u"One.scr";
      });
    }
    ASSERT_EQ(StampScriptFile(script), stampDone);
    ASSERT_EQ(StampSessionProtocolFile(copy), stampDone);
    Program().m_strCurrentScriptFile = u"walk.prt";
  }
  void SetUp() override {
    LiveRunTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(WriteScript());
    g_nCurrentSessionID = 1;
    frame->m_bOpenDisplay = false;
    frame->m_strScreenName = _T("One.scr");  // the probe stands for the steps' screen
    script = std::make_unique<CProtocol>(static_cast<IScriptWindow*>(frame));
    script->LoadScript(frame, false);
    ASSERT_TRUE(script->IsLoaded());
    frame->m_pProtocol = script.get();
  }
  void TearDown() override {
    if (!closed && frame) frame->m_pProtocol = nullptr;
    // The script keeps its lists in the window's slots: it goes before the
    // window does.
    script.reset();
    LiveRunTest::TearDown();
  }
  // Durations of the file's StepDurations and ActivityCycles rows, and its
  // jumps.
  struct RunRows {
    std::map<int, float> steps, activities;
    std::vector<std::pair<int, int>> jumps;
  };
  template <class Record>
  static void ForEachRow(CADODatabase& database, const std::function<void(Record&)>& visit) {
    Record record(&database);
    ASSERT_TRUE(record.OpenTable(CADORecordset::openTable, true));
    if (record.GetRecordCount() == 0) return;
    for (record.MoveFirst(); !record.IsEOF(); record.MoveNext()) visit(record);
  }
  static RunRows ReadRun(const fs::path& file) {
    RunRows rows;
    CADODatabase database;
    EXPECT_TRUE(database.Open(SuitePath(file))) << file;
    ForEachRow<CRecStepDurations>(database, [&](CRecStepDurations& r) { rows.steps[r.ActivityNumber] = r.StepDuration; });
    ForEachRow<CRecActivityCycles>(database,
                                   [&](CRecActivityCycles& r) { rows.activities[r.ActivityNumber] = r.ActivityDuration; });
    ForEachRow<CRecTransition>(database, [&](CRecTransition& r) { rows.jumps.emplace_back(r.Activity, r.JumpedTo); });
    return rows;
  }
  std::unique_ptr<CProtocol> script;
};

// The time pane tells how an early-ending step may end: the first activity's
// step ends on the End key; the next activity's runs its whole time.
TEST_F(ScriptSaveTest, TheTimePaneTellsWhatEndsAnEarlyEndingStep) {
  frame->StartLiveSession(true);
  ASSERT_TRUE(script->IsRunning());
  Record(0.3);
  const auto pane = [this] {
    const double now = frame->ChannelSet()->GetSessionTime();
    frame->ShowReviewTime(&now);
    return std::u16string(frame->StatusText(sessionwnd::kTimePane).GetString());
  };
  const std::u16string hint = u"  Presione la tecla Fin para terminar el paso.";
  std::u16string shown = pane();
  EXPECT_EQ(shown.rfind(u"Guión: ", 0), 0u) << "shown: " << win32::ToUtf8(shown);
  ASSERT_GT(shown.size(), hint.size());
  EXPECT_EQ(shown.substr(shown.size() - hint.size()), hint);
  TheScriptRunValues().keyContinue = true;
  ASSERT_TRUE(script->AdvanceScript());
  ASSERT_EQ(script->CurrentActivity(), 2);
  shown = pane();
  EXPECT_EQ(shown.find(u"paso"), std::u16string::npos) << "shown: " << win32::ToUtf8(shown);
  // A replayed instruction step holds the script's clock: no time is shown.
  frame->ShowSessionClock(false);
  frame->SetStatusText(sessionwnd::kTimePane, CString());
  EXPECT_EQ(pane(), u"");
  frame->ShowSessionClock(true);
}

TEST_F(ScriptSaveTest, TheSavedScriptHoldsTheDurationsAndJumpsTheRunHad) {
  frame->StartLiveSession(true);
  ASSERT_TRUE(script->IsRunning());
  Record(0.5);
  // The connected-channels window open for the current instrument: the
  // activity's end asks that instrument to show its connections again.
  probe->ShowConnectedChannels(u"Channel 1A", 0);
  TheReviewState().currentInstrument = probe;
  // The End key: the key timer advances the script.
  TheScriptRunValues().keyContinue = true;
  ASSERT_TRUE(script->AdvanceScript());
  EXPECT_EQ(std::count(probe->commands.begin(), probe->commands.end(), kShowConnection), 1);
  const double firstEnd = script->Activity(1).actualDuration;
  ASSERT_LT(firstEnd, 2.0);
  ASSERT_EQ(script->CurrentActivity(), 2);
  Record(0.3);
  frame->StepScript(1);  // the next-activity command
  ASSERT_EQ(script->CurrentActivity(), 3);

  std::vector<std::u16string> asked;
  int saveDialogs = 0;
  const win32::ModalResponder earlier = win32::SetModalResponder([&](const win32::ModalRequest& request) {
    asked.push_back(request.text);
    if (request.templateId == CSaveSession::IDD) {
      // Kept in full; then neither review nor replay.
      ::SendMessage(request.window, WM_COMMAND,
                    MAKEWPARAM(saveDialogs++ == 0 ? CSaveSession::kFirstId : CSaveSession::kNoId, BN_CLICKED), 0);
      return win32::ModalAnswer(std::nullopt);
    }
    if (request.kind == win32::ModalKind::Dialog) return win32::ModalAnswer(IDCANCEL);
    return win32::ModalAnswer(request.text == RunText(332) ? IDNO : IDOK);
  });
  ASSERT_TRUE(RunPumpWhile([&] {
    acqtest::FakeBridge::Instance().Produce(1);
    return closed == 0;
  }, 20000)) << "the script runs to its end and the session is saved";
  win32::SetModalResponder(earlier);
  EXPECT_GE(saveDialogs, 1);

  const RunRows saved = ReadRun(Folder(1) / "Protocol.dat");
  ASSERT_EQ(saved.steps.size(), 3u);
  EXPECT_NEAR(saved.steps.at(1), firstEnd, 1e-4);
  EXPECT_NEAR(saved.activities.at(1), firstEnd, 1e-4);
  EXPECT_FLOAT_EQ(saved.activities.at(3), kLastStep);
  EXPECT_EQ(saved.jumps, (std::vector<std::pair<int, int>>{{2, 3}}));
  // The working copy kept the durations (its jumps go when the window
  // closes: a review takes the session's copy).
  const RunRows working = ReadRun(DataRoot() / "Protocol.dat");
  EXPECT_EQ(working.steps, saved.steps);
  EXPECT_EQ(working.activities, saved.activities);

  // The review places the third activity right after the shortened first:
  // the second was left and recorded over.
  ASSERT_TRUE(LoadSessionProtocolCopy(nullptr, 1));
  CProtocol review(static_cast<TStatisticItemLists*>(nullptr));
  review.LoadScript(nullptr, true);
  ASSERT_TRUE(review.IsLoaded());
  EXPECT_NEAR(review.Activity(3).startOffset, firstEnd, 1e-4);
  EXPECT_TRUE(review.Activity(2).skipped);
}

// ---- A script replay of a recording shorter than its script ----

// The walk script's first activity lasts twenty seconds; its recording,
// one. The replay runs in a window of its own over the recording, with a
// camera video in the session folder shown in a movie instrument.
class ScriptReplayTest : public ScriptSaveTest {
 protected:
  static constexpr int kRecordedBlocks = 16;
  void SetUp() override {
    ScriptSaveTest::SetUp();
    if (HasFatalFailure()) return;
    frame->m_pProtocol = nullptr;
    script.reset();
    frame->m_bBusy = true;
    frame->DestroyWindow();
    frame = nullptr;
    Pump(10);
    ASSERT_NO_FATAL_FAILURE(RecordOneSecond());
    ASSERT_NO_FATAL_FAILURE(WriteStepScreen());
    ASSERT_NO_FATAL_FAILURE(OpenReplay());
  }
  void TearDown() override {
    if (frame) {
      frame->m_bBusy = true;
      acq::StopAcquisitionThread(true);
    }
    ScriptSaveTest::TearDown();
    cameras::CloseCameras();
    cameras::SetCameraMaker(nullptr);
  }
  virtual void RecordOneSecond() {
    fs::create_directories(Folder(1));
    set.RemoveAll(true);
    ASSERT_NO_FATAL_FAILURE(
        sessiontest::RecordFakeSession((Folder(1) / "Session.dat").u16string(), {{1, 256}}, kRecordedBlocks));
    std::ofstream(Folder(1) / "Camera1.avi") << "x";
    // The saved session's copy of its script, which a replay runs.
    fs::copy_file(DataRoot() / "Protocol.dat", Folder(1) / "Protocol.dat");
  }
  // The window first, as the launcher makes it: a new window starts its
  // channel set at the beginning, and the recording is loaded after it.
  void OpenReplay() {
    TheReviewState() = ReviewState{};
    TheReviewState().sessionMode = kSessionReplay;
    cameras::SetCameraMaker([] { return std::make_unique<camera_test::RecordingCamera>(); });
    camera_test::g_calls.clear();
    frame = NewSessionWindow(kSessionReplay, false);
    set.RemoveAll(true);
    acqtest::AddEncoder(set, 1, {{1, 256}});
    set.OpenDataFile(SuitePath(Folder(1) / "Session.dat"));
    ASSERT_TRUE(set.ParseRecordingHeader());
    ASSERT_NO_FATAL_FAILURE(acqtest::ConnectReplay(set));
    ASSERT_TRUE(frame->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 768), nullptr,
                              MAKEINTRESOURCE(sessionwnd::kMenu)));
    ASSERT_TRUE(frame->CreateSessionBars());
    ASSERT_TRUE(frame->CreateClientWindow());
    frame->LayoutClientWindow(true);
    frame->m_strSessionFolder = SuitePath(Folder(1));
    frame->m_strScreenName = _T("One.scr");  // the steps' screen: the probe and the movie
    probe = new CProbeInstrument(frame, 2, {1});
    probe->CreateProbeWindow(frame->ClientWindow());
    movie = new CMovieInstrument(frame);
    ASSERT_TRUE(movie->Create(CMovieInstrument::kTemplateId, frame->ClientWindow()));
    movie->MoveWindow(0, 0, 64, 48);
    // The script is loaded with the window, before its first screen shows.
    script = std::make_unique<CProtocol>(static_cast<IScriptWindow*>(frame));
    script->LoadScript(frame, false);
    ASSERT_TRUE(script->IsLoaded());
    frame->m_pProtocol = script.get();
    // The session's caption and, until the script runs, the prompt to press
    // Start, as the window shows them once the session is loaded.
    frame->UpdateCaption(CString());
    frame->RestoreBackgroundPicture();
    frame->OpenScreenCameras();
    ASSERT_TRUE(frame->CameraRecorded());
  }
  // The steps' screen file, which a Start loads once the window shows no
  // screen: it places the window elsewhere, on a green background, and its
  // movie instrument shows camera 1.
  static constexpr RECT kStepPlace{8, 8, 808, 608};
  static constexpr COLORREF kStepBackground = RGB(0, 128, 0);
  static constexpr COLORREF kStartBackground = RGB(107, 139, 192);
  void WriteStepScreen() {
    const fs::path channels = DataRoot() / "Channels" / "Run.chs";
    const fs::path screen = DataRoot() / "Screens" / "Run" / "One.scr";
    fs::create_directories(channels.parent_path());
    fs::create_directories(screen.parent_path());
    fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", channels);
    fs::copy_file(sessiontest::AppFolder() / "Screens.emp", screen);
    const CString path = SuitePath(screen);
    fixture::AddRow<CRecScreenInfo>(path, [](CRecScreenInfo& r) {
      r.Description = u"Steps";
      r.ChannelSet = u"Run.chs";
      r.Left = kStepPlace.left;
      r.Top = kStepPlace.top;
      r.Right = kStepPlace.right;
      r.Bottom = kStepPlace.bottom;
      r.BackgroundColor = kStepBackground;
      r.DefaultTimeFrame = 5;
      r.MaxControlID = 1;
    }, true);
    fixture::AddRow<CRecControlInfo>(path, [](CRecControlInfo& r) {
      r.ControlID = 1;
      r.Type = CMovieInstrument::kType;
      r.Width = 64;
      r.Height = 48;
    });
    fixture::AddRow<CRecMovie>(path, [](CRecMovie& r) { r.ControlID = 1; });
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, SuitePath(channels), true));
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, path, true));
  }
  // The colour the window paints at a point of its instruments' area,
  // away from the instruments and the prompt.
  COLORREF BackgroundPixel() {
    const POINT at{300, 100};
    CRect window, area;
    frame->GetWindowRect(&window);
    frame->ClientWindow()->GetWindowRect(&area);
    const HBITMAP picture = RenderWindowToBitmap(frame->m_hWnd);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, picture);
    const COLORREF colour = GetPixel(dc, area.left - window.left + at.x, area.top - window.top + at.y) & 0xFFFFFF;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    return colour;
  }
  bool PromptShown() const {
    return frame->m_wndStartPrompt.m_hWnd && (frame->m_wndStartPrompt.GetStyle() & WS_VISIBLE);
  }
  // The camera's video was opened again at time 0 and has not been started
  // since.
  static void ExpectVideosStoodAtTheirStart() {
    const std::vector<std::string>& calls = camera_test::g_calls;
    const auto called = [](const char* what) {
      return [what](const std::string& call) { return call.find(what) != std::string::npos; };
    };
    const auto opened = std::find_if(calls.rbegin(), calls.rend(), called(":OpenFile("));
    ASSERT_NE(opened, calls.rend()) << "the video opens again";
    const auto placed = std::find_if(opened, calls.rend(), called(":SetStartPosition("));
    ASSERT_NE(placed, calls.rend());
    EXPECT_EQ(placed->substr(placed->find(':')), ":SetStartPosition(0)");
    EXPECT_TRUE(std::none_of(calls.rbegin(), opened, called(":Start"))) << "the video stands still";
  }
  // The window between replays as at its first Start: the script at its
  // start, the videos open at time 0, no screen, the jump by activity, the
  // window at its first place, named after the session alone, on the plain
  // background with the prompt to press Start.
  void ExpectReadyForStart() {
    EXPECT_FALSE(script->IsRunning());
    EXPECT_EQ(script->CurrentActivity(), -1);
    EXPECT_FALSE(TheReviewState().running);
    EXPECT_DOUBLE_EQ(set.GetSessionTime(), 0.0);
    EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, 0.0);
    EXPECT_EQ(frame->m_strDefaultStatusText, LoadLangString(707)) << "the replay reached its end";
    EXPECT_TRUE(frame->CameraRecorded()) << "the videos wait at their start for the next Start";
    ExpectVideosStoodAtTheirStart();
    EXPECT_TRUE(frame->m_strScreenName.IsEmpty());
    EXPECT_TRUE(frame->Instruments().empty()) << "the steps' screen is unloaded";
    EXPECT_EQ(frame->m_nJumpOption, 2);
    EXPECT_TRUE(frame->GetMenu()->GetMenuState(sessionwnd::kJumpByActivity, MF_BYCOMMAND) & MF_CHECKED);
    CRect window;
    frame->GetWindowRect(&window);
    EXPECT_EQ(window, CRect(0, 0, 1024, 768));
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, frame->SessionCaptionPrefix()) << "no screen named";
    EXPECT_EQ(caption.Find(u"Modo de reproducción. Sesión de guión. Cliente: "), 0) << win32::ToUtf8(caption.GetString());
    EXPECT_EQ(BackgroundPixel(), kStartBackground);
    EXPECT_TRUE(PromptShown());
  }
  CMovieInstrument* movie = nullptr;
};

// The data ends a second into the first activity's twenty: the script
// finds the activity short, says the script did not finish, and the replay
// ends there, reset, with its videos open at their start, so that the next
// Start runs the script from its first activity again.
TEST_F(ScriptReplayTest, TheEndOfTheDataEndsTheReplayAndResetsTheScript) {
  RunAnswers answers;
  answers.Then(IDOK);  // 333: the script did not finish
  answers.Then(IDOK);  // and once more after the second replay
  ASSERT_TRUE(PromptShown()) << "before the first Start";
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  ASSERT_EQ(script->CurrentActivity(), 1);
  EXPECT_FALSE(PromptShown());
  ASSERT_TRUE(RunPumpWhile([&] { return frame->m_bRunning; }, 10000)) << "the replay ends with its data";
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, RunText(333));
  {
    SCOPED_TRACE("the first replay's end");
    ExpectReadyForStart();
  }

  // The second Start runs the script from activity 1 again, on the steps'
  // screen loaded from its file.
  frame->StartLiveSession(true);
  EXPECT_TRUE(frame->m_bRunning);
  EXPECT_EQ(script->CurrentActivity(), 1);
  CRect window;
  frame->GetWindowRect(&window);
  EXPECT_EQ(window, CRect(kStepPlace));
  EXPECT_EQ(BackgroundPixel(), kStepBackground);
  EXPECT_FALSE(PromptShown());
  ASSERT_TRUE(RunPumpWhile([&] { return frame->m_bRunning; }, 10000)) << "the second replay ends";
  ASSERT_EQ(answers.asked.size(), 2u);
  SCOPED_TRACE("the second replay's end");
  ExpectReadyForStart();
}

// The data ends a second into a step of twenty: when the script hears of
// it (and says the script did not finish) the step's bar stands at the
// step's end, not where the data stopped.
TEST_F(ScriptReplayTest, DataEndingInsideAStepPutsTheStepBarAtItsEnd) {
  // The bar a script session's window has in its status bar.
  ASSERT_TRUE(frame->m_wndProgress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), frame, 1));
  int shown = -1, lowest = -1, highest = -1;
  RunAnswers answers;
  answers.Then([&](const win32::ModalRequest&) -> win32::ModalAnswer {
    shown = frame->m_wndProgress.GetPos();
    frame->m_wndProgress.GetRange(lowest, highest);
    return IDOK;  // 333: the script did not finish
  });
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  ASSERT_TRUE(RunPumpWhile([&] { return frame->m_bRunning; }, 10000)) << "the replay ends with its data";
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, RunText(333));
  EXPECT_GT(highest, 1000);
  EXPECT_EQ(shown, highest);
}

// A voice still playing when the replay's data ends is cut off with it.
TEST_F(ScriptReplayTest, AVoiceStillPlayingStopsWithTheReplay) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  const std::u16string voice = win32::FromUtf8((DataRoot() / "voice.wav").string());
  const std::u16string other = win32::FromUtf8((DataRoot() / "other.wav").string());
  sound_test::WriteToneWav(win32::ToUtf8(voice), 440.0, sound_test::kRate, sound_test::kRate * 30);
  sound_test::WriteToneWav(win32::ToUtf8(other), 440.0, sound_test::kRate, 480);
  RunAnswers answers;
  answers.Then(IDOK);  // 333: the script did not finish
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  ASSERT_TRUE(PlaySound(voice.c_str(), nullptr, SND_ASYNC));
  ASSERT_TRUE(RunPumpWhile([&] { return frame->m_bRunning; }, 10000)) << "the replay ends with its data";
  EXPECT_TRUE(PlaySound(other.c_str(), nullptr, SND_ASYNC | SND_NOSTOP)) << "nothing plays";
  PlaySound(nullptr, nullptr, 0);
}

// A session that ended in a crash leaves its recording at the size it was
// made with, cut off inside a block: its replay still ends, after the last
// whole block, as one that reached its end.
class CutScriptReplayTest : public ScriptReplayTest {
 protected:
  void RecordOneSecond() override {
    ScriptReplayTest::RecordOneSecond();
    const fs::path recording = Folder(1) / "Session.dat";
    fs::resize_file(recording, fs::file_size(recording) - 3 * sizeof(float));
  }
};

TEST_F(CutScriptReplayTest, TheReplayEndsAfterTheLastWholeBlock) {
  RunAnswers answers;
  answers.Then(IDOK);  // 333: the script did not finish
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  double reached = 0.0;
  ASSERT_TRUE(RunPumpWhile([&] {
    reached = std::max(reached, set.GetSessionTime());
    return frame->m_bRunning;
  }, 10000)) << "the replay ends";
  EXPECT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(frame->m_strDefaultStatusText, LoadLangString(707)) << "the replay reached its end";
  EXPECT_LE(reached, (kRecordedBlocks - 1) / 16.0) << "the cut block is not played";
  EXPECT_GT(reached, 0.5) << "the whole blocks are";
}

// A script with a picture of its own shows it between replays, filling the
// window, in place of the prompt. The name comes from the script file: one
// that leaves the Pictures folder is not read.
TEST_F(ScriptReplayTest, BetweenReplaysTheWindowShowsTheScriptsPictureFromThePicturesFolder) {
  fs::create_directories(DataRoot() / "Pictures");
  constexpr uint32_t kRed = 0xC00000;
  for (const fs::path& file : {DataRoot() / "Pictures" / "Start.bmp", DataRoot() / "Outside.bmp"})
    ASSERT_TRUE(testbmp::WriteBmp(file.string(), 8, 8, {}, [](int, int) { return kRed; }));
  struct Case {
    const char* name;
    const char16_t* picture;
    bool shown;
  };
  for (const Case& c : {Case{"outside the folder", u"..\\Outside.bmp", false}, Case{"in the folder", u"Start.bmp", true}}) {
    SCOPED_TRACE(c.name);
    frame->SetScriptPicture(c.picture, false);  // as the script's loader does
    RunAnswers answers;
    answers.Then(IDOK);  // 333
    frame->StartLiveSession(true);
    ASSERT_TRUE(RunPumpWhile([&] { return frame->m_bRunning; }, 10000));
    EXPECT_EQ(BackgroundPixel(), c.shown ? RGB(0xC0, 0, 0) : kStartBackground);
    EXPECT_EQ(PromptShown(), !c.shown);
  }
}

// A jump to an activity before the replay runs starts the replay there, in
// place of the prompt to press Start, and the activity's screen shows the
// recorded video in its movie instrument.
TEST_F(ScriptReplayTest, AJumpToAnActivityShowsTheVideoInItsInstrumentAgain) {
  ASSERT_EQ(dynamic_cast<camera_test::RecordingCamera*>(movie->m_attached), nullptr)
      << "a replay's videos wait for the run";
  ASSERT_TRUE(PromptShown());
  frame->JumpToReplayActivity(1);
  ASSERT_TRUE(frame->m_bRunning);
  EXPECT_EQ(script->CurrentActivity(), 1);
  EXPECT_FALSE(PromptShown()) << "the run the jump starts hides the prompt";
  auto* camera = dynamic_cast<camera_test::RecordingCamera*>(movie->m_attached);
  ASSERT_NE(camera, nullptr) << "the place mat still shows";
  EXPECT_EQ(GetParent(camera->m_hWnd), movie->m_hWnd);
}

// The second activity shows instructions: its cameras wait for the next
// timed step, also across a pause of the replay.
class InstructionReplayTest : public ScriptReplayTest {
 protected:
  uint8_t StepKind(short activity) const override { return activity == 2 ? kInstructionStep : kInstrumentStep; }
};

TEST_F(InstructionReplayTest, AResumeInAnInstructionStepLeavesTheVideoStill) {
  frame->JumpToReplayActivity(2);
  ASSERT_TRUE(script->IsInstructionStep());
  frame->PauseLiveSession(false);
  camera_test::g_calls.clear();
  ASSERT_TRUE(frame->ResumeLiveSession(false));
  EXPECT_FALSE(frame->m_bPaused);
  for (const std::string& call : camera_test::g_calls) EXPECT_EQ(call.find(":Start"), std::string::npos) << call;
}

// ---- Closing a review that followed a recording ----

class ReviewAfterLiveCloseTest : public LiveRunTest {
 protected:
  void OpenReview() {
    frame->DestroyWindow();
    frame = NewSessionWindow(kSessionReview, true);
    ASSERT_TRUE(frame->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 768), nullptr,
                              MAKEINTRESOURCE(sessionwnd::kMenu)));
    frame->m_bReviewAfterLive = true;
    fs::create_directories(Folder(1));
    frame->m_strSessionFolder = SuitePath(Folder(1));
    g_nCurrentSessionID = 1;
  }
};

TEST_F(ReviewAfterLiveCloseTest, YesAsksForAnotherRecordingWithTheSettingsChangedDuringTheLastOne) {
  fixture::AddRow<CRecSessions>(SuitePath(DataRoot() / "csdb.qzr"), [](CRecSessions& row) {
    row.ClientID = 1;
    row.SessionID = 1;
    row.FileName = _T("Reviewed.chs");
  });
  sessiontest::WriteFile(DataRoot() / "MSSettingsTemp.dat", "changed settings");
  OpenReview();
  RunAnswers answers;
  answers.Then(IDYES);
  frame->SendMessage(WM_CLOSE, 0, 0);
  ASSERT_EQ(answers.asked.size(), 1u);
  // The question reminds the user to switch every encoder on first.
  EXPECT_EQ(answers.asked[0].text, RunText(332) + u"\n" + RunText(2776));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(reopen.requested);
  EXPECT_TRUE(reopen.openDisplay);
  EXPECT_EQ(reopen.sessionMode, kSessionLive);
  EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(_T("Reviewed.chs")));
  EXPECT_EQ(sessiontest::ReadFile(DataRoot() / "SettingsTemp.dat"), "changed settings");
}

// The event navigator of the review goes with the review's events, before
// the closing asks for another recording.
TEST_F(ReviewAfterLiveCloseTest, TheEventNavigatorClosesBeforeTheQuestion) {
  OpenReview();
  AddSessionEvent(2.0, 1, u"a");
  AddSessionEvent(4.0, 1, u"b");
  frame->OpenEventStepControl();
  ASSERT_NE(frame->EventStepControl(), nullptr);
  const HWND navigator = frame->EventStepControl()->m_hWnd;
  bool navigatorAtQuestion = true;
  RunAnswers answers;
  answers.Then([&](const win32::ModalRequest&) -> win32::ModalAnswer {
    navigatorAtQuestion = ::IsWindow(navigator) != FALSE;
    return IDNO;
  });
  answers.Then(IDOK);
  frame->SendMessage(WM_CLOSE, 0, 0);
  ASSERT_EQ(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[0].text, RunText(332) + u"\n" + RunText(2776));
  EXPECT_FALSE(navigatorAtQuestion);
  EXPECT_EQ(closed, 1);
}

TEST_F(ReviewAfterLiveCloseTest, AFailureAfterTheQuestionStillHandsTheWindowBack) {
  OpenReview();  // no Sessions row for the reviewed session
  RunAnswers answers;
  answers.Then(IDYES);
  answers.Then(IDOK);  // the client database is reported
  frame->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_TRUE(answers.AllGiven());
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(reopen.requested);
  EXPECT_FALSE(frame->m_bBusy);
}

// Another recording after the review of a favourite's session takes the
// favourite's channel set from the program's settings; without them there
// is nothing to record with, and no recording is asked for.
class FavouriteReviewCloseTest : public ReviewAfterLiveCloseTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FavouriteReviewCloseTest, TakesTheFavouritesChannelSetFromTheProgramsSettings) {
  const bool settingsRow = GetParam();
  fixture::AddRow<CRecSessions>(SuitePath(DataRoot() / "csdb.qzr"), [](CRecSessions& row) {
    row.ClientID = 1;
    row.SessionID = 1;
    row.FileName = _T("Recorded.chs");
    row.FavouriteBased = TRUE;
    row.FavouriteFileName = _T("Calm.fvr");
  });
  if (settingsRow)
    fixture::AddRow<CRecSettings>(SuitePath(DataRoot() / "csdb.qzr"),
                                  [](CRecSettings& row) { row.ODChannelSetFileName = _T("Run.chs"); });
  OpenReview();
  RunAnswers answers;
  answers.Then(IDYES);
  frame->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_TRUE(answers.AllGiven());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(reopen.requested, settingsRow);
  EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(_T("Run.chs"))) << "not the recorded file's name";
}

INSTANTIATE_TEST_SUITE_P(SettingsRow, FavouriteReviewCloseTest, ::testing::Bool());

// Another recording after a script review runs on the reviewed session's
// protocol copy, named after its script, once its early-ending steps were
// checked: an early-ending step in an activity of several cycles refuses.
class ScriptReviewCloseTest : public ReviewAfterLiveCloseTest,
                              public ::testing::WithParamInterface<int> {
 protected:
  void WriteScriptAndCopy(int cycles) {
    fixture::AddRow<CRecSessions>(SuitePath(DataRoot() / "csdb.qzr"), [](CRecSessions& row) {
      row.ClientID = 1;
      row.SessionID = 1;
      row.FileName = _T("walk.prt");
    });
    fs::create_directories(DataRoot() / "Scripts");
    const fs::path script = DataRoot() / "Scripts" / "walk.prt";
    fs::copy_file(sessiontest::AppFolder() / "Protocols.emp", script);
    fixture::AddRow<CRecProtocol>(SuitePath(script), [](CRecProtocol& r) {
      r.ChannelSet = _T("Run.chs");
      r.NumberOfActivities = 1;
    }, true);
    fixture::AddRow<CRecActivity>(SuitePath(script), [cycles](CRecActivity& r) {
      r.ActivityNumber = 1;
      r.NumberOfSteps = 1;
      r.NumberOfCycles = static_cast<short>(cycles);
    });
    fixture::AddRow<CRecStep>(SuitePath(script), [](CRecStep& r) {
      r.ActivityNumber = 1;
      r.StepNumber = 1;
      r.Duration = 30.0f;
      r.EarlyEndingStep = TRUE;
    });
    ASSERT_EQ(StampScriptFile(SuitePath(script)), stampDone);
    fs::create_directories(DataRoot() / "Clients");  // where the copy's schema check works
    const fs::path working = DataRoot() / "Protocol.dat";
    fs::copy_file(sessiontest::AppFolder() / "Protocol.emp", working, fs::copy_options::overwrite_existing);
    fixture::AddRow<CRecProtocolInfo>(SuitePath(working), [](CRecProtocolInfo& r) {
      r.ProtocolFileName = _T("earlier.prt");
    });
    fixture::AddRow<CRecActivityCycles>(SuitePath(working), [cycles](CRecActivityCycles& r) {
      r.ActivityNumber = 1;
      r.NumberOfCycles = static_cast<short>(cycles);
    });
    fixture::AddRow<CRecStepDurations>(SuitePath(working), [](CRecStepDurations& r) {
      r.ActivityNumber = 1;
      r.StepNumber = 1;
      r.StepDuration = 4.0f;  // the run ended the step early
    });
    ASSERT_EQ(StampSessionProtocolFile(SuitePath(working)), stampDone);
  }
  template <class Record, class Check>
  void ReadWorking(const Check& check) {
    CADODatabase working;
    ASSERT_TRUE(working.Open(SuitePath(DataRoot() / "Protocol.dat")));
    Record row(&working);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    ASSERT_FALSE(row.IsEOF());
    check(row);
  }
};

TEST_P(ScriptReviewCloseTest, YesRunsTheEarlyEndingCheckOnTheProtocolCopy) {
  const int cycles = GetParam();
  ASSERT_NO_FATAL_FAILURE(WriteScriptAndCopy(cycles));
  OpenReview();
  frame->m_bOpenDisplay = false;
  Program().m_strCurrentScriptFile = _T("other.prt");
  RunAnswers answers;
  answers.Then(IDYES);
  if (cycles > 1) answers.Then(IDOK);  // the early-ending step is refused
  frame->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_TRUE(answers.AllGiven());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Program().m_strCurrentScriptFile, CString(_T("walk.prt")));
  ReadWorking<CRecProtocolInfo>([](CRecProtocolInfo& r) { EXPECT_EQ(CString(r.ProtocolFileName), CString(_T("walk.prt"))); });
  if (cycles > 1) {
    EXPECT_EQ(answers.asked[1].text, RunText(2508));
    EXPECT_FALSE(reopen.requested);
  } else {
    EXPECT_TRUE(reopen.requested);
    EXPECT_FALSE(reopen.openDisplay);
    ReadWorking<CRecStepDurations>([](CRecStepDurations& r) { EXPECT_FLOAT_EQ(r.StepDuration, 30.0f); });
  }
}

INSTANTIATE_TEST_SUITE_P(Cycles, ScriptReviewCloseTest, ::testing::Values(1, 2));

// ---- Review time navigation ----

TEST(ReviewTimeScrollTest, TheBarCountsTenthsAndKeepsTheWindowInsideTheSession) {
  struct Case {
    double length, frame, start;
    bool enabled;
    int maximum, page, position;
    double windowStart;
  };
  const Case cases[] = {
      {60.3, 5.0, 0.0, true, 610, 50, 0, 0.0},
      {60.3, 2.0, 0.0, true, 610, 2, 0, 0.0},
      {60.3, 1.0, 12.7, true, 610, 1, 120, 12.7},
      {60.3, 5.0, 58.0, true, 610, 50, 560, 56.0},
      {60.3, 120.0, 30.0, false, 610, 1200, 0, 0.0},
      {0.0, 5.0, 0.0, false, 0, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    const ReviewTimeScroll scroll = ComputeReviewTimeScroll(c.length, c.frame, c.start);
    EXPECT_EQ(scroll.enabled, c.enabled) << c.length << " " << c.frame;
    EXPECT_EQ(scroll.maximum, c.maximum);
    EXPECT_EQ(scroll.page, c.page);
    EXPECT_EQ(scroll.position, c.position);
    EXPECT_DOUBLE_EQ(scroll.windowStart, c.windowStart);
  }
  EXPECT_DOUBLE_EQ(ReviewCursorLimit(10.0, 5.0, 60.3), 15.0);
  EXPECT_DOUBLE_EQ(ReviewCursorLimit(58.0, 5.0, 60.3), 60.3 - 0.03125);
}

TEST_F(ReviewAfterLiveCloseTest, CtrlRightStopsBeforeTheEndAndCtrlWithShiftDoesNothing) {
  OpenReview();
  TheReviewState().sessionLength = 60.3;
  TheReviewState().timeWindow = 5.0;
  frame->m_reviewWindowStart = 58.0;
  frame->ShowReplayTime(60.0);
  frame->HandleReviewKey(17, true, false);
  for (int i = 0; i < 100; ++i) frame->HandleReviewKey(39, true, false);
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, 60.3 - 0.03125);
  frame->HandleReviewKey(16, true, false);
  EXPECT_FALSE(frame->HandleReviewKey(37, true, false));
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, 60.3 - 0.03125);
  frame->HandleReviewKey(16, false, true);
  EXPECT_TRUE(frame->HandleReviewKey(37, true, false));
  EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, 60.3 - 0.03125 - 0.01);
  frame->m_bBusy = true;  // nothing to close at the end of the test
}

// Alt with an arrow walks the replay cursor from event to event; past the
// last one in that direction it stays where it is.
TEST_F(ReviewAfterLiveCloseTest, AltWithAnArrowMovesTheCursorToTheNeighbouringEvent) {
  OpenReview();
  TheReviewState().sessionLength = 60.0;
  TheReviewState().timeWindow = 5.0;
  frame->m_reviewWindowStart = 0.0;
  AddSessionEvent(2.0, 1, u"a");
  AddSessionEvent(4.5, 1, u"b");
  frame->ShowReplayTime(3.0);
  frame->HandleReviewKey(18, true, false);
  const struct {
    int key;
    double cursor;
  } presses[] = {{39, 4.5}, {39, 4.5}, {37, 2.0}, {37, 2.0}, {39, 4.5}};
  for (const auto& press : presses) {
    EXPECT_TRUE(frame->HandleReviewKey(press.key, true, false));
    EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, press.cursor) << press.key;
  }
  frame->m_bBusy = true;  // nothing to close at the end of the test
}

}  // namespace

namespace {

// The steady and wall clocks moved ahead by what a test adds.
class AdvancingClock : public win32::Clock {
 public:
  AdvancingClock() { win32::SetClockForTesting(this); }
  ~AdvancingClock() override { win32::SetClockForTesting(nullptr); }
  std::chrono::nanoseconds Steady() const override { return win32::SystemClock().Steady() + ahead_.load(); }
  std::chrono::system_clock::time_point Wall() const override {
    return win32::SystemClock().Wall() + std::chrono::duration_cast<std::chrono::system_clock::duration>(ahead_.load());
  }
  void Advance(std::chrono::milliseconds by) { ahead_ = ahead_.load() + by; }

 private:
  std::atomic<std::chrono::nanoseconds> ahead_{std::chrono::nanoseconds(0)};
};

// Processor times a test sets: each interval of busy units is split into
// used and idle time by its load.
struct ScriptedProcessorTimes {
  static inline ProcessorTimes times;
  static bool Read(ProcessorTimes& out) {
    out = times;
    return true;
  }
  static void Add(double load, std::uint64_t units) {
    const auto used = static_cast<std::uint64_t>(std::llround(load * double(units)));
    times.user += used;
    times.idle += units - used;
    times.kernel = times.idle;
  }
  ScriptedProcessorTimes() {
    times = ProcessorTimes{};
    TheCpuLoadMeter().Open(&Read);
  }
  ~ScriptedProcessorTimes() { TheCpuLoadMeter().Close(); }
};

// The first load check of a run measures the run alone: a machine fully
// busy before Start and half busy since gets no warning, and a busy run
// still gets one at the next check.
TEST_F(LiveRunTest, TheFirstLoadCheckMeasuresOnlyTheRunSinceStart) {
  ScriptedProcessorTimes processor;
  ScriptedProcessorTimes::Add(1.0, 1000000);  // loading the session
  AdvancingClock clock;
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  const auto checkWarns = [&](double sessionTime, double load) {
    ScriptedProcessorTimes::Add(load, 10000);
    clock.Advance(std::chrono::milliseconds(6000));
    set.fixedTimeMode = 1;
    set.fixedTime = sessionTime;
    frame->CheckCpuLoad();
    MSG message;
    return PeekMessage(&message, frame->m_hWnd, sessionwnd::kProcessorLoadWarning, sessionwnd::kProcessorLoadWarning,
                       PM_REMOVE) != FALSE;
  };
  EXPECT_FALSE(checkWarns(6.0, 0.5));
  EXPECT_TRUE(checkWarns(12.0, 1.0));
}

TEST_F(LiveRunTest, ASilentWirelessEncoderPausesUntilItSendsAgain) {
  frame->StartLiveSession(true);
  Record(0.25);
  RunAnswers answers;
  answers.Then([this](const win32::ModalRequest& request) -> win32::ModalAnswer {
    EXPECT_EQ(request.templateId, CWarningDlg::IDD);
    EXPECT_TRUE(frame->m_bPaused);
    frame->PostMessage(sessionwnd::kWirelessEncoderState, 0, 2);
    return std::nullopt;
  });
  frame->SendMessage(sessionwnd::kWirelessEncoderState, 0, -1);
  EXPECT_EQ(answers.asked.size(), 1u) << "no time-out notice";
  EXPECT_FALSE(frame->m_bPaused);
  EXPECT_EQ(frame->m_nGapCount, 0);
  EXPECT_FALSE(frame->m_bWaitingForEncoder);
}

// The data's return resumes only the pause the silence made: a session the
// user had paused before the encoder fell silent stays paused.
TEST_F(LiveRunTest, TheReturnOfASilentWirelessEncoderKeepsThePauseTheUserMadeBefore) {
  frame->StartLiveSession(true);
  Record(0.25);
  const struct {
    const char* name;
    bool pausedByUser;
  } cases[] = {{"running when the encoder fell silent", false}, {"paused by the user before", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.pausedByUser) frame->OnPauseCommand();
    RunAnswers answers;
    answers.Then([this](const win32::ModalRequest&) -> win32::ModalAnswer {
      EXPECT_EQ(frame->StatusText(0), LoadLangString(664)) << "\"Sesión en pausa\" during the silence";
      frame->PostMessage(sessionwnd::kWirelessEncoderState, 0, 2);
      return std::nullopt;
    });
    frame->SendMessage(sessionwnd::kWirelessEncoderState, 0, -1);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(frame->StatusText(0) == LoadLangString(664), c.pausedByUser);
    EXPECT_EQ(frame->m_wndToolBar.GetToolBarCtrl().IsButtonPressed(sessionwnd::kPause) != FALSE, c.pausedByUser);
  }
}

// The notice of a silent encoder names the encoders to charge, read once a
// pause has had time to reach them.
DWORD g_batteryReadTick = 0;
float LowBatteryForRunTest(int32_t) {
  g_batteryReadTick = GetTickCount();
  return 20.0f;
}

TEST_F(LiveRunTest, TheNoticeOfASilentEncoderListsTheLowBatteriesReadAfterThePauseSettled) {
  acq::AcquisitionValues& values = acq::Acquisition().m_values;
  const CString name = values.connectedEncoderNames[0];
  values.connectedEncoderNames[0] = _T("Zentr 0417");
  acq::Acquisition().m_deviceFunctions.GetBatteryLevel = &LowBatteryForRunTest;
  // Before Start nothing pauses, so the wait alone parts the report and the
  // reading.
  std::u16string notice;
  RunAnswers answers;
  answers.Then([this, &notice](const win32::ModalRequest& request) -> win32::ModalAnswer {
    TCHAR text[512] = {};
    GetDlgItemText(request.window, CWarningDlg::kMessageId, text, 512);
    notice = text;
    frame->PostMessage(sessionwnd::kWirelessEncoderState, 0, 2);
    return std::nullopt;
  });
  const DWORD sent = GetTickCount();
  frame->SendMessage(sessionwnd::kWirelessEncoderState, 0, -1);
  acq::Acquisition().m_deviceFunctions.GetBatteryLevel = nullptr;
  values.connectedEncoderNames[0] = name;
  EXPECT_GE(g_batteryReadTick - sent, 200u);
  CString expected;
  expected.Format(LoadLangString(2782), _T("Zentr 0417"));
  expected += _T("\n\n") + LoadLangString(2783) + _T("Zentr 0417");
  EXPECT_EQ(notice, std::u16string(expected.GetString()));
}

TEST_F(LiveRunTest, TheWaitForASilentEncoderEndsAfterFifteenSecondsWithANotice) {
  AdvancingClock clock;
  RunAnswers answers;
  answers.Then([&clock](const win32::ModalRequest&) -> win32::ModalAnswer {
    clock.Advance(std::chrono::milliseconds(15001));
    return std::nullopt;
  });
  answers.Then(IDOK);
  frame->SendMessage(sessionwnd::kWirelessEncoderState, 1, -1);
  ASSERT_EQ(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[1].text, RunText(2784) + u" " + RunText(2785));
  EXPECT_FALSE(frame->m_bWaitingForEncoder);
  EXPECT_EQ(frame->m_nGapMarks[1], 1);
  // The same encoder reported again: counted once, no second notice.
  frame->SendMessage(sessionwnd::kWirelessEncoderState, 1, -1);
  EXPECT_EQ(answers.asked.size(), 2u);
  EXPECT_EQ(frame->m_nGapCount, 1);
}

// The notice after the wait names the encoders still to charge.
TEST_F(LiveRunTest, TheNoticeAfterTheWaitForASilentEncoderNamesTheLowBatteries) {
  acq::AcquisitionValues& values = acq::Acquisition().m_values;
  const CString name = values.connectedEncoderNames[0];
  values.connectedEncoderNames[0] = _T("Zentr 0417");
  acq::Acquisition().m_deviceFunctions.GetBatteryLevel = &LowBatteryForRunTest;
  AdvancingClock clock;
  RunAnswers answers;
  answers.Then([&clock](const win32::ModalRequest&) -> win32::ModalAnswer {
    clock.Advance(std::chrono::milliseconds(15001));
    return std::nullopt;
  });
  answers.Then(IDOK);
  frame->SendMessage(sessionwnd::kWirelessEncoderState, 0, -1);
  acq::Acquisition().m_deviceFunctions.GetBatteryLevel = nullptr;
  values.connectedEncoderNames[0] = name;
  ASSERT_EQ(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[1].text, RunText(2784) + u" " + RunText(2785) + u"\n\n" + RunText(2783) + u"Zentr 0417");
  EXPECT_FALSE(frame->m_bWaitingForEncoder);
}

}  // namespace

namespace {

TEST_F(LiveRunTest, ARecordingInSeveralPiecesIsKeptAsOneFile) {
  set.segmentFileSize = 1024;  // a second of one 256 samples/s input per piece
  frame->StartLiveSession(true);
  // Over two seconds of recording (three pieces) even when the recording
  // starts late after the session's start.
  Record(3.5);
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kFirstId));
  answers.Then(IDCANCEL);  // no notes
  frame->OnStopCommand();
  ASSERT_EQ(answers.asked.size(), 2u);
  EXPECT_FALSE(fs::exists(Folder(1) / "Session1.dat"));
  EXPECT_FALSE(fs::exists(Folder(1) / "Session2.dat"));
  CRecSessions row(&Program().m_dbClients);
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_EQ(row.GetRecordCount(), 1);
  // Every block of every piece is there once, after the recording's header.
  constexpr uintmax_t kBlockBytes = 16 * sizeof(float);
  const uintmax_t blocks = static_cast<uintmax_t>(std::lround(row.Duration * 16.0f));
  const uintmax_t size = fs::file_size(Folder(1) / "Session.dat");
  EXPECT_GT(blocks, 32u);
  ASSERT_GE(size, blocks * kBlockBytes);
  EXPECT_LT(size - blocks * kBlockBytes, kBlockBytes);
  answers.Then(ClickButton(CSaveSession::kNoId));
  answers.Then(IDNO);
  answers.Then(IDOK);
  ASSERT_TRUE(RunPumpWhile([&] { return closed == 0; }, 5000));
}

}  // namespace

namespace {

bool PlatformConnectedForRunTest() { return true; }

TEST_F(LiveRunTest, AnAbsentBalancePlatformBeforeStartIsToldOnceAndCountedAfter) {
  acq::Acquisition().m_deviceFunctions.HasBalancePlatform = &PlatformConnectedForRunTest;
  RunAnswers answers;
  answers.Then(IDOK);
  frame->SendMessage(sessionwnd::kBalancePlatformState, 0, 0);
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, RunText(2749));
  EXPECT_EQ(frame->m_nDeviceLossCount, 0);
  frame->SendMessage(sessionwnd::kBalancePlatformState, 0, 0);  // counted, no second notice
  EXPECT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(frame->m_nDeviceLossCount, 1);
  frame->SendMessage(sessionwnd::kBalancePlatformState, 1, 0);  // only clears the warned flag
  EXPECT_EQ(frame->m_nDeviceLossCount, 1);
  EXPECT_FALSE(frame->m_bPlatformWarned);
  acq::Acquisition().m_deviceFunctions.HasBalancePlatform = nullptr;
}

}  // namespace

namespace {

// A device lost while the stimulus window covers the screen: the
// stimulation stops before the error is shown, and runs again once the
// session resumes with the device back.
TEST_F(LiveRunTest, ADeviceLostDuringStimulationStopsItBeforeTheErrorIsShown) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM lost, back;
    LPARAM lostState, backState;
    int text;
  };
  const Case cases[] = {
      {"balance platform", sessionwnd::kBalancePlatformState, 0, 1, 0, 0, 2749},
      {"wired encoder", sessionwnd::kDeviceStateChanged, 1, 1, -1, 2, 766},
  };
  acq::Acquisition().m_deviceFunctions.HasBalancePlatform = &PlatformConnectedForRunTest;
  auto* stimulus = new CProbeInstrument(frame, kEvokedPotentialType, {});
  stimulus->CreateProbeWindow(frame->ClientWindow());
  frame->StartLiveSession(true);
  Record(0.25);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stimulus->stimulation.clear();
    RunAnswers answers;
    size_t stopsWhenTold = 0;
    answers.Then([&](const win32::ModalRequest&) -> win32::ModalAnswer {
      stopsWhenTold = stimulus->stimulation.size();
      return IDOK;
    });
    frame->SendMessage(c.message, c.lost, c.lostState);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].text, RunText(c.text));
    EXPECT_TRUE(frame->m_bPaused);
    EXPECT_EQ(stopsWhenTold, 1u) << "stopped before the box";
    ASSERT_FALSE(stimulus->stimulation.empty());
    EXPECT_FALSE(stimulus->stimulation[0]);
    frame->SendMessage(c.message, c.back, c.backState);
    EXPECT_FALSE(frame->m_bPaused);
    EXPECT_EQ(stimulus->stimulation, (std::vector<bool>{false, true}));
  }
  acq::Acquisition().m_deviceFunctions.HasBalancePlatform = nullptr;
}

// An encoder lost while an upgrade utility has set the language texts
// aside is still told in words: the text comes from the library file.
TEST_F(LiveRunTest, AnEncoderLostWhileTheTextsAreSetAsideIsStillToldInWords) {
  const std::u16string noData = RunText(766);
  ASSERT_FALSE(noData.empty());
  frame->StartLiveSession(true);
  Record(0.25);
  RunAnswers answers;
  answers.Then(IDOK);
  {
    CLanguageTextsSuspended suspended;
    frame->SendMessage(sessionwnd::kDeviceStateChanged, 1, -1);
  }
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, noData);
  frame->SendMessage(sessionwnd::kDeviceStateChanged, 1, 2);
  EXPECT_FALSE(frame->m_bPaused);
}

TEST_F(LiveRunTest, SettingChangesBecomeEventsNamedAfterTheirChannels) {
  ASSERT_NO_FATAL_FAILURE(WriteRunChannelSet());
  const TVirtChannelSettings none{};
  AddMultiSettingsEntry(0.5, 101, kMultiSettingsValue, none, 1.0f);
  AddMultiSettingsEntry(0.7, 103, kMultiSettingsValue, none, 2.0f);
  AddMultiSettingsEntry(0.9, 501, kMultiSettingsValue, none, 3.0f);
  AddMultiSettingsEntry(1.0, 502, kMultiSettingsValue, none, 4.0f);
  frame->AddSettingsChangeEvents();
  ClearMultiSettingsList();
  std::vector<CString> labels;
  {
    SessionEventStoreLock lock;
    CPtrList& events = GetSessionEventList();
    for (POSITION p = events.GetHeadPosition(); p;) {
      const auto* event = static_cast<const TSessionEvent*>(events.GetNext(p));
      EXPECT_EQ(event->type, kEventSettingsChanged);
      labels.push_back(EventLabelText(event->label));
    }
  }
  EXPECT_EQ(labels, (std::vector<CString>{_T("(V1) Alpha"), _T("(V3) MS2"), _T("(K1) Gain"), _T("(K2) MS4")}));
  ClearSessionEventList();
}

}  // namespace

namespace {

// Settings changed while the session ran: the save shows the stop
// statistics per settings period, the selected-area dialog of the periods
// instead of the session's statistics.
TEST_F(LiveRunTest, SettingsChangedDuringTheSessionGiveStatisticsPerSettingsPeriod) {
  ASSERT_NO_FATAL_FAILURE(WriteRunChannelSet());
  {
    CADODatabase settings;
    ASSERT_TRUE(settings.Open(SuitePath(DataRoot() / "SettingsTemp.dat")));
    ASSERT_TRUE(settings.Execute(
        _T("INSERT INTO ODStatistics (VirtualChannelNumber, ChannelDescription, Review, AlgorithmID, ItemIndex) ")
        _T("VALUES (101, 'Alpha', FALSE, 0, 0)")));
  }
  frame->m_nStatisticsCount = 1;
  frame->StartLiveSession(true);
  Record(0.5);
  const TVirtChannelSettings none{};
  AddMultiSettingsEntry(0.25, 101, kMultiSettingsValue, none, 1.0f);
  RunAnswers answers;
  answers.Then(IDCANCEL);                          // the statistics
  answers.Then(ClickButton(CSaveSession::kNoId));  // do not save
  answers.Then(IDNO);                              // another session?
  answers.Then(IDOK);                              // switch the encoders off
  frame->OnStopCommand();
  ASSERT_GE(answers.asked.size(), 2u);
  EXPECT_EQ(answers.asked[0].templateId, static_cast<UINT>(CSelectedAreaStatistics::IDD));
  EXPECT_EQ(answers.asked[1].templateId, static_cast<UINT>(CSaveSession::IDD));
}

// A step's voice still playing when the recording stops is cut off.
TEST_F(LiveRunTest, AVoiceStillPlayingStopsWithTheRecording) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  const std::u16string voice = win32::FromUtf8((DataRoot() / "voice.wav").string());
  const std::u16string other = win32::FromUtf8((DataRoot() / "other.wav").string());
  sound_test::WriteToneWav(win32::ToUtf8(voice), 440.0, sound_test::kRate, sound_test::kRate * 30);
  sound_test::WriteToneWav(win32::ToUtf8(other), 440.0, sound_test::kRate, 480);
  frame->StartLiveSession(true);
  Record(0.25);
  ASSERT_TRUE(PlaySound(voice.c_str(), nullptr, SND_ASYNC));
  ASSERT_FALSE(PlaySound(other.c_str(), nullptr, SND_ASYNC | SND_NOSTOP)) << "the voice is playing";
  RunAnswers answers;
  answers.Then(ClickButton(CSaveSession::kNoId));
  answers.Then(IDNO);  // another session?
  answers.Then(IDOK);  // switch the encoders off
  frame->OnStopCommand();
  EXPECT_TRUE(PlaySound(other.c_str(), nullptr, SND_ASYNC | SND_NOSTOP)) << "nothing plays";
  PlaySound(nullptr, nullptr, 0);
}

TEST_F(LiveRunTest, TheLiveKeyboardHookRelaysKeysToTheWindowWhichTakesSpaceForAMarker) {
  frame->InstallKeyboardHooks();
  frame->StartLiveSession(true);
  Record(0.25);
  frame->PostMessage(WM_KEYDOWN, 32, 0);
  frame->PostMessage(WM_KEYUP, 32, static_cast<LPARAM>(0xC0000001u));
  RunPumpFor(20);
  EXPECT_EQ(CountEvents(kEventUserMarker), 1);
  EXPECT_EQ(frame->StatusText(sessionwnd::kRecordingPane), CString(_T("M1")));
  CMainFrame::RemoveKeyboardHooks();
  frame->PostMessage(WM_KEYDOWN, 32, 0);
  RunPumpFor(20);
  EXPECT_EQ(CountEvents(kEventUserMarker), 1);
}

// F12 starts an open display in the automatic pause mode, but only once
// the window is ready: a key pressed while its set-up still shows a box
// starts nothing.
TEST_F(LiveRunTest, F12StartsAnAutomaticPauseOpenDisplayOnlyOnceTheWindowIsReady) {
  constexpr WPARAM kF12 = 123;
  frame->m_bAutoPause = true;
  frame->InstallKeyboardHooks();
  frame->PostMessage(WM_KEYDOWN, kF12, 0);
  RunPumpFor(20);
  EXPECT_FALSE(frame->m_wndToolBar.GetToolBarCtrl().IsButtonPressed(sessionwnd::kStartButton));
  EXPECT_FALSE(fs::exists(Folder(1)));
  frame->m_bInitialised = true;
  frame->PostMessage(WM_KEYDOWN, kF12, 0);
  ASSERT_TRUE(RunPumpWhile([&] { return !frame->m_wndToolBar.GetToolBarCtrl().IsButtonPressed(sessionwnd::kStartButton); }, 20000));
  EXPECT_TRUE(fs::exists(Folder(1)));
  CMainFrame::RemoveKeyboardHooks();
}

}  // namespace

namespace {

TEST_F(ReviewAfterLiveCloseTest, TheToolBarsScrollBarStepsTheReviewWindow) {
  OpenReview();
  ASSERT_TRUE(frame->CreateSessionBars());
  TheReviewState().sessionLength = 60.3;
  TheReviewState().timeWindow = 5.0;
  frame->UpdateTimeScrollBar(5.0);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL};
  frame->m_wndScrollBar.GetScrollInfo(&info);
  EXPECT_EQ(info.nMax, 610);
  EXPECT_EQ(static_cast<int>(info.nPage), 50);
  frame->m_wndToolBar.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_DOUBLE_EQ(frame->m_reviewWindowStart, 1.0);  // a 5 s frame steps by a second
  EXPECT_EQ(frame->m_wndScrollBar.GetScrollPos(), 10);
  frame->m_wndToolBar.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_DOUBLE_EQ(frame->m_reviewWindowStart, 60.0);  // the last whole frame
  frame->m_wndToolBar.SendMessage(WM_HSCROLL, SB_PAGELEFT, 0);
  EXPECT_DOUBLE_EQ(frame->m_reviewWindowStart, 55.0);
  frame->m_bBusy = true;
}

// The time-frame commands in review, one after the other over 60.3 s: the
// whole session rounds up to 61 s from the start with nothing to scroll;
// fitting to an activity keeps the span when there is no script.
TEST_F(ReviewAfterLiveCloseTest, TimeFrameCommandsShowAFixedSpanOrTheWholeSession) {
  OpenReview();
  ASSERT_TRUE(frame->CreateSessionBars());
  TheReviewState().sessionLength = 60.3;
  TheReviewState().timeWindow = 5.0;
  frame->m_bInitialised = true;
  frame->UpdateTimeScrollBar(5.0);
  frame->m_wndToolBar.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
  ASSERT_DOUBLE_EQ(frame->m_reviewWindowStart, 60.0);
  struct Case {
    UINT command;
    double frame, windowStart;
    int page;
    bool scrolls, wholeSession;
  } cases[] = {
      {sessionwnd::kFitToSession, 61.0, 0.0, 610, false, true},
      {sessionwnd::kFitToActivity, 61.0, 0.0, 610, false, false},
      {sessionwnd::kFirstTimeFrame + 9, 10.0, 0.0, 100, true, false},  // 10 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    frame->SetTimeFrame(c.command, true);
    EXPECT_DOUBLE_EQ(TheReviewState().timeWindow, c.frame);
    EXPECT_DOUBLE_EQ(frame->m_reviewWindowStart, c.windowStart);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL};
    frame->m_wndScrollBar.GetScrollInfo(&info);
    EXPECT_EQ(static_cast<int>(info.nPage), c.page);
    EXPECT_EQ(frame->m_wndScrollBar.IsWindowEnabled() != FALSE, c.scrolls);
    EXPECT_EQ(frame->m_bFitToActivity, c.command == sessionwnd::kFitToActivity);
    EXPECT_EQ(frame->m_bFitToSession, c.wholeSession);
  }
  frame->m_bBusy = true;
}

}  // namespace

namespace {

// An evoked-potential instrument that keeps what the session asked of its
// stimulation.
class CStimulusProbe : public CProbeInstrument {
 public:
  explicit CStimulusProbe(CScreen* screen) : CProbeInstrument(screen, 31, {}) {}
  void RunStimulation(bool run) override { runs.push_back(run); }
  bool StimulationEnabled() override { return stimulates; }
  std::vector<bool> runs;
  bool stimulates = true;
};

// The shown warning windows of the session window with this caption.
int WarningWindows(const std::u16string& caption) {
  int count = 0;
  for (HWND window = FindWindowEx(nullptr, nullptr, u"#32770", caption.c_str()); window;
       window = FindWindowEx(nullptr, window, u"#32770", caption.c_str()))
    count += IsWindowVisible(window) != FALSE;
  return count;
}

std::u16string WarningText(const std::u16string& caption) {
  HWND window = FindWindow(u"#32770", caption.c_str());
  char16_t text[1024] = {};
  if (window) GetDlgItemText(window, CShowConnectedChannels::kTextId, text, 1024);
  return text;
}

// A data error stops the stimulation and shows one warning window however
// often it is reported; its end closes the window and starts the
// stimulation again, when the instrument stimulates at all.
TEST_F(LiveRunTest, ADataErrorStopsTheStimulationUntilItEndsAndShowsOneWarningWindow) {
  auto* stimulus = new CStimulusProbe(frame);
  stimulus->CreateProbeWindow(frame->ClientWindow());
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  const std::u16string caption = RunText(504);
  frame->SendMessage(acq::kMsgSensorLost, 0, 1);
  frame->SendMessage(acq::kMsgSensorLost, 0, 1);
  EXPECT_EQ(WarningWindows(caption), 1);
  EXPECT_EQ(WarningText(caption), RunText(835) + u"\n");
  EXPECT_EQ(stimulus->runs, (std::vector<bool>{false, false}));
  frame->SendMessage(acq::kMsgSensorLost, 0, 0);
  EXPECT_EQ(WarningWindows(caption), 0);
  EXPECT_EQ(stimulus->runs, (std::vector<bool>{false, false, true}));
  // Without a stimulation setting the end restarts nothing.
  stimulus->runs.clear();
  stimulus->stimulates = false;
  frame->SendMessage(acq::kMsgSensorLost, 0, 1);
  EXPECT_EQ(WarningWindows(caption), 1);
  frame->SendMessage(acq::kMsgSensorLost, 0, 0);
  EXPECT_EQ(WarningWindows(caption), 0);
  EXPECT_EQ(stimulus->runs, std::vector<bool>{false});
}

// Encoders whose synchronisation ticks cannot be had are told in an error
// box under the error title.
TEST_F(LiveRunTest, TheLostEncoderSynchronisationIsToldUnderTheErrorTitle) {
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  RunAnswers answers;
  answers.Then(IDOK);
  frame->SendMessage(acq::kMsgSyncQueryFailed, 0, 0);
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, RunText(2063));
  EXPECT_EQ(answers.asked[0].caption, RunText(504));
  EXPECT_EQ(answers.asked[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

// A wireless encoder that falls silent pauses the session and stops the
// stimulation; the session resumes when the encoder sends again, and so
// does the stimulation.
TEST_F(LiveRunTest, ASilentWirelessEncoderStopsTheStimulationUntilTheSessionResumes) {
  auto* stimulus = new CStimulusProbe(frame);
  stimulus->CreateProbeWindow(frame->ClientWindow());
  frame->StartLiveSession(true);
  Record(0.25);
  RunAnswers answers;
  answers.Then([this, stimulus](const win32::ModalRequest&) -> win32::ModalAnswer {
    EXPECT_TRUE(frame->m_bPaused);
    EXPECT_EQ(stimulus->runs, std::vector<bool>{false});
    frame->PostMessage(sessionwnd::kWirelessEncoderState, 0, 2);
    return std::nullopt;
  });
  frame->SendMessage(sessionwnd::kWirelessEncoderState, 0, -1);
  EXPECT_FALSE(frame->m_bPaused);
  EXPECT_EQ(stimulus->runs, (std::vector<bool>{false, true}));
  // A pause of the user's own leaves the stimulation alone.
  frame->PauseLiveSession(false);
  frame->ResumeLiveSession(false);
  EXPECT_EQ(stimulus->runs.size(), 2u);
}

// The processor-load warning is given once per start: a second report while
// its window is open brings it to the front, and after the user closed it
// nothing more shows.
TEST_F(LiveRunTest, ASecondProcessorLoadReportBringsTheOpenWarningToTheFront) {
  frame->SendMessage(sessionwnd::kProcessorLoadWarning, 0, 0);
  const std::u16string caption = RunText(429);
  ASSERT_EQ(WarningWindows(caption), 1);
  HWND window = FindWindow(u"#32770", caption.c_str());
  ::SetActiveWindow(frame->m_hWnd);
  ASSERT_EQ(::GetActiveWindow(), frame->m_hWnd);
  frame->SendMessage(sessionwnd::kProcessorLoadWarning, 0, 0);
  EXPECT_EQ(::GetActiveWindow(), window);
  EXPECT_EQ(WarningWindows(caption), 1);
  ::SendMessage(window, WM_CLOSE, 0, 0);
  Pump(10);
  ASSERT_EQ(WarningWindows(caption), 0);
  frame->SendMessage(sessionwnd::kProcessorLoadWarning, 0, 0);
  EXPECT_EQ(WarningWindows(caption), 0) << "given once per start";
}

// The processor-load warning is the same window with its own caption, sized
// to the lines of its text and centred on the screen.
TEST_F(LiveRunTest, TheProcessorLoadWarningIsAWindowSizedToItsText) {
  frame->SendMessage(sessionwnd::kProcessorLoadWarning, 0, 0);
  const std::u16string caption = RunText(429);
  ASSERT_EQ(WarningWindows(caption), 1);
  HWND window = FindWindow(u"#32770", caption.c_str());
  const CString text(RunText(847).c_str());
  HWND textControl = GetDlgItem(window, CShowConnectedChannels::kTextId);
  HDC dc = GetDC(textControl);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(textControl, WM_GETFONT, 0, 0)));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // Every line counts, the last one without a line feed too.
  int widest = 0, lines = 0;
  for (int start = 0; start < text.GetLength(); ++lines) {
    const int feed = text.Find(u'\n', start);
    const int end = feed < 0 ? text.GetLength() : feed;
    SIZE size{};
    GetTextExtentPoint32(dc, text.GetString() + start, end - start, &size);
    widest = std::max<int>(widest, size.cx);
    start = end + 1;
  }
  SelectObject(dc, old);
  ReleaseDC(textControl, dc);
  ASSERT_GT(lines, 1);
  RECT outer{}, ok{};
  GetWindowRect(window, &outer);
  GetWindowRect(GetDlgItem(window, CShowConnectedChannels::kOkId), &ok);
  EXPECT_EQ(outer.right - outer.left, widest + 100);
  EXPECT_EQ(outer.bottom - outer.top, lines * metrics.tmHeight + 105);
  POINT okCorner{ok.left, ok.top};
  ScreenToClient(window, &okCorner);
  EXPECT_EQ(okCorner.x, (widest + 100 - (ok.right - ok.left)) / 2);
  EXPECT_EQ(okCorner.y, lines * metrics.tmHeight + 35);
  // A second warning only brings the open one forward; OK closes it.
  frame->SendMessage(sessionwnd::kProcessorLoadWarning, 0, 0);
  TheSessionWindowGlobals().loadWarningGiven = false;
  frame->SendMessage(sessionwnd::kProcessorLoadWarning, 0, 0);
  EXPECT_EQ(WarningWindows(caption), 1);
  SendMessage(window, WM_COMMAND, CShowConnectedChannels::kOkId, 0);
  EXPECT_EQ(WarningWindows(caption), 0);
  EXPECT_EQ(frame->m_pConnectedChannelsWnd, nullptr);
}

}  // namespace

namespace {

// What the devices were told of offsets: channel handle and offset.
std::vector<std::pair<int32_t, float>> g_sentOffsets;
int32_t g_sensorStatus = 0;
int32_t SensorStatusForOffsets(int32_t) { return g_sensorStatus; }
int32_t TakeOffset(int32_t channel, float offset) {
  g_sentOffsets.emplace_back(channel, offset);
  return 0;
}

// The offsets the user stored reach the device only for the channel set
// they were stored for (by its exact name), from a file that holds a whole
// record (a longer one is read as far as the record goes), for voltage inputs
// whose sensors are connected.
TEST_F(LiveRunTest, StoredChannelOffsetsReachOnlyConnectedVoltageInputsOfTheirChannelSet) {
  fs::create_directories(DataRoot() / "Channels");
  const fs::path channelSet = DataRoot() / "Channels" / "Run.chs";
  fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", channelSet);
  fixture::AddRow<CRecChannelSetInfo>(SuitePath(channelSet), [](CRecChannelSetInfo& row) {
    row.Description = _T("Run");
    row.NumberOfEncoders = 1;
  }, true);
  for (int number : {1, 2})
    fixture::AddRow<CRecPhysChan>(SuitePath(channelSet), [number](CRecPhysChan& row) {
      row.PChannelNumber = static_cast<short>(number);
      row.EncoderNumber = 1;
      row.SensorType = static_cast<short>(number == 1 ? 1 : 9);  // input 2 measures no voltage
    });
  ASSERT_EQ(StampChannelSetFile(SuitePath(channelSet)), stampDone);
  DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  const DeviceFunctionTable kept = table;
  table.GetSensorStatus = &SensorStatusForOffsets;
  table.SetChannelOffset = &TakeOffset;
  const int32_t handle = static_cast<int32_t>(set.FindPhysChannel(1)->handle);

  struct Case {
    const char* what;
    std::u16string storedFor;
    int sizeChange;  // bytes more (or fewer) than the 672 of a record
    int32_t sensors;
    bool sent;
  };
  const Case cases[] = {
      {"this set, sensor on", u"Run.chs", 0, 0b01, true},
      {"this set, sensor off", u"Run.chs", 0, 0b10, false},
      {"another set", u"Other.chs", 0, 0b01, false},
      {"this set in other letter case", u"run.chs", 0, 0b01, false},
      {"a byte short", u"Run.chs", -1, 0b01, false},
      {"a byte more: no record of this layout", u"Run.chs", 1, 0b01, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes(size_t(672 + c.sizeChange), '\0');
    std::memcpy(bytes.data(), c.storedFor.data(), c.storedFor.size() * sizeof(char16_t));
    const float offsets[2] = {12.5f, -3.0f};
    std::memcpy(bytes.data() + 512, offsets, std::min(sizeof offsets, bytes.size() - 512));
    sessiontest::WriteFile(DataRoot() / "ChannelOffset.dat", bytes);
    g_sentOffsets.clear();
    g_sensorStatus = c.sensors;
    bool& clamped = acq::Acquisition().m_values.rmsEmgClampNegative;
    clamped = false;
    frame->ApplyStoredChannelOffsets();
    EXPECT_EQ(clamped, c.storedFor == u"Run.chs" && c.sizeChange == 0);
    using Sent = std::vector<std::pair<int32_t, float>>;
    const Sent expected = c.sent ? Sent{{handle, 12.5f}} : Sent{};
    EXPECT_EQ(g_sentOffsets, expected);
  }
  table = kept;
}

}  // namespace

namespace {

// What the bridge answers while a silent wireless encoder is reopened.
bool g_reopenAnswer = true;
int32_t g_assignAnswer = 0;
std::u16string g_reopenedSerial;
bool DropChannelsForReopen() { return true; }
bool ReopenForTest(int32_t family, int32_t handle, const char16_t* serial) {
  g_reopenedSerial = family == 10 && handle == 0 ? serial : u"";
  return g_reopenAnswer;
}
int32_t AssignForTest(const char16_t*, int32_t) { return g_assignAnswer; }

// A wireless session that lost its one encoder reopens it by its serial
// before it goes on; any step failing keeps it paused, with the loss kept.
TEST_F(LiveRunTest, ResumingAWirelessSessionThatLostItsEncoderReopensItFirst) {
  const BYTE protocol = std::exchange(g_nCurrentEncoderProtocol, BYTE(10));
  const CString serial = std::exchange(TheSessionDeviceState().deviceSerials[0], CString(_T("BT000007")));
  DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  const DeviceFunctionTable kept = table;
  table.DropChannels = &DropChannelsForReopen;
  table.ReopenDevices = &ReopenForTest;
  table.AssignDeviceHandle = &AssignForTest;
  frame->StartLiveSession(true);
  Record(0.25);
  struct Case {
    bool reopens;
    int32_t assigned;
    const char16_t* warning;  // none when the session goes on
  } cases[] = {
      {false, 0, u"BT000007"},
      {true, 1, nullptr},
      {true, 0, nullptr},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    g_reopenAnswer = c.reopens;
    g_assignAnswer = c.assigned;
    g_reopenedSerial.clear();
    frame->m_bDataLoss = true;
    if (!frame->m_bPaused) frame->PauseLiveSession(false);
    const bool resumes = c.reopens && c.assigned == 0;
    RunAnswers answers;
    if (!resumes) answers.Then(IDOK);
    EXPECT_EQ(frame->ResumeLiveSession(false), resumes);
    EXPECT_EQ(frame->m_bPaused, !resumes);
    EXPECT_EQ(frame->m_bDataLoss, !resumes);
    EXPECT_EQ(g_reopenedSerial, u"BT000007");
    ASSERT_EQ(answers.asked.size(), resumes ? 0u : 1u);
    if (c.warning) EXPECT_NE(answers.asked[0].text.find(c.warning), std::u16string::npos);
  }
  table = kept;
  TheSessionDeviceState().deviceSerials[0] = serial;
  g_nCurrentEncoderProtocol = protocol;
}

}  // namespace

namespace {

class SensorLocationsCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override { enabled = on != FALSE; }
  bool enabled = false;
};

// The editor is offered while the set has an EEG or EMG input that no
// constant replaces; the stored locations' window once there are some, and
// a second request only brings the one window forward.
TEST_F(LiveRunTest, TheSensorLocationCommandsFollowTheSetAndKeepOneWindow) {
  fs::create_directories(DataRoot() / "Channels");
  const fs::path channelSet = DataRoot() / "Channels" / "Run.chs";
  fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", channelSet);
  fixture::AddRow<CRecChannelSetInfo>(SuitePath(channelSet), [](CRecChannelSetInfo& row) {
    row.Description = _T("Run");
    row.NumberOfEncoders = 1;
  }, true);
  fixture::AddRow<CRecPhysChan>(SuitePath(channelSet), [](CRecPhysChan& row) {
    row.PChannelNumber = 1;
    row.EncoderNumber = 1;
    row.EncoderChannel = _T("A");
    row.SensorType = 1;
  });
  ASSERT_EQ(StampChannelSetFile(SuitePath(channelSet)), stampDone);
  // Asked as the menu asks: the command's update through the window's map.
  const auto enabled = [this](UINT command) {
    SensorLocationsCmdUI ui;
    ui.m_nID = command;
    ui.DoUpdate(frame, FALSE);
    return ui.enabled;
  };
  const CString workingCopy = SuitePath(DataRoot() / "SettingsTemp.dat");
  ASSERT_TRUE(WriteSessionFileTrailer(workingCopy, false, true));
  ClearReplacedInputs();
  EXPECT_TRUE(enabled(sessionwnd::kSensorLocationsEeg));
  g_ReplacedInputs[0] = {1, 1.0f, 256};
  EXPECT_FALSE(enabled(sessionwnd::kSensorLocationsEeg)) << "its only input is replaced";
  ClearReplacedInputs();
  frame->m_bRunning = true;
  EXPECT_FALSE(enabled(sessionwnd::kSensorLocationsEeg)) << "while the session records";
  frame->m_bPaused = true;
  EXPECT_TRUE(enabled(sessionwnd::kSensorLocationsEeg)) << "while it is paused";
  frame->m_bRunning = frame->m_bPaused = false;
  TheReviewState().sessionMode = kSessionReview;
  EXPECT_FALSE(enabled(sessionwnd::kSensorLocationsEeg)) << "in a review";
  TheReviewState().sessionMode = kSessionLive;

  EXPECT_FALSE(enabled(sessionwnd::kSensorLocations)) << "no location stored yet";
  fixture::AddRow<CRecSensorLocations>(workingCopy, [](CRecSensorLocations& row) {
    row.PChannelNumber = 1;
    row.Location = _T("Soleus");
  });
  EXPECT_TRUE(enabled(sessionwnd::kSensorLocations));
  frame->SendMessage(WM_COMMAND, sessionwnd::kSensorLocations, 0);
  CWnd* const first = frame->m_pSensorLocationsWnd;
  ASSERT_NE(first, nullptr);
  frame->SendMessage(WM_COMMAND, sessionwnd::kSensorLocations, 0);
  EXPECT_EQ(frame->m_pSensorLocationsWnd, first) << "one window per session window";
  first->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(frame->m_pSensorLocationsWnd, nullptr) << "closing tells the window";
}

// ---- The filled graph in a session's pause and in a second replay ----

// A screen of one filled graph in an open-display window; a replay
// without a script keeps its instruments from one Start to the next.
class GraphSessionTest : public LiveRunTest {
 protected:
  static constexpr int kRecordedBlocks = 96;  // six seconds
  static constexpr COLORREF kFill = RGB(0, 150, 0);
  void SetUp() override {
    LiveRunTest::SetUp();
    if (HasFatalFailure()) return;
    frame->m_bBusy = true;
    frame->DestroyWindow();
    frame = nullptr;
    Pump(10);
    closed = 1;  // the window is the test's own from here
    ASSERT_NO_FATAL_FAILURE(WriteRunChannelSet());
    fixture::AddRow<CRecPhysChan>(SuitePath(DataRoot() / "Channels" / "Run.chs"), [](CRecPhysChan& row) {
      row.PChannelNumber = 1;
      row.EncoderNumber = 1;
      row.Description = _T("input");
    });
    ASSERT_NO_FATAL_FAILURE(WriteGraphScreen());
  }
  void TearDown() override {
    if (frame) {
      frame->m_bBusy = true;
      acq::StopAcquisitionThread(true);
      frame->DestroyWindow();
      frame = nullptr;
    }
    LiveRunTest::TearDown();
  }
  void WriteGraphScreen() {
    const fs::path screen = DataRoot() / "Screens" / "Run" / "Graph.scr";
    fs::create_directories(screen.parent_path());
    fs::copy_file(sessiontest::AppFolder() / "Screens.emp", screen);
    screenPath = SuitePath(screen);
    fixture::AddRow<CRecControlInfo>(screenPath, [](CRecControlInfo& r) {
      r.ControlID = 1;
      r.Type = CFilledGraphInstrument::kType;
      r.Width = 300;
      r.Height = 150;
    });
    fixture::AddRow<CRecFilledGraph>(screenPath, [](CRecFilledGraph& r) {
      r.ControlID = 1;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"input";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = kFill;
      r.ConditionColor = kFill;
      r.YMin = 0;  // the fake encoder's samples run from 1000 to 1996
      r.YMax = 2000;
    });
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
  }
  // The window first, as the launcher makes it: a new window starts its
  // channel set at the beginning, and a recording is loaded after it.
  void NewWindow(int mode) {
    TheReviewState().sessionMode = mode;
    frame = NewSessionWindow(mode, true);
  }
  void OpenWindow() {
    ASSERT_TRUE(frame->Create(nullptr, u"Session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 768), nullptr,
                              MAKEINTRESOURCE(sessionwnd::kMenu)));
    ASSERT_TRUE(frame->CreateSessionBars());
    ASSERT_TRUE(frame->CreateClientWindow());
    frame->LayoutClientWindow(true);
    ASSERT_TRUE(OpenDataFile(frame->ScreenDatabase(), screenPath));
    frame->LoadScreenInstruments(false, true);
    ASSERT_EQ(frame->Instruments().size(), 1u);
    graph = static_cast<CFilledGraphInstrument*>(frame->Instruments()[0]);
    frame->WireInputs();
  }
  void OpenReplay() {
    fs::create_directories(Folder(1));
    set.RemoveAll(true);
    ASSERT_NO_FATAL_FAILURE(
        sessiontest::RecordFakeSession((Folder(1) / "Session.dat").u16string(), {{1, 256}}, kRecordedBlocks));
    TheReviewState() = ReviewState{};
    NewWindow(kSessionReplay);
    acqtest::AddEncoder(set, 1, {{1, 256}});
    set.OpenDataFile(SuitePath(Folder(1) / "Session.dat"));
    ASSERT_TRUE(set.ParseRecordingHeader());
    ASSERT_NO_FATAL_FAILURE(acqtest::ConnectReplay(set));
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    frame->m_strSessionFolder = SuitePath(Folder(1));
  }
  // The graph's fill as its chart window shows it.
  int FilledPixels() {
    const HBITMAP picture = RenderWindowToBitmap(graph->m_chart.m_hWnd);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, picture);
    CRect client;
    graph->m_chart.GetClientRect(&client);
    int count = 0;
    for (int y = client.top; y < client.bottom; ++y)
      for (int x = client.left; x < client.right; ++x) count += (GetPixel(dc, x, y) & 0xFFFFFF) == kFill;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    return count;
  }
  // Replays until the graph has been given a second of the recording.
  void ReplayASecond() {
    frame->StartLiveSession(true);
    ASSERT_TRUE(frame->m_bRunning);
    const double until = set.GetSessionTime() + 1.0;
    ASSERT_TRUE(RunPumpWhile([&] { return set.GetSessionTime() < until; }, 20000)) << "the replay runs";
  }
  // Whether the graph's context menu offers an entry.
  bool Offered(UINT id) {
    CMenu loaded;
    const HMENU menu = graph->BuildContextMenu(loaded);
    EXPECT_NE(menu, nullptr);
    return menu && !(::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED);
  }
  CString screenPath;
  CFilledGraphInstrument* graph = nullptr;
};

// A pause that goes on processing leaves the instruments running, yet it
// is a pause: the graph's settings can be changed, its sound cannot.
TEST_F(GraphSessionTest, APauseThatGoesOnProcessingOpensTheGraphsSettings) {
  GlobalOptions.ProcessingInPause = 1;
  set.RemoveAll(true);
  acqtest::AddEncoder(set, 1, {{1, 256}});
  acqtest::ConnectLive(set);
  NewWindow(kSessionLive);
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  frame->StartLiveSession(true);
  ASSERT_TRUE(frame->m_bRunning);
  Record(0.25);
  EXPECT_FALSE(Offered(CFilledGraphInstrument::kRange)) << "while it runs";
  frame->PauseLiveSession(false);
  ASSERT_TRUE(frame->m_bPaused);
  for (const UINT id : {CFilledGraphInstrument::kDamping, CFilledGraphInstrument::kRange})
    EXPECT_TRUE(Offered(id)) << id << " in the pause";
  EXPECT_FALSE(Offered(CFilledGraphInstrument::kEditSound)) << "until the session stops";
}

// On moving paper the period after an automatic pause starts its page
// where the pause stopped the session, not where the session began.
TEST_F(GraphSessionTest, TheNextAutomaticPeriodsPageStartsAtThePause) {
  set.RemoveAll(true);
  acqtest::AddEncoder(set, 1, {{1, 256}});
  acqtest::ConnectLive(set);
  NewWindow(kSessionLive);
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  TheReviewState().displayMode = 0;
  GlobalOptions.Auto_Pause_Period = 0.5f;
  frame->m_bAutoPause = true;
  frame->StartLiveSession(true);
  ASSERT_TRUE(RunToThePause()) << "the period ends";
  ASSERT_TRUE(frame->ResumeLiveSession(false));
  EXPECT_DOUBLE_EQ(graph->Chart()->Axis(charts::AxisId::X).minimum, 0.5);
}

// The first replay stopped while paused: the second draws the recording
// again, with the graph's settings locked while it runs.
TEST_F(GraphSessionTest, AReplayStoppedInItsPauseLeavesTheNextReplayDrawing) {
  ASSERT_NO_FATAL_FAILURE(OpenReplay());
  ASSERT_NO_FATAL_FAILURE(ReplayASecond());
  const int drawn = FilledPixels();
  frame->PauseLiveSession(false);
  EXPECT_TRUE(Offered(CFilledGraphInstrument::kRange)) << "in the pause";
  frame->OnStopCommand();
  ASSERT_FALSE(frame->m_bRunning);
  const int cleared = FilledPixels();
  EXPECT_GT(drawn, cleared + 500) << "the first replay draws, the stop clears it";

  ASSERT_NO_FATAL_FAILURE(ReplayASecond());
  EXPECT_GT(FilledPixels(), cleared + 500) << "the second replay draws";
  for (const UINT id : {CFilledGraphInstrument::kDamping, CFilledGraphInstrument::kRange})
    EXPECT_FALSE(Offered(id)) << id << " while the replay runs";
}

}  // namespace

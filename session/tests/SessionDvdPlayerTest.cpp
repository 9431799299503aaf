// The session's DVD player window against a recording player and a DVD
// drive of the test's own (a mount table and a disc folder): no disc means
// no player and no message, and the player moves into the DVD instrument,
// whose display starts once, and back behind its place mat at a stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "SessionWindowSupport.h"
#include "TempDir.h"
#include "acquisition/AcquisitionConstants.h"
#include "datafiles/DvdDrive.h"
#include "instruments/CDVDInstrument.h"
#include "instruments/tests/ProgramTextsSetup.h"
#include "instruments/tests/RecordingDvdPlayer.h"
#include "instruments/tests/ScreenSupport.h"
#include "media/SessionDvd.h"
#include "session/DeliveryList.h"
#include "session/SessionDvdPlayer.h"
#include "win32/Responder.h"

namespace {

namespace fs = std::filesystem;

class SessionDvdPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadProgramTexts();
    saved = DvdSystemSources();
    const fs::path root = dir.path();
    DvdSystemSources() = {(root / "cdrom-info").string(), (root / "block").string(), (root / "mounts").string(),
                          (root / "dev").string(), [](const std::string&, bool) { return true; }};
    fs::create_directories(root / "dev");
    fs::create_directories(root / "block");
    std::ofstream(root / "cdrom-info") << "CD-ROM information\n\ndrive name:\tsr0\n";
    std::ofstream(root / "mounts") << "proc /proc proc rw 0 0\n";
    dvd::SetPlayerMaker([this] {
      auto made = std::make_unique<RecordingDvdPlayer>();
      player = made.get();
      return made;
    });
    answers.OnMessageBox(u"", IDOK);
    host = new CTestHost;  // the frame deletes itself with its window
    ASSERT_TRUE(host->Create(nullptr, u"Session"));
  }
  void TearDown() override {
    dvd::CloseDvdPlayer();
    dvd::SetPlayerMaker(nullptr);
    if (host && host->m_hWnd) host->DestroyWindow();
    DvdSystemSources() = saved;
    TheSessionDvd() = SessionDvd{};
  }

  // A video DVD in drive sr0.
  void InsertDisc() {
    const fs::path mount = dir.path() / "disc";
    fs::create_directories(mount / "VIDEO_TS");
    for (const char* file : {"VIDEO_TS.IFO", "VTS_01_0.IFO"}) std::ofstream(mount / "VIDEO_TS" / file) << "ifo";
    std::ofstream(dir.path() / "mounts") << (dir.path() / "dev" / "sr0").string() << " " << mount.string()
                                         << " udf ro 0 0\n";
  }
  // The screen's DVD instrument, made the one that shows the player.
  CDVDInstrument* Instrument() {
    auto* made = new CDVDInstrument(host);
    EXPECT_TRUE(made->Create(CDVDInstrument::kTemplateId, host));
    made->MoveWindow(0, 0, 160, 120);
    dvd::SetDvdInstrument(made);
    return made;
  }
  // A running replay window whose screen shows the disc in its DVD
  // instrument.
  void PlayDiscInReplay(CMainFrame*& frame, CDVDInstrument*& instrument) {
    InsertDisc();
    TheReviewState().sessionMode = kSessionReplay;
    frame = NewSessionWindow(kSessionReplay, true);
    ASSERT_TRUE(frame->Create(nullptr, u"Session"));
    instrument = new CDVDInstrument(frame);
    ASSERT_TRUE(instrument->Create(CDVDInstrument::kTemplateId, frame));
    instrument->MoveWindow(0, 0, 160, 120);
    frame->m_bRunning = true;
    frame->ShowScreenDvd(instrument);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->state, CQZDVDMain::kStateRunning);
  }
  void CloseReplay(CMainFrame* frame) {
    dvd::CloseDvdPlayer();
    player = nullptr;
    frame->m_bBusy = true;
    frame->DestroyWindow();
    TheReviewState() = ReviewState{};
  }

  TempDir dir;
  DvdSystem saved;
  CTestHost* host = nullptr;
  RecordingDvdPlayer* player = nullptr;
  win32::ScriptedResponder answers;
};

TEST_F(SessionDvdPlayerTest, WithoutAVideoDvdThereIsNoPlayerAndNoMessage) {
  EXPECT_TRUE(dvd::OpenDvdPlayer(host));
  EXPECT_FALSE(dvd::HasDvdPlayer());
  EXPECT_EQ(player, nullptr);
  EXPECT_FALSE(TheSessionDvd().ready);
  EXPECT_TRUE(answers.Requests().empty());
}

// A disc that cannot be opened, by a failing status or by an exception,
// leaves the session without a player, and a later start tries afresh.
TEST_F(SessionDvdPlayerTest, ADiscThatCannotBeOpenedLeavesNoPlayer) {
  InsertDisc();
  struct Case {
    const char* what;
    long status;
    bool throws;
  } cases[] = {{"a failing status", -1, false}, {"an exception", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dvd::SetPlayerMaker([&c] {
      auto made = std::make_unique<RecordingDvdPlayer>();
      made->restartStatus = c.status;
      made->restartThrows = c.throws;
      return made;
    });
    EXPECT_FALSE(dvd::OpenDvdPlayer(host));
    EXPECT_FALSE(dvd::HasDvdPlayer());
    EXPECT_FALSE(TheSessionDvd().ready);
    EXPECT_EQ(TheSessionDvd().player, nullptr);
  }
}

TEST_F(SessionDvdPlayerTest, TheInstrumentsDisplayStartsOnceWhateverItIsShown) {
  InsertDisc();
  ASSERT_TRUE(dvd::OpenDvdPlayer(host));
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetDlgCtrlID(), 5017);
  EXPECT_TRUE(TheSessionDvd().ready);
  CDVDInstrument* instrument = Instrument();
  dvd::ShowDvdInInstrument();
  dvd::ShowDvdInInstrument();
  EXPECT_TRUE(instrument->m_running);
  EXPECT_EQ(player->Of("Play").size(), 1u) << "one start of the display";
  EXPECT_EQ(instrument->m_child, player);
  EXPECT_EQ(::GetParent(player->m_hWnd), instrument->m_hWnd);
}

TEST_F(SessionDvdPlayerTest, AStopShowsThePlaceMatAndTheNextShowBringsThePlayerBack) {
  InsertDisc();
  ASSERT_TRUE(dvd::OpenDvdPlayer(host));
  CDVDInstrument* instrument = Instrument();
  dvd::ShowDvdInInstrument();
  dvd::StopDvd();
  EXPECT_EQ(player->Of("SaveAndStop").size(), 1u) << "the client's place is kept";
  EXPECT_EQ(instrument->m_child, &instrument->m_placeMat);
  player->calls.clear();
  dvd::ShowDvdInInstrument();
  EXPECT_EQ(instrument->m_child, player);
  CRect placeMat;
  instrument->m_placeMat.GetClientRect(&placeMat);
  EXPECT_TRUE(placeMat.IsRectEmpty()) << "the place mat is hidden";
  EXPECT_TRUE(player->Of("Play").empty()) << "the display is not started again";
}

TEST_F(SessionDvdPlayerTest, APauseParksThePlayerInTheSessionWindow) {
  InsertDisc();
  ASSERT_TRUE(dvd::OpenDvdPlayer(host));
  CDVDInstrument* instrument = Instrument();
  dvd::PlayDvd();
  dvd::PauseDvd(true, host);
  EXPECT_EQ(player->Of("Pause").size(), 1u);
  EXPECT_EQ(::GetParent(player->m_hWnd), host->m_hWnd);
  EXPECT_EQ(instrument->m_child, &instrument->m_placeMat);
  dvd::NotifyDvdBeforeStop();
  dvd::CloseDvdPlayer();
  EXPECT_EQ(TheSessionDvd().player, nullptr);
  EXPECT_EQ(dvd::DvdInstrument(), nullptr);
  player = nullptr;
}

// A running session's new screen with a DVD instrument takes the DVD as
// the session has it: playing while the session runs or waits paused by
// the start option that starts the disc but pauses the session, left alone
// while the user has paused the session.
TEST_F(SessionDvdPlayerTest, ANewScreenTakesTheDvdAsTheSessionsStartLeftIt) {
  InsertDisc();
  const struct {
    const char* name;
    bool startedPaused, paused;
    int state;
  } cases[] = {
      {"running", false, false, CQZDVDMain::kStateRunning},
      {"waiting paused by the start option", true, true, CQZDVDMain::kStateRunning},
      {"paused by the user", false, true, CQZDVDMain::kStateStopped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMainFrame* frame = NewSessionWindow(kSessionLive, true);
    ASSERT_TRUE(frame->Create(nullptr, u"Session"));
    auto* instrument = new CDVDInstrument(frame);
    ASSERT_TRUE(instrument->Create(CDVDInstrument::kTemplateId, frame));
    instrument->MoveWindow(0, 0, 160, 120);
    frame->m_bRunning = true;
    frame->m_bPaused = c.paused;
    frame->m_bStartOptionsSet = c.startedPaused;
    frame->m_bStartedPaused = c.startedPaused;
    frame->ShowScreenDvd(instrument);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->state, c.state);
    frame->m_bRunning = false;
    dvd::CloseDvdPlayer();
    player = nullptr;
    frame->m_bBusy = true;
    frame->DestroyWindow();
  }
}

// A replay's pause stills the disc where it is shown, and the resume plays
// it on there.
TEST_F(SessionDvdPlayerTest, AReplaysPauseStillsTheDiscInItsInstrument) {
  CMainFrame* frame = nullptr;
  CDVDInstrument* instrument = nullptr;
  ASSERT_NO_FATAL_FAILURE(PlayDiscInReplay(frame, instrument));
  frame->PauseLiveSession(false);
  EXPECT_EQ(player->state, CQZDVDMain::kStatePaused);
  EXPECT_EQ(::GetParent(player->m_hWnd), instrument->m_hWnd);
  EXPECT_TRUE(frame->ResumeLiveSession(false));
  EXPECT_EQ(player->state, CQZDVDMain::kStateRunning);
  frame->m_bRunning = false;
  CloseReplay(frame);
}

// A replay whose data has ended stops its disc as a Stop does: the disc
// goes back behind its place mat, silent.
TEST_F(SessionDvdPlayerTest, TheEndOfAReplaysDataStopsTheDisc) {
  constexpr WPARAM kEndOfData = 3;
  CMainFrame* frame = nullptr;
  CDVDInstrument* instrument = nullptr;
  ASSERT_NO_FATAL_FAILURE(PlayDiscInReplay(frame, instrument));
  frame->SendMessage(acq::kMsgReplayEnd, kEndOfData, 0);
  EXPECT_FALSE(frame->m_bRunning);
  EXPECT_EQ(player->state, CQZDVDMain::kStateStopped);
  EXPECT_EQ(instrument->m_child, &instrument->m_placeMat);
  CloseReplay(frame);
}

// The tray's lock calls the drive receives, in order.
std::vector<bool> g_trayLocks;
bool RecordTrayLock(const std::string&, bool lock) {
  g_trayLocks.push_back(lock);
  return true;
}

// A drive that went away while its tray was locked, and came back, is
// locked again when the next screen with a DVD instrument is shown: the end
// of the DVD's use forgets the lock it could not release.
TEST_F(SessionDvdPlayerTest, ADriveThatCameBackIsLockedAgainForTheNextDvdScreen) {
  DvdSystemSources().trayControl = &RecordTrayLock;
  g_trayLocks.clear();
  InsertDisc();
  TheReviewState().sessionMode = kSessionLive;
  CMainFrame* frame = NewSessionWindow(kSessionLive, true);
  ASSERT_TRUE(frame->Create(nullptr, u"Session"));
  ASSERT_TRUE(frame->QueryStartSession());
  std::ofstream(dir.path() / "mounts") << "proc /proc proc rw 0 0\n";  // the drive is gone
  frame->EndSessionUI();
  InsertDisc();
  frame->BeginSessionUI();
  EXPECT_EQ(g_trayLocks, (std::vector<bool>{true, true}));
  frame->EndSessionUI();
  player = nullptr;
  frame->m_bBusy = true;
  frame->DestroyWindow();
  TheReviewState() = ReviewState{};
}

}  // namespace

namespace {

// A converted instrument takes over the running session's inputs of the
// one it replaced: the same consumer, its own callback and context.
std::vector<std::pair<int, intptr_t>> g_delivered;
template <int N>
void Input(float*, ConsumerBlockInfo*, int, intptr_t context) {
  g_delivered.emplace_back(N, context);
}

TEST(DeliveryListReplace, TheNewInstrumentsCallbacksTakeTheOldOnesInputs) {
  DeliveryList& list = TheDeliveryList();
  list.Clear();
  g_delivered.clear();
  auto* old = reinterpret_cast<CInstrument*>(0x1000);
  auto* other = reinterpret_cast<CInstrument*>(0x2000);
  auto* made = reinterpret_cast<CInstrument*>(0x3000);
  list.Add(nullptr, nullptr, &Input<1>, reinterpret_cast<intptr_t>(old), old);
  list.Add(nullptr, nullptr, &Input<2>, reinterpret_cast<intptr_t>(old), old);
  list.Add(nullptr, nullptr, &Input<1>, reinterpret_cast<intptr_t>(other), other);
  const InputCallback from[7] = {&Input<1>, &Input<2>};
  const InputCallback to[7] = {&Input<11>, nullptr};
  EXPECT_EQ(list.Replace(old, from, made, to, 7), 2);
  list.DeliverAll(nullptr, nullptr);
  // The second input has no callback in the new instrument: it goes quiet.
  const std::vector<std::pair<int, intptr_t>> expected = {{11, 0x3000}, {1, 0x2000}};
  EXPECT_EQ(g_delivered, expected);
  EXPECT_EQ(list.At(1).owner, made);
  list.Clear();
}

}  // namespace

// The session's DVD player window on a real disc made at test time, in a
// drive of the test's own (its mount table and device): shown in the DVD
// instrument it plays, a pause pauses it, the stop keeps the client's
// place in the bookmark file, and the next session's player goes back to
// it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "instruments/CDVDInstrument.h"
#include "instruments/tests/ProgramTextsSetup.h"
#include "instruments/tests/ScreenSupport.h"
#include "media/CQZDVDMain.h"
#include "media/SessionDvd.h"
#include "media/tests/DvdTestSupport.h"
#include "session/SessionDvdPlayer.h"
#include "win32/Responder.h"

namespace {

using namespace dvdtest;

class SessionDvdDiscTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    disc_ = new TempDir();
    made_ = MakeTestDisc(disc_->path());
  }
  static void TearDownTestSuite() {
    delete disc_;
    disc_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(made_) << "ffmpeg, dvdauthor and xorriso make the test disc";
    LoadProgramTexts();
    drive_.InsertImage(disc_->path() / "disc.iso", disc_->path() / "dvd");
    answers_.OnMessageBox(u"", IDOK);
    host_ = new CTestHost;  // the frame deletes itself with its window
    ASSERT_TRUE(host_->Create(nullptr, u"Session"));
  }
  void TearDown() override {
    dvd::CloseDvdPlayer();
    if (host_ && host_->m_hWnd) host_->DestroyWindow();
    TheSessionDvd() = SessionDvd{};
  }

  // The session's start: the player opened on the drive and shown in the
  // screen's DVD instrument, playing once it is ready.
  CQZDVDMain* StartSession() {
    EXPECT_TRUE(dvd::OpenDvdPlayer(host_));
    auto* instrument = new CDVDInstrument(host_);
    EXPECT_TRUE(instrument->Create(CDVDInstrument::kTemplateId, host_));
    instrument->MoveWindow(0, 0, 320, 240);
    dvd::SetDvdInstrument(instrument);
    CQZDVDMain* player = TheSessionDvd().player;
    if (!player) return nullptr;
    dvd::ShowDvdInInstrument();
    dvd::PlayDvd();
    EXPECT_TRUE(PumpUntil([&] { return player->IsReady(); }, std::chrono::seconds(20)));
    return player;
  }

  static inline TempDir* disc_ = nullptr;
  static inline bool made_ = false;
  DvdDrive drive_;
  win32::ScriptedResponder answers_;
  CTestHost* host_ = nullptr;
};

TEST_F(SessionDvdDiscTest, PlaysPausesKeepsItsPlaceAtTheStopAndTheNextSessionResumes) {
  CQZDVDMain* player = StartSession();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return player->GetState() == CQZDVDMain::kStateRunning; }, std::chrono::seconds(10)));
  dvd::PauseDvd(true, host_);
  EXPECT_TRUE(PumpUntil([&] { return player->GetState() == CQZDVDMain::kStatePaused; }, std::chrono::seconds(5)));
  dvd::PlayDvd();
  // Past the first chapter (the disc's chapters start at 0, 2 and 4 s).
  // Into the last chapter (the disc's chapters start at 0, 2 and 4 s).
  EXPECT_TRUE(PumpUntil([&] { return player->GetTitle() == 1 && player->GetChapter() >= 3; }, std::chrono::seconds(10)));
  dvd::StopDvd();
  std::ifstream file(drive_.bookmarkFile(), std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(file), {});
  ASSERT_EQ(text.rfind("AURELON_DISC\r\n", 0), 0u) << text;
  int title = 0, chapter = 0, count = 0;
  int64_t time = 0;
  ASSERT_TRUE(player->LoadBookmarks(&title, &chapter, &count, &time));
  EXPECT_EQ(title, 1);
  EXPECT_GT(time, 2500) << text;
  dvd::CloseDvdPlayer();

  CQZDVDMain* next = StartSession();
  ASSERT_NE(next, nullptr);
  // Ready means positioned at the bookmark, past the first chapter well
  // before playing from the start would get there.
  EXPECT_TRUE(PumpUntil([&] { return next->GetTitle() == 1 && next->GetChapter() >= 2; }, std::chrono::milliseconds(800)))
      << next->GetTitle() << " " << next->GetChapter() << " " << text;
}

}  // namespace

// The DVD player window on a real disc made at test time (MakeTestDisc),
// libvlc's DVD navigation playing the disc's files from where the drive is
// mounted.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "DvdTestSupport.h"
#include "media/CQZDVDMain_vlc.h"

namespace {

using namespace dvdtest;

class DvdDiscTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    disc_ = new TempDir();
    ASSERT_TRUE(MakeTestDisc(disc_->path()));
  }
  static void TearDownTestSuite() {
    delete disc_;
    disc_ = nullptr;
  }

  void SetUp() override {
    drive_.InsertImage(disc_->path() / "disc.iso", disc_->path() / "dvd");
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  }
  void TearDown() override { parent_.DestroyWindow(); }

  std::unique_ptr<CQZDVDMain_vlc> Start() {
    auto player = std::make_unique<CQZDVDMain_vlc>();
    EXPECT_TRUE(player->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), &parent_, 5017));
    EXPECT_EQ(player->Restart(), 0);
    player->Play();
    EXPECT_TRUE(PumpUntil([&] { return player->IsReady(); }, std::chrono::seconds(20)));
    return player;
  }

  static TempDir* disc_;
  DvdDrive drive_;
  CWnd parent_;
};

TempDir* DvdDiscTest::disc_ = nullptr;

TEST_F(DvdDiscTest, PlaysToReadyKeepsABookmarkAndGoesBackToIt) {
  std::unique_ptr<CQZDVDMain_vlc> player = Start();
  // libvlc counts the disc's menu as title 0.
  EXPECT_EQ(player->GetTitleCount(), 3);
  player->SetTitle(2);
  EXPECT_TRUE(PumpUntil([&] { return player->GetTitle() == 2 && player->GetChapterCount(2) == 2; },
                        std::chrono::seconds(10)));
  player->SetTitle(1);
  EXPECT_TRUE(PumpUntil([&] { return player->GetTitle() == 1 && player->GetChapterCount(1) == 3; },
                        std::chrono::seconds(10)));
  EXPECT_TRUE(PumpUntil([&] { return player->GetChapter() == 3; }, std::chrono::seconds(10)));
  EXPECT_EQ(player->GetState(), CQZDVDMain::kStateRunning);
  player->SaveAndStop();
  std::ifstream file(drive_.bookmarkFile(), std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(file), {});
  ASSERT_EQ(text.rfind("AURELON_DISC\r\n", 0), 0u) << text;
  int title = 0, chapter = 0, count = 0;
  int64_t time = 0;
  ASSERT_TRUE(player->LoadBookmarks(&title, &chapter, &count, &time));
  EXPECT_EQ(title, 1);
  EXPECT_EQ(count, 3);
  EXPECT_GT(time, 0);
  player->DestroyWindow();
  player.reset();

  // Ready means positioned: at the saved title, in its second chapter or
  // later (a seek lands on a key picture) well before playing from the start
  // would get there.
  std::unique_ptr<CQZDVDMain_vlc> next = Start();
  EXPECT_TRUE(PumpUntil([&] { return next->GetTitle() == 1 && next->GetChapter() >= 2; }, std::chrono::milliseconds(800)))
      << next->GetTitle() << " " << next->GetChapter() << " " << text;
  next->DestroyWindow();
}

}  // namespace

// The DVD player window on a real disc made at test time: a few seconds of
// MPEG-2 in two titles with chapters (dvdauthor), an ISO 9660 image with a
// volume label standing in for the drive's device (xorriso), and libvlc's
// DVD navigation playing the disc's files from where the drive is mounted.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "DvdTestSupport.h"
#include "media/CQZDVDMain_vlc.h"
#include "win32/Message.h"

namespace {

using namespace dvdtest;

// Runs the thread's messages (and so the window timers) until the condition
// holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

class DvdDiscTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    disc_ = new TempDir();
    const fs::path& folder = disc_->path();
    const std::string clip = (folder / "blue.mpg").string();
    ASSERT_EQ(Shell("ffmpeg -v error -y -f lavfi -i color=c=0x2040C0:size=720x576:rate=25:duration=6 -f lavfi -i "
                  "anullsrc=r=48000:cl=stereo -t 6 -target pal-dvd -b:v 1500k '" + clip + "'"),
              0);
    std::ofstream(folder / "dvd.xml") << "<dvdauthor dest='" << (folder / "dvd").string()
                                      << "'><vmgm/><titleset><titles><video format='pal' aspect='4:3'/>"
                                         "<pgc><vob file='" << clip << "' chapters='0,0:02,0:04'/></pgc>"
                                         "<pgc><vob file='" << clip << "' chapters='0,0:03'/></pgc>"
                                         "</titles></titleset></dvdauthor>";
    ASSERT_EQ(Shell("VIDEO_FORMAT=PAL dvdauthor -x '" + (folder / "dvd.xml").string() + "' >/dev/null 2>&1"), 0);
    ASSERT_EQ(Shell("xorriso -as mkisofs -V AURELON_DISC -o '" + (folder / "disc.iso").string() + "' '" +
                  (folder / "dvd").string() + "' >/dev/null 2>&1"),
              0);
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

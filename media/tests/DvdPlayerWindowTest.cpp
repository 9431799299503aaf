// The DVD player window driven through a player of the test's own: the
// start-up sequence under synthetic state reports, the value mappings, the
// picture's geometry, the bookmark file and the decoder choice.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "DvdTestSupport.h"
#include "RenderEngine/CSelectCodecDlg.h"
#include "media/CQZDVDMain_vlc.h"
#include "win32/Message.h"
#include "win32/Profile.h"

namespace {

using namespace dvdtest;
using Report = qz::Dvd_player::Report;
using Calls = std::vector<std::string>;

// Runs CQZDVDMain_vlc against a FakeDvdPlayer, the two sides meeting in s_: a test sets the
// answers there, and the window's calls pile up in s_.calls in order. Player() builds and opens
// the window, Report() and Tick() take the place of libvlc's events and the state timer, and other
// timer messages are sent by hand, so no test waits for real time. drive_ supplies the disc label
// and the bookmark file, which outlasts a player and carries a position to the next.
class DvdPlayerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_.Insert("DISC_A");
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  }
  void TearDown() override {
    // Some tests have already destroyed the window, hence the handle check. The child goes before
    // parent_.
    if (player_ && player_->GetSafeHwnd() != nullptr) player_->DestroyWindow();
    player_.reset();
    parent_.DestroyWindow();
  }

  // Made, created and opened as the session window does.
  CQZDVDMain_vlc& Player() {
    // The factory gives the window a fake bound to this fixture's s_. A second call to Player()
    // replaces the earlier window object but keeps the same s_.
    player_ = std::make_unique<CQZDVDMain_vlc>([this] { return std::make_unique<FakeDvdPlayer>(s_); });
    EXPECT_TRUE(player_->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), &parent_, 5017));
    EXPECT_EQ(player_->Restart(), 0);
    return *player_;
  }
  // Sent, not posted, so the handler has finished when Tick() returns.
  void Tick() { player_->SendMessage(WM_TIMER, CQZDVDMain_vlc::kStateTimer); }
  void Report(Report report) {
    s_.listener(report);
    Tick();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // player reads it. Binary mode leaves the \r\n pairs as given.
  void WriteBookmark(const std::string& text) { std::ofstream(drive_.bookmarkFile(), std::ios::binary) << text; }
  std::string ReadBookmark() {
    std::ifstream file(drive_.bookmarkFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  DvdDrive drive_;
  // Must stay above player_: members are destroyed in reverse order, and the fake inside player_
  // holds a reference to s_.
  FakeDvdState s_;
  CWnd parent_;
  std::unique_ptr<CQZDVDMain_vlc> player_;
};

TEST_F(DvdPlayerWindowTest, StartsHiddenPausesAtFirstPlayingPositionsAtFirstPausedThenFollowsRequests) {
  CQZDVDMain_vlc& player = Player();
  EXPECT_EQ(s_.location, "dvd://" + drive_.mountFolder().string());
  EXPECT_EQ(player.Play(), 0);  // before the timers: starts the hidden sequence
  EXPECT_EQ(s_.calls, Calls{"play"});
  EXPECT_FALSE(player.VideoWindow().IsWindowVisible());
  // Without a report the timer step makes no call.
  Tick();
  EXPECT_EQ(s_.calls, Calls{"play"});
  Report(Report::playing);
  EXPECT_EQ(s_.calls, (Calls{"play", "pause"}));
  EXPECT_TRUE(player.VideoWindow().IsWindowVisible());
  EXPECT_FALSE(player.IsReady());
  // State 4 is the one that MapState turns into 3; state 3 below turns into 2.
  s_.vlcState = 4;
  Report(Report::paused);
  EXPECT_TRUE(player.IsReady());
  // No bookmark for this disc: the disc's menu, then playing as asked.
  EXPECT_EQ(s_.calls, (Calls{"play", "pause", "title 0", "play"}));

  s_.calls.clear();
  s_.vlcState = 3;
  player.Pause();  // nothing reported since: recorded only
  EXPECT_TRUE(s_.calls.empty());
  Report(Report::playing);
  EXPECT_EQ(s_.calls, Calls{"pause"});
  // The pause timer repeats the pause by itself, with no new report or request.
  player.SendMessage(WM_TIMER, CQZDVDMain_vlc::kPauseTimer);
  EXPECT_EQ(s_.calls, (Calls{"pause", "pause"}));
}

TEST_F(DvdPlayerWindowTest, SkipNextPlayOnlyClearsTheMark) {
  CQZDVDMain_vlc& player = Player();
  // Exactly one Play() is swallowed: the first makes no call, the second reaches the player.
  player.SkipNextPlay();
  player.Play();
  EXPECT_TRUE(s_.calls.empty());
  player.Play();
  EXPECT_EQ(s_.calls, Calls{"play"});
}

TEST_F(DvdPlayerWindowTest, WaitingForTitleIgnoresReportsWhileTheMenuPlays) {
  CQZDVDMain_vlc& player = Player();
  player.SetWaitForTitle(true);
  s_.title = 0;
  player.Play();
  Report(Report::playing);
  EXPECT_EQ(s_.calls, Calls{"play"});
  EXPECT_TRUE(player.VideoWindow().IsWindowVisible());
  // The earlier playing report is still pending, so leaving title 0 and one tick are enough to
  // bring the pause.
  s_.title = 1;
  Tick();
  EXPECT_EQ(s_.calls, (Calls{"play", "pause"}));
}

TEST_F(DvdPlayerWindowTest, EndOfDiscReturnsToTheMenu) {
  Player();
  s_.listener(Report::end_reached);  // posted, as from libvlc's thread
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
  EXPECT_EQ(s_.calls, (Calls{"stop", "play", "title 0"}));
}

TEST_F(DvdPlayerWindowTest, MapsLibvlcValues) {
  // Values outside 0 to 7, here -1 and 8, give 0, while 5 to 7 share the result of 0.
  const std::pair<int, int> states[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 1}, {6, 1}, {7, 1}, {8, 0}};
  for (const auto& [vlc, state] : states) EXPECT_EQ(CQZDVDMain_vlc::MapState(vlc), state) << vlc;

  CQZDVDMain_vlc& player = Player();
  // libvlc counts chapters from 0 and the window from 1, so 2 shows as 3; -1, no chapter, shows as
  // 1.
  const std::pair<int, int> chapters[] = {{-1, 1}, {0, 1}, {2, 3}};
  for (const auto& [vlc, shown] : chapters) {
    s_.chapter = vlc;
    EXPECT_EQ(player.GetChapter(), shown) << vlc;
  }
  for (const auto& [vlc, shown] : {std::pair{-1, 1}, std::pair{0, 1}, std::pair{5, 5}}) {
    s_.chapterCount = vlc;
    EXPECT_EQ(player.GetChapterCount(9), shown) << vlc;
  }
  // SetChapter(3) becomes libvlc's 2, which the fake stores. NextChapter() reads that 2, sets 3
  // and then plays.
  player.SetChapter(3);
  player.NextChapter();
  EXPECT_EQ(s_.calls, (Calls{"chapter 2", "chapter 3", "play"}));
  EXPECT_EQ(player.GetDomain(), 0);
  EXPECT_EQ(player.GetCurrentButton(), 0);
  EXPECT_EQ(player.SetVideoRect(RECT{1, 2, 3, 4}), 1);
}

TEST_F(DvdPlayerWindowTest, ScalesThePictureToTheWindow) {
  CQZDVDMain_vlc& player = Player();  // 320 x 240
  const struct {
    unsigned width, height;
    int trackWidth, trackHeight;
    int fourToThree;
    float zoom;
    // The picture is taken as 16:9 by its height unless fourToThree is set: 576 lines are 1024
    // wide, so 320 / 1024 = 0.3125, and zoom 2 doubles it to 0.625. At 4:3 they are 768 wide, and
    // 240 / 576 equals 320 / 768. With no video size the track size serves, unless a side is too
    // small, as 100 is; then the scale is 0, libvlc's value for fitting the window.
    float scale;
  } cases[] = {
      {720, 576, 0, 0, 0, 1.0f, 320.0f / (576 * 16.0f / 9.0f)},
      {720, 576, 0, 0, 1, 1.0f, 240.0f / 576},
      {720, 576, 0, 0, 0, 2.0f, 2 * 320.0f / (576 * 16.0f / 9.0f)},
      {0, 0, 720, 480, 0, 1.0f, 320.0f / (480 * 16.0f / 9.0f)},
      {0, 0, 100, 480, 0, 1.0f, 0.0f},
      {0, 0, 0, 0, 0, 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    s_.videoWidth = c.width;
    s_.videoHeight = c.height;
    s_.trackWidth = c.trackWidth;
    s_.trackHeight = c.trackHeight;
    player.SetAspect4To3(c.fourToThree);
    player.SetZoomFactor(c.zoom);
    player.SendMessage(WM_TIMER, CQZDVDMain_vlc::kAspectTimer);
    EXPECT_NEAR(s_.scale, c.scale, 1e-4) << c.width << " " << c.trackWidth << " " << c.zoom;
  }
}

TEST_F(DvdPlayerWindowTest, BrightnessWithinAHundredthIsNotApplied) {
  CQZDVDMain_vlc& player = Player();
  player.SetBrightness(0.5f);
  // 0.505 is only 0.005 from the value in force, so no call is made; 0.6 is 0.1 away and is passed
  // on. The value read back is double the one set: 0.5 gives 1.0.
  player.SetBrightness(0.505f);
  EXPECT_EQ(s_.brightnessSets, 1);
  EXPECT_FLOAT_EQ(player.GetBrightness(), 1.0f);
  player.SetBrightness(0.6f);
  EXPECT_EQ(s_.brightnessSets, 2);
  EXPECT_FLOAT_EQ(player.GetBrightness(), 1.2f);
}

TEST_F(DvdPlayerWindowTest, LayoutEnlargesThePictureAroundItsCentre) {
  CQZDVDMain_vlc& player = Player();
  player.Layout(1, 1000);  // 1.9 times: 608 x 456
  CRect video;
  player.VideoWindow().GetWindowRect(&video);
  // GetWindowRect answers in screen coordinates, but the expected rectangles are relative to the
  // player.
  player.ScreenToClient(&video);
  // The growth of 288 x 216 is split evenly, 144 to the left and right and 108 above and below:
  // 320 + 144 = 464, 240 + 108 = 348.
  EXPECT_EQ(video, CRect(-144, -108, 464, 348));
  player.Layout(0, 0);
  player.VideoWindow().GetWindowRect(&video);
  player.ScreenToClient(&video);
  EXPECT_EQ(video, CRect(0, 0, 320, 240));
}

TEST_F(DvdPlayerWindowTest, ShowMenuGoesToTitleZeroAndResetsTheZoomOnATimer) {
  CQZDVDMain_vlc& player = Player();
  s_.videoWidth = 0;
  s_.videoHeight = 0;
  s_.trackWidth = s_.trackHeight = 576;
  player.SetZoomFactor(2.0f);
  EXPECT_EQ(player.ShowMenu(2), 0);
  EXPECT_EQ(s_.calls, Calls{"title 0"});
  player.SendMessage(WM_TIMER, CQZDVDMain_vlc::kMenuTimer);
  player.SendMessage(WM_TIMER, CQZDVDMain_vlc::kAspectTimer);
  // 0.3125 is the scale at zoom 1. Had the menu timer not reset the zoom of 2, it would be 0.625.
  EXPECT_NEAR(s_.scale, 320.0f / (576 * 16.0f / 9.0f), 1e-4);
}

TEST_F(DvdPlayerWindowTest, SaveAndStopWritesTheFiveLinesAndTheNextStartGoesThere) {
  CQZDVDMain_vlc& player = Player();
  s_.title = 2;
  s_.chapter = 1;
  player.SaveAndStop();  // play time 0: nothing written
  EXPECT_FALSE(std::filesystem::exists(drive_.bookmarkFile()));
  s_.time = 5000;
  player.SaveAndStop();
  // Label, time, title, chapter and chapter count. The chapter is stored counted from 1, so
  // libvlc's 1 is written as 2.
  EXPECT_EQ(ReadBookmark(), "DISC_A\r\n5000\r\n2\r\n2\r\n3");

  // Assigned in place, so references to s_ stay valid while calls, listener and answers start
  // afresh.
  s_ = FakeDvdState();
  CQZDVDMain_vlc& next = Player();
  next.Play();
  Report(Report::playing);
  s_.vlcState = 4;
  Report(Report::paused);
  // The position is restored by title and time; the stored chapter leads to no call.
  EXPECT_EQ(s_.calls, (Calls{"play", "pause", "title 2", "time 5000", "play"}));
  // The fake's set_time_ms only logs, so the clock is moved by hand, one millisecond past the
  // saved 5000.
  s_.time = 5001;
  EXPECT_TRUE(next.IsPastBookmark());
}

TEST_F(DvdPlayerWindowTest, BookmarkFilesAsATable) {
  const struct {
    const char* name;
    std::string text;
    std::string label;  // of the disc in the drive
    bool found;
    int title, chapter, count;
    int64_t time;
  } cases[] = {
      {"this disc", "DISC_A\r\n5000\r\n2\r\n4\r\n9", "DISC_A", true, 2, 4, 9, 5000},
      {"another disc", "DISC_B\r\n5000\r\n2\r\n4\r\n9", "DISC_A", false, 0, 0, 1, 0},
      {"two discs without labels", "\r\n800\r\n1\r\n1\r\n2", "", true, 1, 1, 2, 800},
      {"two lines", "DISC_A\r\n7000", "DISC_A", true, 0, 0, 0, 7000},
      {"beyond 32 bits", "DISC_A\r\n9999999999\r\n1", "DISC_A", true, 1, 0, 0, 0},
      {"compound file", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'), "", false, 0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    // Disc and file are in place before Player() opens, since the label decides whether the
    // bookmark belongs to this disc.
    drive_.Insert(c.label);
    WriteBookmark(c.text);
    CQZDVDMain_vlc& player = Player();
    // Starting from -1 shows that all four are written even when nothing is found: they become 0,
    // 0, 1 and 0. In a matching file, missing lines read as 0, and so does a time of 9999999999,
    // which is too big for 32 bits.
    int title = -1, chapter = -1, count = -1;
    int64_t time = -1;
    EXPECT_EQ(player.LoadBookmarks(&title, &chapter, &count, &time), c.found) << c.name;
    EXPECT_EQ(title, c.title) << c.name;
    EXPECT_EQ(chapter, c.chapter) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
    EXPECT_EQ(time, c.time) << c.name;
    player.DestroyWindow();
  }
  // Two lines restore the disc's menu at their time.
  drive_.Insert("DISC_A");
  WriteBookmark("DISC_A\r\n7000");
  CQZDVDMain_vlc& player = Player();
  EXPECT_TRUE(player.GoToBookmark());
  EXPECT_EQ(s_.calls, (Calls{"title 0", "time 7000"}));
}

TEST_F(DvdPlayerWindowTest, WithoutADriveRestartFails) {
  Program().m_strVideoDvdDrive.Empty();
  // Built by hand because Player() expects Restart() to return 0. Here it is negative, and the
  // fake is never opened, so location stays empty.
  player_ = std::make_unique<CQZDVDMain_vlc>([this] { return std::make_unique<FakeDvdPlayer>(s_); });
  ASSERT_TRUE(player_->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), &parent_, 5017));
  EXPECT_LT(player_->Restart(), 0);
  EXPECT_TRUE(s_.location.empty());
}

TEST_F(DvdPlayerWindowTest, EveryModeMakesTheLibvlcEngine) {
  for (int mode : {-1, 0, 1}) {
    // drive_ puts the former mode back when the fixture is destroyed.
    GlobalOptions.DVD_Mode = mode;
    std::unique_ptr<CQZDVDMain> player(CreateDvdPlayerWindow());
    EXPECT_NE(dynamic_cast<CQZDVDMain_vlc*>(player.get()), nullptr) << mode;
  }
}

TEST_F(DvdPlayerWindowTest, TheCodecBasedModePassesTheChosenDecoderWhenInstalled) {
  TempDir plugins;
  std::filesystem::create_directories(plugins.path() / "codec");
  // The file's presence is what counts as installed, not its content. Nothing is made for
  // libmpeg2, so in mode 1 that choice passes no codec and the bookmark file is removed; in mode 0
  // the choice has no effect.
  std::ofstream(plugins.path() / "codec" / "libavcodec_plugin.so") << "so";
  const std::string savedFolder = CSelectCodecDlg::s_pluginFolder;
  // A static shared with other tests, so it is put back at the end.
  CSelectCodecDlg::s_pluginFolder = plugins.path().string();
  const CString settings = g_strDataRoot + _T("\\Focusline.ini");
  const struct {
    int mode;
    const char16_t* choice;  // null: none stored (the default class id)
    std::string passed;
    bool bookmarksKept;
  } cases[] = {
      {1, u"0", "", true},
      {1, nullptr, "", true},
      {1, u"avcodec", "avcodec", true},
      {1, u"libmpeg2", "", false},
      {0, u"libmpeg2", "", true},
  };
  for (const auto& c : cases) {
    GlobalOptions.DVD_Mode = c.mode;
    // A null value deletes the key, so a choice from the case before does not linger.
    WritePrivateProfileString(_T("DVD_CODEC"), _T("Codec_GUID"), c.choice, settings);
    // Written anew each time because one case removes it.
    WriteBookmark("DISC_A\r\n1\r\n1\r\n1\r\n1");
    Player();
    EXPECT_EQ(s_.codec, c.passed) << c.mode << " " << (c.choice ? win32::ToUtf8(c.choice) : "default");
    EXPECT_EQ(std::filesystem::exists(drive_.bookmarkFile()), c.bookmarksKept) << c.mode;
    EXPECT_FALSE(s_.location.empty());  // plays all the same
    player_->DestroyWindow();
  }
  CSelectCodecDlg::s_pluginFolder = savedFolder;
}

}  // namespace

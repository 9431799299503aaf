// The player interface: the base's defaults, and the video player on the
// real Mcimotion control of the program folder, bound into a dialog as the
// animation binds it, playing an uncompressed movie the test writes with
// one colour per frame, so that a probed pixel tells the frame shown.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "AviFile.h"
#include "DialogTestSupport.h"
#include "PlayerHost.h"
#include "TempDir.h"
#include "dialogs/CQZAVIControl.h"
#include "instruments/tests/ProgramControls.h"
#include "mfc/Exceptions.h"
#include "win32/Input.h"
#include "win32/Responder.h"

namespace player_control_test {

using CAviHost = CPlayerHost<CQZAVIControl>;
constexpr int kPlayerId = CAviHost::kPlayerId;
enum : DISPID { kRepeat = 2, kSpeed = 3, kStretch = 16, kKeepRatio = 17, kCenter = 19, kBgColor = 20 };

// Frame f is red 10 f on a fixed green and blue.
uint32_t FrameColour(int f) { return (uint32_t(f * 10) << 16) | 0x8040; }

class PlayerControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(RegisterProgramControls(), 1);
    // Two seconds: the control seeks only in movies of a second or more.
    ASSERT_TRUE(testavi::WriteAvi((dir.path() / "frames.avi").string(), {64, 48, 20, 10, 1}, FrameColour));
    host = std::make_unique<CAviHost>(SIZE{200, 100});
    ASSERT_NE(host->player.GetControlSite(), nullptr);
  }

  CQZPlayerControl& Player() { return host->player; }
  void OpenMovie() { Player().Open(dir.File("frames.avi").c_str()); }
  LONG Read(DISPID id) {
    LONG value = 0;
    host->player.GetProperty(id, VT_I4, &value);
    return value;
  }
  // The frame shown, told by its colour; -1 when no frame shows.
  int Shown() {
    dialogtest::Picture picture(host->m_hWnd, "player_control");
    const COLORREF c = picture.InItem(kPlayerId, 100, 50) & 0xFFFFFF;
    return GetGValue(c) == 0x80 && GetBValue(c) == 0x40 ? (GetRValue(c) + 5) / 10 : -1;
  }
  static void PumpFor(std::chrono::milliseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
      win32::test::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  TempDir dir;
  std::unique_ptr<CAviHost> host;
};

TEST(PlayerControlBase, ReportsNoFramesOneFramePerSecondAndSoundAndIgnoresCommands) {
  CQZPlayerControl base;
  base.Open(u"anything.avi");
  base.SetSpeed(-1000);
  base.GotoFrame(7);
  base.Play();
  base.Tick();
  base.SetBounds(1, 2, 3, 4);
  EXPECT_EQ(base.GetFrameCount(), 0);
  EXPECT_EQ(base.GetFrameRate(), 1000);
  EXPECT_EQ(base.IsSoundEnabled(), 1);
  EXPECT_EQ(base.StartFrame, 0);
}

TEST_F(PlayerControl, OpenedMovieGivesItsFramesAndRateAndShowsTheFrameAskedFor) {
  OpenMovie();
  EXPECT_EQ(Player().GetFrameCount(), 20);
  EXPECT_EQ(Player().GetFrameRate(), 10000) << "frames per 1000 s";
  for (int frame : {19, 4, 0, 12}) {
    Player().GotoFrame(frame);
    EXPECT_EQ(Shown(), frame);
  }
}

TEST_F(PlayerControl, SettingsReachTheControlsMembers) {
  OpenMovie();
  struct Case {
    std::function<void(CQZAVIControl&)> set;
    DISPID member;
    LONG expected;
  };
  const Case cases[] = {
      {[](CQZAVIControl& p) { p.SetLoop(1); }, kRepeat, 1},
      {[](CQZAVIControl& p) { p.SetSpeed(-1000); }, kSpeed, -1000},
      {[](CQZAVIControl& p) { p.SetScaleMode(1); }, kStretch, 1},
      {[](CQZAVIControl& p) { p.SetBackgroundColor(RGB(1, 2, 3)); }, kBgColor, LONG(RGB(1, 2, 3))},
      {[](CQZAVIControl& p) { p.SetKeepRatio(1); }, kKeepRatio, 1},
      {[](CQZAVIControl& p) { p.SetCenter(1); }, kCenter, 1},
  };
  for (const Case& c : cases) {
    c.set(host->player);
    EXPECT_EQ(Read(c.member), c.expected) << "dispatch id " << c.member;
  }
  Player().EnableSound(0);
  EXPECT_EQ(Player().IsSoundEnabled(), 0);
  Player().EnableSound(1);
  EXPECT_EQ(Player().IsSoundEnabled(), 1);
}

TEST_F(PlayerControl, SpeedZeroLeavesThePictureStandingAndPauseHoldsIt) {
  OpenMovie();
  Player().GotoFrame(5);
  Player().SetSpeed(0);
  Player().Play();
  PumpFor(std::chrono::milliseconds(300));
  EXPECT_EQ(Shown(), 5) << "a still speed plays nothing";
  Player().SetSpeed(1000);
  Player().Play();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Shown() < 7 && std::chrono::steady_clock::now() < deadline) PumpFor(std::chrono::milliseconds(20));
  Player().Pause();
  // The position the control pauses at may be a frame behind the one shown.
  const int paused = Shown();
  EXPECT_GE(paused, 6) << "the nominal speed plays on";
  PumpFor(std::chrono::milliseconds(300));
  EXPECT_EQ(Shown(), paused);
  Player().Stop();
}

TEST_F(PlayerControl, UnloadReleasesTheMovieAndAFailedOpenThrows) {
  OpenMovie();
  Player().Unload();
  EXPECT_EQ(Player().GetFrameCount(), 0);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  bool thrown = false;
  try {
    Player().Open(dir.File("missing.avi").c_str());
  } catch (COleDispatchException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown) << "the caller guards Open against the dispatch exception";
}

}  // namespace player_control_test

// The Flash player on the program folder's Flash stand-in, stepped on a
// clock that moves only when the test moves it: each tick is 70 ms of that
// clock and the player's timer message. The frame shown is read back from
// the stand-in.
#include <gtest/gtest.h>

#include <vector>

#include "PlayerHost.h"
#include "SteppedClock.h"
#include "SwfFile.h"
#include "TempDir.h"
#include "dialogs/CQZFlashControl.h"
#include "instruments/tests/ProgramControls.h"
#include "mfc/Exceptions.h"

namespace flash_player_test {

using CFlashHost = CPlayerHost<CQZFlashControl>;
// Hosts the Flash control on a generated ten-frame movie and checks stepping, sound mode, settings
// and loading. StepFrom prepares a run, Ticks moves the stepped clock and delivers the timer
// message by hand, and Read fetches the control's state through the dispatch ids declared here.
// Frames count from 0, so the last one is 9. No real time passes into the results, which makes
// each frame sequence exact.
enum : DISPID { kLoop = 106, kFrameNum = 107, kScaleMode = 120, kBackgroundColor = 123, kTotalFrames = 124,
                kPlaying = 125, kGetVariable = 152 };

class FlashPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The control classes have to be registered before the host below can create one.
    ASSERT_GE(RegisterProgramControls(), 1);
    ASSERT_TRUE(testswf::WriteSwf((dir.path() / "ten.swf").string(), {.frameCount = 10}));
    host = std::make_unique<CFlashHost>(SIZE{200, 100});
    // A null site means the control was not created, so the test stops before calling into it.
    ASSERT_NE(player().GetControlSite(), nullptr);
    player().Open(dir.File("ten.swf").c_str());
  }

  CQZFlashControl& player() { return host->player; }
  LONG Read(DISPID id) {
    LONG value = 0;
    player().GetProperty(id, VT_I4, &value);
    return value;
  }
  // The frames shown after each of `count` ticks.
  std::vector<int> Ticks(int count) {
    std::vector<int> shown;
    for (int i = 0; i < count; ++i) {
      // The clock moves before the message is sent, so the timer handler sees the new time.
      clock.Advance(std::chrono::milliseconds(CQZFlashControl::kStepPeriod));
      player().SendMessage(WM_TIMER, CQZFlashControl::kStepTimer, 0);
      shown.push_back(int(Read(kFrameNum)));
    }
    return shown;
  }
  // Play comes last because GotoFrame ends any stepping. That also stops the run of the previous
  // case, so cases can follow one another on the same player.
  void StepFrom(int start, int speed, bool loop) {
    player().SetLoop(loop ? 1 : 0);
    player().SetSpeed(speed);
    player().StartFrame = start;
    player().GotoFrame(start);
    player().Play();
  }

  // Members are destroyed in reverse order: the host with its player goes first, while the movie's
  // folder and the clock still exist.
  testsupport::SteppedClock clock;
  TempDir dir;
  std::unique_ptr<CFlashHost> host;
};

TEST(FlashPlayerSteps, IntervalIsTheNominalTwelveFramesAtTheSpeedAndNeverZero) {
  struct Case {
    int speed;
    DWORD interval;
  };
  // Speed is in thousandths: 1000 ms / 12 is 83 at speed 1000 and 41 at 2000, fractions dropped.
  // The sign does not matter. At 510000 the result would be 0.16 ms, which is raised to 1.
  for (const Case& c : {Case{1000, 83}, Case{-2000, 41}, Case{500, 166}, Case{-500, 166}, Case{510000, 1},
                        Case{2000000000, 1}})
    EXPECT_EQ(CQZFlashControl::StepInterval(c.speed), c.interval) << c.speed;
}

TEST_F(FlashPlayer, SteppingFollowsSpeedDirectionAndLoop) {
  EXPECT_EQ(player().GetFrameCount(), 10);
  EXPECT_EQ(player().GetFrameRate(), 12000);
  struct Case {
    int start, speed;
    bool loop;
    std::vector<int> shown;
  };
  // An interval counts from the last step and the remainder is not carried over. At 166 ms the
  // first step comes at 210 ms and the next at 420, not at 350. A tick moves one frame at most: at
  // 41 ms, three ticks span five intervals but show three frames.
  const Case cases[] = {
      {1, 500, false, {1, 1, 2, 2, 2, 3}},   // 166 ms: one frame every third tick
      {5, -2000, false, {4, 3, 2}},          // 41 ms: one frame back a tick
      {7, 2000, false, {8, 9, 9, 9}},        // stops on the last frame
      {7, 2000, true, {8, 9, 0, 1}},         // or wraps to the first
      {1, -2000, true, {0, 9, 8}},           // backwards past the first
      {4, 0, true, {4, 4, 4}},               // speed 0 stands
  };
  for (const Case& c : cases) {
    StepFrom(c.start, c.speed, c.loop);
    // Ticks runs as many times as there are expected frames, so the two vectors match entry by
    // entry.
    EXPECT_EQ(Ticks(int(c.shown.size())), c.shown) << "start " << c.start << " speed " << c.speed;
  }
}

TEST_F(FlashPlayer, PlayTwiceGoesOnAndPauseHoldsTheFrame) {
  StepFrom(2, 2000, false);
  EXPECT_EQ(Ticks(2), (std::vector<int>{3, 4}));
  player().Play();
  EXPECT_EQ(Ticks(1), std::vector<int>{5}) << "a second Play does not restart from the start frame";
  player().Pause();
  // Three paused ticks move the clock by 210 ms, yet the first tick after Resume goes just one
  // frame on, from 5 to 6.
  EXPECT_EQ(Ticks(3), (std::vector<int>{5, 5, 5}));
  player().Resume();
  EXPECT_EQ(Ticks(1), std::vector<int>{6}) << "the paused time is not made up";
  player().GotoFrame(0);
  EXPECT_EQ(Ticks(2), (std::vector<int>{0, 0})) << "GotoFrame ends the stepping";
}

TEST_F(FlashPlayer, WithSoundTheMovieRunsOnItsOwnTimeLine) {
  player().SetLoop(0);
  player().EnableSound(1);
  EXPECT_EQ(player().IsSoundEnabled(), 1);
  EXPECT_EQ(Read(kLoop), 0);
  // With sound on, Play hands the movie to the control itself, so its own playing property is
  // checked and the step timer must stay unset.
  player().Play();
  EXPECT_NE(Read(kPlaying), 0);
  EXPECT_EQ(player().TimerId, 0u) << "no stepping";
  player().Pause();
  EXPECT_EQ(Read(kPlaying), 0);
  player().Resume();
  EXPECT_NE(Read(kPlaying), 0);
  player().Stop();
  EXPECT_EQ(Read(kPlaying), 0);
  EXPECT_EQ(player().PlayingState, 0);
}

TEST_F(FlashPlayer, SettingsReachTheControlInItsOwnUnits) {
  // RGB puts red in the low byte (0x0000FF), while the control keeps it in the high byte, so the
  // player has to swap the two.
  player().SetBackgroundColor(RGB(255, 0, 0));
  EXPECT_EQ(Read(kBackgroundColor), 0xFF0000);
  player().SetScaleMode(1);
  EXPECT_EQ(Read(kScaleMode), 0) << "scaled to the window";
  player().SetScaleMode(0);
  EXPECT_EQ(Read(kScaleMode), 3) << "unscaled";
  player().SetMute(1);
  // The parameter list for InvokeHelper: one string, matching the single variable name passed at
  // the end of the call.
  static const BYTE kArgs[] = VTS_BSTR;
  CString volume;
  player().InvokeHelper(kGetVariable, DISPATCH_METHOD, VT_BSTR, &volume, kArgs, u"globalVolume");
  EXPECT_EQ(volume, CString(u"100"));
}

TEST_F(FlashPlayer, UnloadReleasesTheMovieAndADamagedMovieFailsToOpen) {
  player().Unload();
  EXPECT_EQ(Read(kTotalFrames), 0) << "the stand-in is a player above version 6";
  std::vector<uint8_t> bytes = testswf::Bytes({.packing = testswf::Packing::Zlib});
  // Ten bytes keep the eight-byte SWF header and two bytes of the compressed body. The file still
  // looks like a movie at the start but can't be unpacked.
  bytes.resize(10);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Open reads the file.
  std::ofstream((dir.path() / "cut.swf").string(), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  bool thrown = false;
  try {
    player().Open(dir.File("cut.swf").c_str());
  } catch (COleDispatchException* e) {
    thrown = true;
    // MFC exceptions are caught by pointer, and the handler that ends them has to free them.
    e->Delete();
  }
  EXPECT_TRUE(thrown);
}

}  // namespace flash_player_test

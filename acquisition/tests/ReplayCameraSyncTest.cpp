// A replay with its camera videos: the delivery timer tells the videos where
// the replay stands, holds videos that run ahead of the data until the data
// has caught up, and moves videos that fell behind to the data's time.
#include "FakeRecording.h"
#include "MessageWindow.h"
#include "TestSet.h"
#include "acquisition/AcquisitionThread.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/ReplayCameras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace acqtest {
namespace {

// Videos that play nothing by themselves: they stand where they were put,
// so that only the timer moves them. Every call is kept with the replay's
// time at that moment.
class StandingCameras : public acq::ReplayCameras {
 public:
  struct Call {
    std::string what;
    double argument = 0.0;   // the time told or sought
    double replayTime = 0.0;  // the replay's time when it came
  };
  StandingCameras(const CChannelSet& set, int64_t standingMs) : set_(set), standingMs_(standingMs) {}

  void SetReplayTime(double seconds) override { Keep("time", seconds); }
  int64_t PlaybackPositionMs() override { return standingMs_; }
  void Pause() override { Keep("pause", 0.0); }
  void Resume() override { Keep("resume", 0.0); }
  void Seek(double sessionTime, double segmentTime) override {
    Keep("seek", sessionTime);
    // One piece of recording: its time is where the reading stands, at or
    // past the start of the block last read.
    EXPECT_GE(segmentTime, sessionTime);
    standingMs_ = int64_t(sessionTime * 1000.0);
  }

  std::vector<Call> calls;
  std::vector<Call> Of(const std::string& what) const {
    std::vector<Call> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found), [&](const Call& c) { return c.what == what; });
    return found;
  }
  // The calls that move or hold the videos, in order.
  std::vector<std::string> Moves() const {
    std::vector<std::string> moves;
    for (const Call& c : calls)
      if (c.what != "time") moves.push_back(c.what);
    return moves;
  }

 private:
  void Keep(const char* what, double argument) { calls.push_back({what, argument, set_.GetSessionTime()}); }
  const CChannelSet& set_;
  int64_t standingMs_;
};

class ReplayCameraSyncTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 256;  // 16 blocks of 16 samples: one second
  void SetUp() override {
    recording_ = RampRecording(kRate, 1);
    AddRecordedEncoder(replay, 1, kRate);
    replay.SetDataBuffer(recording_.data(), recording_.size());
    ASSERT_TRUE(replay.ParseRecordingHeader());
    ASSERT_NO_FATAL_FAILURE(ConnectReplay(replay, 1000));  // real time
  }
  void TearDown() override {
    acq::StopAcquisitionThread(true);
    acq::CloseAcquisition();
    acq::Acquisition().m_values.cameraReplayActive = false;
  }
  // Replays the whole recording with the videos.
  void ReplayWith(StandingCameras& cameras, bool playedAlong) {
    acq::Acquisition().m_values.cameraReplayActive = playedAlong;
    acq::RunRecord run{&replay, nullptr, 0, 0, window.hwnd(), &cameras};
    ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return !window.Received(acq::kMsgReplayEnd).empty(); })) << "the replay ends";
    acq::StopAcquisitionThread(true);
  }

  FakeDevices fakes;
  MessageWindow window;
  CDBChannelSet replay;

 private:
  std::vector<uint8_t> recording_;
};

TEST_F(ReplayCameraSyncTest, TheVideosAreToldTheReplayTimeUpToItsEnd) {
  StandingCameras cameras(replay, 0);
  ASSERT_NO_FATAL_FAILURE(ReplayWith(cameras, false));
  const std::vector<StandingCameras::Call> told = cameras.Of("time");
  ASSERT_GE(told.size(), 2u);
  for (size_t i = 1; i < told.size(); ++i) EXPECT_GE(told[i].argument, told[i - 1].argument);
  EXPECT_DOUBLE_EQ(told.back().argument, 1.0) << "the end of the data";
  EXPECT_TRUE(cameras.Moves().empty()) << "videos the replay does not play along are left alone";
}

// Videos that stand still fall behind the data: each time they are more
// than a block behind they are put at the replay's time.
TEST_F(ReplayCameraSyncTest, VideosBehindTheDataAreMovedToTheReplayTime) {
  StandingCameras cameras(replay, 0);
  ASSERT_NO_FATAL_FAILURE(ReplayWith(cameras, true));
  const std::vector<StandingCameras::Call> seeks = cameras.Of("seek");
  ASSERT_FALSE(seeks.empty()) << "the videos stayed behind";
  double last = 0.0;
  for (const StandingCameras::Call& seek : seeks) {
    // The time of the block last read, which the replay's time may just
    // have passed.
    EXPECT_NEAR(seek.argument, seek.replayTime, 0.125) << "to where the replay stands";
    EXPECT_GT(seek.argument, last);
    last = seek.argument;
  }
  EXPECT_TRUE(cameras.Of("pause").empty());
  EXPECT_TRUE(cameras.Of("resume").empty()) << "nothing held, nothing to release";
}

// Videos half a second ahead wait, paused once, until the data reaches
// them; they then play on, and fall behind from there.
TEST_F(ReplayCameraSyncTest, VideosAheadOfTheDataWaitForIt) {
  StandingCameras cameras(replay, 500);
  ASSERT_NO_FATAL_FAILURE(ReplayWith(cameras, true));
  const std::vector<std::string> moves = cameras.Moves();
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.front(), "pause");
  EXPECT_EQ(std::count(moves.begin(), moves.end(), "pause"), 1) << "held once";
  EXPECT_EQ(std::count(moves.begin(), moves.end(), "resume"), 1) << "released once";
  const std::vector<StandingCameras::Call> resumed = cameras.Of("resume");
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_GE(resumed[0].replayTime, 0.5 - 0.0625) << "not before the data reached them";
}

}  // namespace
}  // namespace acqtest

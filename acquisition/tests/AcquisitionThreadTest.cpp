// A session run by the acquisition thread and the delivery timer: live with
// two encoders and virtual channels, paused and resumed between steps,
// stopped, then replayed from its recording to the end of the data.
#include "FakeRecording.h"
#include "MessageWindow.h"
#include "SteppedClock.h"
#include "TempDir.h"
#include "TestSet.h"
#include "acquisition/AcquisitionThread.h"
#include "win32/Thread.h"

#include <gtest/gtest.h>

namespace acqtest {
namespace {

Collector* g_collector = nullptr;
int g_deliveries = 0;

void Deliver() {
  ++g_deliveries;
  if (g_collector) g_collector->Take();
}

// Pumps the messages, the clock moved on 10 ms at a time, until done.
bool PumpOnClock(testsupport::SteppedClock& clock, const std::function<bool()>& done) {
  return PumpUntil([&] {
    if (done()) return true;
    clock.Advance(std::chrono::milliseconds(10));
    return false;
  });
}

class AcquisitionThreadTest : public ::testing::Test {
 protected:
  void Build(CDBChannelSet& set) {
    AddEncoder(set, 1, {{1, 256}, {2, 512}});
    AddEncoder(set, 2, {{11, 256}});
    AddVirtual(set, {101, FakeComputation::kSum, 1, 11, 256});
    AddVirtual(set, {102, FakeComputation::kBlockMean, 2});
    AddVirtual(set, {103, FakeComputation::kSum, 101, 0, 256});
  }
  void AddConsumers(CDBChannelSet& set, Collector& collector) {
    for (auto [number, rate] : {std::pair{1, 256u}, {2, 128u}, {11, 256u}, {101, 0u}, {102, 0u}, {103, 0u}})
      collector.Add(set, number, rate);
  }
  void TearDown() override {
    acq::StopAcquisitionThread(true);
    acq::CloseAcquisition();
    g_collector = nullptr;
  }

  FakeDevices fakes;
  TempDir dir;
  MessageWindow window;
};

TEST_F(AcquisitionThreadTest, LiveSessionPausesBetweenStepsAndReplaysTheSame) {
  Collector live;
  {
    // The live run on a stepped clock, taking over from the system's.
    testsupport::SteppedClock clock(win32::SystemClock().Steady(), std::chrono::system_clock::now());
    CDBChannelSet set;
    Build(set);
    ConnectLive(set);
    AddConsumers(set, live);
    int error = 15000;
    CString message;
    ASSERT_EQ(set.CreateSessionDataFile(error, message, dir.File("Session.dat").c_str()), 0);
    g_collector = &live;
    acq::RunRecord run{&set, &Deliver, 0, 0, window.hwnd()};
    ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
    EXPECT_TRUE(acq::AcquisitionThreadRunning());
    EXPECT_TRUE(set.running);

    // Blocks arrive one at a time, as from an encoder.
    auto feed = [&](int blocks) {
      for (int k = 0; k < blocks; ++k) {
        const uint64_t before = set.position;
        FakeBridge::Instance().Produce(1);
        if (!PumpOnClock(clock, [&] { return set.position > before; })) return false;
      }
      return true;
    };
    ASSERT_TRUE(feed(8));
    ASSERT_TRUE(PumpOnClock(clock, [&] { return g_deliveries > 0; }));

    ASSERT_TRUE(acq::PauseAcquisition(false, false));
    EXPECT_TRUE(set.paused);
    const uint64_t pausedAt = set.position;
    FakeBridge::Instance().Produce(1);
    // Twice past the pause's own wait, with the messages taken: a thread
    // that let go of the pause has come to its next poll by the first
    // rest and taken its step by the second, and a delivery timer still
    // set has handed its blocks over.
    for (int round = 0; round < 2; ++round) {
      clock.Advance(std::chrono::seconds(2));
      MessageWindow::Pump();
      ASSERT_TRUE(clock.SettleAll()) << "the thread did not come to rest";
    }
    EXPECT_EQ(set.position, pausedAt) << "no step while paused";

    ASSERT_TRUE(acq::ResumeAcquisition(false, false));
    EXPECT_FALSE(set.paused);
    ASSERT_TRUE(PumpOnClock(clock, [&] { return set.position > pausedAt; }));
    ASSERT_TRUE(feed(3));
    acq::StopAcquisitionThread(true);
    EXPECT_FALSE(acq::AcquisitionThreadRunning());
    EXPECT_TRUE(acq::WaitForAcquisitionBlock()) << "no step comes once the thread has ended";
    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
  }
  ASSERT_EQ(live.Samples(0).size(), 12u * 16) << "every block delivered once";
  for (size_t i = 0; i < live.Samples(0).size(); ++i) {
    ASSERT_EQ(live.Samples(0)[i], FakeBridge::Sample(1, i));
    ASSERT_EQ(live.Samples(3)[i], FakeBridge::Sample(1, i) + FakeBridge::Sample(11, i));
    ASSERT_EQ(live.Samples(5)[i], live.Samples(3)[i]) << "a virtual channel over a virtual channel";
  }
  ASSERT_EQ(live.Samples(1).size(), 12u * 8);
  EXPECT_EQ(live.Samples(1)[3], FakeBridge::Sample(2, 12));

  CDBChannelSet replay;
  Collector replayed;
  Build(replay);
  replay.OpenDataFile(dir.File("Session.dat").c_str());
  ASSERT_TRUE(replay.ParseRecordingHeader());
  ASSERT_NO_FATAL_FAILURE(ConnectReplay(replay, 250));  // four times real speed
  AddConsumers(replay, replayed);
  g_collector = &replayed;
  acq::RunRecord run{&replay, &Deliver, 0, 0, window.hwnd()};
  ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return !window.Received(acq::kMsgReplayEnd).empty(); }));
  const auto end = window.Received(acq::kMsgReplayEnd);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].wParam, 3u) << "end of data";
  acq::StopAcquisitionThread(true);
  for (size_t i = 0; i < live.Size(); ++i) EXPECT_EQ(replayed.Samples(i), live.Samples(i)) << "consumer " << i;
  replay.CloseDataFile(false, false);
}

// A session that ended in a crash leaves its recording cut off inside a
// block. Its replay runs to the last whole block and ends there, with every
// sample of the whole blocks delivered and nothing made up for the tail.
TEST_F(AcquisitionThreadTest, AReplayCutOffInsideABlockEndsAfterItsLastWholeBlock) {
  constexpr int kRate = 256;  // 16 samples a block, 16 blocks
  constexpr int kWholeBlocks = 15;
  std::vector<uint8_t> recording = RampRecording(kRate, 1);
  recording.resize(recording.size() - 7 * sizeof(float));  // nine samples of the last block
  CDBChannelSet replay;
  AddRecordedEncoder(replay, 1, kRate);
  replay.SetDataBuffer(recording.data(), recording.size());
  ASSERT_TRUE(replay.ParseRecordingHeader());
  ASSERT_NO_FATAL_FAILURE(ConnectReplay(replay));
  Collector replayed;
  replayed.Add(replay, 1, kRate);
  g_collector = &replayed;
  acq::RunRecord run{&replay, &Deliver, 0, 0, window.hwnd()};
  ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return !window.Received(acq::kMsgReplayEnd).empty(); })) << "the replay ends";
  EXPECT_EQ(window.Received(acq::kMsgReplayEnd)[0].wParam, 3u) << "end of data";
  acq::StopAcquisitionThread(true);
  EXPECT_DOUBLE_EQ(replay.GetSessionTime(), kWholeBlocks / 16.0);
  const std::vector<float>& samples = replayed.Samples(0);
  ASSERT_EQ(samples.size(), size_t(kWholeBlocks * 16));
  for (size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(samples[i], float(i)) << i;
}

}  // namespace
}  // namespace acqtest

// A live session end to end: the device bridge loaded by name drives the
// live encoder control against two loopback encoder simulators, and the
// channel set's thread reads, filters, computes (through the real
// computation library), records and delivers; the recording then replays
// through the same channel set to the same samples.
#include "ChannelSetFiles.h"
#include "LiveEncoders.h"
#include "TestSet.h"
#include "win32/WinError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <random>

namespace acqtest {
namespace {

// The computation library's "Arithmetic: Addition".
constexpr uint32_t kAddition = 1;

Collector* g_live = nullptr;
void DeliverLive() {
  if (g_live) g_live->Take();
}

// Records a live second of the set into the file, delivering to live.
void RecordOneSecond(CDBChannelSet& set, Collector& live, const std::u16string& file, HWND window) {
  int error = 15000;
  CString message;
  ASSERT_EQ(set.CreateSessionDataFile(error, message, file.c_str()), 0);
  g_live = &live;
  acq::RunRecord run{&set, &DeliverLive, 0, 0, window};
  ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return set.GetSessionTime() >= 1.0; }, 60000)) << "one second of data";
  acq::StopAcquisitionThread(true);
  ASSERT_TRUE(set.Stop(false));
  ASSERT_TRUE(set.CloseDataFile(true, true));
}

class LiveBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(encoders_.SetUp()); }
  void TearDown() override {
    encoders_.TearDown();
    g_live = nullptr;
  }

  // The two simulators' encoders and a virtual channel over both.
  static void Build(CDBChannelSet& set) {
    ASSERT_NO_FATAL_FAILURE(AddSimulatorEncoders(set));
    AddVirtual(set, {101, kAddition, 1, 11, 2048});
  }
  void AddConsumers(CDBChannelSet& set, Collector& collector) {
    for (auto [number, rate] : {std::pair{1, 2048u}, {2, 256u}, {11, 2048u}, {16, 256u}, {101, 0u}})
      collector.Add(set, number, rate);
  }

  LiveEncoders encoders_;
  TempDir dir_;
  MessageWindow window_;
};

TEST_F(LiveBridgeTest, TwoEncodersRecordAndReplayTheSameSamples) {
  ASSERT_NO_FATAL_FAILURE(encoders_.OpenDevices());

  Collector live;
  {
    CDBChannelSet set;
    Build(set);
    set.blockRate = acq::kLiveBlockRate;
    set.SetProcessingMode(acq::kModeLive);
    ASSERT_TRUE(set.ConnectEncoders(false));
    ASSERT_TRUE(set.SetDeliveryRate(acq::kLiveBlockRate));
    EXPECT_EQ(set.FindPhysChannel(11)->rate, 2048u) << "the rate the device answered";
    AddConsumers(set, live);
    ASSERT_NO_FATAL_FAILURE(RecordOneSecond(set, live, dir_.File("Session.dat"), window_.hwnd()));
  }
  ASSERT_GE(live.Samples(2).size(), 2048u);
  // The EEG input is not filtered with the notch off: the simulator's ramp
  // comes through, stepping evenly.
  const std::vector<float>& eeg = live.Samples(2);
  const float step = eeg[1] - eeg[0];
  ASSERT_NE(step, 0.0f);
  int uneven = 0;
  for (size_t i = 1; i < 1024; ++i)
    if (std::fabs(eeg[i] - eeg[i - 1] - step) > std::fabs(step) * 1e-3f) ++uneven;
  EXPECT_LE(uneven, 2) << "only where the ramp wraps";
  for (size_t i = 0; i < live.Samples(4).size(); ++i)
    ASSERT_EQ(live.Samples(4)[i], live.Samples(0)[i] + live.Samples(2)[i]) << i;

  CDBChannelSet replay;
  Collector replayed;
  Build(replay);
  replay.OpenDataFile(dir_.File("Session.dat").c_str());
  ASSERT_TRUE(replay.ParseRecordingHeader());
  ASSERT_NO_FATAL_FAILURE(ConnectReplay(replay));
  AddConsumers(replay, replayed);
  ASSERT_TRUE(replay.Start(false));
  ASSERT_NO_FATAL_FAILURE(ReplayToEnd(replay, replayed));
  for (size_t i = 0; i < live.Size(); ++i) EXPECT_EQ(replayed.Samples(i), live.Samples(i)) << "consumer " << i;
  replay.CloseDataFile(false, false);
}

// A channel set made as the program makes one: from its channel-set file
// and the unit database, connected by ConnectChannelSet.
class ConnectedFileSetTest : public ChannelSetFilesTest {
 protected:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(encoders_.SetUp());
    acq::SetComputationLibrary(nullptr);  // the real computation library
  }
  void TearDown() override {
    encoders_.TearDown();
    g_live = nullptr;
    ChannelSetFilesTest::TearDown();
  }
  LiveEncoders encoders_;
  MessageWindow window_;
};

TEST_F(ConnectedFileSetTest, RunsLiveBlocksThroughTheRealLibraryAndReplaysThem) {
  // The inputs and sensors of the hand-built set above.
  for (auto [number, encoder, sensor] : {std::tuple{1, 1, 3}, {2, 1, 3}, {11, 2, 3}, {16, 2, 7}})
    AddPhysical(number, encoder, sensor);
  AddVirtual({.number = 101, .algorithm = int(kAddition), .input2 = 11, .inputRate = 2048, .settings = true});
  StampFiles();
  ASSERT_NO_FATAL_FAILURE(encoders_.OpenDevices());
  CDBChannelSet set;
  set.SetProcessingMode(acq::kModeLive);
  ASSERT_TRUE(set.ConnectChannelSet(setPath, true, nullptr, nullptr));
  Collector live;
  for (auto [number, rate] : {std::pair{1, 2048u}, {11, 2048u}, {101, 0u}}) live.Add(set, number, rate);
  ASSERT_NO_FATAL_FAILURE(RecordOneSecond(set, live, dir.File("Session.dat"), window_.hwnd()));
  ASSERT_GE(live.Samples(2).size(), 2048u);
  for (size_t i = 0; i < live.Samples(2).size(); ++i)
    ASSERT_EQ(live.Samples(2)[i], live.Samples(0)[i] + live.Samples(1)[i]) << i;

  // The recording replays through a set connected the same way; without
  // Z-score channels no client age is needed.
  Program().m_strCurrentChannelSetFile = _T("set.chs");
  g_nCurrentClientID = 0;
  CDBChannelSet replay;
  replay.SetProcessingMode(acq::kModePacedReplay);
  replay.SetReplayPace(0);
  replay.OpenDataFile(CString(dir.File("Session.dat").c_str()));
  ASSERT_TRUE(replay.ConnectChannelSet(setPath, true, nullptr, nullptr));
  Collector replayed;
  for (auto [number, rate] : {std::pair{1, 2048u}, {11, 2048u}, {101, 0u}}) replayed.Add(replay, number, rate);
  ASSERT_TRUE(replay.Start(false));
  ASSERT_NO_FATAL_FAILURE(ReplayToEnd(replay, replayed));
  for (size_t i = 0; i < live.Size(); ++i) EXPECT_EQ(replayed.Samples(i), live.Samples(i)) << "consumer " << i;
  replay.CloseDataFile(false, false);
}

}  // namespace
}  // namespace acqtest

// What the channel model tells the session window: lost and returning
// sensors, and a growing backlog of blocks.
#include "MessageWindow.h"
#include "TestSet.h"
#include "acquisition/AcquisitionValues.h"

#include <gtest/gtest.h>

namespace acqtest {
namespace {

// Plays sensor losses and block backlogs on the fake bridge and checks which messages reach a
// headless window. Each test calls CheckSensors or AcquireBlock itself, with no acquisition
// thread, so the number of checks and steps is exact. The fixture starts a live set of three
// inputs at 256 samples/s. The restart and suppression flags are program-wide, so TearDown clears
// them for the next test.
class NotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddEncoder(set, 1, {{1, 256}, {2, 256}, {3, 256}});
    ConnectLive(set);
    data.resize(1 << 22);
    set.SetDataBuffer(data.data(), data.size());
    ASSERT_TRUE(set.Start(true));
  }
  void TearDown() override {
    acq::Acquisition().m_values.restartRequested = false;
    acq::Acquisition().m_values.sensorWarningsSuppressed = false;
  }

  FakeDevices fakes;
  CDBChannelSet set;
  std::vector<uint8_t> data;
  MessageWindow window;
};

TEST_F(NotificationTest, ALostSensorIsReportedOnTheFourthCheckAndItsReturnOnce) {
  FakeBridge::Instance().SetSensorMissing(2, true);
  for (int check = 1; check <= 3; ++check) EXPECT_FALSE(set.CheckSensors(window.hwnd())) << "check " << check;
  EXPECT_TRUE(window.Received(acq::kMsgSensorLost).empty()) << "nothing before the fourth missing check";
  EXPECT_FALSE(set.CheckSensors(window.hwnd()));
  // The fifth check still finds the sensor missing but must not add a second message.
  EXPECT_FALSE(set.CheckSensors(window.hwnd()));
  auto lost = window.Received(acq::kMsgSensorLost);
  ASSERT_EQ(lost.size(), 1u) << "reported once";
  EXPECT_EQ(lost[0].lParam, 1);

  FakeBridge::Instance().SetSensorMissing(2, false);
  EXPECT_TRUE(set.CheckSensors(window.hwnd()));
  EXPECT_EQ(window.Received(acq::kMsgSensorLost).size(), 1u) << "no restart until the session window asks";
  acq::Acquisition().m_values.restartRequested = true;
  EXPECT_TRUE(set.CheckSensors(window.hwnd()));
  // Received keeps earlier messages, so the two are the loss (lParam 1) followed by the return
  // (lParam 0).
  lost = window.Received(acq::kMsgSensorLost);
  ASSERT_EQ(lost.size(), 2u);
  EXPECT_EQ(lost[1].lParam, 0);
  EXPECT_FALSE(acq::Acquisition().m_values.restartRequested) << "the request is taken";
  EXPECT_EQ(FakeBridge::Instance().Commands().back(), acq::kStreamStart) << "the stream is started again";
}

TEST_F(NotificationTest, SuppressedWarningsAndUnusedInputsAreNoReason) {
  acq::Acquisition().m_values.sensorWarningsSuppressed = true;
  FakeBridge::Instance().SetSensorMissing(3, true);
  // Six checks go past the fourth, where an unsuppressed loss would be reported.
  for (int check = 0; check < 6; ++check) EXPECT_FALSE(set.CheckSensors(window.hwnd()));
  EXPECT_TRUE(window.Received(acq::kMsgSensorLost).empty());
  FakeBridge::Instance().SetSensorMissing(3, false);
  FakeBridge::Instance().AddInput(1, 7, 256);  // a sensor on an input the set does not read
  EXPECT_TRUE(set.CheckSensors(window.hwnd()));
}

TEST_F(NotificationTest, ABacklogGrowingPast80BlocksIsReported) {
  // AcquireBlock takes no window; this call is what hands the set one before the backlog builds.
  set.CheckSensors(window.hwnd());
  FakeBridge::Instance().Produce(90);
  ASSERT_EQ(set.AcquireBlock(false, false), 0);
  EXPECT_EQ(window.Received(acq::kMsgBacklogGrowing).size(), 1u);
  EXPECT_EQ(set.blocksThisStep, 1u) << "more than the buffers hold: one block at a time";
  // The first step left 89 of the 90 blocks waiting, so the backlog is still above 80 but no
  // longer growing.
  ASSERT_EQ(set.AcquireBlock(false, false), 0);
  EXPECT_EQ(window.Received(acq::kMsgBacklogGrowing).size(), 1u) << "shrinking: not reported again";

  FakeBridge::Instance().Produce(8);
  while (set.AcquireBlock(false, false) == 0) {
  }
  EXPECT_EQ(FakeBridge::Instance().Consumed(1), FakeBridge::Instance().Consumed(2));
}

TEST_F(NotificationTest, ABlockLimitRecordsExactlyThatManyBlocks) {
  set.SetPlayRange(0, 0, 2.0);
  // 2 seconds at 16 blocks/s make 32 blocks. The 40 produced below leave 8 over, so the limit ends
  // the loop, not a lack of data.
  EXPECT_EQ(set.blockLimit, 32);
  FakeBridge::Instance().Produce(40);
  int steps = 0;
  while (set.AcquireBlock(false, false) == 0) ++steps;
  EXPECT_EQ(set.blocksDone, 32);
  // 32 blocks of 3 inputs with 16 four-byte samples each: 6144 bytes.
  EXPECT_EQ(set.position - set.segmentStart, 32u * 3 * 16 * 4);
  EXPECT_EQ(set.AcquireBlock(false, false), 1);
  // A length of 0 lifts the limit, which blockLimit shows as -1.
  set.SetPlayRange(0, 0, 0);
  EXPECT_EQ(set.blockLimit, -1);
}

}  // namespace
}  // namespace acqtest

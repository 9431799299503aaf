// Criteria measured over a stored recording, as script statistics do.
#include "TempDir.h"
#include "TestSet.h"

#include <gtest/gtest.h>

namespace acqtest {
namespace {

// Records a rising ramp through a live set, then reopens the file in stored mode and measures how
// long the signal stays below or above a threshold, or its area from there on. The threshold is
// the reference times the percentage. SetUp has to close the recording before a test opens it.
class CriterionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three seconds of channel 1 at 256/s: 1000, 1001, ... 1767.
    CDBChannelSet live;
    AddEncoder(live, 1, {{1, 256}});
    ConnectLive(live);
    int error = 15000;
    CString message;
    ASSERT_EQ(live.CreateSessionDataFile(error, message, dir.File("Session.dat").c_str()), 0);
    ASSERT_TRUE(live.Start(true));
    // 48 sixteenths of a second are made available at once; the loop then takes them block by
    // block until AcquireBlock no longer returns 0.
    FakeBridge::Instance().Produce(48);
    while (live.AcquireBlock(false, false) == 0) {
    }
    ASSERT_DOUBLE_EQ(live.GetSessionTime(), 3.0);
    live.Stop(true);
    ASSERT_TRUE(live.CloseDataFile(true, true));
  }

  // The recording opened for stored processing.
  void Open(CDBChannelSet& set) {
    AddEncoder(set, 1, {{1, 256}});
    set.OpenDataFile(dir.File("Session.dat").c_str());
    ASSERT_TRUE(set.ParseRecordingHeader());
    set.SetProcessingMode(acq::kModeStored);
    ASSERT_TRUE(set.ConnectEncoders(false));
    ASSERT_TRUE(set.SetDeliveryRate(set.blockRate));
  }

  FakeDevices fakes;
  TempDir dir;
};

TEST_F(CriterionTest, TimeBelowAboveAndAreaAboveTheThreshold) {
  struct Case {
    const char* name;
    int kind;
    float reference, percent;
    double timeLimit;
    double expected;
  } cases[] = {
      {"below 1100 until sample 100", 1, 2200, 50, 3.0, 100.0 / 256},
      {"above 900 until the time limit", 2, 900, 100, 2.0, 2.0},
      {"an unknown kind", 4, 900, 100, 3.0, 0.0},
  };
  for (const Case& c : cases) {
    // A set of its own for each case, so no measurement depends on how far an earlier one read.
    CDBChannelSet set;
    Open(set);
    EXPECT_NEAR(set.MeasureCriterion(c.timeLimit, set.FindChannel(1), c.reference, c.percent, c.kind, false),
                c.expected, 1e-6)
        << c.name;
  }
  CDBChannelSet set;
  Open(set);
  double area = 0.0;
  // Sample 51 (1051) is the first above 1050, and the last pair is 766 and 767. Trapezoids use the
  // whole value, not its excess over the threshold: a mean of 1409 over 716 / 256 s gives about
  // 3940.8.
  for (int i = 51; i < 767; ++i) area += (FakeBridge::Sample(1, i) + FakeBridge::Sample(1, i + 1)) / (2.0 * 256);
  EXPECT_NEAR(set.MeasureCriterion(10.0, set.FindChannel(1), 1050, 100, 3, false), area, area * 1e-6)
      << "from the first sample above 1050 to the end of the data";
}

}  // namespace
}  // namespace acqtest

// Each device family's entries reach its own back end, here the fakes of
// the calibration and session-manager controls; the live control's class is
// a tripwire that no test may touch. The wearable family runs on the real
// link library (WearableBridgeTest), the Zentr family on the real wireless
// library (WirelessBridgeTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "devices/bridge/tests/BridgeSupport.h"
#include "devices/bridge/tests/FakeControls.h"

namespace {

using bridge_test::BoxRecorder;
using bridge_test::ControlCalls;
using bridge_test::FakeControls;
using bridge_test::LoadedBridge;
using bridge_test::PrivateFolders;

bool Called(const std::vector<std::string>& calls, const std::string& name) {
  return std::find(calls.begin(), calls.end(), name) != calls.end();
}

class FakeBackEnds : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bridge.Ready());
  }
  void TearDown() override {
    EXPECT_EQ(controls.LiveCreations(), liveCreationsAllowed) << "the live control was not asked for";
  }

  PrivateFolders folders;
  BoxRecorder boxes;
  FakeControls controls;
  LoadedBridge bridge;
  int liveCreationsAllowed = 0;
};

TEST_F(FakeBackEnds, CalibrationAndSessionManagerAreCreatedByClassId) {
  ASSERT_TRUE(bridge.table.CreateSensorCalibration());
  EXPECT_TRUE(bridge.table.SetCalibrationFolders(u"C:\\Users", u"C:\\Schemes"));
  EXPECT_EQ(bridge.table.QuerySensorCalibration(), 1);
  EXPECT_EQ(bridge.table.GetCalibrationSchemeCount(), 3);
  EXPECT_EQ(bridge.table.GetCalibrationSchemeType(1), 1);
  EXPECT_EQ(bridge.table.GetCalibrationSchemeSensorType(0), -1) << "refused";
  EXPECT_TRUE(bridge.table.SetCalibrationFreeEditMode(1));
  EXPECT_FALSE(bridge.table.ApplySensorCalibration());
  EXPECT_EQ(boxes.Texts(), std::vector<std::u16string>{u"QZRAPI: No live channels to calibrate."});

  ASSERT_TRUE(bridge.table.CreateSessionManager());
  EXPECT_TRUE(bridge.table.SetRecordedSessionRoot(u"D:\\"));
  EXPECT_EQ(bridge.table.GetRecordedSessionCount(), 2);
  EXPECT_TRUE(bridge.table.SelectRecordedSession(1));
  EXPECT_EQ(bridge.table.GetRecordedSensorCode(0), 12) << "Kelvra as the main program's code";
  EXPECT_EQ(bridge.table.GetRecordedSensorStatusChanged(), 0) << "refused";
  char16_t serial[5] = {};
  bridge.table.GetRecordedSerialNumber(serial, 5);
  EXPECT_EQ(std::u16string(serial), u"RS12");
  EXPECT_TRUE(bridge.table.TranscribeRecordedSession(u"E:\\copy"));
  const size_t before = ControlCalls().size();
  EXPECT_EQ(bridge.table.GetRecordedTupleLong(11, 0), -1) << "the initials are text";
  EXPECT_EQ(ControlCalls().size(), before) << "without asking the manager";
  EXPECT_EQ(bridge.table.GetRecordedTupleLong(0, 2), QZR_TID_DW_SCRIPT_ACTIVITYNUM * 10 + 2);
  EXPECT_EQ(bridge.table.GetRecordedTupleLong(13, 0), -1);
  EXPECT_EQ(boxes.Texts().back(), u"QZRAPI: Tuple not recorded.");
  char16_t initials[8] = {};
  EXPECT_TRUE(bridge.table.GetRecordedTupleText(11, 0, initials, 8));
  EXPECT_EQ(std::u16string(initials), u"J.D.");
  EXPECT_EQ(bridge.table.GetRecordedTupleFloat(14, 0), 2048.0f);
  EXPECT_EQ(bridge.table.GetRecordedTupleFloat(3, 0), -1.0f);
  EXPECT_EQ(bridge.table.GetSessionManagerVersion(), 7);

  for (const char* call : {"DatabasePath C:\\Users\\qzrsenscal_user_calibrations.xml",
                           "LogFilePath C:\\Users\\qzrsenscal.log", "SchemesPath C:\\Schemes\\qzrsenscal_schemes.xml",
                           "ApplySensCalData 2", "TranscribeSession E:\\copy 1", "GetTupleFLOAT 4112"})
    EXPECT_TRUE(Called(ControlCalls(), call)) << call;
  bridge.table.ReleaseSensorCalibration();
  bridge.table.ReleaseSessionManager();
}

}  // namespace

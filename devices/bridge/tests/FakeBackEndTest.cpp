// Each device family's entries reach its own back end, here the fakes of
// the wireless sensors library and the calibration and session-manager
// controls; the live control's class is a tripwire that no test may touch.
// The wearable family runs on the real link library (WearableBridgeTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "devices/bridge/tests/BridgeSupport.h"
#include "devices/bridge/tests/FakeControls.h"
#include "devices/bridge/tests/fakes/FakeWirelux.h"

namespace {

using bridge_test::BoxRecorder;
using bridge_test::ControlCalls;
using bridge_test::FakeControls;
using bridge_test::FakeState;
using bridge_test::LoadedBridge;
using bridge_test::PrivateFolders;

bool Called(const std::vector<std::string>& calls, const std::string& name) {
  return std::find(calls.begin(), calls.end(), name) != calls.end();
}

class FakeBackEnds : public ::testing::Test {
 protected:
  void SetUp() override {
    wirelux = FakeState<FakeWireluxState>(u"Wirelux.dll", "FakeWirelux_State");
    ASSERT_TRUE(wirelux) << "the fake library loads beside the tests";
    *wirelux = FakeWireluxState{};
    ASSERT_TRUE(bridge.Ready());
  }
  void TearDown() override {
    EXPECT_EQ(controls.LiveCreations(), liveCreationsAllowed) << "the live control was not asked for";
  }

  PrivateFolders folders;
  BoxRecorder boxes;
  FakeControls controls;
  FakeWireluxState* wirelux = nullptr;
  LoadedBridge bridge;
  int liveCreationsAllowed = 0;
};

TEST_F(FakeBackEnds, ZentrSensorsGoToTheWirelessLibraryWhenItFindsThem) {
  wirelux->enumerated = {{kZentrLinkBluetoothLE, kZentrKindSensor}};
  wirelux->scanned = {"ZS-0001"};
  ASSERT_TRUE(bridge.table.OpenDevices(kBridgeFamilyZentr)) << "after the 8 s scan";
  EXPECT_TRUE(bridge.table.IsWirelessSessionOpen());
  EXPECT_EQ(bridge.table.GetDeviceCount(), 1);
  EXPECT_EQ(bridge.table.AssignDeviceHandle(u"ZS-0009", 0), 1);
  EXPECT_EQ(bridge.table.AssignDeviceHandle(u"ZS-0001", 0), 0);

  BridgeOpenSlotBlock block{1, -1, 1, 0, 0, 0, 0, nullptr};
  ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &block), 0);
  EXPECT_EQ(block.deviceSlot, 0);
  BridgeWord single[kBridgeWordCount] = {1, 0, 0, 7, -1, 0};
  EXPECT_EQ(bridge.Call(0, kBridgeConnectChannel, single), 0);
  EXPECT_EQ(single[1], 256);
  EXPECT_TRUE(Called(wirelux->calls, "QZR_NG_SessionSetMagnitudeUnit 1")) << "Fahrenheit for this slot";
  BridgeWord axes[kBridgeWordCount] = {4, 0, 0, 17, -1, 0};
  EXPECT_EQ(bridge.Call(0, kBridgeConnectChannel, axes), 0);
  EXPECT_EQ(std::count(wirelux->calls.begin(), wirelux->calls.end(), "QZR_NG_SessionConnectChannel"), 4)
      << "one single input and a three-axis sensor";

  BridgeWord start[kBridgeWordCount] = {0};
  EXPECT_EQ(bridge.Call(0, kBridgeControlAcquisition, start), 0);
  EXPECT_TRUE(Called(wirelux->calls, "QZR_NG_SessionStart"));
  wirelux->samples[static_cast<uint64_t>(single[4])] = std::vector<float>(20, 36.5f);
  for (int d = 0; d < 3; ++d)
    wirelux->samples[static_cast<uint64_t>(axes[4] + d)] = {1.0f * d, 10.0f + d, 20.0f + d, 30.0f + d, 40.0f + d,
                                                            50.0f + d, 60.0f + d, 70.0f + d, 80.0f + d, 90.0f + d};
  BridgeWord count[kBridgeWordCount] = {1, single[4]};
  EXPECT_EQ(bridge.Call(0, kBridgeGetWirelessSamplesAvailable, count), 20);
  BridgeWord axisCount[kBridgeWordCount] = {4, axes[4]};
  EXPECT_EQ(bridge.Call(0, kBridgeGetWirelessSamplesAvailable, axisCount), 32) << "10 per axis: two blocks";
  std::vector<float> blocks(32, -1.0f);
  BridgeWord read[kBridgeWordCount] = {4, axes[4], BridgePointerWord(blocks.data()), 32};
  EXPECT_EQ(bridge.Call(0, kBridgeReadWirelessSamples, read), 0);
  EXPECT_EQ(read[3], 32);
  EXPECT_EQ(blocks[0], 0.0f);   // x1
  EXPECT_EQ(blocks[1], 1.0f);   // y1
  EXPECT_EQ(blocks[5], 12.0f);  // z2
  EXPECT_EQ(blocks[15], -1.0f) << "the sixteenth value is not written";
  EXPECT_EQ(blocks[16], 50.0f);

  EXPECT_EQ(bridge.Call(0, kBridgeGetSlotSensorStatus), 15);
  BridgeWord battery[kBridgeWordCount] = {};
  EXPECT_EQ(bridge.Call(0, kBridgeGetSlotBatteryLevel, battery), 0);
  EXPECT_EQ(BridgeWordFloat(battery[0]), 3.5f);
  EXPECT_EQ(bridge.table.GetBatteryLevel(0), 77.0f);
  wirelux->batteryStatus = 5;
  EXPECT_EQ(bridge.Call(0, kBridgeGetSlotBatteryLevel, battery), 1);
  EXPECT_EQ(bridge.table.GetBatteryLevel(0), -1.0f) << "a failed read is no level";
  EXPECT_EQ(bridge.table.SetSampleDelaySyncMode(1), 1);
  EXPECT_TRUE(bridge.table.ReopenDevices(kBridgeFamilyZentr, 0, u"ZS-0001"));

  bridge.table.CloseDevices();
  EXPECT_FALSE(bridge.table.IsWirelessSessionOpen());
  for (const char* call : {"QZR_NG_SessionStop", "QZR_NG_SessionRelease", "QZR_NG_Release"})
    EXPECT_TRUE(Called(wirelux->calls, call)) << call;
}

TEST_F(FakeBackEnds, WithoutAZentrRadioTheFamilyFallsBackToTheLiveControl) {
  wirelux->enumerated = {{kZentrLinkBluetoothLE, 9}};
  EXPECT_FALSE(bridge.table.OpenDevices(kBridgeFamilyZentr)) << "the tripwire refuses the live control";
  EXPECT_FALSE(Called(wirelux->calls, "QZR_NG_BLEScannerCreate")) << "no scan without a radio";
  EXPECT_TRUE(Called(wirelux->calls, "QZR_NG_Release"));
  // The live control is the right place here.
  liveCreationsAllowed = 1;
}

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

// Each device family's entries reach its own back end, here the fakes of
// the wearable link library, the wireless sensors library and the
// calibration and session-manager controls; the live control's class is a
// tripwire that no test may touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "devices/bridge/tests/BridgeSupport.h"
#include "devices/bridge/tests/FakeControls.h"
#include "devices/bridge/tests/fakes/FakeOrvo.h"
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
    orvo = FakeState<FakeOrvoState>(u"Orvo.dll", "FakeOrvo_State");
    wirelux = FakeState<FakeWireluxState>(u"Wirelux.dll", "FakeWirelux_State");
    ASSERT_TRUE(orvo && wirelux) << "the fake libraries load beside the tests";
    *orvo = FakeOrvoState{};
    *wirelux = FakeWireluxState{};
    ASSERT_TRUE(bridge.Ready());
  }
  void TearDown() override {
    EXPECT_EQ(controls.LiveCreations(), liveCreationsAllowed) << "the live control was not asked for";
  }

  PrivateFolders folders;
  BoxRecorder boxes;
  FakeControls controls;
  FakeOrvoState* orvo = nullptr;
  FakeWireluxState* wirelux = nullptr;
  LoadedBridge bridge;
  int liveCreationsAllowed = 0;
};

TEST_F(FakeBackEnds, TheWearableFamilyGoesToTheWearableLink) {
  FakeOrvoRecorder recorder;
  recorder.serial = "WR000001";
  for (int i = 0; i < 40; ++i) recorder.samples[0].push_back(static_cast<float>(i) / 4);
  orvo->recorders = {recorder};

  ASSERT_TRUE(bridge.table.OpenDevices(kBridgeFamilyWearable));
  EXPECT_EQ(bridge.table.GetDeviceCount(), 1);
  char16_t name[16] = {};
  char16_t other[16] = {};
  char16_t* names[1] = {name};
  char16_t* others[1] = {other};
  int32_t matches = 0, rest = 0, index = -1;
  bridge.table.ListDevices(1, kBridgeFamilyWearable, &matches, &rest, &index, names, 16, others);
  EXPECT_EQ(matches, 1);
  EXPECT_EQ(std::u16string(name), u"WR000001");
  EXPECT_EQ(bridge.table.AssignDeviceHandle(u"WR000009", 0), 1) << "unknown recorder";
  EXPECT_EQ(bridge.table.AssignDeviceHandle(u"WR000001", 0), 0);
  EXPECT_TRUE(Called(orvo->calls, "ORVO_DeviceStartStreaming"));
  const OrvoConnectionConfig zero{};
  EXPECT_EQ(std::memcmp(&orvo->lastConfig, &zero, sizeof zero), 0) << "the live road opens with every option off";

  BridgeOpenSlotBlock block{1, -1, 3, 1, 0, 0, 0, nullptr};
  ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &block), 0);
  EXPECT_EQ(block.deviceSlot, 0);
  BridgeWord channel[kBridgeWordCount] = {1, 0, 0, 1000, -1, 0};
  ASSERT_EQ(bridge.Call(0, kBridgeConnectChannel, channel), 0);
  EXPECT_EQ(channel[1], 2048);
  BridgeWord third[kBridgeWordCount] = {3, 0, 0, 1000, -1, 0};
  EXPECT_EQ(bridge.Call(0, kBridgeConnectChannel, third), 1) << "the recorder has two inputs";
  EXPECT_EQ(bridge.Call(0, kBridgeGetSlotSensorStatus), 3);
  EXPECT_EQ(bridge.table.GetSensorCode(static_cast<int32_t>(channel[4])), 1000);

  BridgeWord start[kBridgeWordCount] = {0};
  EXPECT_EQ(bridge.Call(0, kBridgeControlAcquisition, start), 0);
  BridgeWord available[kBridgeWordCount] = {channel[4]};
  EXPECT_EQ(bridge.Call(0, kBridgeGetSamplesAvailable, available), 40);
  std::vector<float> buffer(16);
  BridgeWord read[kBridgeWordCount] = {0, channel[4], BridgePointerWord(buffer.data()), 16};
  EXPECT_EQ(bridge.Call(0, kBridgeReadChannelSamples, read), 0);
  ASSERT_EQ(read[3], 16);
  EXPECT_EQ(buffer[5], 1.25f);
  BridgeWord tooMany[kBridgeWordCount] = {0, channel[4], BridgePointerWord(buffer.data()), 100};
  EXPECT_EQ(bridge.Call(0, kBridgeReadChannelSamples, tooMany), 0);
  EXPECT_EQ(tooMany[3], 0) << "fewer waiting than wanted: nothing";

  // The battery reaches the caller only when the library read it.
  BridgeWord battery[kBridgeWordCount] = {};
  EXPECT_EQ(bridge.Call(0, kBridgeGetSlotBatteryLevel, battery), 0);
  EXPECT_EQ(BridgeWordFloat(battery[0]), 80.0f);
  orvo->recorders[0].batteryStatus = OrvoStatus(ORVO_CLASS_NOT_CONNECTED, 0);
  EXPECT_EQ(bridge.Call(0, kBridgeGetSlotBatteryLevel, battery), 1);
  EXPECT_EQ(bridge.table.GetBatteryLevel(0), -1.0f);

  // Live-only entries answer their wearable values.
  EXPECT_EQ(bridge.table.GetLiveVersion(), 0);
  EXPECT_EQ(bridge.table.StopChannels(), 1);
  EXPECT_EQ(bridge.table.GetRawSensorId(0), 1000);
  EXPECT_EQ(bridge.table.GetProtocolType(0), kBridgeFamilyWearable);
  EXPECT_EQ(bridge.table.GetEncoderModelType(5), 0);
  EXPECT_EQ(bridge.table.SetSampleDelaySyncMode(1), 0);
  EXPECT_TRUE(bridge.table.AutoSetupChannels());
  EXPECT_FALSE(bridge.table.CreateSensorCalibration());
  EXPECT_EQ(bridge.Call(0, kBridgeSetSwitchState), -1);
  EXPECT_EQ(bridge.Call(0, kBridgeGetEncoderTicksAhead), 0);

  bridge.table.CloseDevices();
  EXPECT_TRUE(Called(orvo->calls, "ORVO_End"));
}

TEST_F(FakeBackEnds, TheDownloadEntriesUseTheWearableLink) {
  FakeOrvoRecorder recorder;
  recorder.serial = "WR000002";
  orvo->recorders = {recorder};
  EXPECT_EQ(bridge.table.InitWearableLink(), 0);
  EXPECT_EQ(bridge.table.ScanWearableDevices(), 1);
  char name[16] = {};
  EXPECT_EQ(bridge.table.GetWearableDeviceName(0, name, 5), 0);
  EXPECT_STREQ(name, "WR00") << "cut to the buffer";
  EXPECT_EQ(bridge.table.GetWearableDeviceName(3, name, 16), -1);
  EXPECT_EQ(bridge.table.GetWearableStoredSessionCount(), -1) << "no device opened yet";
  EXPECT_EQ(bridge.table.OpenWearableDevice(0), 0);
  EXPECT_EQ(bridge.table.GetWearableStoredSessionCount(), 0);
  EXPECT_EQ(bridge.table.DownloadWearableStoredSession(0, 0, u"s.dat"), -1) << "no window to tell";
  EXPECT_EQ(bridge.table.CloseWearableDevice(), 0);
  EXPECT_EQ(bridge.table.CloseWearableDevice(), -1);
  int32_t exported = -1;
  EXPECT_TRUE(bridge.table.ExportWearableSession2(u"a.ses", u"b.dat", 0, nullptr, nullptr, 1000, 0, &exported));
  EXPECT_EQ(exported, 0);
  EXPECT_FALSE(bridge.table.IsWearableDeviceOnline2(u"WR000002")) << "not bound to a slot";
  bridge.table.EndWearableLink();
  EXPECT_TRUE(Called(orvo->calls, "ORVO_ExportRecordedSession"));
  EXPECT_TRUE(Called(orvo->calls, "ORVO_End"));
}

void PutWord(OrvoSessionHeader& header, size_t offset, int32_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&header) + offset, &value, sizeof value);
}

TEST_F(FakeBackEnds, ASessionFileHeaderBecomesTheMainProgramsRecord) {
  OrvoSessionHeader& header = orvo->fileHeader;
  PutWord(header, 0, 2048);
  PutWord(header, 4, 2048 * 10 + 100);  // 10.05 s: whole sixteenths only
  PutWord(header, 12, 42);
  PutWord(header, 16, 7);
  PutWord(header, 20, 1001);
  PutWord(header, 24, 0);
  PutWord(header, 168, 3);
  reinterpret_cast<uint8_t*>(&header)[172] = 9;
  PutWord(header, 200, 2026);
  PutWord(header, 204, 12);
  PutWord(header, 208, 16);
  std::memcpy(header.patientId, "Morning run", 12);
  std::memcpy(header.serialNumber, "v2.1", 5);
  WearableSessionRecord record{};
  bridge.table.GetWearableSessionFileInfo(u"session.ses", &record);
  EXPECT_EQ(record.headerWord16, 7);
  EXPECT_EQ(record.durationSeconds, 10.0f);
  EXPECT_EQ(record.headerWord12, 42);
  EXPECT_EQ(record.noTime, 0);
  EXPECT_EQ(record.ownSensorBits, 1) << "sensor A is the recorder's own";
  EXPECT_EQ(record.sensorA, 1001);
  EXPECT_EQ(record.sensorB, 255) << "none";
  EXPECT_EQ(record.headerWord168, 3);
  EXPECT_EQ(record.headerByte172, 9);
  EXPECT_EQ(record.timeWords[0], 2026);
  EXPECT_EQ(record.timeWords[2], 16);
  EXPECT_EQ(std::u16string(record.text36), u"Morning run");
  EXPECT_EQ(std::u16string(record.text173), u"v2.1");
}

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

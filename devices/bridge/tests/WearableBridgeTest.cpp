// The wearable family through the bridge on the real link library, with the
// recorder simulator on loopback: listing, assignment, channels, samples in
// microvolts, sensor codes, battery, pause, a link that goes and returns,
// the settings file that remembers the slots, and session file headers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "devices/bridge/tests/BridgeSupport.h"
#include "devices/live/IQZRLive.h"
#include "devices/simulators/WearableSessionFile.h"
#include "devices/wearable/tests/OrvoTestSupport.h"
#include "win32/Message.h"
#include "win32/Profile.h"

namespace {

using bridge_test::LoadedBridge;
using bridge_test::PrivateFolders;

// The fixture runs one simulated recorder against one loaded bridge. Members are destroyed from
// the last to the first, so the bridge goes before the folders and the clock it runs with.
class WearableBridge : public ::testing::Test {
 protected:
  // The data root is redirected before a test opens the devices, so the settings file lands in
  // this test's own folder. The simulator starts last, but still ahead of the first OpenDevices,
  // which has to find it.
  void SetUp() override {
    environment.Set("AURELON_COMMON_APPDATA", folder.path().string());
    // The data root, as an installation leaves it.
    std::filesystem::create_directories(folder.path() / "Veltrane" / "Aurelon");
    ASSERT_TRUE(bridge.Ready());
    recorders = std::make_unique<orvotest::EmulatedRecorders>(1);
  }
  // The devices close while the simulator still exists, so the bridge lets go of its connection
  // before the other end disappears.
  void TearDown() override {
    bridge.table.CloseDevices();
    recorders.reset();
  }
  std::filesystem::path SettingsFile() const { return folder.path() / "Veltrane" / "Aurelon" / "orvo_setup.tmp"; }
  // The next connection-change message for the slot within waitMs.
  bool WaitForStateMessage(LPARAM expected, int waitMs = 8000) {
    // Messages that don't match are removed and dropped, so a test must wait for states in the
    // order they come. A match returns at once and leaves later messages queued. Only the sleeps
    // count towards waitMs, so the real wait can be somewhat longer.
    for (int waited = 0; waited < waitMs; waited += 10) {
      MSG msg{};
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == QZRAPI_WM_ON_ENCODER_STATE_CHANGE && msg.wParam == 0 && msg.lParam == expected) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Polls up to 500 times, 10 ms apart, so about 5 s. It returns the last count even when that is
  // below `wanted`, so the caller has to compare it. Nothing is read here: the counted samples
  // stay in the buffer.
  int32_t WaitForSamples(BridgeWord handle, int32_t wanted) {
    int32_t available = 0;
    for (int i = 0; i < 500 && available < wanted; ++i) {
      BridgeWord words[kBridgeWordCount] = {handle};
      available = bridge.Call(0, kBridgeGetSamplesAvailable, words);
      if (available < wanted) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return available;
  }
  // Opens the family and assigns the simulator's recorder to slot 0.
  void AssignRecorder() {
    ASSERT_TRUE(bridge.table.OpenDevices(kBridgeFamilyWearable));
    ASSERT_EQ(bridge.table.GetDeviceCount(), 1);
    // With a single recorder one call is enough to assign it; with two, the first call only
    // selects.
    ASSERT_EQ(bridge.table.AssignDeviceHandle(u"TS000001", 0), 0);
  }

  orvotest::FastClock clock;
  TempDir folder;
  ScopedEnvironment environment;
  PrivateFolders folders;
  LoadedBridge bridge;
  // Held by pointer so that a test can swap in another number of recorders, and TearDown can end
  // them before the bridge is destroyed.
  std::unique_ptr<orvotest::EmulatedRecorders> recorders;
};

TEST_F(WearableBridge, ARecorderStreamsItsChannelsThroughTheBridge) {
  ASSERT_TRUE(bridge.table.OpenDevices(kBridgeFamilyWearable));
  ASSERT_EQ(bridge.table.GetDeviceCount(), 1);
  char16_t name[16] = {};
  char16_t other[16] = {};
  char16_t* names[1] = {name};
  char16_t* others[1] = {other};
  int32_t matches = 0, rest = 0, index = -1;
  bridge.table.ListDevices(1, kBridgeFamilyWearable, &matches, &rest, &index, names, 16, others);
  EXPECT_EQ(matches, 1) << "the simulator reports product type 1, which the bridge takes for online";
  EXPECT_EQ(std::u16string(name), u"TS000001");
  // An unknown serial must answer 1 and leave the slot free for the real assignment that follows.
  EXPECT_EQ(bridge.table.AssignDeviceHandle(u"TS000009", 0), 1) << "unknown recorder";
  ASSERT_EQ(bridge.table.AssignDeviceHandle(u"TS000001", 0), 0);

  BridgeOpenSlotBlock block{1, -1, 3, 1, 0, 0, 0, nullptr};
  ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &block), 0);
  EXPECT_EQ(block.deviceSlot, 0);
  // Word 3 asks for the sensor code. The call writes its answers into the same array: word 1 comes
  // back as 2048 and the -1 in word 4 is replaced by the handle that later calls use.
  BridgeWord a[kBridgeWordCount] = {1, 0, 0, 1000, -1, 0};
  BridgeWord b[kBridgeWordCount] = {2, 0, 0, 1001, -1, 0};
  ASSERT_EQ(bridge.Call(0, kBridgeConnectChannel, a), 0);
  ASSERT_EQ(bridge.Call(0, kBridgeConnectChannel, b), 0);
  EXPECT_EQ(a[1], 2048);
  EXPECT_EQ(bridge.Call(0, kBridgeGetSlotSensorStatus), 3);
  EXPECT_EQ(bridge.table.GetSensorCode(static_cast<int32_t>(a[4])), 1000);
  EXPECT_EQ(bridge.table.GetSensorCode(static_cast<int32_t>(b[4])), 1001);

  BridgeWord start[kBridgeWordCount] = {0};
  EXPECT_EQ(bridge.Call(0, kBridgeControlAcquisition, start), 0);
  ASSERT_GE(WaitForSamples(a[4], 512), 512);
  std::vector<float> buffer(512);
  // Word 3 works both ways: the number wanted goes in and the number delivered comes back, hence
  // the check on it before the buffer is examined.
  BridgeWord read[kBridgeWordCount] = {0, a[4], BridgePointerWord(buffer.data()), 512};
  ASSERT_EQ(bridge.Call(0, kBridgeReadChannelSamples, read), 0);
  ASSERT_EQ(read[3], 512);
  float peak = 0;
  for (float v : buffer) peak = std::max(peak, std::fabs(v));
  // The simulator's sine of 2000 counts: 381.46 microvolts at its peak.
  EXPECT_GT(peak, 300.0f);
  // 381.46 / 2000 is about 0.1907 microvolts a count, so this limit leaves a twentieth of a count
  // for rounding. The lower limit is loose because a block of samples need not hit the exact
  // crest.
  EXPECT_LE(peak, 381.47f);

  BridgeWord battery[kBridgeWordCount] = {};
  EXPECT_EQ(bridge.Call(0, kBridgeGetSlotBatteryLevel, battery), 0);
  // The level comes back as a float packed into word 0, so it must be unpacked, not read as an
  // integer.
  EXPECT_EQ(BridgeWordFloat(battery[0]), 87.0f);

  // Input 1 is B. Its code was 1001 a moment ago, so the next check shows that GetSensorCode
  // follows the change and doesn't repeat the code given at connection.
  recorders->operator[](0).SetSensor(1, 7);
  EXPECT_EQ(bridge.table.GetSensorCode(static_cast<int32_t>(b[4])), 254) << "a sensor not the recorder's own";

  // Pause: the recorder is told, the buffers emptied.
  BridgeWord pause[kBridgeWordCount] = {1};
  EXPECT_EQ(bridge.Call(0, kBridgeControlAcquisition, pause), 0);
  EXPECT_FALSE(orvotest::LastContent((*recorders)[0], "PauseSession").is_null());
  BridgeWord available[kBridgeWordCount] = {a[4]};
  // The limit is 400, not zero, which leaves room for samples that arrive around the pause.
  EXPECT_LT(bridge.Call(0, kBridgeGetSamplesAvailable, available), 400);
}

// An input with anything but the recorder's own sensor, nothing plugged in
// and a status the recorder would not give included, answers as an unknown
// sensor, never as the code of a sensor of another family.
TEST_F(WearableBridge, AnInputWithoutTheRecordersOwnSensorAnswersUnknown) {
  AssignRecorder();
  struct Case {
    const char* what;
    int sensor;
    int32_t statusAnswer;
    int32_t code;
  };
  // Both the sensor and the status are set in every round, so nothing carries over from the round
  // before. The last case plugs in 1000, which is a valid sensor, so its 254 can come only from
  // the refused status.
  for (const Case c : {Case{"own sensor", 1001, 0, 1001}, Case{"nothing plugged in", 0, 0, 254},
                       Case{"another sensor", 7, 0, 254}, Case{"status refused", 1000, 5, 254}}) {
    SCOPED_TRACE(c.what);
    (*recorders)[0].SetSensor(1, c.sensor);
    (*recorders)[0].SetReply("GetChannelStatus", {.status = c.statusAnswer});
    EXPECT_EQ(bridge.table.GetSensorCode(1), c.code) << "input B of slot 0";
  }
  // Numbers run on across slots: 0 and 1 are the inputs of slot 0, and 2 is the first of slot 1.
  // An absent recorder gives 255, distinct from the 254 of an unknown sensor.
  EXPECT_EQ(bridge.table.GetSensorCode(2), 255) << "slot 1 has no recorder";
}

TEST_F(WearableBridge, ALostRecorderIsReportedAndRestartedWhenItReturns) {
  AssignRecorder();
  BridgeWord a[kBridgeWordCount] = {1, 0, 0, 1000, -1, 0};
  ASSERT_EQ(bridge.Call(0, kBridgeConnectChannel, a), 0);
  ASSERT_GE(WaitForSamples(a[4], 256), 256);

  (*recorders)[0].ResetClient();
  // The loss has to be awaited before the return, since the wait discards messages it isn't
  // looking for.
  ASSERT_TRUE(WaitForStateMessage(-1)) << "32872 with -1: the recorder is gone";
  // The simulator takes the next connection: the poll thread reopens it.
  ASSERT_TRUE(WaitForStateMessage(2)) << "32872 with 2: it is back";
  // The 256 or more samples counted before the loss were never read. Without this flush they could
  // satisfy the next wait although nothing new had arrived.
  BridgeWord flush[kBridgeWordCount] = {3};
  bridge.Call(0, kBridgeControlAcquisition, flush);
  EXPECT_GE(WaitForSamples(a[4], 256), 256) << "samples flow again";
  // One client for the first connection and at least one more for the reopened one.
  EXPECT_GE((*recorders)[0].ClientsServed(), 2);
}

// A recorder that refuses the streaming connection itself (its code 13) is
// told apart from any other refusal; the recorder stays selected, so the
// next assignment tries it again instead of answering that it is assigned.
TEST_F(WearableBridge, ARefusedStreamingConnectionAnswersWhoRefused) {
  struct Case {
    int32_t status;
    int32_t result;
  };
  for (const Case c : {Case{13, 2}, Case{9, 4}}) {
    SCOPED_TRACE(c.status);
    recorders.reset();
    // Two recorders make the first assignment only select, so the refusal shows up on the second
    // call. The reset above ends the old set first; the assignment alone would build the new one
    // while the old still lived.
    recorders = std::make_unique<orvotest::EmulatedRecorders>(2);
    ASSERT_TRUE(bridge.table.OpenDevices(kBridgeFamilyWearable));
    ASSERT_EQ(bridge.table.GetDeviceCount(), 2);
    (*recorders)[0].SetReply("OpenConnection", {.status = c.status});
    EXPECT_EQ(bridge.table.AssignDeviceHandle(u"TS000001", 0), 0) << "two recorders: only selected";
    // This second call for the same serial is the one that tries to connect: status 13 becomes 2,
    // and status 9 becomes 4.
    EXPECT_EQ(bridge.table.AssignDeviceHandle(u"TS000001", 0), c.result);
    EXPECT_NE(bridge.table.AssignDeviceHandle(u"TS000001", 0), 0) << "still selected: tried again";
    EXPECT_FALSE((*recorders)[0].Streaming());
    bridge.table.CloseDevices();
  }
}

TEST_F(WearableBridge, TheSettingsFileBindsASlotToItsRecorderOnTheNextOpen) {
  AssignRecorder();
  const auto settings = SettingsFile();
  ASSERT_TRUE(std::filesystem::exists(settings));
  char16_t serial[32] = {};
  const std::u16string path = win32::FromUtf8(settings.string());
  // The section is named after the slot. The default is empty, so a missing key fails the
  // comparison.
  GetPrivateProfileString(u"0", u"Serial", u"", serial, 32, path.c_str());
  EXPECT_EQ(std::u16string(serial), u"TS000001");
  GetPrivateProfileString(u"0", u"Order", u"", serial, 32, path.c_str());
  EXPECT_EQ(std::u16string(serial), u"0");

  bridge.table.CloseDevices();
  // No AssignDeviceHandle follows this open, so the binding of slot 0 below can only come from the
  // file.
  ASSERT_TRUE(bridge.table.OpenDevices(kBridgeFamilyWearable));
  BridgeOpenSlotBlock unnamed{2, -1, 3, 1, 0, 0, 0, nullptr};
  EXPECT_EQ(bridge.api(1, kBridgeOpenEncoderSlot, &unnamed), -1) << "slot 1 has no recorder in the file";
  BridgeOpenSlotBlock block{1, -1, 3, 1, 0, 0, 0, nullptr};
  ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &block), 0) << "bound from the file";
  EXPECT_EQ(block.deviceSlot, 0);
}

TEST_F(WearableBridge, ASessionFileHeaderBecomesTheMainProgramsRecord) {
  sim::WearableSessionFile file(1001, 0);
  OrvoSessionHeader& header = file.Header();
  // 20580 / 2048 = 10.049 s. The extra 0.049 s is less than a sixteenth (0.0625 s), so the record
  // shows 10.0.
  header.samplesCountRaw = 2048 * 10 + 100;  // 10.05 s: whole sixteenths only
  header.eventsCount = 42;
  header.sessionType = 7;
  header.dateTime = 3;
  // Written by its offset from the start of the header; the record returns it as headerByte172.
  reinterpret_cast<uint8_t*>(&header)[172] = 9;
  header.bfbReps = 2026;
  header.bfbRest = 12;
  header.bfbWork = 16;
  std::strcpy(header.patientId, "Morning run \x80\x8A\xE9");  // bytes of the code page (1252)
  std::strcpy(header.serialNumber, "v2.1");
  const auto path = folder.path() / "session.zsw";
  ASSERT_TRUE(file.Write(path.string()));
  WearableSessionRecord record{};
  bridge.table.GetWearableSessionFileInfo(win32::FromUtf8(path.string()).c_str(), &record);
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
  // The three last bytes must go through the code page: 0x80 becomes U+20AC and 0x8A becomes
  // U+0160. Merely widening them would get only 0xE9 right.
  EXPECT_EQ(std::u16string(record.text36), u"Morning run \u20AC\u0160\u00E9");
  EXPECT_EQ(std::u16string(record.text173), u"v2.1");

  // Starts at -1 so that a count the export never wrote can't pass.
  int32_t exported = -1;
  const auto simple = folder.path() / "simple.zsw";
  ASSERT_TRUE(sim::WearableSessionFile::Simple(300).Write(simple.string()));
  EXPECT_TRUE(bridge.table.ExportWearableSession2(win32::FromUtf8(simple.string()).c_str(),
                                                  win32::FromUtf8((folder.path() / "out.dat").string()).c_str(), 0,
                                                  nullptr, nullptr, 1000, 1001, &exported));
  // The file is built with 300 and 256 are exported, so the remaining 44 are left out of the
  // count.
  EXPECT_EQ(exported, 256);
}

}  // namespace

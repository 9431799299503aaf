// The Zentr family on the real wireless library, loaded by name as the
// bridge loads it, over the simulated Bluetooth stack: two sensors found by
// the scan, listed, assigned and connected at the bridge's rates, their
// values read through codes 23 and 24, the battery, Fahrenheit, a dropped
// link, the close; and the live control when no sensor can be had.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "SteppedClock.h"
#include "TempDir.h"
#include "devices/bridge/tests/BridgeSupport.h"
#include "devices/bridge/tests/FakeControls.h"
#include "devices/simulators/ZentrBleSensors.h"
#include "io/SimulatedBluetooth.h"
#include "win32/Message.h"
#include "win32/Thread.h"

using namespace std::chrono_literals;

namespace {

using bridge_test::BoxRecorder;
using bridge_test::FakeControls;
using bridge_test::LoadedBridge;
using bridge_test::PrivateFolders;

// A copy of the real library with a key file of the simulator's key beside
// it, in a folder that is the current one while it lives: the bridge's
// load by name finds it there.
class WireluxFolder {
 public:
  WireluxFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::copy_file(AURELON_WIRELUX, dir_.path() / "libWirelux.so");
    std::ofstream(dir_.path() / "WireluxKeys.txt") << sim::ZentrKeyFileText(sim::ZentrSensorSettings{});
    std::filesystem::current_path(dir_.path());
  }
  ~WireluxFolder() { std::filesystem::current_path(previous_); }

 private:
  TempDir dir_;
  std::filesystem::path previous_;
};

class WirelessBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    ASSERT_TRUE(bridge.Ready());
  }
  void TearDown() override { EXPECT_EQ(controls.LiveCreations(), liveCreationsAllowed); }

  // OpenDevices on this thread, whose queue gets the session's messages,
  // while the sensors advertise and the clock runs through the 8 s scan.
  bool OpenZentrFamily(bool advertise = true) {
    std::atomic<bool> done{false};
    std::thread radio([&] {
      while (!done) {
        if (advertise) sensors.AdvertiseAll();
        clock.Advance(250ms);
        std::this_thread::sleep_for(1ms);
      }
    });
    const bool opened = bridge.table.OpenDevices(kBridgeFamilyZentr);
    done = true;
    radio.join();
    return opened;
  }
  int Available(BridgeWord number, BridgeWord key) {
    BridgeWord words[kBridgeWordCount] = {number, key};
    return bridge.Call(0, kBridgeGetWirelessSamplesAvailable, words);
  }
  std::vector<float> Read(BridgeWord number, BridgeWord key, int count) {
    std::vector<float> values(static_cast<size_t>(count), -1.0f);
    BridgeWord words[kBridgeWordCount] = {number, key, BridgePointerWord(values.data()), count};
    EXPECT_EQ(bridge.Call(0, kBridgeReadWirelessSamples, words), 0);
    delivered = static_cast<int>(words[3]);
    return values;
  }
  std::vector<LPARAM> StatusMessages() {
    std::vector<LPARAM> codes;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0x8072, 0x8072, PM_REMOVE)) codes.push_back(msg.lParam);
    return codes;
  }

  PrivateFolders folders;
  BoxRecorder boxes;
  FakeControls controls;
  testsupport::SteppedClock clock;
  io::SimulatedBluetooth bluetooth;
  sim::ZentrBleSensors sensors{bluetooth};
  LoadedBridge bridge;
  WireluxFolder wirelux;
  int liveCreationsAllowed = 0;
  int delivered = 0;
};

TEST_F(WirelessBridge, TwoSensorsStreamThroughTheRealLibrary) {
  sensors.Add(0xA2, "000002");
  sensors.Add(0xA1, "000001");
  ASSERT_TRUE(OpenZentrFamily());
  EXPECT_TRUE(bridge.table.IsWirelessSessionOpen());
  ASSERT_EQ(bridge.table.GetDeviceCount(), 2);
  int32_t matches = 0, others = 0, indexes[4] = {};
  char16_t names[4][32] = {}, otherNames[4][32] = {};
  char16_t* matchNames[4] = {names[0], names[1], names[2], names[3]};
  char16_t* otherNamePointers[4] = {otherNames[0], otherNames[1], otherNames[2], otherNames[3]};
  bridge.table.ListDevices(4, kBridgeFamilyZentr, &matches, &others, indexes, matchNames, 32, otherNamePointers);
  ASSERT_EQ(matches, 2);
  EXPECT_EQ(std::u16string(names[0]), u"Ze000001") << "by ascending address";
  EXPECT_EQ(std::u16string(names[1]), u"Ze000002");
  EXPECT_EQ(bridge.table.AssignDeviceHandle(u"Ze000009", 0), 1);
  ASSERT_EQ(bridge.table.AssignDeviceHandle(u"Ze000001", 0), 0);

  BridgeOpenSlotBlock block{1, -1, 1, 0, 0, 0, 0, nullptr};
  ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &block), 0);
  BridgeWord primary[kBridgeWordCount] = {1, 0, 0, 7, -1, 0};
  ASSERT_EQ(bridge.Call(0, kBridgeConnectChannel, primary), 0) << "the sensor synchronises";
  EXPECT_EQ(primary[1], 300) << "the input rate";
  BridgeWord temperature[kBridgeWordCount] = {3, 0, 0, 7, -1, 0};
  ASSERT_EQ(bridge.Call(0, kBridgeConnectChannel, temperature), 0);
  EXPECT_EQ(temperature[1], 15);
  BridgeWord axes[kBridgeWordCount] = {4, 0, 0, 17, -1, 0};
  ASSERT_EQ(bridge.Call(0, kBridgeConnectChannel, axes), 0);
  EXPECT_EQ(axes[1], 75);

  BridgeWord start[kBridgeWordCount] = {0};
  ASSERT_EQ(bridge.Call(0, kBridgeControlAcquisition, start), 0);
  for (int i = 0; i < 3000 && Available(4, axes[4]) < 3 * 20 + 4; ++i) std::this_thread::sleep_for(1ms);
  sensors.Pump(1).Stop();  // the first sensor falls quiet; its values stay
  for (float v : Read(1, primary[4], 20)) EXPECT_FLOAT_EQ(v, 35.0f);
  EXPECT_EQ(delivered, 20);
  // The generator's raw word 1800 is 10.47 degrees Celsius.
  for (float v : Read(3, temperature[4], 2)) EXPECT_NEAR(v, 10.47f * 1.8f + 32.0f, 0.05f) << "in Fahrenheit";

  // Ten values left on each axis: a three-axis read counts two blocks of 16.
  for (BridgeWord d = 0; d < 3; ++d) {
    const int n = Available(1, axes[4] + d);
    ASSERT_GE(n, 10);
    Read(1, axes[4] + d, n - 10);
  }
  EXPECT_EQ(Available(4, axes[4]), 32);
  std::vector<float> blocks = Read(4, axes[4], 32);
  EXPECT_EQ(delivered, 32);
  EXPECT_FLOAT_EQ(blocks[0], 1.0f);        // x: 64 counts
  EXPECT_FLOAT_EQ(blocks[1], -0.5f);       // y: -32 counts
  EXPECT_FLOAT_EQ(blocks[2], 0.078125f);   // z: 5 counts
  EXPECT_FLOAT_EQ(blocks[14], 0.078125f);  // z, fifth value
  EXPECT_EQ(blocks[15], -1.0f) << "the sixteenth position is not written";
  EXPECT_FLOAT_EQ(blocks[16], 1.0f);

  EXPECT_EQ(bridge.Call(0, kBridgeGetSlotSensorStatus), 15);
  BridgeWord battery[kBridgeWordCount] = {};
  EXPECT_EQ(bridge.Call(0, kBridgeGetSlotBatteryLevel, battery), 0);
  EXPECT_FLOAT_EQ(BridgeWordFloat(battery[0]), 3.9f);
  EXPECT_NEAR(bridge.table.GetBatteryLevel(0), 50.5f, 0.01f);

  StatusMessages();
  bluetooth.SetConnected(0xA1, false);
  std::vector<LPARAM> codes;
  for (int i = 0; i < 2000 && codes.empty(); ++i) {
    codes = StatusMessages();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(codes, std::vector<LPARAM>{-1}) << "message 32882 with -1 for the lost link";
  EXPECT_EQ(Available(1, primary[4]), 0) << "the buffers are emptied";
  EXPECT_EQ(Available(3, temperature[4]), 0);

  ASSERT_TRUE(bluetooth.Listening(0xA1));
  bridge.table.CloseDevices();
  EXPECT_FALSE(bridge.table.IsWirelessSessionOpen());
  EXPECT_FALSE(bluetooth.Listening(0xA1)) << "the session and its sensor's link are released";
}

TEST_F(WirelessBridge, WithoutASensorTheFamilyGoesToTheLiveControl) {
  const struct {
    bool paired;
    bool advertising;
  } cases[] = {{false, false}, {true, false}};
  for (const auto& c : cases) {
    if (c.paired) bluetooth.Add(sim::ZentrBlePeripheral(0xB1, "Zentr000003"));
    EXPECT_FALSE(OpenZentrFamily(c.advertising)) << "the tripwire refuses the live control";
    EXPECT_FALSE(bridge.table.IsWirelessSessionOpen());
    EXPECT_EQ(bluetooth.Watchers(), 0u) << "no scanner is left";
  }
  liveCreationsAllowed = 2;
}

}  // namespace

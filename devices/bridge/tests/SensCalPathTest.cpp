// Sensor calibration end to end: the bridge loaded by name drives the real
// sensor calibration control against the real live encoder control (both
// served from their COM libraries) and a loopback TCP encoder simulator.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "com/ServerFolder.h"
#include "LiveControlSettings.h"
#include "devices/bridge/tests/BridgeSupport.h"
#include "devices/live/IQZRLive.h"
#include "devices/peripherals/IQZRSensCal.h"
#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/EncoderServers.h"
#include "win32/Path.h"

namespace {

using bridge_test::BoxRecorder;
using bridge_test::LoadedBridge;
using bridge_test::PrivateFolders;

constexpr int kTemperatureInput = 5;       // input F
constexpr BridgeWord kTemperatureChannel = 16;
constexpr BridgeWord kTemperatureCode = 7;
constexpr int16_t kTemperatureCounts = 1200;

// Input F holds still, so every block shows the stored scale and offset alone.
int16_t Signal(int channel, uint32_t sequence) {
  return channel == kTemperatureInput ? kTemperatureCounts : sim::RampSample(channel, sequence);
}

// A stored calibration of input F's temperature sensor, under every unit
// type, so it matches whichever unit the bridge sets for the channel.
std::string StoredTemperatureRecords(float gain, float offset) {
  std::string records;
  for (int unit = 2; unit <= 21; ++unit)
    records += "<cal_channel><index>" + std::to_string(kTemperatureInput) + "</index><unit>" + std::to_string(unit) +
               "</unit><type>17</type><active>1</active><zeroing_date>2024-03-07</zeroing_date><cal_gain>" +
               std::to_string(gain) + "</cal_gain><cal_offset>" + std::to_string(offset) +
               "</cal_offset><encoder_sn>BF000001</encoder_sn></cal_channel>";
  return records;
}

class SensCalPath : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = bridge_test::StartOnFreePort([this](uint16_t port) { return server_.Start(port); });
    ASSERT_NE(port_, 0) << "no free loopback port";
    testsupport::UseLoopbackEncoders(port_, 1);
    // As the program's start-up does: both controls are servers of the
    // program folder, registered into this test's private registry.
    ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 2);
  }
  void TearDown() override { server_.Stop(); }

  // The user folder's database, made from the shipped template as the main
  // program makes it, with `records` under its root.
  std::u16string UserFolder(const std::string& records) {
    const std::filesystem::path folder = folders_.Dir().path() / "user";
    std::filesystem::create_directories(folder);
    std::ifstream templateFile(std::filesystem::path(AURELON_PROGRAM_DIR) / "qzrsenscal_user_data.xml");
    std::string text((std::istreambuf_iterator<char>(templateFile)), std::istreambuf_iterator<char>());
    const size_t empty = text.find("/>");
    EXPECT_NE(empty, std::string::npos) << "the template's root is empty";
    const size_t nameStart = text.rfind('<', empty) + 1;
    const std::string root = text.substr(nameStart, empty - nameStart);
    text.replace(empty, 2, ">" + records + "</" + root + ">");
    std::ofstream(folder / "qzrsenscal_user_calibrations.xml") << text;
    return win32::WindowsPath(folder.string());
  }

  PrivateFolders folders_;
  BoxRecorder boxes_;
  sim::AurelonStream stream_{bridge_test::FlexSettings(), Signal};
  sim::TcpEncoderServer server_{stream_};
  uint16_t port_ = 0;
};

// The next `count` samples of the channel once at least that many wait,
// after throwing away `skip` samples.
std::vector<float> NextBlock(LoadedBridge& bridge, int slot, BridgeWord handle, int32_t count, int32_t skip = 0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::vector<float> block;
  while (std::chrono::steady_clock::now() < until) {
    BridgeWord available[kBridgeWordCount] = {handle};
    if (bridge.Call(slot, kBridgeGetSamplesAvailable, available) >= count + skip) {
      if (skip > 0) {
        std::vector<float> skipped(static_cast<size_t>(skip));
        BridgeWord words[kBridgeWordCount] = {0, handle, BridgePointerWord(skipped.data()), skip};
        EXPECT_EQ(bridge.Call(slot, kBridgeReadChannelSamples, words), 0);
      }
      block.assign(static_cast<size_t>(count), -12345.0f);
      BridgeWord words[kBridgeWordCount] = {0, handle, BridgePointerWord(block.data()), count};
      EXPECT_EQ(bridge.Call(slot, kBridgeReadChannelSamples, words), 0);
      block.resize(static_cast<size_t>(words[3]));
      return block;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return block;
}

TEST_F(SensCalPath, EntriesOfTheBridgeReachTheControlAndItsFiles) {
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  ASSERT_TRUE(bridge.table.CreateSensorCalibration());
  const std::u16string programFolder = win32::WindowsPath(AURELON_PROGRAM_DIR);
  ASSERT_TRUE(bridge.table.SetCalibrationFolders(UserFolder("").c_str(), programFolder.c_str()));

  // The shipped schemes: four calibration schemes, then five zeroing ones.
  EXPECT_EQ(bridge.table.GetCalibrationSchemeCount(), 9);
  EXPECT_EQ(bridge.table.GetCalibrationSchemeType(3), 1);
  EXPECT_EQ(bridge.table.GetCalibrationSchemeType(4), 0);
  EXPECT_EQ(bridge.table.GetCalibrationSchemeSensorType(0), 14);
  EXPECT_EQ(bridge.table.GetCalibrationSchemeUnitType(0), 11);
  EXPECT_EQ(bridge.table.GetCalibrationSchemeType(9), -1) << "outside the index space";
  EXPECT_EQ(bridge.table.GetCalibrationFreeEditMode(), 0);
  EXPECT_FALSE(bridge.table.SetCalibrationFreeEditMode(1));

  EXPECT_FALSE(bridge.table.SetCalibrationFolders(u"/no/such/folder", programFolder.c_str()));
  bridge.table.ReleaseSensorCalibration();
}

TEST_F(SensCalPath, AStoredGainAndOffsetChangeTheReadBlocks) {
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  ASSERT_TRUE(bridge.table.OpenDevices(kBridgeFamilyAutodetect));
  ASSERT_EQ(bridge.table.AssignDeviceHandle(u"BF000001", 0), 0);
  BridgeOpenSlotBlock block{1, -1, 0x3FF, 0, 0, 0, 0, nullptr};
  ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &block), 0);
  const int slot = block.deviceSlot;
  BridgeWord words[kBridgeWordCount] = {kTemperatureChannel, 0, 0, kTemperatureCode, -1, 0};
  ASSERT_EQ(bridge.Call(slot, kBridgeConnectChannel, words), 0);
  const BridgeWord handle = words[4];
  bridge.table.StartChannels();
  constexpr int32_t kBlock = 64;
  const std::vector<float> before = NextBlock(bridge, slot, handle, kBlock);
  ASSERT_EQ(before.size(), static_cast<size_t>(kBlock));
  const float v = before.back();
  for (float sample : before) ASSERT_EQ(sample, v);

  constexpr float kGain = 2.0f;
  constexpr float kOffset = 3.0f;
  ASSERT_TRUE(bridge.table.CreateSensorCalibration());
  ASSERT_TRUE(bridge.table.SetCalibrationFolders(UserFolder(StoredTemperatureRecords(kGain, kOffset)).c_str(),
                                                 win32::WindowsPath(AURELON_PROGRAM_DIR).c_str()));
  EXPECT_EQ(bridge.table.QuerySensorCalibration(), 0) << "nothing is due";
  ASSERT_TRUE(bridge.table.ApplySensorCalibration());
  // Samples queued before the change keep the old values: skip them.
  BridgeWord queued[kBridgeWordCount] = {handle};
  const int32_t waiting = bridge.Call(slot, kBridgeGetSamplesAvailable, queued);
  const std::vector<float> after = NextBlock(bridge, slot, handle, kBlock, waiting);
  ASSERT_EQ(after.size(), static_cast<size_t>(kBlock));
  for (float sample : after) EXPECT_EQ(sample, v * kGain - kOffset);
  EXPECT_TRUE(boxes_.Texts().empty());
  bridge.table.ReleaseSensorCalibration();
}

}  // namespace

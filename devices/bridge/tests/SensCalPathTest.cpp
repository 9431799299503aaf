// Sensor calibration end to end: the bridge loaded by name drives the real
// sensor calibration control against the real live encoder control (both
// served from their COM libraries) and a loopback TCP encoder simulator.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "com/ServerFolder.h"
#include "DialogDriving.h"
#include "LiveControlSettings.h"
#include "devices/bridge/tests/BridgeSupport.h"
#include "devices/live/IQZRLive.h"
#include "devices/peripherals/IQZRSensCal.h"
#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/EncoderServers.h"
#include "win32/Path.h"
#include "win32/Responder.h"
#include "win32/Dialog.h"
#include "win32/Message.h"
#include "win32/Window.h"
#include "win32/Ctl.h"

namespace {

using bridge_test::BoxRecorder;
using bridge_test::LoadedBridge;
using bridge_test::PrivateFolders;

constexpr int kTemperatureInput = 5;       // input F
constexpr BridgeWord kTemperatureChannel = 16;
constexpr BridgeWord kTemperatureCode = 7;
constexpr int16_t kTemperatureCounts = 1200;
constexpr int kPellunInput = 7;  // input H, whose Pellun sensor has a zeroing scheme in volts
constexpr BridgeWord kPellunChannel = 18;
constexpr BridgeWord kVoltsCode = 11;
constexpr int16_t kPellunCounts = 800;

// Inputs F and H hold still, so every block shows the stored scale and
// offset alone.
int16_t StillInputsSignal(int channel, uint32_t sequence) {
  if (channel == kTemperatureInput) return kTemperatureCounts;
  if (channel == kPellunInput) return kPellunCounts;
  return sim::RampSample(channel, sequence);
}

constexpr auto DialogText = testsupport::DialogItemText;
constexpr auto Click = testsupport::ClickButton;

// Runs the dialog's messages (its timers among them) until `done`, for at most 30 s.
bool PumpUntil(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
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
  testsupport::NoMachineSerialPorts machinePorts_;
  sim::AurelonStream stream_{bridge_test::FlexSettings(), StillInputsSignal};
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

// Opens the encoder's slot, connects one input with a sensor code and
// starts the channels: the slot and the channel's handle.
void ConnectInput(LoadedBridge& bridge, BridgeWord channel, BridgeWord code, int& slot, BridgeWord& handle) {
  ASSERT_TRUE(bridge.table.OpenDevices(kBridgeFamilyAutodetect));
  ASSERT_EQ(bridge.table.AssignDeviceHandle(u"BF000001", 0), 0);
  BridgeOpenSlotBlock block{1, -1, 0x3FF, 0, 0, 0, 0, nullptr};
  ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &block), 0);
  slot = block.deviceSlot;
  BridgeWord words[kBridgeWordCount] = {channel, 0, 0, code, -1, 0};
  ASSERT_EQ(bridge.Call(slot, kBridgeConnectChannel, words), 0);
  handle = words[4];
  bridge.table.StartChannels();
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
  int slot = -1;
  BridgeWord handle = -1;
  ASSERT_NO_FATAL_FAILURE(ConnectInput(bridge, kTemperatureChannel, kTemperatureCode, slot, handle));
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

// The wizard's ids, as a user meets them.
constexpr UINT kWizardTemplate = 2657;
constexpr int kTreeId = 9227;
constexpr int kUnitTypeId = 9234;
constexpr int kZeroId = 9246;
constexpr int kNextId = 9243;
constexpr int kApplyId = 9249;
constexpr int kCloseId = 9250;

TEST_F(SensCalPath, AZeroingThroughTheDialogEntryZeroesTheChannelAndIsStored) {
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  int slot = -1;
  BridgeWord handle = -1;
  ASSERT_NO_FATAL_FAILURE(ConnectInput(bridge, kPellunChannel, kVoltsCode, slot, handle));
  ASSERT_TRUE(bridge.table.CreateSensorCalibration());
  const std::u16string userFolder = UserFolder("");
  ASSERT_TRUE(bridge.table.SetCalibrationFolders(userFolder.c_str(), win32::WindowsPath(AURELON_PROGRAM_DIR).c_str()));

  {
    win32::ScriptedResponder user;
    user.OnDialog(kWizardTemplate, [&](HWND dialog) -> win32::ModalAnswer {
      HWND tree = GetDlgItem(dialog, kTreeId);
      const auto next = [&](HTREEITEM item, UINT relation) {
        return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
      };
      HTREEITEM input = next(next(nullptr, TVGN_ROOT), TVGN_CHILD);
      for (int i = 0; i < kPellunInput; ++i) input = next(input, TVGN_NEXT);
      SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(input));
      EXPECT_EQ(DialogText(dialog, kUnitTypeId), u"Sensor Volt");
      Click(dialog, kZeroId);
      EXPECT_EQ(DialogText(dialog, kZeroId), u"&Cancel");
      // Settling and measuring run on the live samples, then the last step.
      EXPECT_TRUE(PumpUntil([&] { return DialogText(dialog, kNextId) == u"&Finish"; }));
      Click(dialog, kNextId);
      EXPECT_EQ(DialogText(dialog, kZeroId), u"&Zero");
      Click(dialog, kApplyId);
      Click(dialog, kCloseId);
      return std::nullopt;
    });
    ASSERT_TRUE(bridge.table.ShowCalibrationDialog());
  }

  // The entry applied the dialog's records: the input now reads v − v. The
  // wizard stopped the channels as it closed.
  bridge.table.StartChannels();
  BridgeWord queued[kBridgeWordCount] = {handle};
  const int32_t waiting = bridge.Call(slot, kBridgeGetSamplesAvailable, queued);
  const std::vector<float> after = NextBlock(bridge, slot, handle, 64, waiting);
  ASSERT_EQ(after.size(), 64u);
  // The offset is the mean the zeroing measured, within a unit of the last place of v.
  for (float sample : after) EXPECT_NEAR(sample, 0.0f, 1e-6f);
  std::ifstream saved(win32::NativePath(userFolder) + "/qzrsenscal_user_calibrations.xml");
  const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<index>7</index><unit>3</unit><type>8</type>"), std::string::npos) << text;
  EXPECT_NE(text.find("<zeroing_date>"), std::string::npos) << text;
  EXPECT_TRUE(boxes_.Texts().empty());
  bridge.table.ReleaseSensorCalibration();
}

// The calibration step of a live start: the control comes from the program
// folder's servers, so the start has no "Error interno. No se puede crear
// SenCal." (text 2120) to show, and the folders are taken.
TEST_F(SensCalPath, ALiveStartCreatesTheCalibrationControl) {
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  ASSERT_TRUE(bridge.table.OpenDevices(kBridgeFamilyAutodetect));
  ASSERT_TRUE(bridge.table.CreateSensorCalibration());
  EXPECT_TRUE(bridge.table.SetCalibrationFolders(UserFolder("").c_str(), win32::WindowsPath(AURELON_PROGRAM_DIR).c_str()));
  EXPECT_TRUE(boxes_.Texts().empty());
  bridge.table.ReleaseSensorCalibration();
  bridge.table.CloseDevices();
}

}  // namespace

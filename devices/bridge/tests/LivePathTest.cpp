// The live path end to end: the bridge loaded by name drives the live
// encoder control (served from its COM library) against two loopback TCP
// encoder simulators, as the main program's channel set would.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "LiveControlSettings.h"
#include "com/Activation.h"
#include "com/ServerFolder.h"
#include "devices/bridge/tests/BridgeSupport.h"
#include "devices/live/IQZRLive.h"
#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/ZentrStream.h"
#include "devices/bridge/SensorCodes.h"
#include "io/ComPortMap.h"
#include "io/D2xx.h"
#include "io/FakeFtdi.h"
#include "win32/Registry.h"
#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

using bridge_test::BoxRecorder;
using bridge_test::FlexSettings;
using bridge_test::LoadedBridge;
using bridge_test::PrivateFolders;

// Input A of the Flex encoder ramps by one count per frame, so its values
// step evenly; the other inputs keep the default ramps.
int16_t FlexRampSignal(int channel, uint32_t sequence) {
  if (channel == 0) return static_cast<int16_t>(static_cast<int>(sequence % 1000) - 500);
  return sim::RampSample(channel, sequence);
}

sim::AurelonSettings ProSettings() {
  sim::AurelonSettings settings;
  settings.model = sim::AurelonModel::Pro;
  settings.serial = "BP000002";
  return settings;
}

// A Flex and a Pro encoder on two consecutive loopback ports, which the
// live control scans by its settings.
class TwoEncoders : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = bridge_test::StartOnFreePort([this](uint16_t base) {
      if (!flex_.Start(base)) return false;
      if (pro_.Start(static_cast<uint16_t>(base + 1))) return true;
      flex_.Stop();
      return false;
    });
    ASSERT_NE(base_, 0) << "no two consecutive loopback ports";
    testsupport::UseLoopbackEncoders(base_, 2);
    // The live control is a server of the program folder, as at the program's start.
    ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);
  }
  void TearDown() override {
    flex_.Stop();
    pro_.Stop();
  }

  PrivateFolders folders_;
  BoxRecorder boxes_;
  testsupport::NoMachineSerialPorts machinePorts_;
  sim::AurelonStream flexStream_{FlexSettings(), FlexRampSignal};
  sim::AurelonStream proStream_{ProSettings()};
  sim::TcpEncoderServer flex_{flexStream_};
  sim::TcpEncoderServer pro_{proStream_};
  uint16_t base_ = 0;
};

struct Listed {
  std::vector<std::u16string> matches;
  std::vector<int32_t> indexes;
  std::vector<std::u16string> others;
};

Listed List(LoadedBridge& bridge, int32_t family) {
  char16_t match[4][16] = {};
  char16_t other[4][16] = {};
  char16_t* matchNames[4] = {match[0], match[1], match[2], match[3]};
  char16_t* otherNames[4] = {other[0], other[1], other[2], other[3]};
  int32_t indexes[4] = {-1, -1, -1, -1};
  int32_t matchCount = -1;
  int32_t otherCount = -1;
  bridge.table.ListDevices(4, family, &matchCount, &otherCount, indexes, matchNames, 16, otherNames);
  Listed listed;
  for (int32_t i = 0; i < matchCount; ++i) {
    listed.matches.emplace_back(matchNames[i]);
    listed.indexes.push_back(indexes[i]);
  }
  for (int32_t i = 0; i < otherCount; ++i) listed.others.emplace_back(otherNames[i]);
  return listed;
}

// Waits (on real time, generously) until the channel holds `count` samples.
bool WaitForSamples(LoadedBridge& bridge, int slot, BridgeWord handle, int32_t count) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    BridgeWord words[kBridgeWordCount] = {handle};
    if (bridge.Call(slot, kBridgeGetSamplesAvailable, words) >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::vector<float> Read(LoadedBridge& bridge, int slot, BridgeWord handle, int32_t count) {
  std::vector<float> buffer(static_cast<size_t>(count), -12345.0f);
  BridgeWord words[kBridgeWordCount] = {0, handle, BridgePointerWord(buffer.data()), count};
  EXPECT_EQ(bridge.Call(slot, kBridgeReadChannelSamples, words), 0);
  buffer.resize(static_cast<size_t>(words[3]));
  return buffer;
}

TEST_F(TwoEncoders, OpenListBindConnectStartAndRead) {
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  ASSERT_TRUE(bridge.table.OpenDevices(kBridgeFamilyAutodetect));
  ASSERT_EQ(bridge.table.GetDeviceCount(), 2);

  const Listed flexFirst = List(bridge, QZRAPI_PROT_AURELON_FLEX);
  EXPECT_EQ(flexFirst.matches, std::vector<std::u16string>{u"BF000001"});
  EXPECT_EQ(flexFirst.indexes, std::vector<int32_t>{0});
  EXPECT_EQ(flexFirst.others, std::vector<std::u16string>{u"BP000002"});

  // The main program hands out its own order: the Pro encoder first.
  EXPECT_EQ(bridge.table.AssignDeviceHandle(u"BP000002", 0), 0);
  EXPECT_EQ(bridge.table.AssignDeviceHandle(u"BF000001", 1), 0);
  EXPECT_EQ(bridge.table.AssignDeviceHandle(u"NOSUCH01", 2), 1);
  EXPECT_EQ(bridge.table.GetProtocolType(0), QZRAPI_PROT_AURELON_PRO);
  EXPECT_EQ(bridge.table.GetProtocolType(1), QZRAPI_PROT_AURELON_FLEX);

  // Encoder number 2 is the second encoder by handle: the Flex.
  BridgeOpenSlotBlock block{2, -1, 0x3FF, 0, 0, 0, 0, nullptr};
  ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &block), 0);
  const int slot = block.deviceSlot;
  ASSERT_EQ(slot, 1);
  const int sensorMask = bridge.Call(slot, kBridgeGetSlotSensorStatus);
  EXPECT_EQ(sensorMask, bridge.table.GetSensorStatus(slot));
  EXPECT_EQ(sensorMask & 0x11, 0x01) << "input A has a sensor, input E none";

  // The sensor codes of the channel set against what the inputs report
  // (the decision itself is table-tested with every reported type in
  // RatePatternTest.cpp). EEG, Kelvra and Kelvra 3 sensors stand in for
  // each other; any other mismatch is refused.
  struct Channel {
    const char* what;
    BridgeWord number;
    BridgeWord sensorCode;
    int result;
  };
  const Channel channels[] = {
      {"EEG on an EEG input", 11, 3, 0},
      {"Kelvra on a Kelvra input", 12, 12, 0},
      {"nothing connected", 15, 3, 1},
      {"EEG asked on an EKG input", 13, 3, 2},
      {"EEG asked on a Kelvra 3 input", 20, 3, 0},
      {"temperature", 16, 7, 0},
      {"sensor type 22 stays with the bridge (on a sensor of no known type)", 17, 22, 0},
      {"Pellun", 18, 0, 0},
  };
  std::vector<BridgeWord> handles;
  for (const Channel& c : channels) {
    SCOPED_TRACE(c.what);
    BridgeWord words[kBridgeWordCount] = {c.number, 0, 0, c.sensorCode, -1, 0};
    EXPECT_EQ(bridge.Call(slot, kBridgeConnectChannel, words), c.result);
    EXPECT_GE(words[4], 0) << "the channel exists either way";
    if (c.result == 0) {
      EXPECT_EQ(words[1], 2048) << "the Flex samples every input at 2048";
    }
    handles.push_back(words[4]);
  }
  // The codes of the sensors the inputs report.
  EXPECT_EQ(bridge.table.GetSensorCode(static_cast<int32_t>(handles[0])), 3) << "EEG";
  EXPECT_EQ(bridge.table.GetSensorCode(static_cast<int32_t>(handles[1])), 12) << "Kelvra";
  EXPECT_EQ(bridge.table.GetSensorCode(static_cast<int32_t>(handles[2])), 255) << "no sensor";
  EXPECT_EQ(bridge.table.GetSensorCode(static_cast<int32_t>(handles[3])), 4) << "EKG";
  EXPECT_EQ(bridge.table.GetSensorCode(static_cast<int32_t>(handles[4])), 15) << "Kelvra 3";
  EXPECT_EQ(boxes_.Texts(), (std::vector<std::u16string>{u"Error: Sensor on channel ID " +
                                                             win32::FromUtf8(std::to_string(handles[2])) +
                                                             u" is not connected",
                                                         u"Error: Wrong sensor type"}));
  BridgeWord again[kBridgeWordCount] = {11, 0, 0, 3, -1, 0};
  EXPECT_EQ(bridge.Call(slot, kBridgeConnectChannel, again), 0);
  EXPECT_EQ(again[4], handles[0]) << "a connected input keeps its channel";

  bridge.table.StartChannels();
  EXPECT_EQ(bridge.Call(slot, kBridgeWaitForSync), 1) << "one encoder streaming is synchronised";
  constexpr int32_t kBlock = 128;
  ASSERT_TRUE(WaitForSamples(bridge, slot, handles[0], kBlock));
  ASSERT_TRUE(WaitForSamples(bridge, slot, handles[6], kBlock));

  // Input A steps by one count per frame and wraps every 1000 frames.
  const std::vector<float> ramp = Read(bridge, slot, handles[0], kBlock);
  ASSERT_EQ(ramp.size(), static_cast<size_t>(kBlock));
  const float step = ramp[1] - ramp[0];
  ASSERT_NE(step, 0.0f);
  for (size_t i = 1; i < ramp.size(); ++i) {
    const float expected = std::fmod(std::round((ramp[i] - ramp[i - 1]) / step) + 1000.0f, 1000.0f);
    EXPECT_EQ(expected, 1.0f) << "sample " << i;
  }
  // The bridge's own sensor type 22 delivers values between 0 and 2.
  for (float v : Read(bridge, slot, handles[6], kBlock)) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 2.0f);
  }

  BridgeWord stop[kBridgeWordCount] = {1};
  EXPECT_EQ(bridge.Call(slot, kBridgeControlAcquisition, stop), 0);
  BridgeWord none[kBridgeWordCount] = {0, handles[0], 0, 0};
  EXPECT_EQ(bridge.Call(slot, kBridgeReadChannelSamples, none), 0);
  EXPECT_EQ(none[3], 0);
}

// A fake USB interface unit with an eight-input Pro encoder behind it.
class FakeUsb {
 public:
  FakeUsb() {
    backend_.Add(unit_.Device());
    io::SetFtdiBackend(&backend_);
  }
  ~FakeUsb() { io::SetFtdiBackend(nullptr); }

 private:
  sim::AurelonStream stream_{[] {
    sim::AurelonSettings settings;
    settings.model = sim::AurelonModel::Pro8;
    settings.serial = "UP000003";
    return settings;
  }()};
  sim::FakeUsbInterfaceUnit unit_{stream_};
  io::FakeFtdiBackend backend_;
};

TEST_F(TwoEncoders, AForcedFamilyScansOnlyItsPorts) {
  FakeUsb usb;
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  // The Pro protocol is looked for on the USB units only: the TCP encoders
  // stay unopened.
  ASSERT_TRUE(bridge.table.OpenDevices(QZRAPI_PROT_AURELON_PRO));
  ASSERT_EQ(bridge.table.GetDeviceCount(), 1);
  EXPECT_EQ(List(bridge, QZRAPI_PROT_AURELON_PRO).matches, std::vector<std::u16string>{u"UP000003"});
  BridgeOpenSlotBlock block{1, -1, 0, 1, 0, 0, 0, nullptr};
  ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &block), 0);
  EXPECT_EQ(block.deviceSlot, 0);
  EXPECT_GE(bridge.Call(0, kBridgeGetGlobalTickRate), 1);
  // Reopening keeps the forced protocol.
  EXPECT_TRUE(bridge.table.ReopenConnections());
  EXPECT_EQ(bridge.table.GetDeviceCount(), 1);
}

// A live encoder answers the playback codes as a playback that stands still
// at 0: the positions read 0, and switch, speed and rewind are taken.
TEST_F(TwoEncoders, ALiveEncoderAnswersThePlaybackCodesAsStandingStill) {
  FakeUsb usb;
  LoadedBridge bridge;
  ASSERT_TRUE(bridge.Ready());
  ASSERT_TRUE(bridge.table.OpenDevices(QZRAPI_PROT_AURELON_PRO));
  BridgeOpenSlotBlock block{1, -1, 0, 1, 0, 0, 0, nullptr};
  ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &block), 0);
  ASSERT_EQ(block.deviceSlot, 0);
  BridgeWord words[kBridgeWordCount] = {1};
  EXPECT_EQ(bridge.Call(0, kBridgeSetSwitchState, words), 0);
  for (const unsigned code : {kBridgeSetPlaybackSpeed, kBridgeRewindPlayback, kBridgeGetPlaybackPosition,
                              kBridgeGetPlaybackStart, kBridgeGetPlaybackEnd})
    EXPECT_EQ(bridge.Call(0, code), 0) << "code " << code;
}

// A Zentr device on a serial port (a pseudo-terminal behind COM3), opened
// by name through the live control: codes 23 and 24 convert its rates to
// blocks of 16 at 256 per second.
TEST(ZentrThroughTheLiveControl, SerialDeviceDeliversConvertedBlocks) {
  PrivateFolders folders;
  BoxRecorder boxes;
  sim::ZentrStream stream(sim::ZentrSettings{});
  sim::PtyEncoderServer server(stream);
  ASSERT_TRUE(server.Start());
  io::SetComPortPath(3, server.SlavePath());
  ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);
  {
    LoadedBridge bridge;
    ASSERT_TRUE(bridge.Ready());
    BridgeOpenSlotBlock block{1, -1, 0x7F, 1, 0, 0, 0, u"COM3"};
    ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &block), 0);
    const int slot = block.deviceSlot;
    EXPECT_EQ(bridge.table.GetProtocolType(slot), QZRAPI_PROT_ZENTR);

    // The pulse, skin conductance, temperature and the accelerometer's
    // three inputs, whose channels follow one another.
    struct Channel {
      BridgeWord number;
      int32_t reportedType;
    };
    const Channel channels[] = {{11, 4}, {12, 5}, {13, 17}, {14, 0}, {15, 0}, {16, 0}};
    std::vector<BridgeWord> handles;
    for (const Channel& c : channels) {
      BridgeWord words[kBridgeWordCount] = {c.number, 0, 0, bridge::MapSensorTypeToCode(c.reportedType), -1, 0};
      ASSERT_EQ(bridge.Call(slot, kBridgeConnectChannel, words), 0) << c.number;
      handles.push_back(words[4]);
    }
    ASSERT_EQ(handles[5], handles[3] + 2);
    bridge.table.StartChannels();
    auto available = [&](size_t i) {
      BridgeWord words[kBridgeWordCount] = {channels[i].number, handles[i]};
      return bridge.Call(slot, kBridgeGetWirelessSamplesAvailable, words);
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until && (available(0) < 64 || available(1) < 8 || available(3) < 32))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(available(0), 64);
    ASSERT_GE(available(1), 8);
    ASSERT_GE(available(3), 32);
    auto read = [&](size_t i, int32_t count) {
      std::vector<float> buffer(static_cast<size_t>(count), -12345.0f);
      BridgeWord words[kBridgeWordCount] = {channels[i].number, handles[i], BridgePointerWord(buffer.data()), count};
      EXPECT_EQ(bridge.Call(slot, kBridgeReadWirelessSamples, words), 0);
      buffer.resize(static_cast<size_t>(words[3]));
      return buffer;
    };
    const std::vector<float> pulse = read(0, 64);
    ASSERT_EQ(pulse.size(), 64u) << "four blocks of the pulse";
    EXPECT_NE(pulse[0], pulse[1]) << "the pulse ramps";
    const std::vector<float> slow = read(1, 8);
    ASSERT_EQ(slow.size(), 8u);
    EXPECT_EQ(slow[0], slow[1]) << "each skin conductance sample twice";
    const std::vector<float> axes = read(3, 32);
    ASSERT_EQ(axes.size(), 32u);
    EXPECT_EQ(axes[15], 0.0f);
    EXPECT_EQ(axes[31], 0.0f);
    BridgeWord stop[kBridgeWordCount] = {1};
    EXPECT_EQ(bridge.Call(slot, kBridgeControlAcquisition, stop), 0);
  }
  io::SetComPortPath(3, "");
}

// A balance platform leaves the encoder slots as its session filled them;
// an encoder opened by name in a later session still marks its slot as
// opened by name, so its reads wait for the whole count asked.
TEST_F(TwoEncoders, AnEncoderOpenedByNameAfterABalanceSessionWaitsForItsSamples) {
  sim::ZentrStream stream(sim::ZentrSettings{});
  sim::PtyEncoderServer server(stream);
  ASSERT_TRUE(server.Start());
  io::SetComPortPath(3, server.SlavePath());
  {
    LoadedBridge bridge;
    ASSERT_TRUE(bridge.Ready());
    ASSERT_TRUE(bridge.table.OpenDevices(kBridgeFamilyAutodetect));
    BridgeOpenSlotBlock scanned{1, -1, 0x3FF, 1, 0, 0, 0, nullptr};
    ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &scanned), 0);
    BridgeOpenSlotBlock platform{5, -1, 0, 1, 0, 0, 0, nullptr};
    ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &platform), 0);
    bridge.table.CloseDevices();

    BridgeOpenSlotBlock named{1, -1, 0x7F, 1, 0, 0, 0, u"COM3"};
    ASSERT_EQ(bridge.api(0, kBridgeOpenEncoderSlot, &named), 0);
    const int slot = named.deviceSlot;
    ASSERT_EQ(bridge.Call(slot, kBridgeResetChannelMap), 0);
    BridgeWord connect[kBridgeWordCount] = {11, 0, 0, bridge::MapSensorTypeToCode(4), -1, 0};
    ASSERT_EQ(bridge.Call(slot, kBridgeConnectChannel, connect), 0);
    const BridgeWord handle = connect[4];
    bridge.table.StartChannels();
    BridgeWord waiting[kBridgeWordCount] = {handle};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until && bridge.Call(slot, kBridgeGetSamplesAvailable, waiting) < 1)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(bridge.Call(slot, kBridgeGetSamplesAvailable, waiting), 1);

    // Far more than arrive while the read waits: none are delivered.
    std::vector<float> buffer(4096);
    BridgeWord read[kBridgeWordCount] = {0, handle, BridgePointerWord(buffer.data()), 4096};
    EXPECT_EQ(bridge.Call(slot, kBridgeReadChannelSamples, read), 0);
    EXPECT_EQ(read[3], 0) << "a read of a slot opened by name waits for the whole count";
    BridgeWord stop[kBridgeWordCount] = {1};
    EXPECT_EQ(bridge.Call(slot, kBridgeControlAcquisition, stop), 0);
  }
  io::SetComPortPath(3, "");
}

}  // namespace

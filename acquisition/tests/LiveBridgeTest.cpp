// A live session end to end: the device bridge loaded by name drives the
// live encoder control against two loopback encoder simulators, and the
// channel set's thread reads, filters, computes (through the real
// computation library), records and delivers; the recording then replays
// through the same channel set to the same samples.
#include "ChannelSetFiles.h"
#include "LiveControlSettings.h"
#include "MessageWindow.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "TestSet.h"
#include "acquisition/AcquisitionThread.h"
#include "com/Activation.h"
#include "com/ServerFolder.h"
#include "devices/live/IQZRLive.h"
#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/EncoderServers.h"
#include "win32/Module.h"
#include "win32/Registry.h"
#include "win32/Responder.h"
#include "win32/Thread.h"
#include "win32/Path.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <random>

namespace acqtest {
namespace {

sim::AurelonSettings Settings(sim::AurelonModel model, const char* serial) {
  sim::AurelonSettings settings;
  settings.model = model;
  settings.serial = serial;
  return settings;
}

// The computation library's "Arithmetic: Addition".
constexpr uint32_t kAddition = 1;

Collector* g_live = nullptr;
void Deliver() {
  if (g_live) g_live->Take();
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MessageWindow::Pump();
    Sleep(5);
  }
  MessageWindow::Pump();
  return true;
}

// The device bridge loaded by name, serving the live encoder control that
// talks to a Pro and a Flex simulator on consecutive loopback ports.
class LiveBridgeRig {
 public:
  void Start() {
    environment_.Set("AURELON_REGISTRY_DIR", registry_.path().string());
    responder_.OnMessageBox(u"", IDOK);
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 50 && base_ == 0; ++attempt) {
      const auto base = uint16_t(20000 + random() % 30000);
      if (!pro_.Start(base)) continue;
      if (!flex_.Start(uint16_t(base + 1))) {
        pro_.Stop();
        continue;
      }
      base_ = base;
    }
    ASSERT_NE(base_, 0) << "no two consecutive loopback ports";
    testsupport::UseLoopbackEncoders(base_, 2);
    // The live control is a server of the program folder, as at the program's start.
    ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);
    const std::u16string bridge = win32::WindowsPath(AURELON_DEVBRIDGE_DIR) + u"\\Devbridge.dll";
    module_ = LoadLibrary(bridge.c_str());
    ASSERT_NE(module_, nullptr);
    auto api = reinterpret_cast<APIFUNCTION>(GetProcAddress(module_, kAPIFunctionExport));
    ASSERT_NE(api, nullptr);
    ASSERT_EQ(api(0, kBridgeFillFunctionTable, &Program().m_deviceFunctions), 0);
    Program().m_acquisition.bridgeModule = module_;
    g_nCurrentEncoderProtocol = 6;
  }
  void Stop() {
    acq::StopAcquisitionThread(true);
    acq::CloseAcquisition();
    g_live = nullptr;
    Program().m_acquisition.bridgeModule = nullptr;
    DeviceFunctionTable& table = Program().m_deviceFunctions;
    if (table.CloseDevices) table.CloseDevices();
    table = DeviceFunctionTable{};
    if (module_) FreeLibrary(module_);
    pro_.Stop();
    flex_.Stop();
  }
  // Opens both simulators as encoder 1 (the Pro) and encoder 2 (the Flex).
  void OpenEncoders() {
    ASSERT_TRUE(Program().m_deviceFunctions.OpenDevices(kBridgeFamilyAutodetect));
    ASSERT_EQ(Program().m_deviceFunctions.GetDeviceCount(), 2);
    ASSERT_EQ(Program().m_deviceFunctions.AssignDeviceHandle(u"BP000001", 0), 0);
    ASSERT_EQ(Program().m_deviceFunctions.AssignDeviceHandle(u"BF000002", 1), 0);
  }
  // Records a live second of the set into the file, delivering to live.
  void RecordOneSecond(CDBChannelSet& set, Collector& live, const std::u16string& file) {
    int error = 15000;
    CString message;
    ASSERT_EQ(set.CreateSessionDataFile(error, message, file.c_str()), 0);
    g_live = &live;
    acq::RunRecord run{&set, &Deliver, 0, 0, window_.hwnd()};
    ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return set.GetSessionTime() >= 1.0; }, 60000)) << "one second of data";
    acq::StopAcquisitionThread(true);
    ASSERT_TRUE(set.Stop(false));
    ASSERT_TRUE(set.CloseDataFile(true, true));
  }

 private:
  TempDir registry_;
  ScopedEnvironment environment_;
  win32::ScriptedResponder responder_;
  sim::AurelonStream proStream_{Settings(sim::AurelonModel::Pro, "BP000001")};
  sim::AurelonStream flexStream_{Settings(sim::AurelonModel::Flex, "BF000002")};
  sim::TcpEncoderServer pro_{proStream_};
  sim::TcpEncoderServer flex_{flexStream_};
  uint16_t base_ = 0;
  HMODULE module_ = nullptr;
  MessageWindow window_;
};

class LiveBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(rig_.Start()); }
  void TearDown() override { rig_.Stop(); }

  // Encoder 1 the Pro, encoder 2 the Flex, a virtual channel over both.
  void Build(CDBChannelSet& set) {
    for (auto [encoder, inputs] : {std::pair{1, std::vector<std::pair<int, uint32_t>>{{1, 3}, {2, 3}}},
                                   std::pair{2, std::vector<std::pair<int, uint32_t>>{{11, 3}, {16, 7}}}}) {
      auto device = std::make_unique<CEncoderDevice>(encoder, &set);
      for (auto [number, sensor] : inputs) {
        auto channel = std::make_unique<CPhysChannel>(uint32_t(number), sensor, u"input", 0);
        channel->rate = 2048;
        ASSERT_TRUE(device->AddChannel(channel, SensorInfo{}));
      }
      ASSERT_TRUE(set.SetEncoder(encoder - 1, std::move(device)));
    }
    AddVirtual(set, {101, kAddition, 1, 11, 2048});
  }
  void AddConsumers(CDBChannelSet& set, Collector& collector) {
    for (auto [number, rate] : {std::pair{1, 2048u}, {2, 256u}, {11, 2048u}, {16, 256u}, {101, 0u}})
      collector.Add(set, number, rate);
  }

  LiveBridgeRig rig_;
  TempDir dir_;
};

TEST_F(LiveBridgeTest, TwoEncodersRecordAndReplayTheSameSamples) {
  ASSERT_NO_FATAL_FAILURE(rig_.OpenEncoders());

  Collector live;
  {
    CDBChannelSet set;
    Build(set);
    set.blockRate = acq::kLiveBlockRate;
    set.SetProcessingMode(acq::kModeLive);
    ASSERT_TRUE(set.ConnectEncoders(false));
    ASSERT_TRUE(set.SetDeliveryRate(acq::kLiveBlockRate));
    EXPECT_EQ(set.FindPhysChannel(11)->rate, 2048u) << "the rate the device answered";
    AddConsumers(set, live);
    ASSERT_NO_FATAL_FAILURE(rig_.RecordOneSecond(set, live, dir_.File("Session.dat")));
  }
  ASSERT_GE(live.Samples(2).size(), 2048u);
  // The EEG input is not filtered with the notch off: the simulator's ramp
  // comes through, stepping evenly.
  const std::vector<float>& eeg = live.Samples(2);
  const float step = eeg[1] - eeg[0];
  ASSERT_NE(step, 0.0f);
  int uneven = 0;
  for (size_t i = 1; i < 1024; ++i)
    if (std::fabs(eeg[i] - eeg[i - 1] - step) > std::fabs(step) * 1e-3f) ++uneven;
  EXPECT_LE(uneven, 2) << "only where the ramp wraps";
  for (size_t i = 0; i < live.Samples(4).size(); ++i)
    ASSERT_EQ(live.Samples(4)[i], live.Samples(0)[i] + live.Samples(2)[i]) << i;

  CDBChannelSet replay;
  Collector replayed;
  Build(replay);
  replay.OpenDataFile(dir_.File("Session.dat").c_str());
  ASSERT_TRUE(replay.ParseRecordingHeader());
  ASSERT_NO_FATAL_FAILURE(ConnectReplay(replay));
  AddConsumers(replay, replayed);
  ASSERT_TRUE(replay.Start(false));
  ASSERT_NO_FATAL_FAILURE(ReplayToEnd(replay, replayed));
  for (size_t i = 0; i < live.Size(); ++i) EXPECT_EQ(replayed.Samples(i), live.Samples(i)) << "consumer " << i;
  replay.CloseDataFile(false, false);
}

// A channel set made as the program makes one: from its channel-set file
// and the unit database, connected by ConnectChannelSet.
class ConnectedFileSetTest : public ChannelSetFilesTest {
 protected:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(rig_.Start());
    acq::SetComputationLibrary(nullptr);  // the real computation library
  }
  void TearDown() override {
    rig_.Stop();
    ChannelSetFilesTest::TearDown();
  }
  LiveBridgeRig rig_;
};

TEST_F(ConnectedFileSetTest, RunsLiveBlocksThroughTheRealLibraryAndReplaysThem) {
  // The inputs and sensors of the hand-built set above.
  for (auto [number, encoder, sensor] : {std::tuple{1, 1, 3}, {2, 1, 3}, {11, 2, 3}, {16, 2, 7}})
    AddPhysical(number, encoder, sensor);
  AddVirtual({.number = 101, .algorithm = int(kAddition), .input2 = 11, .inputRate = 2048, .settings = true});
  StampFiles();
  ASSERT_NO_FATAL_FAILURE(rig_.OpenEncoders());
  CDBChannelSet set;
  set.SetProcessingMode(acq::kModeLive);
  ASSERT_TRUE(set.ConnectChannelSet(setPath, true, nullptr, nullptr));
  Collector live;
  for (auto [number, rate] : {std::pair{1, 2048u}, {11, 2048u}, {101, 0u}}) live.Add(set, number, rate);
  ASSERT_NO_FATAL_FAILURE(rig_.RecordOneSecond(set, live, dir.File("Session.dat")));
  ASSERT_GE(live.Samples(2).size(), 2048u);
  for (size_t i = 0; i < live.Samples(2).size(); ++i)
    ASSERT_EQ(live.Samples(2)[i], live.Samples(0)[i] + live.Samples(1)[i]) << i;

  // The recording replays through a set connected the same way; without
  // Z-score channels no client age is needed.
  Program().m_strCurrentChannelSetFile = _T("set.chs");
  g_nCurrentClientID = 0;
  CDBChannelSet replay;
  replay.SetProcessingMode(acq::kModePacedReplay);
  replay.SetReplayPace(0);
  replay.OpenDataFile(CString(dir.File("Session.dat").c_str()));
  ASSERT_TRUE(replay.ConnectChannelSet(setPath, true, nullptr, nullptr));
  Collector replayed;
  for (auto [number, rate] : {std::pair{1, 2048u}, {11, 2048u}, {101, 0u}}) replayed.Add(replay, number, rate);
  ASSERT_TRUE(replay.Start(false));
  ASSERT_NO_FATAL_FAILURE(ReplayToEnd(replay, replayed));
  for (size_t i = 0; i < live.Size(); ++i) EXPECT_EQ(replayed.Samples(i), live.Samples(i)) << "consumer " << i;
  replay.CloseDataFile(false, false);
}

}  // namespace
}  // namespace acqtest

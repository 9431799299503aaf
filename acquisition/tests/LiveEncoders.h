// Two loopback encoder simulators (an Aurelon Pro "BP000001" and a Flex
// "BF000002") behind the device bridge loaded by name, as a live session
// meets them: the bridge's function table is filled and the devices are
// opened and assigned to encoder slots 1 and 2.
#pragma once

#include "LiveControlSettings.h"
#include "MessageWindow.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "acquisition/AcquisitionThread.h"
#include "acquisition/CChannelSet.h"
#include "acquisition/BridgeApi.h"
#include "com/Activation.h"
#include "com/ServerFolder.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "devices/live/IQZRLive.h"
#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/EncoderServers.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/Responder.h"
#include "win32/Thread.h"
#include "win32/Utf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/SessionValues.h"

namespace acqtest {

inline sim::AurelonSettings SimulatorSettings(sim::AurelonModel model, const char* serial) {
  sim::AurelonSettings settings;
  settings.model = model;
  settings.serial = serial;
  return settings;
}

// Encoder 1 the Pro with EEG inputs 1 and 2, encoder 2 the Flex with EEG
// input 11 and input 16 (sensor 7), all at 2048 samples/s.
inline void AddSimulatorEncoders(CChannelSet& set) {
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
}

// The device bridge loaded by name from its program folder, filling the
// acquisition's function table as the program's start does.
inline void LoadDeviceBridge(HMODULE& module) {
  const std::u16string bridge = win32::WindowsPath(AURELON_DEVBRIDGE_DIR) + u"\\Devbridge.dll";
  module = LoadLibrary(bridge.c_str());
  ASSERT_NE(module, nullptr);
  auto api = reinterpret_cast<APIFUNCTION>(GetProcAddress(module, kAPIFunctionExport));
  ASSERT_NE(api, nullptr);
  ASSERT_EQ(api(0, kBridgeFillFunctionTable, &acq::Acquisition().m_deviceFunctions), 0);
  acq::Acquisition().m_values.bridgeModule = module;
}

// Closes the bridge's devices, empties the function table and lets the
// bridge go.
inline void UnloadDeviceBridge(HMODULE& module) {
  acq::Acquisition().m_values.bridgeModule = nullptr;
  DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  if (table.CloseDevices) table.CloseDevices();
  table = DeviceFunctionTable{};
  if (module) FreeLibrary(module);
  module = nullptr;
}

class LiveEncoders {
 public:
  LiveEncoders() = default;
  // The Pro's inputs carry the source's samples instead of the ramps.
  explicit LiveEncoders(sim::SampleSource proSamples)
      : proStream_(SimulatorSettings(sim::AurelonModel::Pro, "BP000001"), std::move(proSamples)) {}

  // Starts the simulators on two consecutive loopback ports and loads the
  // bridge; the test fails when either cannot be had.
  void SetUp() {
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
    ASSERT_NO_FATAL_FAILURE(LoadBridge());
  }
  // Loads the bridge by name and has it fill the function table, as a
  // session start does (again after a session window let it go).
  void LoadBridge() {
    ASSERT_NO_FATAL_FAILURE(LoadDeviceBridge(module_));
    g_nCurrentEncoderProtocol = 6;
  }
  void TearDown() {
    acq::StopAcquisitionThread(true);
    acq::CloseAcquisition();
    UnloadDeviceBridge(module_);
    pro_.Stop();
    flex_.Stop();
  }
  // The encoders switched off and on between two sessions: the simulators
  // listen again on their ports for the next session's connections.
  void RestartSimulators() {
    pro_.Stop();
    flex_.Stop();
    ASSERT_TRUE(pro_.Start(base_));
    ASSERT_TRUE(flex_.Start(uint16_t(base_ + 1)));
  }
  // Opens both devices into encoder slots 1 (the Pro) and 2 (the Flex).
  void OpenDevices() {
    DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
    ASSERT_TRUE(table.OpenDevices(kBridgeFamilyAutodetect));
    ASSERT_EQ(table.GetDeviceCount(), 2);
    ASSERT_EQ(table.AssignDeviceHandle(u"BP000001", 0), 0);
    ASSERT_EQ(table.AssignDeviceHandle(u"BF000002", 1), 0);
  }

  // Both simulators stream `times` as fast as real time, from the devices'
  // opening on.
  void SetStreamSpeed(double times) {
    pro_.Pump().SetSpeed(times);
    flex_.Pump().SetSpeed(times);
  }

  // Holds both simulators to a recording's pace from here on: neither makes
  // more than `leadSeconds` of its stream beyond what the recording has
  // taken since this call (Taken). Streaming many times as fast as real
  // time, a busy machine would otherwise fall behind for good once its
  // backlog outgrew the second the channels buffer; held, it records the
  // same stream, only later. The hold lasts until the simulators restart,
  // which counts their frames from 0 again.
  void PaceFromHere(double leadSeconds) {
    paceLead_ = leadSeconds;
    for (size_t i = 0; i < 2; ++i) paceOrigin_[i] = Server(i).Pump().FramesMade();
    Taken(0.0);
  }
  void Taken(double seconds) {
    for (size_t i = 0; i < 2; ++i) {
      sim::StreamPump& pump = Server(i).Pump();
      pump.LimitFrames(paceOrigin_[i] + uint64_t((seconds + paceLead_) * pump.FrameRate()));
    }
  }

  win32::ScriptedResponder& Responder() { return responder_; }
  // The simulator of encoder slot 1 (the Pro).
  sim::TcpEncoderServer& Pro() { return pro_; }
  // What the simulators report, changeable before the devices open.
  sim::AurelonSettings& ProSettings() { return proStream_.Settings(); }
  sim::AurelonSettings& FlexSettings() { return flexStream_.Settings(); }

 private:
  TempDir registry_;
  ScopedEnvironment environment_;
  testsupport::NoMachineSerialPorts machinePorts_;
  win32::ScriptedResponder responder_;
  sim::AurelonStream proStream_{SimulatorSettings(sim::AurelonModel::Pro, "BP000001")};
  sim::AurelonStream flexStream_{SimulatorSettings(sim::AurelonModel::Flex, "BF000002")};
  sim::TcpEncoderServer pro_{proStream_};
  sim::TcpEncoderServer flex_{flexStream_};
  uint16_t base_ = 0;
  HMODULE module_ = nullptr;
  uint64_t paceOrigin_[2] = {};
  double paceLead_ = 0.0;

  sim::TcpEncoderServer& Server(size_t i) { return i == 0 ? pro_ : flex_; }
};

}  // namespace acqtest

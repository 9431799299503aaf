// Helpers of the bridge tests: the bridge loaded by name with its table
// filled, a private registry, the message boxes answered and recorded, and
// the fakes of the back-end libraries reached through their own exports.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "devices/bridge/Devbridge.h"
#include "devices/simulators/AurelonStream.h"
#include "win32/Module.h"
#include "win32/Registry.h"
#include "win32/Responder.h"
#include "win32/UserConstants.h"
#include "win32/WinError.h"

namespace bridge_test {

// The bridge as the main program takes it: loaded by name, APIFunction
// bound, the table filled. Closes the devices and frees the library at the
// end, so every test starts from a freshly loaded bridge.
class LoadedBridge {
 public:
  LoadedBridge() {
    module_ = LoadLibrary(kDevbridgeLibrary);
    if (!module_) return;
    api = reinterpret_cast<APIFUNCTION>(GetProcAddress(module_, kAPIFunctionExport));
    if (api) fillResult = api(0, kBridgeFillFunctionTable, &table);
  }
  ~LoadedBridge() {
    if (table.CloseDevices) table.CloseDevices();
    if (module_) FreeLibrary(module_);
  }
  LoadedBridge(const LoadedBridge&) = delete;
  LoadedBridge& operator=(const LoadedBridge&) = delete;

  bool Ready() const { return api != nullptr && fillResult == 0 && table.OpenDevices != nullptr; }

  int Call(int slot, unsigned code, BridgeWord* words) { return api(slot, code, words); }
  int Call(int slot, unsigned code) {
    BridgeWord words[kBridgeWordCount] = {};
    return api(slot, code, words);
  }

  APIFUNCTION api = nullptr;
  DeviceFunctionTable table{};
  int fillResult = -2;

 private:
  HMODULE module_ = nullptr;
};

// The registry and the data folders of one test.
class PrivateFolders {
 public:
  PrivateFolders() { env_.Set("AURELON_REGISTRY_DIR", dir_.path().string()); }
  const TempDir& Dir() const { return dir_; }

 private:
  TempDir dir_;
  ScopedEnvironment env_;
};

// Answers every message box with OK and keeps its caption and text.
class BoxRecorder {
 public:
  BoxRecorder() { responder_.OnMessageBox(u"", IDOK); }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const auto& request : responder_.Requests()) texts.push_back(request.caption + u": " + request.text);
    return texts;
  }

 private:
  win32::ScriptedResponder responder_;
};

// Tries random loopback ports from 20000 on until `start` takes one; the
// port, or 0 when none was free.
inline uint16_t StartOnFreePort(const std::function<bool(uint16_t)>& start) {
  std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 50; ++attempt) {
    const auto port = static_cast<uint16_t>(20000 + random() % 30000);
    if (start(port)) return port;
  }
  return 0;
}

// The Flex encoder "BF000001". Reported sensors of inputs A to J; input E
// has none connected (its type byte still says EEG) and input G's sensor is
// of no known type.
inline sim::AurelonSettings FlexSettings() {
  sim::AurelonSettings settings;
  settings.model = sim::AurelonModel::Flex;
  settings.serial = "BF000001";
  settings.sensorTypes = {2, 7, 6, 5, 2, 17, 0, 8, 9, 11};
  settings.sensorStates = {1, 1, 1, 1, 0, 1, 1, 1, 1, 1};
  return settings;
}

// The state of a fake library, through the accessor it exports.
template <class State>
State* FakeState(const char16_t* library, const char* accessor) {
  HMODULE module = LoadLibrary(library);
  if (!module) return nullptr;
  auto get = reinterpret_cast<State* (*)()>(GetProcAddress(module, accessor));
  // The fake stays loaded for the test program's lifetime, so its state does.
  return get ? get() : nullptr;
}

}  // namespace bridge_test

// The wearable link library as its callers see it: loaded by name from the
// program folder, fresh for each test (the emulator switch is read when it
// loads), with recorders of the simulator on consecutive loopback ports and
// the callbacks' reports collected.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "devices/simulators/WearableRecorderSim.h"
#include "devices/wearable/api/OrvoApi.h"
#include "win32/Module.h"
#include "win32/Time.h"
#include "win32/Utf.h"

namespace orvotest {

#define ORVO_TEST_EXPORTS(X)                                                                                        \
  X(ORVO_Init) X(ORVO_End) X(ORVO_SetFlags) X(ORVO_GetFlags) X(ORVO_SetLogCallback) X(ORVO_SetCallBack)             \
  X(ORVO_SetScanFilter) X(ORVO_SetScanMode) X(ORVO_GetAvailableDevicesCount) X(ORVO_ResumeScan) X(ORVO_PauseScan)   \
  X(ORVO_ResetScan) X(ORVO_GetDeviceConnectionInfo) X(ORVO_GetDeviceInfo) X(ORVO_DeviceOpen) X(ORVO_DeviceClose)    \
  X(ORVO_DeviceIsOnline) X(ORVO_DeviceOpenConnection) X(ORVO_DeviceOpenConnectionEx) X(ORVO_DeviceCloseConnection)  \
  X(ORVO_DeviceGetStatus) X(ORVO_DeviceGetConnectionConfig) X(ORVO_DeviceEnableHeartBeat)                           \
  X(ORVO_DeviceSendCustomCommand) X(ORVO_DeviceStartStreaming) X(ORVO_DeviceStopStreaming) X(ORVO_DeviceFlush)           \
  X(ORVO_DeviceEnableChannel) X(ORVO_DeviceSetBufferSpaceEvent) X(ORVO_GetChannelStatus) X(ORVO_GetChannelStatus2)  \
  X(ORVO_DeviceGetChannelStatus) X(ORVO_DeviceAvailableSamples) X(ORVO_DeviceChannelData) X(ORVO_BT_GetTransferRate)   \
  X(ORVO_DeviceGetInfo) X(ORVO_DeviceSetDateTime) X(ORVO_DeviceGetDateTime) X(ORVO_DeviceSetContrast)                  \
  X(ORVO_DeviceGetContrast) X(ORVO_DeviceSetBrightness) X(ORVO_DeviceGetBrightness) X(ORVO_DeviceSetRecordingFlag)     \
  X(ORVO_DeviceGetRecordingFlag) X(ORVO_DeviceSetSoundVolume) X(ORVO_DeviceGetSoundVolume) X(ORVO_DeviceGetLanguage)   \
  X(ORVO_DeviceSetLanguage) X(ORVO_DeviceGetTemperature) X(ORVO_DeviceGetBatteryStatus) X(ORVO_DeviceSetVariable)      \
  X(ORVO_DeviceRestoreDefaultPrograms) X(ORVO_DeviceDismissMessage) X(ORVO_DeviceStartSession)                         \
  X(ORVO_DevicePauseSession) X(ORVO_DeviceResumeSession) X(ORVO_DeviceStopSession) X(ORVO_DeviceGetSessionType)        \
  X(ORVO_DeviceGetSessionStatus) X(ORVO_DeviceGetSessionInformation) X(ORVO_DeviceGetSessionMemoryStatus)              \
  X(ORVO_DeviceCanStartSession) X(ORVO_DeviceSetAutoThreshold) X(ORVO_DeviceGetAutoThreshold)                          \
  X(ORVO_DeviceSetThresholdValue) X(ORVO_DeviceGetThresholdValue) X(ORVO_DeviceSetAudioFeedBackType)                   \
  X(ORVO_DeviceGetAudioFeedBackType) X(ORVO_IncrementAmplitude) X(ORVO_DecrementAmplitude)                             \
  X(ORVO_DeviceGetStimLiveAmplitudes) X(ORVO_DeviceStartSessionRecording) X(ORVO_DeviceStopSessionRecording)          \
  X(ORVO_DeviceGetStoredSessionCount) X(ORVO_DeviceGetStoredSessionInfo) X(ORVO_DeviceDeleteStoredSession)             \
  X(ORVO_DeviceDeleteAllStoredSessions) X(ORVO_DeviceDownloadSetCallback) X(ORVO_DeviceDownloadStoredSession)          \
  X(ORVO_DeviceDownloadStoredSessionError) X(ORVO_DeviceDownloadStoredSessionEnd) X(ORVO_BeginRecordedSessionsEnum)    \
  X(ORVO_GetRecordedSessionsCount) X(ORVO_GetRecordedSessionInfo) X(ORVO_EndRecordedSessionsEnum)                      \
  X(ORVO_GetSessionFileInfo) X(ORVO_ExportRecordedSession) X(ORVO_EnableServiceMode) X(ORVO_IsInServiceMode) \
  X(ORVO_DeviceUploadStimSessionParameters) X(ORVO_DeviceGetStimSessionParameters)                                      \
  X(ORVO_DeviceUploadCustomStimProgram) X(ORVO_DeviceGetStimProgramParameters)                                        \
  X(ORVO_DeviceUploadBioFeedBackSessionParameters) X(ORVO_DeviceUploadBioFeedBackSessionParametersEx)                  \
  X(ORVO_DeviceUploadETSSessionParameters) X(ORVO_DeviceUploadETSSessionParametersEx)                                  \
  X(ORVO_DeviceUploadRETSSessionParameters) X(ORVO_DeviceUploadRETSSessionParametersEx)                                \
  X(ORVO_DeviceGetBioFeedBackSessionParameters) X(ORVO_DeviceGetETSSessionParameters)                                  \
  X(ORVO_DeviceGetRETSSessionParameters) X(ORVO_DeviceGetSessionVariables) X(ORVO_DeviceGetErrorLog)                  \
  X(ORVO_DeviceGetErrorStatus) X(ORVO_DeviceGetLastSelftestDate) X(ORVO_DeviceLaunchSelfTest)                          \
  X(ORVO_DeviceRebootIntoBootLoader) X(ORVO_DeviceShutdown) X(ORVO_DeviceUnlockRestrictedCommands)                     \
  X(ORVO_DeviceRestrictedSetDeviceInfo) X(ORVO_DeviceRestrictedGetMultiCharacter)                                      \
  X(ORVO_DeviceRestrictedSetMultiCharacter) X(ORVO_DeviceTestJIG) X(ORVO_DeviceSetDaisyChainOutput)                    \
  X(ORVO_DeviceGetDaisyChainInputs) X(ORVO_Update) X(ORVO_UpdateCancel) X(ORVO_WriteUpdateBatch) X(ORVO_UploadFile)     \
  X(ORVO_UploadFilePtr) X(ORVO_UploadFileStart) X(ORVO_UploadFileWriteBatch) X(ORVO_UploadFileCancel) X(ORVO_DeleteFile) \
  X(ORVO_StartFileEnum)

struct Library {
#define ORVO_TEST_MEMBER(name) decltype(&::name) name = nullptr;
  ORVO_TEST_EXPORTS(ORVO_TEST_MEMBER)
#undef ORVO_TEST_MEMBER

  Library() {
    module = LoadLibrary(win32::FromUtf8(std::string(AURELON_PROGRAM_DIR) + "/Orvo.dll").c_str());
#define ORVO_TEST_BIND(name) name = reinterpret_cast<decltype(name)>(GetProcAddress(module, #name));
    ORVO_TEST_EXPORTS(ORVO_TEST_BIND)
#undef ORVO_TEST_BIND
  }
  ~Library() {
    if (module) FreeLibrary(module);
  }
  bool Loaded() const {
#define ORVO_TEST_FOUND(name) &&name
    return module ORVO_TEST_EXPORTS(ORVO_TEST_FOUND);
#undef ORVO_TEST_FOUND
  }

  HMODULE module = nullptr;
};

// What the monitoring callback received.
struct Report {
  ORVO_DEVICE device;
  int32_t code;
  intptr_t parameter;
  std::thread::id thread;
};

class Monitor {
 public:
  static void Callback(ORVO_DEVICE device, int32_t code, intptr_t parameter, void* user) {
    auto* self = static_cast<Monitor*>(user);
    {
      std::lock_guard guard(self->lock_);
      self->reports_.push_back({device, code, parameter, std::this_thread::get_id()});
    }
    self->changed_.notify_all();
  }
  // Waits (real time) until code with parameter has come count times.
  bool WaitFor(int32_t code, intptr_t parameter, size_t count = 1, int waitMs = 5000) {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return Count(code, parameter) >= count; });
  }
  size_t CountOf(int32_t code, intptr_t parameter) {
    std::lock_guard guard(lock_);
    return Count(code, parameter);
  }
  std::vector<Report> Reports() {
    std::lock_guard guard(lock_);
    return reports_;
  }

 private:
  size_t Count(int32_t code, intptr_t parameter) const {
    size_t n = 0;
    for (const auto& r : reports_) n += r.code == code && r.parameter == parameter;
    return n;
  }
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Report> reports_;
};

// The log callback's lines, by kind.
struct LogLine {
  int32_t kind;
  std::string text;
};
inline std::mutex g_logLock;
inline std::vector<LogLine> g_log;
inline void CollectLog(int32_t kind, const char* text) {
  std::lock_guard guard(g_logLock);
  g_log.push_back({kind, text});
}
inline std::vector<LogLine> TakeLog() {
  std::lock_guard guard(g_logLock);
  return std::exchange(g_log, {});
}

// The notifications of a firmware update or a file upload: the code with
// its percentage (progress), its byte (an error; -1 for null data) or 0.
class TransferLog {
 public:
  struct Note {
    int32_t code;
    double value;
    bool operator==(const Note&) const = default;
  };
  static void Callback(int32_t code, void* data, void* user) {
    auto* self = static_cast<TransferLog*>(user);
    double value = 0;
    if (code == ORVO_TRANSFER_PROGRESS) value = *static_cast<float*>(data);
    if (code == ORVO_TRANSFER_ERROR) value = data ? *static_cast<uint8_t*>(data) : -1;
    {
      std::lock_guard guard(self->lock_);
      self->notes_.push_back({code, value});
    }
    self->changed_.notify_all();
  }
  // Waits until a note of code has come (3 or 4 end a transfer).
  bool WaitFor(int32_t code, size_t count = 1, int waitMs = 20000) {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, std::chrono::milliseconds(waitMs), [&] {
      return static_cast<size_t>(std::count_if(notes_.begin(), notes_.end(), [code](const Note& n) {
               return n.code == code;
             })) >= count;
    });
  }
  std::vector<Note> Notes() {
    std::lock_guard guard(lock_);
    return notes_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Note> notes_;
};

// A clock whose time runs four times faster than real time: the library's
// waits (500 ms before a connect, 3000 ms per command) pass quickly and in
// their order, with room left for a loaded machine.
class FastClock : public win32::Clock {
 public:
  FastClock() : start_(std::chrono::steady_clock::now()) { win32::SetClockForTesting(this); }
  ~FastClock() override { win32::SetClockForTesting(nullptr); }
  std::chrono::nanoseconds Steady() const override {
    return std::chrono::hours(1) + (std::chrono::steady_clock::now() - start_) * 4;
  }
  std::chrono::system_clock::time_point Wall() const override { return std::chrono::system_clock::now(); }

 private:
  std::chrono::steady_clock::time_point start_;
};

// The fast clock, with a wall time the test sets.
class WallClock : public FastClock {
 public:
  std::chrono::system_clock::time_point Wall() const override { return wall; }
  std::chrono::system_clock::time_point wall = std::chrono::system_clock::from_time_t(1720000000);
};

// A wall time as the host's local time zone prints it by a strftime format.
inline std::string Local(std::chrono::system_clock::time_point when, const char* format) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char text[80];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// Recorders of the simulator on consecutive loopback ports, and the
// emulator's settings file naming them in a folder of the test's own that
// is the current folder meanwhile.
class EmulatedRecorders {
 public:
  explicit EmulatedRecorders(int count, int extraPorts = 0) {
    previous_ = std::filesystem::current_path();
    for (uint16_t base = static_cast<uint16_t>(21000 + (::getpid() % 300) * 40); base < 64000; base += 17) {
      recorders_.clear();
      bool all = true;
      for (int i = 0; i < count && all; ++i) {
        auto recorder = std::make_unique<sim::WearableRecorderSim>("TS00000" + std::to_string(i + 1));
        all = recorder->ListenTcp(static_cast<uint16_t>(base + i));
        recorders_.push_back(std::move(recorder));
      }
      if (all) {
        base_ = base;
        break;
      }
    }
    WriteSettings(R"({"SERVER": "127.0.0.1", "PORT_BASE": )" + std::to_string(base_) +
                  R"(, "PORT_RANGE": )" + std::to_string(count + extraPorts) + "}");
    std::filesystem::current_path(folder_.path());
  }
  ~EmulatedRecorders() {
    std::filesystem::current_path(previous_);
    for (auto& r : recorders_) r->Stop();
  }
  void WriteSettings(const std::string& text) {
    std::ofstream(folder_.path() / "IPV4_EMULATOR_CLIENT_SETTINGS.JSON") << text;
  }
  sim::WearableRecorderSim& operator[](size_t i) { return *recorders_[i]; }
  uint16_t Base() const { return base_; }

 private:
  TempDir folder_;
  std::filesystem::path previous_;
  uint16_t base_ = 0;
  std::vector<std::unique_ptr<sim::WearableRecorderSim>> recorders_;
};

// The "Content" of the last request named id the recorder received.
inline nlohmann::json LastContent(sim::WearableRecorderSim& recorder, const std::string& id) {
  const auto requests = recorder.Requests();
  for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
    const auto request = nlohmann::json::parse(*it, nullptr, false);
    if (request.is_object() && request.value("ID", "") == id) return request["Content"];
  }
  return nullptr;
}

// A test of the library over the emulator: the switch on before the
// library loads.
class EmulatorTest : public ::testing::Test {
 protected:
  void Load() {
    environment.Set("AURELON_ORVO_EMULATOR", "1");
    orvo = std::make_unique<Library>();
    ASSERT_TRUE(orvo->Loaded()) << "the library loads by name from the program folder";
    orvo->ORVO_SetCallBack(&Monitor::Callback, &monitor);
  }
  void TearDown() override { End(); }
  // Ends the library and lets it go: its threads are gone after this.
  void End() {
    if (orvo && orvo->Loaded()) {
      orvo->ORVO_SetLogCallback(nullptr);
      orvo->ORVO_SetFlags(0);
      orvo->ORVO_End();
    }
    orvo.reset();
  }
  // Init, then one full scan cycle; the number of devices found.
  int32_t Scan() {
    orvo->ORVO_Init();
    orvo->ORVO_ResumeScan();
    orvo->ORVO_PauseScan();
    int32_t count = -1;
    orvo->ORVO_GetAvailableDevicesCount(&count);
    return count;
  }
  // Scans for the one recorder and opens it.
  void OpenOne() {
    Load();
    ASSERT_EQ(Scan(), 1);
    ASSERT_EQ(orvo->ORVO_DeviceOpen(0), 0u);
  }
  std::string Serial(ORVO_DEVICE device) {
    OrvoDeviceInfo info{};
    if (orvo->ORVO_GetDeviceInfo(device, &info) != 0) return "?";
    return info.serialNumber;
  }

  ScopedEnvironment environment;
  Monitor monitor;
  std::unique_ptr<Library> orvo;
};

}  // namespace orvotest

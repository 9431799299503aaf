// Finds recorders, tries each once by opening it (the probe), gives every
// device that passed a handle and keeps the table that every device export
// looks its handle up in. A scan thread runs discovery cycles 5 s apart;
// callers drive it with resume, pause and reset.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "devices/wearable/api/OrvoApi.h"
#include "devices/wearable/link/Host.h"

namespace QZR::Orvo {

class OrvoDeviceManager {
 public:
  static OrvoDeviceManager& Instance();
  ~OrvoDeviceManager();

  void Start();
  void Stop();
  void Resume();
  void Pause();
  void Reset();

  std::shared_ptr<Host> FindDevice(uint64_t handle);
  int32_t Count();
  uint64_t GetConnectionInfo(uint64_t handle, OrvoConnectionInfo* info);

  void SetCallback(OrvoMonitoringCallback callback, void* user);
  void SetFilter(const char* filter);
  void SetScanMode(int32_t mode) { scanMode_ = mode; }
  void EnableServiceMode();
  bool ServiceMode() const { return service_; }
  // The emulator switch: AURELON_ORVO_EMULATOR=1 when the library loads.
  static bool EmulatorSwitch();

 private:
  OrvoDeviceManager() = default;
  void ScanThread();
  void ScanCycle();
  void Discover();
  void TryDevice(const std::shared_ptr<Host>& host);
  void AddDevice(const std::shared_ptr<Host>& host);
  static void OnMonitoring(const tagOrvoMonitoring* monitoring, void* context);

  std::mutex callbackLock_;
  OrvoMonitoringCallback callback_ = nullptr;
  void* user_ = nullptr;
  std::atomic<int32_t> scanMode_{0};
  std::mutex filterLock_;
  std::string filter_ = "Tessaly_;ORVO_";
  std::atomic<bool> service_{false};
  std::mutex threadLock_;  // guards the scan thread object
  std::thread scanThread_;
  std::mutex delayLock_;
  std::condition_variable delayWake_;
  std::mutex cycleLock_;
  std::condition_variable cycleEnd_;
  uint64_t cycles_ = 0;  // cycles ended, under cycleLock_
  std::map<int32_t, std::shared_ptr<Host>> discovered_;
  std::map<uint64_t, std::shared_ptr<Host>> devices_;
  std::atomic<bool> stop_{false};
  uint64_t nextHandle_ = 0;
  std::mutex tableLock_;
  std::atomic<bool> paused_{true};
  std::atomic<bool> delaying_{true};
};

}  // namespace QZR::Orvo

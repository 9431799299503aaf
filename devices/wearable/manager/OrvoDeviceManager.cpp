#include "devices/wearable/manager/OrvoDeviceManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/wearable/commands/DiagnosticCommands.h"
#include "devices/wearable/commands/SessionEvents.h"
#include "devices/wearable/link/DetachedThreads.h"
#include "devices/wearable/transport/FTDI.h"
#include "devices/wearable/transport/SocketDiscovery.h"
#include "win32/DebugOutput.h"
#include "win32/Time.h"

namespace QZR::Orvo {

namespace {

using namespace std::chrono_literals;

constexpr auto kScanDelay = 5000ms;
constexpr auto kInitPause = 250ms;
constexpr auto kRetryPause = 1000ms;
constexpr int kProbeSlots = 2;
const char* const kDefaultFilter = "Tessaly_;ORVO_";

const bool g_emulator = [] {
  const char* value = std::getenv("AURELON_ORVO_EMULATOR");
  return value != nullptr && std::strcmp(value, "1") == 0;
}();

// At most two probes at a time within one cycle.
class ProbeSlots {
 public:
  explicit ProbeSlots(int count) : count_(count) {}
  void Acquire() {
    std::unique_lock lock(lock_);
    free_.wait(lock, [this] { return count_ > 0; });
    --count_;
  }
  void Release() {
    {
      std::lock_guard guard(lock_);
      ++count_;
    }
    free_.notify_one();
  }

 private:
  std::mutex lock_;
  std::condition_variable free_;
  int count_;
};

}  // namespace

bool OrvoDeviceManager::EmulatorSwitch() { return g_emulator; }

OrvoDeviceManager& OrvoDeviceManager::Instance() {
  // Destroyed when the process ends or the library is unloaded, after the
  // steps of ORVO_End.
  static OrvoDeviceManager manager;
  return manager;
}

OrvoDeviceManager::~OrvoDeviceManager() {
  Stop();
  WaitForDetached();
}

void OrvoDeviceManager::Start() {
  {
    std::lock_guard guard(threadLock_);
    if (scanThread_.joinable()) return;
    stop_ = false;
    paused_ = true;
    scanThread_ = std::thread(&OrvoDeviceManager::ScanThread, this);
  }
  win32::CurrentClock().SleepFor(kInitPause);
}

void OrvoDeviceManager::Stop() {
  {
    std::lock_guard delay(delayLock_);
    std::lock_guard cycle(cycleLock_);
    stop_ = true;
  }
  delayWake_.notify_all();
  cycleEnd_.notify_all();
  std::thread thread;
  {
    std::lock_guard guard(threadLock_);
    thread = std::move(scanThread_);
  }
  if (thread.joinable()) thread.join();
  std::map<int32_t, std::shared_ptr<Host>> discovered;
  std::map<uint64_t, std::shared_ptr<Host>> devices;
  {
    std::lock_guard guard(tableLock_);
    nextHandle_ = 0;
    discovered.swap(discovered_);
    devices.swap(devices_);
  }
  // The Hosts go (closing their links) outside the table lock; then every
  // delivery they started has returned before ORVO_End does.
  discovered.clear();
  devices.clear();
  WaitForDetached();
}

void OrvoDeviceManager::Resume() {
  {
    std::lock_guard guard(delayLock_);
    delaying_ = false;
    paused_ = false;
  }
  delayWake_.notify_all();
  OutputDebugStringA("RESUMING\r\n");
}

void OrvoDeviceManager::Pause() {
  {
    std::lock_guard guard(threadLock_);
    if (paused_ || !scanThread_.joinable()) return;
  }
  OutputDebugStringA("WAITING TO PAUSE\r\n");
  {
    std::unique_lock lock(cycleLock_);
    const uint64_t seen = cycles_;
    cycleEnd_.wait(lock, [&] { return cycles_ != seen || stop_; });
  }
  OutputDebugStringA("DOING TO PAUSE\r\n");
  paused_ = true;
}

void OrvoDeviceManager::Reset() {
  std::map<int32_t, std::shared_ptr<Host>> discovered;
  std::map<uint64_t, std::shared_ptr<Host>> devices;
  {
    std::lock_guard guard(tableLock_);
    discovered.swap(discovered_);
    devices.swap(devices_);
    nextHandle_ = 0;
  }
}

void OrvoDeviceManager::ScanThread() {
  while (!stop_) {
    if (!paused_) {
      OutputDebugStringA("CYCLE STARTED\r\n");
      ScanCycle();
      {
        std::lock_guard guard(cycleLock_);
        ++cycles_;
      }
      cycleEnd_.notify_all();
      OutputDebugStringA("CYCLE ENDED\r\n");
    }
    OutputDebugStringA("DELAY STARTED\r\n");
    {
      std::unique_lock lock(delayLock_);
      delaying_ = true;
      win32::CurrentClock().WaitFor(lock, delayWake_, kScanDelay, [this] { return !delaying_ || stop_; });
      delaying_ = false;
    }
    OutputDebugStringA("DELAY ENDED\r\n");
  }
}

void OrvoDeviceManager::Discover() {
  std::string filter;
  {
    std::lock_guard guard(filterLock_);
    if (!EmulatorSwitch() && service_) filter_.clear();
    filter = filter_;
  }
  int32_t error = 0;
  // Service mode looks for USB recorders instead of Bluetooth ones.
  std::vector<Utils::ConnectionRecord> records;
  if (EmulatorSwitch()) records = Utils::FindSocketDevices(filter, Utils::kEmulator, &error, true);
  else if (service_) records = Utils::FindUsbDevices(filter, Utils::kUsb, &error);
  else records = Utils::FindSocketDevices(filter, Utils::kBluetooth, &error, false);
  for (const auto& record : records) {
    std::lock_guard guard(tableLock_);
    const bool known = std::any_of(discovered_.begin(), discovered_.end(),
                                   [&](const auto& entry) { return entry.second->Record() == record; });
    if (known) continue;
    auto host = std::make_shared<Host>(record);
    host->SetServiceMode(service_);
    discovered_.emplace(static_cast<int32_t>(discovered_.size()), std::move(host));
  }
}

void OrvoDeviceManager::ScanCycle() {
  Discover();
  ProbeSlots slots(kProbeSlots);
  std::vector<std::shared_ptr<Host>> hosts;
  {
    std::lock_guard guard(tableLock_);
    for (const auto& [index, host] : discovered_) hosts.push_back(host);
  }
  std::vector<std::thread> probes;
  for (const auto& host : hosts) {
    if (host->Opened()) continue;
    if (stop_) break;
    slots.Acquire();
    probes.emplace_back([this, host, &slots] {
      TryDevice(host);
      slots.Release();
    });
  }
  for (auto& probe : probes) probe.join();
}

void OrvoDeviceManager::TryDevice(const std::shared_ptr<Host>& host) {
  bool ok = false;
  if (scanMode_ == 1) {
    ok = true;
    host->MarkOpened();
  } else {
    ok = host->Open() == 0;
    if (!ok) {
      host->Close();
      win32::CurrentClock().SleepFor(kRetryPause);
      ok = host->Open() == 0;
    }
    host->Close();
  }
  if (ok) AddDevice(host);
}

void OrvoDeviceManager::AddDevice(const std::shared_ptr<Host>& host) {
  std::lock_guard guard(tableLock_);
  const uint64_t handle = nextHandle_++;
  host->SetMonitoring(&OrvoDeviceManager::OnMonitoring, this, handle);
  host->Announce();
  devices_[handle] = host;
}

std::shared_ptr<Host> OrvoDeviceManager::FindDevice(uint64_t handle) {
  std::lock_guard guard(tableLock_);
  const auto found = devices_.find(handle);
  return found == devices_.end() ? nullptr : found->second;
}

int32_t OrvoDeviceManager::Count() {
  std::lock_guard guard(tableLock_);
  return static_cast<int32_t>(devices_.size());
}

uint64_t OrvoDeviceManager::GetConnectionInfo(uint64_t handle, OrvoConnectionInfo* info) {
  std::lock_guard guard(tableLock_);
  if ((handle >> 32) != 0 || handle >= devices_.size()) return ORVO_CLASS_UNKNOWN_DEVICE;
  const auto found = devices_.find(handle);
  if (found == devices_.end()) return ORVO_CLASS_UNKNOWN_DEVICE;
  const Utils::ConnectionRecord& record = found->second->Record();
  std::memcpy(info->name, record.name, sizeof info->name);
  info->kind = static_cast<uint8_t>(record.kind);
  return 0;
}

void OrvoDeviceManager::SetCallback(OrvoMonitoringCallback callback, void* user) {
  std::lock_guard guard(callbackLock_);
  callback_ = callback;
  user_ = user;
}

void OrvoDeviceManager::SetFilter(const char* filter) {
  std::lock_guard guard(filterLock_);
  filter_ = (filter && *filter) ? filter : kDefaultFilter;
}

void OrvoDeviceManager::EnableServiceMode() {
  service_ = true;
  scanMode_ = 1;
}

void OrvoDeviceManager::OnMonitoring(const tagOrvoMonitoring* monitoring, void* context) {
  auto* self = static_cast<OrvoDeviceManager*>(context);
  OrvoMonitoringCallback callback;
  void* user;
  {
    std::lock_guard guard(self->callbackLock_);
    callback = self->callback_;
    user = self->user_;
  }
  if (!callback) return;
  intptr_t parameter = 0;
  // The records of codes 8, 9 and 27 live on this thread's stack for the call.
  OrvoSessionStatusChange session{};
  OrvoCanStartSessionEvent canStart{};
  OrvoFatSystemNotify fatSystem{};
  if (const auto* event = dynamic_cast<const Commands::EventDeviceConnectionResponse*>(monitoring->event)) {
    parameter = event->connected;
  } else if (const auto* status = dynamic_cast<const Commands::EventSessionStatusChanged*>(monitoring->event)) {
    session = {status->status, status->previousStatus, status->cause};
    parameter = reinterpret_cast<intptr_t>(&session);
  } else if (const auto* can = dynamic_cast<const Commands::EventCanStartSession*>(monitoring->event)) {
    canStart.canStart = can->canStart;
    canStart.reason = can->reason;
    canStart.session = can->session;
    parameter = reinterpret_cast<intptr_t>(&canStart);
  } else if (const auto* fat = dynamic_cast<const Commands::EventFatSystemNotifyResponse*>(monitoring->event)) {
    fatSystem = fat->content.Record();
    parameter = reinterpret_cast<intptr_t>(&fatSystem);
  }
  callback(monitoring->device, monitoring->code, parameter, user);
}

}  // namespace QZR::Orvo

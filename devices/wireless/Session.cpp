#include "devices/wireless/Session.h"

#include <cmath>
#include <cstring>

#include "devices/wireless/WirelessDevice.h"
#include "devices/wireless/ZentrDevice.h"
#include "win32/Message.h"
#include "win32/Time.h"

namespace QZR {
namespace {

constexpr uint64_t kAllReady = ~uint64_t{0};
constexpr int32_t kZentrRates[] = {300, 15, 15, 75, 75, 75};
constexpr int32_t kRingSeconds = 5;

bool SameSerial(const ZentrDeviceRecord& a, const ZentrDeviceRecord& b) {
  return std::memcmp(a.serialNumber, b.serialNumber, sizeof a.serialNumber) == 0;
}

}  // namespace

Session::Session(uint32_t callerThread, TransportFactory transports)
    : callerThread_(callerThread), transports_(std::move(transports)) {}

Session::~Session() {
  Stop();
  std::vector<std::shared_ptr<GenericDevice>> devices;
  {
    std::lock_guard guard(lock_);
    state_ = kCreated;
    readiness_ = 0;
    for (auto& [handle, entry] : devices_)
      if (entry.device) devices.push_back(entry.device);
  }
  for (auto& device : devices) device->Close();
  // Threads started by connection changes call back into this session: they
  // finish before it goes, and no later frame or status reaches it.
  for (auto& device : devices) {
    if (auto* zentr = dynamic_cast<ZentrDevice*>(device.get())) zentr->AwaitStatusThreads();
    device->SetCallbacks(nullptr, nullptr, nullptr);
  }
}

void Session::StoreDevice(const ZentrDeviceRecord& record) {
  std::lock_guard guard(lock_);
  stored_.push_back(record);
}

int32_t Session::StoredCount() const {
  std::lock_guard guard(lock_);
  return static_cast<int32_t>(stored_.size());
}

int32_t Session::GetStored(uint32_t index, ZentrDeviceRecord& out) const {
  std::lock_guard guard(lock_);
  if (index >= stored_.size()) return kIndexOutOfRange;
  out = stored_[index];
  return kSessionOk;
}

int32_t Session::FindStored(const char* serialNumber, ZentrDeviceRecord& out) const {
  std::lock_guard guard(lock_);
  for (const auto& record : stored_) {
    if (std::strncmp(record.serialNumber, serialNumber, sizeof record.serialNumber) != 0) continue;
    out = record;
    return kSessionOk;
  }
  return kNotFound;
}

void Session::AddDevice(const ZentrDeviceRecord& record, uint64_t handle) {
  // Only handles with a readiness bit are entered.
  if (handle >= kHandles) return;
  uint64_t found = handle;
  bool known = false;
  {
    std::lock_guard guard(lock_);
    for (const auto& [key, entry] : devices_) {
      if (!SameSerial(entry.record, record)) continue;
      found = key;
      known = true;
      break;
    }
    if (!known) {
      if (devices_.count(handle) || channelIndex_.count(handle)) return;
      devices_[handle] = DeviceEntry{handle, record, nullptr, false};
      channelIndex_[handle];
      return;
    }
  }
  if (found != handle) Exchange(found, handle);
}

void Session::Exchange(uint64_t a, uint64_t b) {
  if (a >= kHandles || b >= kHandles) return;
  std::lock_guard guard(lock_);
  DeviceEntry& second = devices_[b];
  second.handle = a;
  DeviceEntry& first = devices_[a];
  first.handle = b;
  std::swap(first, second);
}

void Session::SetMagnitudeUnit(uint64_t handle, int32_t unit) {
  std::lock_guard guard(lock_);
  const auto entry = devices_.find(handle);
  if (entry != devices_.end() && entry->second.device) entry->second.device->SetMagnitudeUnit(unit);
}

void Session::GetBattery(uint64_t handle, float& percent, float& volts) const {
  std::lock_guard guard(lock_);
  const auto entry = devices_.find(handle);
  if (entry == devices_.end() || !entry->second.device) return;
  percent = entry->second.device->Record().batteryPercent;
  volts = entry->second.device->Record().batteryVoltage;
}

int32_t Session::EnteredKind(uint64_t handle) const {
  std::lock_guard guard(lock_);
  const auto entry = devices_.find(handle);
  return entry == devices_.end() ? 0 : entry->second.record.kind;
}

std::shared_ptr<GenericDevice> Session::MakeDevice(const ZentrDeviceRecord& record, uint64_t handle) {
  auto transport = transports_ ? transports_(record) : nullptr;
  std::shared_ptr<GenericDevice> device;
  switch (record.kind) {
    case kKindZentr:
      device = std::make_shared<ZentrDevice>(transport, record);
      break;
    case kKindOther:
    case kKindVanth:
      device = std::make_shared<WirelessDevice>(transport, record);
      break;
    default:
      return nullptr;
  }
  device->SetHandle(handle);
  device->SetCallbacks([](GenericDevice* d, const FramePtr& f, void* user) { static_cast<Session*>(user)->OnFrame(d, f); },
                       [](GenericDevice* d, void* user) { static_cast<Session*>(user)->OnStatus(d); }, this);
  if (device->Open() != kDeviceOk) return nullptr;
  if (device->Connect(true) == kDeviceNotSynchronised) {
    device->Close();
    return nullptr;
  }
  return device;
}

int32_t Session::ConnectChannel(uint64_t handle, int32_t channel, int32_t& rate, uint64_t& key) {
  ZentrDeviceRecord record;
  bool create;
  {
    std::lock_guard guard(lock_);
    const auto entry = devices_.find(handle);
    if (entry == devices_.end()) return kNotFound;
    const auto& indices = channelIndex_[handle];
    if (indices.count(channel)) return kAlready;
    create = !entry->second.device;
    record = entry->second.record;
  }
  // Made and connected without the lock: its first frames reach OnFrame.
  if (create) {
    auto device = MakeDevice(record, handle);
    if (!device) return kCannotCreate;
    std::lock_guard guard(lock_);
    DeviceEntry& entry = devices_[handle];
    entry.device = std::move(device);
    entry.active = true;
    converters_.Create(handle);
  }
  std::lock_guard guard(lock_);
  const auto& device = devices_[handle].device;
  const bool zentr = device->GetKind() == kKindZentr;
  rate = zentr && channel >= 0 && channel < 6 ? kZentrRates[channel] : 0;
  key = channels_.size();
  // A rate-0 channel gets a ring that never holds a sample.
  auto ring = std::make_shared<CircularBuffer<float>>(static_cast<size_t>(rate) * kRingSeconds);
  channels_[key] = ChannelEntry{handle, key, channel, std::move(ring)};
  channelIndex_[handle][channel] = key;
  return kSessionOk;
}

int32_t Session::Start() {
  std::lock_guard guard(lock_);
  // A paused session keeps its worker: one worker only.
  if (state_ == kStarted || state_ == kResumed || (state_ == kPaused && worker_.joinable())) return kAlready;
  readiness_ = kAllReady;
  for (const auto& [handle, entry] : devices_)
    if (entry.active && !entry.device->Synchronised()) readiness_ &= ~(uint64_t{1} << handle);
  Discard();
  state_ = kStarted;
  if (worker_.joinable()) worker_.join();  // ended by an earlier Stop
  worker_ = std::thread(&Session::Work, this);
  return kSessionOk;
}

int32_t Session::Pause() {
  std::lock_guard guard(lock_);
  state_ = kPaused;
  Discard();
  return kSessionOk;
}

int32_t Session::Resume() {
  std::lock_guard guard(lock_);
  Discard();
  state_ = kResumed;
  return kSessionOk;
}

int32_t Session::Stop() {
  {
    std::lock_guard guard(lock_);
    state_ = kStopped;
    Discard();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  return kSessionOk;
}

void Session::Work() {
  std::unique_lock lock(lock_);
  while (state_ < kStopped) {
    std::vector<std::shared_ptr<GenericDevice>> devices;
    for (const auto& [handle, entry] : devices_)
      if (entry.active) devices.push_back(entry.device);
    lock.unlock();
    for (const auto& device : devices) device->Tick(100);
    lock.lock();
    win32::CurrentClock().WaitFor(lock, wake_, std::chrono::milliseconds(100), [this] { return state_ >= kStopped; });
  }
}

int32_t Session::Available(uint64_t key, int32_t& count) const {
  std::lock_guard guard(lock_);
  const auto channel = channels_.find(key);
  if (channel == channels_.end()) return kNotFound;
  count = static_cast<int32_t>(channel->second.ring->Count());
  return kSessionOk;
}

int32_t Session::GetData(uint64_t key, float* buffer, int32_t& count) {
  std::lock_guard guard(lock_);
  const auto channel = channels_.find(key);
  if (channel == channels_.end()) return kNotFound;
  count = count > 0 ? static_cast<int32_t>(channel->second.ring->Read(buffer, static_cast<size_t>(count))) : 0;
  return kSessionOk;
}

void Session::OnStatus(GenericDevice* device) {
  std::lock_guard guard(lock_);
  Post(device->Handle(), device->IsConnected() ? 2 : -1);
  Discard();
}

void Session::OnFrame(GenericDevice* device, const FramePtr& frame) {
  std::lock_guard guard(lock_);
  const uint64_t handle = device->Handle();
  const auto indices = channelIndex_.find(handle);
  if (handle >= kHandles || indices == channelIndex_.end() || indices->second.empty()) return;
  const uint64_t bit = uint64_t{1} << handle;
  readiness_ = device->Synchronised() ? readiness_ | bit : readiness_ & ~bit;
  if (device->GetKind() == kKindZentr) {
    if (readiness_ == kAllReady && previousReadiness_ != kAllReady) {
      if (Routed(state_)) Post(handle, 4);
      Discard();
    } else if (readiness_ != kAllReady && previousReadiness_ == kAllReady) {
      Discard();
      if (Routed(state_)) Post(handle, 3);
    }
    if ((state_ == kStarted || state_ == kResumed) && readiness_ == kAllReady && frame->status == kFrameValid)
      WriteChannels(handle, converters_.Convert(handle, *frame));
  }
  previousReadiness_ = readiness_;
}

void Session::WriteChannels(uint64_t handle, const ConvertedValues& v) {
  for (const auto& [index, key] : channelIndex_[handle]) {
    const float* values = nullptr;
    size_t count = 0;
    int32_t missing = 0;
    switch (index) {
      case 0:
        values = &v.primary, count = 1, missing = v.missingPrimary;
        break;
      case 1:
        values = v.conductance.data(), count = 3, missing = v.missingConductance;
        break;
      case 2:
        values = v.temperature.data(), count = 3, missing = v.missingTemperature;
        break;
      case 3:
      case 4:
      case 5:
        values = v.axes[index - 3].data(), count = 2, missing = v.missingThreeAxis;
        break;
      default:
        continue;
    }
    auto& ring = *channels_.at(key).ring;
    float target = std::nanf("");
    for (size_t i = 0; i < count && std::isnan(target); ++i) target = values[i];
    ring.FillGap(target, missing);
    for (size_t i = 0; i < count; ++i)
      if (!std::isnan(values[i])) ring.Write(values[i]);
  }
}

void Session::Discard() {
  for (auto& [key, channel] : channels_) channel.ring->Clear();
  converters_.ResetAll();
}

void Session::Post(uint64_t handle, int32_t code) const {
  PostThreadMessage(callerThread_, kStatusMessage, static_cast<WPARAM>(static_cast<uint32_t>(handle)),
                    static_cast<LPARAM>(code));
}

}  // namespace QZR

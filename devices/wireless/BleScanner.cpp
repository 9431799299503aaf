#include "devices/wireless/BleScanner.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "devices/wireless/DeviceEnumeration.h"
#include "devices/wireless/GenericDevice.h"
#include "io/BluetoothSource.h"
#include "win32/Time.h"

namespace QZR {

BleScanner::BleScanner() : watcher_(io::CurrentBluetoothSource().CreateAdvertisementWatcher()) {
  paired_ = EnumeratePairedBleDevices();
}

BleScanner::~BleScanner() { Stop(); }

void BleScanner::Start(int32_t kindMask) {
  {
    std::lock_guard guard(lock_);
    seen_.clear();
    if (purge_.joinable() || !watcher_ || watcher_->Started()) return;
    stop_ = false;
    kindMask_ = static_cast<uint16_t>(kindMask);
  }
  // The watcher's handler takes the lock: it starts and stops outside it.
  watcher_->Start([this](const io::BluetoothAdvertisement& advertisement) { OnAdvertisement(advertisement); });
  purge_ = std::thread([this] { PurgeSeenDevices(); });
}

void BleScanner::Stop() {
  if (!purge_.joinable()) return;
  watcher_->Stop();
  {
    std::lock_guard guard(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  purge_.join();
}

int32_t BleScanner::Count() const {
  std::lock_guard guard(lock_);
  return static_cast<int32_t>(seen_.size());
}

bool BleScanner::Item(uint32_t index, ZentrDeviceRecord& out) const {
  std::lock_guard guard(lock_);
  if (index >= seen_.size()) return false;
  out = std::next(seen_.begin(), index)->second;
  return true;
}

void BleScanner::OnAdvertisement(const io::BluetoothAdvertisement& advertisement) {
  const std::string name = advertisement.name.substr(0, 512);
  const auto paired = std::find_if(paired_.begin(), paired_.end(), [&](const ZentrDeviceRecord& record) {
    return record.linkType == 2 && name == record.name;
  });
  if (paired == paired_.end()) return;
  const uint32_t now = GetTickCount();
  std::lock_guard guard(lock_);
  const auto found = seen_.find(advertisement.address);
  if (found != seen_.end()) {
    ZentrDeviceRecord& entry = found->second;
    entry.advertisementInterval = static_cast<int32_t>(now - entry.lastSeenTick);
    entry.lastSeenTick = now;
    entry.rssi = advertisement.rssi;
    return;
  }
  const DeviceKind kind = DeviceKindFromName(name);
  if ((kind & kindMask_) == 0 && kindMask_ != 2) return;
  ZentrDeviceRecord record{};
  record.rssi = advertisement.rssi;
  record.lastSeenTick = now;
  record.linkType = 2;
  record.kind = kind;
  std::memcpy(record.deviceId, paired->deviceId, sizeof record.deviceId);
  const std::string serial = kind == kKindZentr ? "Ze" + name.substr(5) : name;
  CopyRecordText(record.serialNumber, sizeof record.serialNumber, serial);
  CopyRecordText(record.name, sizeof record.name, name);
  record.address = advertisement.address;
  const auto& data = advertisement.manufacturerData;
  std::copy_n(data.begin(), std::min(data.size(), sizeof record.manufacturerData), record.manufacturerData);
  seen_.emplace(advertisement.address, record);
}

void BleScanner::PurgeSeenDevices() {
  std::unique_lock lock(lock_);
  while (!stop_) {
    const uint32_t now = GetTickCount();
    std::erase_if(seen_, [&](const auto& entry) { return now - entry.second.lastSeenTick > kAgeLimitMs; });
    win32::CurrentClock().WaitFor(lock, wake_, kPurgePeriod, [this] { return stop_; });
  }
}

}  // namespace QZR

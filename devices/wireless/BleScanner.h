// A scanner of Bluetooth LE advertisements: it keeps the paired sensors
// heard advertising, by ascending address, with their signal strength,
// interval and manufacturer data, and drops those not heard for 20 s while
// it runs. Only advertisements whose name is a paired LE device's are
// recorded, and a new entry only when its kind passes the start's mask (2
// passes every kind). Without an advertisement watcher it reports nothing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "devices/wireless/ZentrDeviceRecord.h"
#include "io/BluetoothLowEnergy.h"

namespace QZR {

class BleScanner {
 public:
  static constexpr uint32_t kAgeLimitMs = 20000;
  static constexpr std::chrono::milliseconds kPurgePeriod{2000};

  BleScanner();
  ~BleScanner();
  BleScanner(const BleScanner&) = delete;
  BleScanner& operator=(const BleScanner&) = delete;

  // Empties the table; starts the watcher and the purge thread unless they run.
  void Start(int32_t kindMask);
  // Stops the watcher and ends the purge thread; the table keeps its entries.
  void Stop();
  int32_t Count() const;
  // The index-th entry by ascending address; false past the count.
  bool Item(uint32_t index, ZentrDeviceRecord& out) const;

 private:
  void OnAdvertisement(const io::BluetoothAdvertisement& advertisement);
  void PurgeSeenDevices();

  mutable std::mutex lock_;
  std::condition_variable wake_;
  bool stop_ = false;
  uint16_t kindMask_ = 0;
  std::thread purge_;
  std::vector<ZentrDeviceRecord> paired_;
  std::map<uint64_t, ZentrDeviceRecord> seen_;
  std::unique_ptr<io::BluetoothAdvertisementWatcher> watcher_;
};

}  // namespace QZR

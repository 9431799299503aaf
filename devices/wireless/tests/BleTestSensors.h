// Zentr sensors and Vanth devices on the simulated Bluetooth stack, for the
// wireless library's tests.
#pragma once

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "SteppedClock.h"
#include "devices/simulators/ZentrBleSensors.h"
#include "devices/wireless/WireluxApi.h"
#include "io/SimulatedBluetooth.h"

namespace zentrtest {

// A peripheral with the GATT layout of its kind, paired as an LE device.
inline io::SimulatedPeripheral BlePeripheral(uint64_t address, const std::string& name, bool vendor = false) {
  return sim::ZentrBlePeripheral(address, name, vendor);
}

// The record a scanner gives for an LE sensor.
inline ZentrDeviceRecord BleRecord(uint64_t address, const char* serial, int32_t kind = kZentrKindSensor) {
  ZentrDeviceRecord record{};
  record.linkType = kZentrLinkBluetoothLE;
  record.kind = kind;
  record.address = address;
  std::strcpy(record.serialNumber, serial);
  return record;
}

// A stepped clock that moves by itself, a second every real millisecond, so
// that the transport's one-second connection checks pass at once.
class RacingClock {
 public:
  RacingClock()
      : thread_([this] {
          while (!stop_) {
            clock_.Advance(std::chrono::seconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  ~RacingClock() {
    stop_ = true;
    thread_.join();
  }

 private:
  testsupport::SteppedClock clock_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace zentrtest

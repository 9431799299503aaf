// Zentr sensors and Vanth devices on the simulated Bluetooth stack, for the
// wireless library's tests.
#pragma once

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "SteppedClock.h"
#include "devices/wireless/WireluxApi.h"
#include "io/SimulatedBluetooth.h"

namespace zentrtest {

inline const std::string kBluetoothBase = "-0000-1000-8000-00805f9b34fb";
inline const std::string kVendorBase = "-4202-eba1-ed11-5e727adcdef0";

// A peripheral with the GATT layout of its kind (the Zentr standard set
// unless vendor), paired as an LE device.
inline io::SimulatedPeripheral BlePeripheral(uint64_t address, const std::string& name, bool vendor = false) {
  io::SimulatedPeripheral p;
  p.address = address;
  p.name = name;
  if (name.rfind("Vanth", 0) == 0) {
    p.service = "00001855" + kVendorBase;
    p.dataCharacteristic = "00002b0a" + kVendorBase;
    p.commandCharacteristic = "00002b0b" + kVendorBase;
    p.descriptor = "00002902" + kVendorBase;
  } else {
    const std::string& base = vendor ? kVendorBase : kBluetoothBase;
    p.service = (vendor ? "0200180d" : "00001854") + base;
    p.dataCharacteristic = (vendor ? "02002b08" : "00002b08") + base;
    p.commandCharacteristic = (vendor ? "02002b09" : "00002b09") + base;
    p.descriptor = "00002902" + kBluetoothBase;
  }
  return p;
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

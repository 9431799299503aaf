// Serial ports and Bluetooth devices as a test wants them, installed in
// place of udev and BlueZ for the test's lifetime.
#pragma once

#include <optional>
#include <vector>

#include "io/BluetoothSource.h"
#include "io/SerialPortSource.h"

namespace live_test {

class FakePortSources final : public io::SerialPortSource, public io::BluetoothSource {
 public:
  FakePortSources() {
    io::SetSerialPortSource(this);
    io::SetBluetoothSource(this);
  }
  ~FakePortSources() override {
    io::SetSerialPortSource(nullptr);
    io::SetBluetoothSource(nullptr);
  }
  FakePortSources(const FakePortSources&) = delete;
  FakePortSources& operator=(const FakePortSources&) = delete;

  // A present port; Bluetooth ones also get a link of the paired device.
  void AddPort(const std::u16string& portName, bool bluetooth) {
    ports->push_back({portName, u"Communications Port"});
    if (bluetooth) links.push_back({u"BTHENUM_0011223344AA_C00000001", portName});
  }

  std::optional<std::vector<io::PresentSerialPort>> ports = std::vector<io::PresentSerialPort>{};
  std::vector<uint64_t> devices{0x0011223344AAull};
  std::vector<io::BluetoothSerialLink> links;

  std::optional<std::vector<io::PresentSerialPort>> PresentPorts() override { return ports; }
  std::vector<uint64_t> AuthenticatedDevices() override { return devices; }
  std::vector<io::BluetoothSerialLink> SerialLinks() override { return links; }
};

}  // namespace live_test

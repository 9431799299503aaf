// The live encoder control's settings in the (private) registry of a test:
// where it looks for encoders on the network, and that it finds no serial
// port of the machine the test runs on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io/SerialPortSource.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace testsupport {

inline void WriteLiveSetting(const char16_t* name, const BYTE* value, DWORD size, DWORD type) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Veltrane\\QZRLive\\Settings", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueEx(key, name, 0, type, value, size);
  RegCloseKey(key);
}
inline void WriteLiveSetting(const char16_t* name, uint32_t value) {
  WriteLiveSetting(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
}
inline void WriteLiveSetting(const char16_t* name, const std::u16string& value) {
  WriteLiveSetting(name, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)), REG_SZ);
}

// The control scans count consecutive TCP ports from firstPort on the
// loopback address.
inline void UseLoopbackEncoders(uint32_t firstPort, uint32_t count) {
  WriteLiveSetting(u"DefaultTCPPort", firstPort);
  WriteLiveSetting(u"PortScanCount", count);
  WriteLiveSetting(u"DefaultConnectionHostname", u"127.0.0.1");
}

// While it lives, the machine has no serial ports: an autodetection finds
// only the test's own encoders, instead of probing a real port with nothing
// behind it for the whole detection time.
class NoMachineSerialPorts final : public io::SerialPortSource {
 public:
  NoMachineSerialPorts() { io::SetSerialPortSource(this); }
  ~NoMachineSerialPorts() override { io::SetSerialPortSource(nullptr); }
  NoMachineSerialPorts(const NoMachineSerialPorts&) = delete;
  NoMachineSerialPorts& operator=(const NoMachineSerialPorts&) = delete;

  std::optional<std::vector<io::PresentSerialPort>> PresentPorts() override {
    return std::vector<io::PresentSerialPort>{};
  }
};

// While it lives, the machine's serial ports are an encoder simulator's
// pseudo-terminal alone, mapped as COM3 (or the port named): the detection
// probes no real port.
class SimulatorPortOnly final : public io::SerialPortSource {
 public:
  explicit SimulatorPortOnly(std::u16string port = u"COM3") : port_(std::move(port)) { io::SetSerialPortSource(this); }
  ~SimulatorPortOnly() override { io::SetSerialPortSource(nullptr); }
  SimulatorPortOnly(const SimulatorPortOnly&) = delete;
  SimulatorPortOnly& operator=(const SimulatorPortOnly&) = delete;

  std::optional<std::vector<io::PresentSerialPort>> PresentPorts() override {
    return std::vector<io::PresentSerialPort>{{port_, u"Communications Port"}};
  }

 private:
  std::u16string port_;
};

}  // namespace testsupport

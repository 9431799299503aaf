#include "devices/wireless/SerialComm.h"

#include <chrono>

#include "io/ComPortMap.h"
#include "win32/Utf.h"

namespace QZR {
namespace {

std::string PortPath(const std::u16string& id) {
  if (auto path = io::ComPortPath(id)) return *path;
  const std::string name = win32::ToUtf8(id);
  return name.rfind('/', 0) == 0 ? name : "/dev/" + name;
}

}  // namespace

int32_t SerialComm::SetSerialParameters(const SerialParameters& parameters) {
  parameters_ = parameters;
  return 0;
}

int32_t SerialComm::Open() {
  if (device_.IsOpen()) return 0;
  if (parameters_.deviceId.empty() || !device_.Open(PortPath(parameters_.deviceId))) return 2;
  DCB settings;
  settings.BaudRate = static_cast<DWORD>(parameters_.baudRate);
  settings.ByteSize = static_cast<BYTE>(parameters_.dataBits);
  settings.Parity = static_cast<BYTE>(parameters_.parity);
  settings.StopBits = static_cast<BYTE>(parameters_.stopBits);
  // A port that cannot take the settings stays open, as the link reports.
  if (!device_.Apply(settings)) return 2;
  stop_ = false;
  reader_ = std::thread(&SerialComm::Read, this);
  return 0;
}

int32_t SerialComm::Close() {
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  device_.Close();
  return 0;
}

void SerialComm::Read() {
  uint8_t buffer[2048];
  while (!stop_) {
    const long n = device_.Read(buffer, sizeof buffer);
    if (n > 0) {
      if (dataCallback) dataCallback(this, buffer, static_cast<int32_t>(n), userData);
      continue;
    }
    // The port reads without waiting; the pause paces the polling of the
    // line, not any time the library keeps.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace QZR

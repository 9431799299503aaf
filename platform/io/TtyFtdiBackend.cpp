#include "io/TtyFtdiBackend.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "io/SerialDevice.h"

namespace io {
namespace {

constexpr const char* kVariable = "AURELON_FTDI_TTYS";

struct Listed {
  std::string description;
  std::string path;
};

std::vector<Listed> ListedTtys(const char* text) {
  std::vector<Listed> listed;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    const std::string_view entry = rest.substr(0, end);
    const size_t equals = entry.find('=');
    if (equals != std::string_view::npos) listed.push_back({std::string(entry.substr(0, equals)), std::string(entry.substr(equals + 1))});
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return listed;
}

class TtyDevice final : public FtdiDevice {
 public:
  bool Open(const std::string& path) { return line_.Open(path) && line_.Apply(settings_); }

  // An empty queue of a line whose other end hung up is a failure, as a
  // converter pulled from its port gives.
  long RxQueue() override {
    const long queued = line_.QueueLength();
    return queued == 0 && line_.HungUp() ? -1 : queued;
  }
  // An empty line is waited on; bytes still queued are looked at again
  // after the latency a converter would add.
  void WaitForArrival(int ms) override {
    if (line_.QueueLength() == 0) return line_.WaitReadable(ms);
    FtdiDevice::WaitForArrival(ms);
  }
  // Nothing to read from a line whose other end hung up is a failed read,
  // as a converter pulled from its port gives.
  long Read(uint8_t* buffer, size_t count) override {
    const long got = line_.Read(buffer, count);
    return got == 0 && count > 0 && line_.HungUp() ? -1 : got;
  }
  long Write(const uint8_t* bytes, size_t count) override { return line_.Write(bytes, count); }
  bool Purge(bool rx, bool tx) override { return !(rx || tx) || line_.Purge(); }
  bool SetLatencyTimer(int) override { return true; }
  bool SetTimeouts(int, int) override { return true; }
  // What was sent still reaches the other end; what waits to be read goes.
  bool Reset() override {
    uint8_t scratch[256];
    long got = 0;
    while ((got = line_.Read(scratch, sizeof scratch)) > 0) {
    }
    return got == 0;
  }
  bool SetBaudRate(int baud) override {
    settings_.BaudRate = static_cast<DWORD>(baud);
    return line_.Apply(settings_);
  }
  bool SetDataCharacteristics(int bits, int stopBits, int parity) override {
    settings_.ByteSize = static_cast<BYTE>(bits);
    settings_.StopBits = stopBits == FT_STOP_BITS_2 ? TWOSTOPBITS : ONESTOPBIT;
    settings_.Parity = static_cast<BYTE>(parity);
    return line_.Apply(settings_);
  }
  bool SetFlowControl(int mode, uint8_t xon, uint8_t xoff) override {
    settings_.fOutX = settings_.fInX = mode == FT_FLOW_XON_XOFF;
    settings_.XonChar = static_cast<char>(xon);
    settings_.XoffChar = static_cast<char>(xoff);
    return line_.Apply(settings_);
  }

 private:
  SerialDevice line_;
  DCB settings_;
};

class TtyFtdiDriver final : public FtdiBackend {
 public:
  int DeviceCount() override { return static_cast<int>(Current().size()); }
  std::optional<FtdiDeviceInfo> Info(int index) override {
    const std::vector<Listed> listed = Current();
    if (index < 0 || index >= static_cast<int>(listed.size())) return std::nullopt;
    FtdiDeviceInfo info;
    info.id = 0x04036001;
    info.serialNumber = "TTY" + std::to_string(index);
    info.description = listed[index].description;
    return info;
  }
  std::unique_ptr<FtdiDevice> Open(int index) override {
    const std::vector<Listed> listed = Current();
    if (index < 0 || index >= static_cast<int>(listed.size())) return nullptr;
    auto device = std::make_unique<TtyDevice>();
    return device->Open(listed[index].path) ? std::move(device) : nullptr;
  }

 private:
  // The setting as it is now: tests and simulators change it while running.
  static std::vector<Listed> Current() {
    const char* text = std::getenv(kVariable);
    return text ? ListedTtys(text) : std::vector<Listed>{};
  }
};

}  // namespace

FtdiBackend* TtyFtdiBackend() {
  static TtyFtdiDriver backend;
  return std::getenv(kVariable) ? &backend : nullptr;
}

}  // namespace io

#include "io/TtyFtdiBackend.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "io/NamedPaths.h"
#include "io/SerialDevice.h"

namespace io {
namespace {

constexpr const char* kVariable = "AURELON_FTDI_TTYS";

// A converter's description, and the USB ids it reports: "@VVVV:PPPP" at
// the end of a listed name gives them in hexadecimal (a unit that a driver
// looks for by its ids, "QZ-USB@0403:FF20"); without them it is a plain
// FT232R converter.
struct Listed {
  std::string description;
  uint32_t id = 0x04036001;
  std::string path;
};

// Four hexadecimal digits of "VVVV:PPPP" from `at`.
std::optional<uint32_t> HexWord(std::string_view text, size_t at) {
  uint32_t word = 0;
  const char* end = text.data() + at + 4;
  const auto [stop, error] = std::from_chars(text.data() + at, end, word, 16);
  if (error != std::errc() || stop != end) return std::nullopt;
  return word;
}

std::optional<uint32_t> HexIds(std::string_view text) {
  if (text.size() != 9 || text[4] != ':') return std::nullopt;
  const auto vendor = HexWord(text, 0), product = HexWord(text, 5);
  if (!vendor || !product) return std::nullopt;
  return *vendor << 16 | *product;
}

Listed ListedOf(const NamedPath& entry) {
  Listed listed{entry.name, 0x04036001, entry.path};
  const size_t at = entry.name.rfind('@');
  if (at == std::string::npos) return listed;
  if (const auto id = HexIds(std::string_view(entry.name).substr(at + 1))) {
    listed.description = entry.name.substr(0, at);
    listed.id = *id;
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
    info.id = listed[index].id;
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
  static std::vector<Listed> Current() {
    std::vector<Listed> listed;
    for (const NamedPath& entry : NamedPathsOf(kVariable)) listed.push_back(ListedOf(entry));
    return listed;
  }
};

}  // namespace

FtdiBackend* TtyFtdiBackend() {
  static TtyFtdiDriver backend;
  return std::getenv(kVariable) ? &backend : nullptr;
}

}  // namespace io

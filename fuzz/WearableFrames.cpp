// Bytes from a wearable recorder: the frame decoder and the handling of
// every package it yields (stream packets, answers and events made into
// objects, heartbeats, unknown types), in blocks of the sizes a link reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "devices/wearable/link/LinkEngine.h"

namespace {

// A link that opens and takes every write, so that the engine decodes.
class SilentLink : public QZR::Utils::IComm {
 public:
  bool Initialize() override { return true; }
  int32_t Write(const uint8_t*, int32_t) override { return 0; }
  int32_t Open() override {
    open_ = true;
    return 0;
  }
  bool IsOpen() const override { return open_; }
  int32_t Close() override {
    open_ = false;
    return 0;
  }

 private:
  bool open_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = [] {
    QZR::Orvo::LinkEngine::SetTransportFactoryForTesting([](int32_t) { return std::make_unique<SilentLink>(); });
    return true;
  }();
  (void)installed;
  QZR::Orvo::LinkEngine engine;
  QZR::Orvo::LinkEngine::Callbacks callbacks;
  callbacks.event = [](std::shared_ptr<QZR::Orvo::Commands::CommandResponse> event) { event->ToText(); };
  callbacks.streamHeader = [](const QZR::Orvo::Protocol::StreamHeader&) {};
  callbacks.heartbeat = [] {};
  engine.SetCallbacks(std::move(callbacks));
  engine.OpenLink(QZR::Utils::ConnectionRecord{});
  // A request waits, so that answers are offered to it too.
  auto pending = engine.Pending().Register("GetDeviceInfo");
  size_t offset = 0;
  while (offset < size) {
    const size_t block = std::min<size_t>(size - offset, 1 + data[offset] % 512);
    engine.OnReceive(data + offset, static_cast<int32_t>(block));
    offset += block;
  }
  return 0;
}

// One second of a streaming wearable recorder (2048 stream packets) carried
// by the USB transport's reader from the fake converter into the link, which
// decodes the frames: the reader sleeps on the receive-character event and
// reads at most 512 bytes at a time. Against a bare loop that reads the same
// bytes from the fake unit in the same blocks. Reported: the ratio and the
// share of the real-time second the USB path spends (all its threads).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "SideBySide.h"
#include "devices/wearable/link/LinkEngine.h"
#include "devices/wearable/transport/FTDI.h"
#include "io/FakeFtdi.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes OneSecond() {
  Bytes bytes;
  for (int i = 0; i < 2048; ++i) {
    const Bytes payload = {static_cast<uint8_t>(0xC0 | (i >> 8)), static_cast<uint8_t>(i), 0x12, 0x34, 0x56, 0x78};
    QZR::Utils::AnyBlob<char> frame;
    QZR::Protocol::Encode('B', payload.data(), static_cast<int32_t>(payload.size()), frame);
    bytes.insert(bytes.end(), frame.data(), frame.data() + frame.length());
  }
  return bytes;
}

class SilentLink : public QZR::Utils::IComm {
 public:
  bool Initialize() override { return true; }
  int32_t Write(const uint8_t*, int32_t) override { return 0; }
  int32_t Open() override { return 0; }
  bool IsOpen() const override { return true; }
  int32_t Close() override { return 0; }
};

// The USB reader feeding a link engine, and a count of what it delivered.
struct UsbPath {
  UsbPath() {
    backend.Add(unit);
    io::SetFtdiBackend(&backend);
    QZR::Orvo::LinkEngine::SetTransportFactoryForTesting([](int32_t) { return std::make_unique<SilentLink>(); });
    engine.OpenLink(QZR::Utils::ConnectionRecord{});
    QZR::Utils::ConnectionRecord record;
    record.kind = QZR::Utils::kUsb;
    transport.SetRecord(record);
    transport.SetCallbacks(this, &UsbPath::OnBytes, nullptr);
    transport.Open();
  }
  ~UsbPath() {
    transport.Close();
    io::SetFtdiBackend(nullptr);
  }
  static void OnBytes(void* context, const uint8_t* bytes, int32_t count) {
    auto* self = static_cast<UsbPath*>(context);
    self->engine.OnReceive(bytes, count);
    self->delivered += static_cast<size_t>(count);
    self->delivered.notify_one();
  }
  void Carry(const Bytes& bytes) {
    const size_t target = delivered + bytes.size();
    unit->Push(bytes.data(), bytes.size());
    // The caller sleeps while the reader works, so the CPU time is the path's.
    for (size_t now = delivered; now < target; now = delivered) delivered.wait(now);
  }

  io::FakeFtdiBackend backend;
  std::shared_ptr<io::FakeFtdiUnit> unit =
      std::make_shared<io::FakeFtdiUnit>(io::FtdiDeviceInfo{0x04036001, "B1", "Orvo Bench"});
  QZR::Orvo::LinkEngine engine;
  QZR::Utils::FTDI transport;
  std::atomic<size_t> delivered{0};
};

void BM_WearableUsbReaderOneSecond(benchmark::State& state) {
  const Bytes second = OneSecond();
  UsbPath path;
  io::FakeFtdiUnit bareUnit(io::FtdiDeviceInfo{});
  uint8_t block[QZR::Utils::FTDI::kReadBlock];
  side_by_side::Compare(
      state, [] {}, [&] { path.Carry(second); },
      [&] {
        bareUnit.Push(second.data(), second.size());
        uint64_t sum = 0;
        for (long got; (got = bareUnit.TakeInto(block, sizeof block)) > 0;) sum += block[got - 1];
        benchmark::DoNotOptimize(sum);
      });
  state.counters["share_of_realtime_second"] = state.counters["layer_cpu_ms"] / 1000.0;
  state.counters["bytes_per_second_of_stream"] = static_cast<double>(second.size());
}
BENCHMARK(BM_WearableUsbReaderOneSecond)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

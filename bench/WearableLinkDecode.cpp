// One second of a streaming wearable recorder (2048 stream packets, a few
// answers and events, a heartbeat) through the link's decoder and package
// handling, in the 512-byte blocks its reader takes, against a bare
// unescaping loop over the same bytes. Reported: the ratio, the share of
// the real-time second the link spends, and heap allocations per package.
// The floor unescapes alone: it leaves out the packages' checks and their
// handling.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "devices/wearable/link/LinkEngine.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

using Bytes = std::vector<uint8_t>;

void AppendFrame(Bytes& out, uint8_t type, const Bytes& payload) {
  QZR::Utils::AnyBlob<char> frame;
  QZR::Protocol::Encode(type, payload.data(), static_cast<int32_t>(payload.size()), frame);
  out.insert(out.end(), frame.data(), frame.data() + frame.length());
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

struct Recording {
  Bytes bytes;
  size_t packages = 0;
};

Recording OneSecond() {
  Recording recording;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> sample(-32768, 32767);
  for (int i = 0; i < 2048; ++i) {
    const auto a = static_cast<uint16_t>(sample(random)), b = static_cast<uint16_t>(sample(random));
    const int sequence = i % 16384;
    AppendFrame(recording.bytes, 'B',
                {static_cast<uint8_t>(0xC0 | (sequence >> 8)), static_cast<uint8_t>(sequence), static_cast<uint8_t>(a >> 8),
                 static_cast<uint8_t>(a), static_cast<uint8_t>(b >> 8), static_cast<uint8_t>(b)});
    ++recording.packages;
    if (i % 512 == 0) {
      AppendFrame(recording.bytes, 'A', Text(R"({"Content":{"Status":"Ready"},"ID":"GetDeviceStatus","Status":0})"));
      AppendFrame(recording.bytes, 'E', Text(R"({"Content":{"Status":"Busy"},"ID":"DeviceStatusChanged"})"));
      recording.packages += 2;
    }
  }
  AppendFrame(recording.bytes, 'H', {0});
  ++recording.packages;
  return recording;
}

class SilentLink : public QZR::Utils::IComm {
 public:
  bool Initialize() override { return true; }
  int32_t Write(const uint8_t*, int32_t) override { return 0; }
  int32_t Open() override { return 0; }
  bool IsOpen() const override { return true; }
  int32_t Close() override { return 0; }
};

// The link's handling of every block; the stream headers are summed so
// that nothing is optimised away.
struct Link {
  Link() {
    QZR::Orvo::LinkEngine::SetTransportFactoryForTesting([](int32_t) { return std::make_unique<SilentLink>(); });
    QZR::Orvo::LinkEngine::Callbacks callbacks;
    callbacks.streamHeader = [this](const QZR::Orvo::Protocol::StreamHeader& header) {
      sum += header.a + header.b;
      ++headers;
    };
    callbacks.event = [this](std::shared_ptr<QZR::Orvo::Commands::CommandResponse>) { ++events; };
    engine.SetCallbacks(std::move(callbacks));
    engine.OpenLink(QZR::Utils::ConnectionRecord{});
  }
  void Run(const Bytes& bytes) {
    for (size_t offset = 0; offset < bytes.size(); offset += 512)
      engine.OnReceive(bytes.data() + offset, static_cast<int32_t>(std::min<size_t>(512, bytes.size() - offset)));
  }
  QZR::Orvo::LinkEngine engine;
  int64_t sum = 0;
  int64_t headers = 0;
  int events = 0;
};

// The least any decoder does: find frames and undo the escapes.
int64_t BareUnescape(const Bytes& bytes, std::vector<uint8_t>& buffer) {
  int64_t sum = 0;
  bool escape = false;
  buffer.clear();
  for (const uint8_t byte : bytes) {
    if (byte == 0xC0) {
      if (!buffer.empty()) sum += buffer[buffer.size() / 2];
      buffer.clear();
    } else if (byte == 0xDB) {
      escape = true;
    } else {
      buffer.push_back(escape ? (byte == 0xDC ? 0xC0 : 0xDB) : byte);
      escape = false;
    }
  }
  return sum;
}

void BM_WearableOneSecond(benchmark::State& state) {
  const Recording recording = OneSecond();
  Link link;
  std::vector<uint8_t> buffer;
  buffer.reserve(65536);
  int64_t bare = 0;
  side_by_side::Compare(
      state, [] {}, [&] { link.Run(recording.bytes); }, [&] { bare += BareUnescape(recording.bytes, buffer); });
  benchmark::DoNotOptimize(bare);
  benchmark::DoNotOptimize(link.sum);
  state.counters["share_of_realtime_second"] = state.counters["layer_cpu_ms"] / 1000.0;
  const uint64_t before = g_allocations;
  const int64_t headersBefore = link.headers;
  link.Run(recording.bytes);
  state.counters["stream_headers_per_second"] = static_cast<double>(link.headers - headersBefore);
  state.counters["allocations_per_package"] =
      static_cast<double>(g_allocations - before) / static_cast<double>(recording.packages);
  state.counters["packages"] = static_cast<double>(recording.packages);
  state.counters["bytes"] = static_cast<double>(recording.bytes.size());
}
BENCHMARK(BM_WearableOneSecond)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

// One second of a streaming wearable recorder (2048 stream packets of two
// channels) through the whole receive path: frame decoding, the stream
// parser and the acquisition context, which converts each sample and writes
// it into its channel's ring, against a bare loop that converts the same
// samples into an array. Reported: the ratio, the share of the real-time
// second the receive path spends, and heap allocations per package.
// The floor converts alone: it leaves out the frames' decoding and the rings.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "SideBySide.h"
#include "devices/wearable/acquisition/AcqContext.h"
#include "devices/wearable/commands/SessionEvents.h"
#include "devices/wearable/commands/StreamingCommands.h"
#include "devices/wearable/link/LinkEngine.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

using Bytes = std::vector<uint8_t>;

struct Second {
  Bytes bytes;
  std::vector<int16_t> a, b;
};

Second OneSecond() {
  Second second;
  std::mt19937 random(11);
  std::uniform_int_distribution<int> sample(-32768, 32767);
  for (int i = 0; i < 2048; ++i) {
    const auto a = static_cast<int16_t>(sample(random)), b = static_cast<int16_t>(sample(random));
    second.a.push_back(a);
    second.b.push_back(b);
    const Bytes payload = {static_cast<uint8_t>(0xC0 | (i >> 8)), static_cast<uint8_t>(i),
                           static_cast<uint8_t>(static_cast<uint16_t>(a) >> 8), static_cast<uint8_t>(a),
                           static_cast<uint8_t>(static_cast<uint16_t>(b) >> 8), static_cast<uint8_t>(b)};
    QZR::Utils::AnyBlob<char> frame;
    QZR::Protocol::Encode('B', payload.data(), static_cast<int32_t>(payload.size()), frame);
    second.bytes.insert(second.bytes.end(), frame.data(), frame.data() + frame.length());
  }
  return second;
}

class SilentLink : public QZR::Utils::IComm {
 public:
  bool Initialize() override { return true; }
  int32_t Write(const uint8_t*, int32_t) override { return 0; }
  int32_t Open() override { return 0; }
  bool IsOpen() const override { return true; }
  int32_t Close() override { return 0; }
};

QZR::Orvo::Commands::EventChannelStatusChangedResponse Plugged(int32_t channel, uint16_t id) {
  QZR::Orvo::Commands::EventChannelStatusChangedResponse event;
  event.record = {channel, 1, id, 0};
  return event;
}

// The engine hands every stream header to a running context with an EMG
// sensor on A and a pressure sensor on B.
struct ReceivePath {
  ReceivePath() {
    QZR::Orvo::LinkEngine::SetTransportFactoryForTesting([](int32_t) { return std::make_unique<SilentLink>(); });
    context.SetOwner(this);
    context.SetCallback([](int32_t, int32_t, void*) {});
    context.Configure(true);
    context.Start();
    context.OnMessage(Plugged(0, 1000));
    context.OnMessage(Plugged(1, 1001));
    QZR::Orvo::LinkEngine::Callbacks callbacks;
    callbacks.streamHeader = [this](const QZR::Orvo::Protocol::StreamHeader& header) { context.OnStreamHeader(header); };
    engine.SetCallbacks(std::move(callbacks));
    engine.OpenLink(QZR::Utils::ConnectionRecord{});
  }
  void Run(const Bytes& bytes) {
    for (size_t offset = 0; offset < bytes.size(); offset += 512)
      engine.OnReceive(bytes.data() + offset, static_cast<int32_t>(std::min<size_t>(512, bytes.size() - offset)));
  }
  QZR::Orvo::ACQ::AcqContext context;
  QZR::Orvo::LinkEngine engine;
};

// The least a receiver does: each sample converted into its channel's array.
void BareConvert(const Second& second, std::vector<float>& a, std::vector<float>& b) {
  for (size_t i = 0; i < second.a.size(); ++i) {
    a[i] = static_cast<float>(second.a[i]) * 0.19073f;
    b[i] = static_cast<float>(second.b[i]) * 76.294f / 1000000.0f;
  }
}

void BM_WearableReceiveOneSecond(benchmark::State& state) {
  const Second second = OneSecond();
  ReceivePath path;
  std::vector<float> a(second.a.size()), b(second.b.size());
  // Each run starts the numbering again: a session pause before it makes
  // that jump an expected one, so no gap is filled.
  QZR::Orvo::Commands::EventSessionStatusChanged paused;
  paused.status = 4;
  const auto restart = [&] {
    path.context.Flush();
    path.context.OnMessage(paused);
  };
  side_by_side::Compare(
      state, restart, [&] { path.Run(second.bytes); },
      [&] {
        BareConvert(second, a, b);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
      });
  state.counters["share_of_realtime_second"] = state.counters["layer_cpu_ms"] / 1000.0;
  restart();
  const uint64_t before = g_allocations;
  path.Run(second.bytes);
  uint32_t stored = 0;
  path.context.Available(0, &stored);
  state.counters["values_stored_per_channel"] = stored;
  state.counters["allocations_per_package"] = static_cast<double>(g_allocations - before) / 2048.0;
}
BENCHMARK(BM_WearableReceiveOneSecond)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

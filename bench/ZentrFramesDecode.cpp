// One second of four streaming Zentr sensors (1200 frames) from the bytes
// their links deliver, in 20-byte notifications, through each device's
// protocol, the session's rate converters and into the channel rings (read
// out again as the caller polls), against a bare checksum-and-copy of the
// same bytes. Reported: the ratio, the share of the real-time second the
// library spends, and heap allocations per frame.
// The floor checks and copies alone: it leaves out the rate converters and the
// rings.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "SideBySide.h"
#include "devices/simulators/ZentrSensorFrames.h"
#include "devices/wireless/Session.h"
#include "devices/wireless/ZentrKeyTable.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

constexpr int kSensors = 4;
constexpr size_t kNotification = 20;
constexpr int kSeconds = 64;  // more than the iterations, so every one is fresh

class BenchLink final : public QZR::CommunicationInterface {
 public:
  BenchLink() : CommunicationInterface(2) {}
  bool SetNotifications(bool enable) override { return notificationsEnabled = streaming = enable; }
  int32_t Open() override { return open = true, 0; }
  int32_t Close() override { return open = false, 0; }
  bool IsConnected() override { return open; }
  // Switched on after the device has installed its callbacks.
  std::atomic<bool> streaming{false};
  std::atomic<bool> open{false};
  void Send(const uint8_t* bytes, size_t count) {
    for (size_t at = 0; at < count; at += kNotification)
      dataCallback(this, bytes + at, static_cast<int32_t>(std::min(kNotification, count - at)), userData);
  }
};

struct Sensor {
  explicit Sensor(int i) : frames(sim::ZentrSensorSettings{.identifier = "Ze00000" + std::to_string(i)}) {}
  sim::ZentrSensorFrames frames;
  std::shared_ptr<BenchLink> link = std::make_shared<BenchLink>();
  std::vector<uint8_t> stream;  // kSeconds seconds of frames
};

// Four sensors in a started session, every channel connected.
struct Library {
  Library() : session(0, [this](const ZentrDeviceRecord& r) { return sensors[r.serialNumber[7] - '0']->link; }) {
    const sim::ZentrSensorSettings settings;
    std::string keys;
    for (int i = 0; i < 8; ++i) keys += std::to_string(40 + i) + " 1\n";
    char line[32];
    std::snprintf(line, sizeof line, "%x %x\n", settings.keyIndex, settings.key);
    QZR::ZentrKeyTable::Library().Parse(keys + line);
    for (int i = 0; i < kSensors; ++i) {
      sensors.push_back(std::make_unique<Sensor>(i));
      ZentrDeviceRecord record{};
      record.kind = 4;
      record.linkType = 2;
      std::snprintf(record.serialNumber, sizeof record.serialNumber, "Ze00000%d", i);
      session.AddDevice(record, static_cast<uint64_t>(i));
      for (int channel = 0; channel < 6; ++channel) Connect(i, channel);
      sensors[i]->stream = sensors[i]->frames.Frames(300u * kSeconds);
    }
    session.Start();
  }
  void Connect(int sensor, int channel) {
    int32_t rate;
    uint64_t key;
    auto done = std::async(std::launch::async, [&] { return session.ConnectChannel(sensor, channel, rate, key); });
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      const auto frame = sensors[sensor]->frames.Frames(1);
      if (sensors[sensor]->link->streaming) sensors[sensor]->link->Send(frame.data(), frame.size());
      std::this_thread::yield();
    }
    keys.push_back(key);
  }
  // The next second of every sensor, then every ring read out.
  void RunSecond() {
    const size_t bytes = 300 * 8;
    for (auto& sensor : sensors) sensor->link->Send(sensor->stream.data() + second * bytes, bytes);
    second = (second + 1) % kSeconds;
    for (const uint64_t key : keys) {
      int32_t n = static_cast<int32_t>(out.size());
      session.GetData(key, out.data(), n);
      values += n;
    }
  }
  std::vector<std::unique_ptr<Sensor>> sensors;
  std::vector<uint64_t> keys;
  QZR::Session session;
  std::vector<float> out = std::vector<float>(2048);
  size_t second = 0;
  int64_t values = 0;
};

// The least any receiver does: check each frame's sum and copy it out.
int64_t BareChecksumCopy(const std::vector<const uint8_t*>& streams, size_t bytes, std::vector<uint8_t>& out) {
  int64_t good = 0;
  for (const uint8_t* stream : streams) {
    for (size_t at = 0; at + 8 <= bytes; at += 8) {
      uint8_t sum = 0;
      for (int i = 1; i < 8; ++i) sum = static_cast<uint8_t>(sum + stream[at + i]);
      good += sum == 0;
      std::memcpy(out.data() + at, stream + at, 8);
    }
  }
  return good;
}

void BM_ZentrFourSensorsOneSecond(benchmark::State& state) {
  Library library;
  std::vector<const uint8_t*> streams;
  for (auto& sensor : library.sensors) streams.push_back(sensor->stream.data());
  std::vector<uint8_t> copy(300 * 8);
  int64_t bare = 0;
  side_by_side::Compare(
      state, [] {}, [&] { library.RunSecond(); }, [&] { bare += BareChecksumCopy(streams, 300 * 8, copy); });
  benchmark::DoNotOptimize(bare);
  state.counters["share_of_realtime_second"] = state.counters["layer_cpu_ms"] / 1000.0;
  const uint64_t before = g_allocations;
  const int64_t valuesBefore = library.values;
  library.RunSecond();
  state.counters["allocations_per_frame"] = static_cast<double>(g_allocations - before) / (300.0 * kSensors);
  state.counters["values_per_second"] = static_cast<double>(library.values - valuesBefore);
}
BENCHMARK(BM_ZentrFourSensorsOneSecond)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

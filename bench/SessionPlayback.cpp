// Playing a recorded session file back unpaced (as a card download does):
// entries decoded per second through the transport and the entry walk, and a
// seek into a large session.
// No bare side: the figures are rates and a seek's time.
#include <benchmark/benchmark.h>

#include <vector>

#include "TempDir.h"
#include "devices/live/CQZRPacketCallbacks.h"
#include "devices/live/CQZRProtocolSSFRecorded.h"
#include "devices/simulators/SessionCardBuilder.h"

namespace {

constexpr uint32_t kTicks = 256 * 60 * 30;  // 30 minutes at 256 ticks a second

class CountingConsumer final : public CQZRPacketCallbacks {
 public:
  void OnStatusUpdate() override {}
  void OnSamples(int, float*, int, int) override { ++samples; }
  void OnGap(int) override {}
  void OnFrameIndexReset() override {}
  void OnPacket(CQZRPacket3*) override {}
  void OnPacketError(CQZRPacket3*) override {}
  int64_t samples = 0;
};

std::u16string LongSession(const TempDir& dir) {
  sim::RecordedSession session = sim::TypicalSession(kTicks);
  session.tuples.Add<uint32_t>(QZR_TID_DW_G_SESSION_SIZE, kTicks);
  sim::WriteFileBytes((dir.path() / "long.ssf").string(), sim::SessionBytes(session, 0));
  return dir.File("long.ssf");
}

void UnpacedPlayback(benchmark::State& state) {
  TempDir dir;
  const std::u16string path = LongSession(dir);
  CQZRProtocolSSFRecorded player;
  if (!player.Open(path.c_str())) return state.SkipWithError("session did not open");
  CountingConsumer consumer;
  player.SetConsumer(&consumer);
  player.SetPlaybackSpeed(-1.0f);
  player.Start();
  std::vector<uint8_t> buffer(65536);
  for (auto _ : state) {
    player.SetPlaybackPosition(0);
    DWORD available = 0;
    while (player.BytesAvailable(available) && available > 0 && !player.IsAtEnd()) {
      DWORD count = static_cast<DWORD>(buffer.size());
      if (!player.Read(buffer.data(), count) || count == 0) break;
      player.Parse(buffer.data(), static_cast<int>(count));
    }
  }
  state.counters["entries/s"] = benchmark::Counter(static_cast<double>(consumer.samples), benchmark::Counter::kIsRate);
}
BENCHMARK(UnpacedPlayback)->Unit(benchmark::kMillisecond);

void SeekInALongSession(benchmark::State& state) {
  TempDir dir;
  const std::u16string path = LongSession(dir);
  CQZRProtocolSSFRecorded player;
  if (!player.Open(path.c_str())) return state.SkipWithError("session did not open");
  int32_t tick = 0;
  for (auto _ : state) {
    tick = (tick + 104729) % static_cast<int32_t>(kTicks);
    player.SetPlaybackPosition(tick);
  }
}
BENCHMARK(SeekInALongSession);

}  // namespace

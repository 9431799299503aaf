// The command set library's stream read against the trainer's own packet
// rate: a simulated trainer sends as fast as it can, and the reader must take
// far more packets a second than the 250 a real trainer sends.
// No bare side: the figure is the reading rate against the trainer's.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "TempDir.h"
#include "devices/peripherals/QZCmd.h"
#include "devices/simulators/EmgTrainerSim.h"

namespace {

constexpr double kTrainerPacketsPerSecond = 250;

void ReadStreamEx(benchmark::State& state) {
  TempDir dir;
  const std::string socket = (dir.path() / "trainer").string();
  sim::EmgTrainerConfig config;
  config.packetsPerSecond = 50000;
  sim::HidSimulatorServer server(socket, std::make_shared<sim::EmgTrainerSim>(config));
  setenv("AURELON_HID_DEVICES", socket.c_str(), 1);
  if (tkcmdset_init(0, "Corvix Aurelon", nullptr) != 0 || tkcmdset_set_stream(0, 1) != 0) {
    state.SkipWithError("no trainer");
    return;
  }
  std::vector<uint8_t> samples(64 * 32);
  uint32_t delivered = 0;
  for (auto _ : state) benchmark::DoNotOptimize(tkcmdset_read_stream_ex(0, samples.data(), 32, &delivered, 1000));
  tkcmdset_set_stream(0, 0);
  tkcmdset_shutdown(0);
  state.counters["packets_per_second"] = benchmark::Counter(static_cast<double>(state.iterations() * 32), benchmark::Counter::kIsRate);
  state.counters["trainer_packets_per_second"] = kTrainerPacketsPerSecond;
}
BENCHMARK(ReadStreamEx)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

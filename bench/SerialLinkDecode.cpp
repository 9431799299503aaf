// Decoding of the streams that reach the engine over serial links: the
// wireless Zentr and Oskr EEG devices and the older encoders' 7-bit word
// streams (Voradori, Somnexa, Brevant, Lumeric, Corvix3). Bytes per second
// through each protocol (sync search, checks, superframes, register cycles)
// up to the samples the engine takes, set against the device's real byte
// rate, on clean streams and on pure garbage (where the search slides byte
// by byte).
// No bare side: the figures are rates against each link's own.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "SampleSink.h"
#include "devices/live/CQZREncoder.h"
#include "devices/live/QZRApiTypes.h"
#include "devices/simulators/Corvix3Stream.h"
#include "devices/simulators/MultiplexedStream.h"
#include "devices/simulators/VoradoriStream.h"
#include "devices/simulators/ZentrStream.h"

namespace {

std::unique_ptr<sim::EncoderStream> MakeStream(int32_t type) {
  sim::ZentrSettings wireless;
  wireless.model = type == QZRAPI_PROT_ZENTR ? sim::ZentrModel::Zentr : sim::ZentrModel::OskrEEG;
  switch (type) {
    case QZRAPI_PROT_ZENTR:
    case QZRAPI_PROT_OSKREEG: return std::make_unique<sim::ZentrStream>(wireless);
    case QZRAPI_PROT_VORADORI: return std::make_unique<sim::VoradoriStream>(sim::LegacySettings{});
    case QZRAPI_PROT_SOMNEXA: return std::make_unique<sim::MultiplexedStream>(sim::MultiplexedModel::Somnexa);
    case QZRAPI_PROT_BREVANT: return std::make_unique<sim::MultiplexedStream>(sim::MultiplexedModel::Brevant);
    case QZRAPI_PROT_LUMERIC: return std::make_unique<sim::MultiplexedStream>(sim::MultiplexedModel::Lumeric);
    default: return std::make_unique<sim::Corvix3Stream>();
  }
}

std::unique_ptr<CQZRProtocol3> Fresh(int32_t type, SampleSink& sink) {
  auto protocol = CQZREncoder::CreateProtocol(type);
  protocol->Initialize();
  protocol->ResetStatistics();
  protocol->SetConsumer(&sink);
  return protocol;
}

// range(0) the protocol type, range(1) 1 for garbage instead of the stream.
void BM_SerialLinkDecode(benchmark::State& state) {
  const auto type = static_cast<int32_t>(state.range(0));
  const bool garbage = state.range(1) != 0;
  auto stream = MakeStream(type);
  // A minute of stream, fed in the 10 ms blocks of the worker pass.
  std::vector<uint8_t> bytes = stream->Frames(static_cast<size_t>(stream->FrameRate() * 60));
  if (garbage) {
    std::mt19937 random(7);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  }
  const auto block = std::max<size_t>(1, static_cast<size_t>(stream->ByteRate() / 100));
  SampleSink sink;
  auto protocol = Fresh(type, sink);
  size_t at = 0;
  for (auto _ : state) {
    protocol->Parse(bytes.data() + at, static_cast<int>(block));
    at += block;
    if (at + block > bytes.size()) {
      // A stream never runs backwards: start the replay on a fresh decoder.
      state.PauseTiming();
      at = 0;
      protocol = Fresh(type, sink);
      state.ResumeTiming();
    }
  }
  const double done = static_cast<double>(state.iterations()) * static_cast<double>(block);
  state.SetBytesProcessed(static_cast<int64_t>(done));
  state.counters["x_real_rate"] = benchmark::Counter(done / stream->ByteRate(), benchmark::Counter::kIsRate);
  state.counters["samples"] = sink.Samples();
}
BENCHMARK(BM_SerialLinkDecode)
    ->ArgNames({"protocol", "garbage"})
    ->ArgsProduct({{QZRAPI_PROT_ZENTR, QZRAPI_PROT_OSKREEG, QZRAPI_PROT_VORADORI, QZRAPI_PROT_SOMNEXA,
                    QZRAPI_PROT_BREVANT, QZRAPI_PROT_LUMERIC, QZRAPI_PROT_CORVIX3},
                   {0, 1}});

}  // namespace

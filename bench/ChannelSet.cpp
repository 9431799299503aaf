// The computation library against the block budget: a full set of 255
// virtual channels mixing the algorithm families, fed by five encoders at
// their rates, one block (62.5 ms) per iteration in CPU time; and the QRS
// detector alone at 2048 samples per second. "x_realtime" says how many
// times faster than real time the work runs.
#include "vcl/OrvanelVCL.h"
#include "vcl/ValueConventions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Configure = std::function<void(TVirtChannelSettings&)>;

// An EKG-like signal in mV: a sharp R wave every 0.8 s over a slow wave.
float Ekg(double t) {
  const double beat = std::fmod(t, 0.8) - 0.1;
  return float(1.2 * std::exp(-0.5 * beat * beat / 0.0001) + 0.3 * std::sin(2.0 * M_PI * 0.25 * t));
}

class VirtualChannel {
 public:
  VirtualChannel(uint32_t algorithm, uint32_t rate, const Configure& configure) : algorithm_(algorithm), rate_(rate) {
    if (configure) configure(settings_);
    const int length = GetRequiredBufferLength(algorithm, &settings_, rate, 0);
    output_.resize(size_t(length > 0 ? length : int(rate / 16)));
  }
  ~VirtualChannel() { delete state_; }
  VirtualChannel(const VirtualChannel&) = delete;
  VirtualChannel& operator=(const VirtualChannel&) = delete;

  int Run(std::vector<float>& block) {
    return ProcessVirtualChannel(algorithm_, block.data(), nullptr, output_.data(), uint32_t(block.size()), 0,
                                 &settings_, rate_, &state_);
  }
  uint32_t rate() const { return rate_; }

 private:
  uint32_t algorithm_, rate_;
  TVirtChannelSettings settings_ = NewVirtChannelSettings();
  TPrivateData* state_ = nullptr;
  std::vector<float> output_;
};

// One encoder's signal, a block at a time.
class Encoder {
 public:
  explicit Encoder(uint32_t rate) : rate_(rate), block_(rate / 16) {}
  std::vector<float>& Next() {
    for (float& x : block_) x = Ekg(double(sample_++) / rate_);
    return block_;
  }
  uint32_t rate() const { return rate_; }

 private:
  uint32_t rate_;
  int64_t sample_ = 0;
  std::vector<float> block_;
};

struct Kind {
  uint32_t algorithm;
  Configure configure;
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {1, nullptr},
      {5, nullptr},
      {9, [](TVirtChannelSettings& s) { s.TimePeriod = 1; }},
      {15, [](TVirtChannelSettings& s) { s.AveragingFactor = 32; }},
      {19, [](TVirtChannelSettings& s) {
         s.Type = 2;
         s.LowCutoffFrequency = 1;
         s.HighCutoffFrequency = 10;
         s.NumberOfFilterCoefficients = 64;
       }},
      {20, [](TVirtChannelSettings& s) {
         s.Type = 2;
         s.LowCutoffFrequency = 1;
         s.HighCutoffFrequency = 10;
         s.Order = 4;
       }},
      {22, nullptr},
      {25, nullptr},
      {28, [](TVirtChannelSettings& s) { s.Order = 1; }},
      {35, [](TVirtChannelSettings& s) {
         s.Coefficient1 = 300;
         s.Coefficient2 = 2000;
       }},
      {37, nullptr},
      {40, nullptr},
      {45, [](TVirtChannelSettings& s) { s.AveragingFactor = 64; }},
      {55, [](TVirtChannelSettings& s) {
         s.Coefficient1 = 300;
         s.Coefficient2 = 2000;
       }},
      {84, [](TVirtChannelSettings& s) { s.Type = 1; }},
      {84, [](TVirtChannelSettings& s) {
         s.Coefficient1 = 300;
         s.Coefficient2 = 2000;
       }},
      {54, [](TVirtChannelSettings& s) {
         s.Coefficient1 = 0.1f;
         s.Coefficient2 = 0.5f;
         s.Option = 1;
         s.AveragingFactor = 10;
       }},
      {61, [](TVirtChannelSettings& s) { s.TimePeriod = 1; }},
      {65, nullptr},
      {91, nullptr},
      {92, nullptr},
      {93, nullptr},
      {106, nullptr},
      {108, nullptr},
      {112, nullptr},
  };
  return kinds;
}

void Report(benchmark::State& state) {
  state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) / 16.0, benchmark::Counter::kIsRate);
}

void BM_FullChannelSet(benchmark::State& state) {
  SetProcessingPollRate(16);
  SetPrevTime(0.0);
  std::vector<Encoder> encoders;
  for (uint32_t rate : {2048u, 1024u, 256u, 256u, 32u}) encoders.emplace_back(rate);
  std::vector<std::pair<size_t, std::unique_ptr<VirtualChannel>>> channels;
  for (size_t c = 0; c < 255; ++c) {
    const size_t encoder = c % encoders.size();
    const Kind& kind = Kinds()[(c / encoders.size()) % Kinds().size()];
    channels.emplace_back(encoder, std::make_unique<VirtualChannel>(kind.algorithm, encoders[encoder].rate(), kind.configure));
  }
  const auto block = [&] {
    std::vector<std::vector<float>*> inputs;
    for (Encoder& e : encoders) inputs.push_back(&e.Next());
    int results = 0;
    for (auto& [encoder, channel] : channels) results += channel->Run(*inputs[encoder]);
    return results;
  };
  for (int i = 0; i < 64; ++i) block();  // past every channel's start-up
  for (auto _ : state) benchmark::DoNotOptimize(block());
  Report(state);
}

void BM_QrsDetector2048(benchmark::State& state) {
  SetProcessingPollRate(16);
  Encoder ekg(2048);
  VirtualChannel qrs(84, 2048, [](TVirtChannelSettings& s) { s.Type = 1; });
  for (int i = 0; i < 160; ++i) qrs.Run(ekg.Next());
  int locked = 0;
  for (auto _ : state) locked += qrs.Run(ekg.Next()) == 0;
  state.counters["locked_blocks"] = double(locked) / double(state.iterations());
  Report(state);
}

}  // namespace

BENCHMARK(BM_FullChannelSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QrsDetector2048)->Unit(benchmark::kMicrosecond);

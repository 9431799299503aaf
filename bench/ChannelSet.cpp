// The computation library against the block budget: a full set of 255
// virtual channels mixing the algorithm families, fed by five encoders at
// their rates, one block (62.5 ms) per iteration in CPU time; the QRS
// detector alone at 2048 samples per second; and z-score calls through the
// boundary of the normative library (its stand-in). "x_realtime" says how
// many times faster than real time the work runs.
// No bare side: the figures are shares of the block budget.
#include "vcl/OrvanelVCL.h"
#include "vcl/ValueConventions.h"
#include "vcl/tests/ZScoreInstall.h"

#include "mfc/CList.h"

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

  int Run(std::vector<float>& block, std::vector<float>* second = nullptr) {
    return ProcessVirtualChannel(algorithm_, block.data(), second ? second->data() : nullptr, output_.data(),
                                 uint32_t(block.size()), second ? uint32_t(second->size()) : 0, &settings_, rate_,
                                 &state_);
  }
  uint32_t rate() const { return rate_; }
  uint32_t algorithm() const { return algorithm_; }
  std::vector<float>& output() { return output_; }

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

// Input 2 of a channel: none, a constant, its own encoder's block again,
// or the record of the set's protocol generator.
enum class Second { None, Constant, Same, Generator };

struct Kind {
  uint32_t algorithm;
  Configure configure;
  Second second = Second::None;
};

void BeatSpacing(TVirtChannelSettings& s) {
  s.Coefficient1 = 300;
  s.Coefficient2 = 2000;
}

void TenEpochs(TVirtChannelSettings& s) {
  s.Coefficient1 = 0.1f;
  s.Coefficient2 = 0.5f;
  s.Option = 1;
  s.AveragingFactor = 10;
}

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
      {35, BeatSpacing},
      {37, nullptr},
      {40, nullptr},
      {45, [](TVirtChannelSettings& s) { s.AveragingFactor = 64; }},
      {55, BeatSpacing},
      {84, [](TVirtChannelSettings& s) { s.Type = 1; }},
      {84, BeatSpacing},
      {54, TenEpochs},
      {61, [](TVirtChannelSettings& s) { s.TimePeriod = 1; }},
      {65, nullptr},
      {91, nullptr},
      {92, nullptr},
      {93, nullptr},
      {106, nullptr},
      {108, nullptr},
      {112, nullptr},
      {64, [](TVirtChannelSettings& s) {
         s.Type = 3;
         s.Ripple = 1;
         s.Order = 3;
         s.NumberOfFilterCoefficients = 1;
         s.Coefficient1 = s.Coefficient2 = 0.5f;
         s.Damping = 1;
         s.LowCutoffFrequency = 1;
         s.HighCutoffFrequency = 2;
       }, Second::Constant},
      {71, TenEpochs, Second::Generator},
      {72, [](TVirtChannelSettings& s) { s.TimePeriod = 1; }, Second::Generator},
      {73, [](TVirtChannelSettings& s) { s.TimePeriod = 1; }, Second::Generator},
      {97, [](TVirtChannelSettings& s) { s.TimePeriod = 0.25f; }, Second::Generator},
      {98, [](TVirtChannelSettings& s) { s.TimePeriod = 0.25f; }, Second::Generator},
      {57, nullptr, Second::Same},
      {95, nullptr},
      {103, BeatSpacing},
      {105, [](TVirtChannelSettings& s) {
         BeatSpacing(s);
         s.Type = 1;  // the pulse detector
       }},
  };
  return kinds;
}

// What the session start sets up for the channels that need it: the
// normative library's stand-in and its check, the client's age, the
// stimulus delay and the blood pressure list.
class SessionStart {
 public:
  SessionStart() : install_(AURELON_VCL_MODULE, AURELON_ZSCORE_DOUBLE_1070) {
    SetZScoreMethod(1);
    SetClientAge(30);
    zScoreStatus_ = GetZScoreStatus();
    SetEPGeneratorInitDelay(0.0f);
    SetChannelProcessingMode(0);
    SetBloodPressureList(&pressures_);
  }
  ~SessionStart() { SetBloodPressureList(nullptr); }
  int zScoreStatus() const { return zScoreStatus_; }

 private:
  vcl_test::ZScoreInstall install_;
  int zScoreStatus_;
  CPtrList pressures_;
};

void Report(benchmark::State& state) {
  state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) / 16.0, benchmark::Counter::kIsRate);
}

struct SetMember {
  size_t encoder;
  Second second;
  std::unique_ptr<VirtualChannel> channel;
};

void BM_FullChannelSet(benchmark::State& state) {
  SessionStart session;
  if (session.zScoreStatus() != 0) state.SkipWithError("the z-score stand-in is not usable");
  SetProcessingPollRate(16);
  std::vector<Encoder> encoders;
  for (uint32_t rate : {2048u, 1024u, 256u, 256u, 32u}) encoders.emplace_back(rate);
  std::vector<SetMember> channels;
  for (size_t c = 0; c < 255; ++c) {
    const size_t encoder = c % encoders.size();
    const Kind& kind = Kinds()[(c / encoders.size()) % Kinds().size()];
    channels.push_back(
        {encoder, kind.second, std::make_unique<VirtualChannel>(kind.algorithm, encoders[encoder].rate(), kind.configure)});
  }
  // The readers of a protocol generator read the first one of the set,
  // which comes before them in channel order.
  std::vector<float>* generator = nullptr;
  for (SetMember& member : channels)
    if (!generator && member.channel->algorithm() == 64) generator = &member.channel->output();
  std::vector<float> threshold{0.5f};
  double time = 0.0;
  const auto block = [&] {
    SetPrevTime(time);
    time += 1.0 / 16;
    SetCurrentTime(time);
    std::vector<std::vector<float>*> inputs;
    for (Encoder& e : encoders) inputs.push_back(&e.Next());
    int results = 0;
    for (SetMember& member : channels) {
      std::vector<float>* second = member.second == Second::Constant    ? &threshold
                                   : member.second == Second::Same      ? inputs[member.encoder]
                                   : member.second == Second::Generator ? generator
                                                                        : nullptr;
      results += member.channel->Run(*inputs[member.encoder], second);
    }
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

// One z-score call of a 16-sample block at 256 per second: 16 calls of the
// normative library through its entry point.
void BM_ZScoreBlock(benchmark::State& state) {
  SessionStart session;
  if (session.zScoreStatus() != 0) state.SkipWithError("the z-score stand-in is not usable");
  Encoder eeg(256);
  VirtualChannel zscores(57, 256, nullptr);
  for (int i = 0; i < 16; ++i) zscores.Run(eeg.Next(), &eeg.Next());
  int valid = 0;
  for (auto _ : state) {
    std::vector<float>& block = eeg.Next();
    valid += zscores.Run(block, &block) == 0;
  }
  state.counters["valid_blocks"] = double(valid) / double(state.iterations());
  Report(state);
}

}  // namespace

BENCHMARK(BM_FullChannelSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZScoreBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QrsDetector2048)->Unit(benchmark::kMicrosecond);

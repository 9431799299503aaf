// Ten milliseconds of the feedback mix: ten oscillators, eight sound files
// and the MIDI synthesiser holding a chord, rendered as the audio device
// pulls it. The CPU time of an iteration against the 10 ms of sound it
// makes is the share of a processor the mix takes ("cpu_share"; below 1 it
// keeps up with real time).
// No bare side: the figure is the mix's share of real time.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "sound/Fmod.h"
#include "sound/MidiSynth.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = kRate / 100;
constexpr int kOscillators = 10;
constexpr int kStreams = 8;

std::string WriteTone(int index) {
  const auto path = std::filesystem::temp_directory_path() / ("aurelon-bench-" + std::to_string(index) + ".wav");
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<float> samples(2 * 44100 * 5);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.3f * static_cast<float>(std::sin(2.0 * std::numbers::pi * (200.0 + 50 * index) * (i / 2) / 44100.0));
  }
  sf_writef_float(file, samples.data(), 44100 * 5);
  sf_close(file);
  return path.string();
}

void BM_FeedbackMix(benchmark::State& state) {
  FMOD::System* system = nullptr;
  FMOD_System_Create(&system);
  system->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
  system->init(150, FMOD_INIT_NORMAL, nullptr);
  for (int i = 0; i < kOscillators; ++i) {
    FMOD::DSP* dsp = nullptr;
    system->createDSPByType(FMOD_DSP_TYPE_OSCILLATOR, &dsp);
    dsp->setParameter(FMOD_DSP_OSCILLATOR_TYPE, static_cast<float>(i % 5));
    dsp->setParameter(FMOD_DSP_OSCILLATOR_RATE, 200.0f + 37.0f * i);
    FMOD::Channel* channel = nullptr;
    system->playDSP(FMOD_CHANNEL_FREE, dsp, false, &channel);
    channel->setPan(i % 2 ? 1.0f : -1.0f);
    channel->setVolume(0.1f);
  }
  std::vector<std::string> files;
  for (int i = 0; i < kStreams; ++i) {
    files.push_back(WriteTone(i));
    FMOD::Sound* sound = nullptr;
    system->createStream(files.back().c_str(), FMOD_SOFTWARE | FMOD_LOOP_NORMAL, nullptr, &sound);
    FMOD::Channel* channel = nullptr;
    system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
    channel->setVolume(0.1f);
  }
  sound::MidiSynth synth(kRate);
  if (!synth.Ready()) state.SkipWithError("no General MIDI SoundFont");
  for (int channel = 0; channel < 4; ++channel) {
    synth.Queue(static_cast<uint32_t>(0xC0 | channel | ((channel * 16) << 8)));
    for (int note : {48, 55, 60, 64}) synth.Queue(static_cast<uint32_t>(0x90 | channel | (note + channel) << 8 | 90 << 16));
  }
  system->Mixer()->SetExternalSource(&synth);

  std::vector<float> out(2 * kFrames);
  for (auto _ : state) {
    system->mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["cpu_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 0.010, benchmark::Counter::kIsRate |
                                                                                benchmark::Counter::kInvert);
  system->Mixer()->SetExternalSource(nullptr);
  system->release();
  for (const std::string& file : files) std::filesystem::remove(file);
}
BENCHMARK(BM_FeedbackMix)->Unit(benchmark::kMicrosecond);

}  // namespace

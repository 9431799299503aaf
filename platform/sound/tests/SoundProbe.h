// Measuring rendered sound: one side of interleaved stereo, its spectrum
// through the FFT, and small sound files written for a test.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "signal/Analysis.h"
#include "sound/Fmod.h"

namespace sound_test {

constexpr int kRate = 48000;

inline std::vector<float> Side(const std::vector<float>& stereo, int side) {
  std::vector<float> samples(stereo.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = stereo[2 * i + static_cast<size_t>(side)];
  return samples;
}

// Peak amplitude of each whole-Hz bin up to the Nyquist frequency, for a
// signal whose length is a whole number of seconds' fraction `1/binHz`.
inline std::vector<double> Amplitudes(const std::vector<float>& samples) {
  const auto n = static_cast<ptrdiff_t>(samples.size());
  std::vector<double> re(samples.begin(), samples.end());
  std::vector<double> im(samples.size(), 0.0);
  FFT(re.data(), im.data(), n);
  std::vector<double> amplitude(samples.size() / 2);
  for (size_t k = 0; k < amplitude.size(); ++k) amplitude[k] = 2.0 * std::hypot(re[k], im[k]) / static_cast<double>(n);
  return amplitude;
}

// Frequency (Hz) of the strongest bin above DC, for `samples` at kRate.
inline double PeakFrequency(const std::vector<float>& samples) {
  const std::vector<double> amplitude = Amplitudes(samples);
  size_t best = 1;
  for (size_t k = 2; k < amplitude.size(); ++k) {
    if (amplitude[k] > amplitude[best]) best = k;
  }
  return static_cast<double>(best) * kRate / static_cast<double>(samples.size());
}

inline double AmplitudeAt(const std::vector<float>& samples, double hz) {
  const auto bin = static_cast<size_t>(std::lround(hz * static_cast<double>(samples.size()) / kRate));
  return Amplitudes(samples)[bin];
}

inline double Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// A mono 16-bit WAV of a sine tone.
inline void WriteToneWav(const std::string& path, double hz, int rate, int frames) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<float> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
}

// An oscillator of that wave and rate playing on a channel with that pan.
inline FMOD::Channel* PlayTone(FMOD::System* system, float hz, float pan, int wave = 0) {
  FMOD::DSP* dsp = nullptr;
  system->createDSPByType(FMOD_DSP_TYPE_OSCILLATOR, &dsp);
  dsp->setParameter(FMOD_DSP_OSCILLATOR_TYPE, static_cast<float>(wave));
  dsp->setParameter(FMOD_DSP_OSCILLATOR_RATE, hz);
  FMOD::Channel* channel = nullptr;
  system->playDSP(FMOD_CHANNEL_FREE, dsp, true, &channel);
  channel->setPan(pan);
  channel->setPaused(false);
  return channel;
}

// A system whose mix the test pulls into memory.
class MemorySystem {
 public:
  explicit MemorySystem(int channels = 10) {
    FMOD_System_Create(&system);
    system->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
    system->init(channels, FMOD_INIT_NORMAL, nullptr);
  }
  ~MemorySystem() {
    system->close();
    system->release();
  }
  MemorySystem(const MemorySystem&) = delete;
  MemorySystem& operator=(const MemorySystem&) = delete;

  std::vector<float> Render(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    system->mix(out.data(), static_cast<unsigned int>(frames));
    return out;
  }

  FMOD::Channel* PlayTone(float hz, float pan, int wave = 0) { return sound_test::PlayTone(system, hz, pan, wave); }

  FMOD::System* system = nullptr;
};

}  // namespace sound_test

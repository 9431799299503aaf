// The mixer behind every sound system: a fixed set of voices summed into
// interleaved float stereo at the output rate.
//
// Render is a pure function of the voices' state and runs on the audio
// device's thread (or on the caller's, for output that nobody hears). It
// neither allocates nor locks: the user-interface thread changes a voice
// through its atomics and publishes a started voice with one release store
// of its state. A voice whose source is about to go away is first set free
// and then Quiesce waits out the render pass that may still be reading it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/PcmData.h"
#include "sound/StreamRing.h"

namespace sound {

// An oscillator's settings, shared between its owner and the voices that
// play it; each voice keeps its own phase, so a rate change never clicks.
struct OscillatorSettings {
  std::atomic<int> wave{0};
  std::atomic<float> rate{220.0f};
};

// A source that renders itself, stereo, added into the mix (the MIDI
// synthesiser). RenderAdd runs on the render thread.
class StereoSource {
 public:
  virtual ~StereoSource() = default;
  virtual void RenderAdd(float* out, int frames) = 0;
};

enum class VoiceState : uint32_t { Free = 0, Playing = 1, Ended = 2 };

struct Voice {
  std::atomic<VoiceState> state{VoiceState::Free};
  std::atomic<bool> paused{false};
  std::atomic<float> volume{1.0f};
  std::atomic<float> pan{0.0f};
  // Source frames per second of a sound voice.
  std::atomic<float> frequency{0.0f};
  // Where the render thread should go next (source frame), or -1.
  std::atomic<int64_t> seekFrame{-1};
  // Where the render thread is (source frame), for position queries.
  std::atomic<int64_t> playedFrame{0};
  uint32_t generation = 0;

  // Set while the voice is free, read by the render thread once published.
  const PcmData* pcm = nullptr;
  StreamRing* stream = nullptr;
  int64_t firstFrame = 0;
  int64_t endFrame = 0;
  bool loop = false;
  OscillatorSettings* oscillator = nullptr;

  // Render thread only.
  double cursor = 0.0;
  double phase = 0.0;
  uint32_t noise = 0x12345678u;
};

// The rate every output of the layer mixes and plays at.
constexpr int kOutputRate = 48000;

class Mixer {
 public:
  Mixer(int outputRate, int voiceCount);

  int OutputRate() const { return outputRate_; }
  int VoiceCount() const { return static_cast<int>(voices_.size()); }
  Voice& VoiceAt(int index) { return voices_[static_cast<size_t>(index)]; }

  // Interleaved stereo, `frames` frames, overwritten.
  void Render(float* out, int frames);

  // The first free voice, or -1.
  int FindFreeVoice() const;
  // Readies a free voice for a sound's frames [first, end) at `frequency`
  // (from memory, or from a stream when one is given), or for an
  // oscillator; Publish then lets the render thread play it.
  void PrepareSound(int index, const PcmData* pcm, StreamRing* stream, int64_t first, int64_t end, float frequency,
                    bool loop);
  void PrepareOscillator(int index, OscillatorSettings* oscillator);
  void Publish(int index, bool paused);
  // Frees a voice and waits out a render pass that may still be reading it.
  void Free(int index);
  // Returns once no render pass that began before the call is running.
  void Quiesce() const;

  void SetMasterPaused(bool paused) { masterPaused_.store(paused); }
  bool MasterPaused() const { return masterPaused_.load(); }
  void SetMasterVolume(float volume) { masterVolume_.store(volume); }
  float MasterVolume() const { return masterVolume_.load(); }
  // Adds a source summed after the voices (null removes it; Quiesce before
  // destroying the one removed).
  void SetExternalSource(StereoSource* source) { external_.store(source); }

 private:
  void RenderVoice(Voice& voice, float* out, int frames);
  void RenderSound(Voice& voice, float* out, int frames, float left, float right);
  // The samples of a frame of the voice's sound, or null while a stream has
  // not read it yet.
  static const float* FrameOf(const Voice& voice, int64_t frame);
  void RenderOscillator(Voice& voice, float* out, int frames, float left, float right);

  int outputRate_;
  std::vector<Voice> voices_;
  std::atomic<bool> masterPaused_{false};
  std::atomic<float> masterVolume_{1.0f};
  std::atomic<StereoSource*> external_{nullptr};
  std::atomic<bool> rendering_{false};
};

// Left and right gains of a pan from -1 (left only) through 0 (both full) to
// +1 (right only).
void PanGains(float pan, float& left, float& right);

}  // namespace sound

/*
 * Sums the playing voices, then an optional external source, into one stereo buffer. PrepareSound
 * or PrepareOscillator fills the plain fields of a free voice, Publish hands it over by storing
 * Playing, and Free takes it back. On the other side Render walks the voices and sends each to
 * RenderOscillator or RenderSound, whichever source it holds. The release store of the state and
 * the acquire load in RenderVoice make the plain fields visible to the render thread, so they must
 * be set before Publish.
 */
#include "sound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

#include "sound/FmodTypes.h"

namespace sound {

namespace {

// Clears the rendering flag when a pass ends, whichever way it ends.
class RenderPass {
 public:
  explicit RenderPass(std::atomic<bool>& flag) : flag_(flag) { flag_.store(true); }
  ~RenderPass() { flag_.store(false); }
  RenderPass(const RenderPass&) = delete;
  RenderPass& operator=(const RenderPass&) = delete;

 private:
  std::atomic<bool>& flag_;
};

// Phase counts turns from 0 to 1 and the result lies between -1 and 1. The triangle runs from -1
// at phase 0 through 0 at 0.25 to 1 at 0.5 and back. Noise ignores the phase and draws a new value
// per call, so the oscillator's rate does not change it.
float WaveValue(OscillatorWave wave, double phase, uint32_t& noise) {
  switch (wave) {
    case OscillatorWave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case OscillatorWave::Square: return phase < 0.5 ? 1.0f : -1.0f;
    case OscillatorWave::SawUp: return static_cast<float>(2.0 * phase - 1.0);
    case OscillatorWave::SawDown: return static_cast<float>(1.0 - 2.0 * phase);
    case OscillatorWave::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case OscillatorWave::Noise:
      // These xorshift steps turn a non-zero value into another non-zero one, so the seed must not
      // be 0 or the noise would stay there.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      return static_cast<float>(noise) / 2147483648.0f - 1.0f;
  }
  return 0.0f;
}

}  // namespace

// Only the side panned away from is lowered: 0.25 gives left 0.75 and right 1, and a pan of 3
// counts as 1.
void PanGains(float pan, float& left, float& right) {
  const float clamped = std::clamp(pan, -1.0f, 1.0f);
  left = clamped > 0.0f ? 1.0f - clamped : 1.0f;
  right = clamped < 0.0f ? 1.0f + clamped : 1.0f;
}

Mixer::Mixer(int outputRate, int voiceCount) : outputRate_(outputRate), voices_(static_cast<size_t>(voiceCount)) {}

void Mixer::Render(float* out, int frames) {
  // Held until the function returns, so the early return of a paused mixer also lowers the flag
  // that Quiesce waits on.
  RenderPass pass(rendering_);
  // The voices only add to the buffer, so it has to start at zero; a paused mixer leaves it silent
  // and its voices where they were.
  std::fill(out, out + 2 * static_cast<ptrdiff_t>(frames), 0.0f);
  if (masterPaused_.load()) return;
  for (Voice& voice : voices_) RenderVoice(voice, out, frames);
  if (StereoSource* external = external_.load()) external->RenderAdd(out, frames);
  const float master = masterVolume_.load();
  if (master != 1.0f) {
    for (ptrdiff_t i = 0; i < 2 * static_cast<ptrdiff_t>(frames); ++i) out[i] *= master;
  }
}

void Mixer::RenderVoice(Voice& voice, float* out, int frames) {
  if (voice.state.load(std::memory_order_acquire) != VoiceState::Playing) return;
  // Taking the request and clearing it in one exchange loses no seek posted meanwhile. It comes
  // before the pause check, so a paused voice moves too.
  const int64_t seek = voice.seekFrame.exchange(-1);
  if (seek >= 0) {
    voice.cursor = static_cast<double>(seek);
    if (voice.stream != nullptr) voice.stream->Seek(seek);
  }
  if (voice.paused.load()) return;
  float left = 0.0f;
  float right = 0.0f;
  PanGains(voice.pan.load(), left, right);
  const float volume = voice.volume.load();
  left *= volume;
  right *= volume;
  if (voice.oscillator != nullptr) {
    RenderOscillator(voice, out, frames, left, right);
  } else if (voice.pcm != nullptr || voice.stream != nullptr) {
    RenderSound(voice, out, frames, left, right);
  }
}

void Mixer::RenderOscillator(Voice& voice, float* out, int frames, float left, float right) {
  const auto wave = static_cast<OscillatorWave>(voice.oscillator->wave.load());
  // Turns per output frame: 220 Hz at 48000 gives about 0.00458. Wave and rate are read once per
  // pass, so a change is heard from the next pass on.
  const double step = static_cast<double>(voice.oscillator->rate.load()) / outputRate_;
  double phase = voice.phase;
  for (int i = 0; i < frames; ++i) {
    const float value = WaveValue(wave, phase, voice.noise);
    out[2 * i] += value * left;
    out[2 * i + 1] += value * right;
    phase += step;
    phase -= std::floor(phase);
  }
  voice.phase = phase;
}

const float* Mixer::FrameOf(const Voice& voice, int64_t frame) {
  if (voice.stream != nullptr) return voice.stream->FrameAt(frame);
  // No range check here: the frame must lie inside the decoded samples, which rests on the end
  // given to PrepareSound.
  return &voice.pcm->samples[static_cast<size_t>(frame * voice.pcm->channels)];
}

// Linear interpolation between source frames; a mono sound feeds both sides.
// A stream that has not read its next frames yet holds the voice where it
// is, silent, until they come.
void Mixer::RenderSound(Voice& voice, float* out, int frames, float left, float right) {
  const int channels = voice.stream != nullptr ? voice.stream->Channels() : voice.pcm->channels;
  // Source frames per output frame: a 44100 sound at 48000 advances 0.91875 each time, so the
  // cursor carries a fraction.
  const double step = static_cast<double>(voice.frequency.load()) / outputRate_;
  const double end = static_cast<double>(voice.endFrame);
  const double first = static_cast<double>(voice.firstFrame);
  double cursor = std::max(voice.cursor, first);
  for (int i = 0; i < frames; ++i) {
    if (cursor >= end) {
      // An empty range ends even when looping, since the wrap below would divide by a length of
      // zero.
      if (!voice.loop || end <= first) {
        voice.state.store(VoiceState::Ended, std::memory_order_release);
        break;
      }
      // Keeps the overshoot so that the loop stays in time: in the range 100 to 200 a cursor of
      // 200.4 goes to 100.4.
      cursor = first + std::fmod(cursor - first, end - first);
      if (voice.stream != nullptr) voice.stream->Seek(static_cast<int64_t>(cursor));
    }
    const auto frame = static_cast<int64_t>(cursor);
    const float fraction = static_cast<float>(cursor - static_cast<double>(frame));
    // The last frame is blended with itself, so nothing at or past the end is read.
    const int64_t next = std::min(frame + 1, voice.endFrame - 1);
    const float* a = FrameOf(voice, frame);
    const float* b = FrameOf(voice, next);
    // The cursor has not moved yet, so the next pass tries the same frame again.
    if (a == nullptr || b == nullptr) break;
    const float l = a[0] + (b[0] - a[0]) * fraction;
    const float r = channels > 1 ? a[1] + (b[1] - a[1]) * fraction : l;
    out[2 * i] += l * left;
    out[2 * i + 1] += r * right;
    cursor += step;
  }
  voice.cursor = cursor;
  // Lets the reader reuse the ring's room before the cursor; the frame under the cursor is still
  // needed.
  if (voice.stream != nullptr) voice.stream->Consumed(static_cast<int64_t>(cursor));
  // Summed steps fall a hair short of whole frames; count those as reached.
  voice.playedFrame.store(static_cast<int64_t>(cursor + 1e-6));
}

// An Ended voice is not offered here; it must go through Free first.
int Mixer::FindFreeVoice() const {
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].state.load() == VoiceState::Free) return static_cast<int>(i);
  }
  return -1;
}

// A stream wins over memory when both are given. The pointers are only borrowed, so the source
// must outlive the voice's use of it.
void Mixer::PrepareSound(int index, const PcmData* pcm, StreamRing* stream, int64_t first, int64_t end,
                         float frequency, bool loop) {
  Voice& voice = VoiceAt(index);
  voice.pcm = stream != nullptr ? nullptr : pcm;
  voice.stream = stream;
  voice.oscillator = nullptr;
  voice.firstFrame = first;
  voice.endFrame = end;
  voice.loop = loop;
  voice.cursor = static_cast<double>(first);
  voice.playedFrame.store(first);
  voice.frequency.store(frequency);
}

void Mixer::PrepareOscillator(int index, OscillatorSettings* oscillator) {
  Voice& voice = VoiceAt(index);
  voice.pcm = nullptr;
  voice.stream = nullptr;
  voice.oscillator = oscillator;
  voice.phase = 0.0;
}

// Volume and pan return to their defaults here, so a caller sets its own values after this call,
// not before.
void Mixer::Publish(int index, bool paused) {
  Voice& voice = VoiceAt(index);
  ++voice.generation;
  voice.paused.store(paused);
  voice.volume.store(1.0f);
  voice.pan.store(0.0f);
  // A stream first moves its reader to where the play starts.
  voice.seekFrame.store(voice.stream != nullptr ? voice.firstFrame : -1);
  voice.state.store(VoiceState::Playing, std::memory_order_release);
}

// Must not be called from within Render: the wait would be for the caller's own pass and would not
// end.
void Mixer::Free(int index) {
  VoiceAt(index).state.store(VoiceState::Free);
  Quiesce();
}

void Mixer::Quiesce() const {
  while (rendering_.load()) std::this_thread::yield();
}

}  // namespace sound

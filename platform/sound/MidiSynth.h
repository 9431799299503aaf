// The one General MIDI synthesiser (FluidSynth with the system's default GM
// SoundFont) rendered into a mixer. Short messages from the user-interface
// thread travel to the render thread through a lock-free queue, so every
// synthesiser call happens on the render thread and nothing there locks.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/Mixer.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace sound {

class MidiFilePlayer;

class MidiSynth : public StereoSource {
 public:
  // The SoundFont Debian's default-GM alternative points at.
  static std::string DefaultSoundFont();

  explicit MidiSynth(int sampleRate, const std::string& soundFont = DefaultSoundFont());
  ~MidiSynth() override;
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  // Whether the synthesiser and its SoundFont loaded.
  bool Ready() const { return synth_ != nullptr; }

  // User-interface thread: queues a short message (status in the low byte);
  // false when the queue is full.
  bool Queue(uint32_t message);
  // Every note off and every controller back to its start on all channels.
  bool QueueReset();
  // The file player whose events join the synthesiser's (null: none). The
  // caller waits out a render pass before destroying the one it replaces.
  void SetPlayer(MidiFilePlayer* player) { player_.store(player); }

  void RenderAdd(float* out, int frames) override;

  // Render thread: plays a message at once.
  void Send(uint32_t message);

 private:
  static constexpr uint32_t kResetMarker = 0xFFFFFFFFu;
  static constexpr size_t kQueueSize = 4096;
  static constexpr int kBlock = 64;

  void Drain();

  _fluid_hashtable_t* settings_ = nullptr;
  _fluid_synth_t* synth_ = nullptr;
  int sampleRate_;
  std::array<uint32_t, kQueueSize> queue_{};
  std::atomic<size_t> head_{0};  // next to write (UI thread)
  std::atomic<size_t> tail_{0};  // next to read (render thread)
  std::atomic<MidiFilePlayer*> player_{nullptr};
  std::vector<float> scratch_;
};

}  // namespace sound

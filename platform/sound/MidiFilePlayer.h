// Plays a MIDI file's events into a synthesiser: a number of times over,
// with channels muted on request, and an end notification that runs on the
// thread calling Update. Start, Stop, mutes and Update come from the
// user-interface thread; Advance runs on the render thread and touches only
// atomics and its own position.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "sound/MidiFile.h"

namespace sound {

class MidiSynth;

class MidiFilePlayer {
 public:
  explicit MidiFilePlayer(std::shared_ptr<const MidiFile> file) : file_(std::move(file)) {}

  // Plays the file once and then `repeats` more times; -1 repeats it
  // without end.
  void Start(int repeats);
  void Stop();
  bool Playing() const { return state_.load() == State::Playing; }
  void SetChannelMute(int channel, bool muted);
  bool ChannelMuted(int channel) const { return (muted_.load() >> channel) & 1u; }
  // The speed of the song against its own tempo (1 = as written); any
  // time, heard from the next render pass.
  void SetTempo(float factor) { tempo_.store(factor > 0 ? factor : 1.0f); }
  float Tempo() const { return tempo_.load(); }
  void SetEndNotification(std::function<void()> notify) { notify_ = std::move(notify); }
  // Runs the end notification once the last repetition has ended; answers
  // whether it did.
  bool Update();

  // Render thread: sends the events due in the next `frames` frames.
  void Advance(MidiSynth& synth, int frames, int rate);

  const MidiFile& File() const { return *file_; }

 private:
  enum class State : int { Idle, Playing, Ended };

  std::shared_ptr<const MidiFile> file_;
  std::atomic<State> state_{State::Idle};
  std::atomic<uint32_t> muted_{0};
  std::atomic<int> repeatsLeft_{0};  // -1: without end
  std::atomic<float> tempo_{1.0f};
  std::atomic<bool> restart_{false};
  std::function<void()> notify_;

  // Render thread only.
  size_t next_ = 0;
  double position_ = 0.0;
  uint32_t heardMuted_ = 0;
};

}  // namespace sound

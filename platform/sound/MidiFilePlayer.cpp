/*
 * Feeds a file's events to the synthesiser in step with the frames being rendered. Control calls
 * only set atomics, which Advance picks up at its next pass; when the last repetition is over,
 * Advance sets the state to Ended, and Update turns that into the notification on its caller's
 * thread.
 */
#include "sound/MidiFilePlayer.h"

#include "sound/MidiSynth.h"

namespace sound {

namespace {

constexpr uint32_t kAllNotesOff = 0x7BB0;  // controller 123 on channel 0

}  // namespace

void MidiFilePlayer::Start(int repeats) {
  repeatsLeft_.store(repeats < 0 ? -1 : repeats);
  restart_.store(true);
  state_.store(State::Playing);
}

// The next render pass silences what was sounding.
void MidiFilePlayer::Stop() {
  state_.store(State::Idle);
  restart_.store(true);
}

void MidiFilePlayer::SetChannelMute(int channel, bool muted) {
  const uint32_t bit = 1u << (channel & 0x0F);
  if (muted) {
    muted_.fetch_or(bit);
  } else {
    muted_.fetch_and(~bit);
  }
}

bool MidiFilePlayer::Update() {
  State ended = State::Ended;
  // Only the change from Ended to Idle notifies, so one ending is reported once.
  if (!state_.compare_exchange_strong(ended, State::Idle)) return false;
  if (notify_) notify_();
  return true;
}

void MidiFilePlayer::Advance(MidiSynth& synth, int frames, int rate) {
  const uint32_t muted = muted_.load();
  // Notes already sounding on a channel that was just muted stop at once.
  for (uint32_t channel = 0; channel < 16; ++channel) {
    // Muted bits 0110 against heard bits 0010 leave 0100: only channel 2 is silenced now.
    if (((muted & ~heardMuted_) >> channel) & 1u) synth.Send(kAllNotesOff | channel);
  }
  heardMuted_ = muted;
  if (restart_.exchange(false)) {
    next_ = 0;
    position_ = 0.0;
    for (uint32_t channel = 0; channel < 16; ++channel) synth.Send(kAllNotesOff | channel);
  }
  if (state_.load() != State::Playing) return;
  const std::vector<MidiEvent>& events = file_->Events();
  // At 48000 Hz, 480 frames at tempo 2 move the song on by 0.02 seconds.
  position_ += static_cast<double>(frames) / rate * tempo_.load();
  for (; next_ < events.size() && events[next_].seconds < position_; ++next_) {
    const uint32_t message = events[next_].message;
    const bool noteOn = (message & 0xF0) == 0x90;
    // Other messages still go through, so a channel has its current program and controllers when
    // it is unmuted.
    if (noteOn && ((muted >> (message & 0x0F)) & 1u)) continue;
    synth.Send(message);
  }
  if (next_ < events.size() || position_ < file_->LengthSeconds()) return;
  if (repeatsLeft_.load() != 0) {
    if (repeatsLeft_.load() > 0) repeatsLeft_.fetch_sub(1);
    next_ = 0;
    position_ = 0.0;
    return;
  }
  state_.store(State::Ended);
}

}  // namespace sound

/*
 * Controls one play through the voice it was started on. Setters store values in the voice's
 * shared fields, and getters load them back, so no call here waits for audio to be rendered.
 * Nearly every method first asks Alive, because the voice may meanwhile have been freed or given
 * to another play. Stopping clears the system's slot for the voice, whereas a play that reaches
 * its end is retired by System::update.
 */
#include "sound/FmodChannel.h"

#include <algorithm>

#include "sound/FmodSound.h"
#include "sound/FmodSystem.h"
#include "sound/Mixer.h"

namespace FMOD {

namespace {

// Widening before the multiplication keeps long positions exact: 100000 ms at 44100 Hz passes
// through 4410000000, beyond 32 bits. 1500 ms gives 66150 frames.
int64_t FramesOf(unsigned int position, FMOD_TIMEUNIT unit, int rate) {
  if (unit == FMOD_TIMEUNIT_PCM) return position;
  return static_cast<int64_t>(position) * rate / 1000;
}

}  // namespace

// The generation tells this play from a later one on the same voice: a handle made with generation
// 7 is dead once the voice carries 8. A voice in state Ended still counts as alive until
// System::update frees it.
bool Channel::Alive() const {
  if (ended_ || system_->mixer_ == nullptr) return false;
  const sound::Voice& voice = system_->mixer_->VoiceAt(voice_);
  return voice.generation == generation_ && voice.state.load() != sound::VoiceState::Free;
}

void Channel::End() {
  ended_ = true;
  // The voice is freed only while this channel still holds its slot; otherwise the call would cut
  // off whichever play came after it. With the slot empty, update has no channel to notify, so
  // stopping does not run the end callback.
  if (system_->current_.size() > static_cast<size_t>(voice_) && system_->current_[static_cast<size_t>(voice_)] == this) {
    system_->current_[static_cast<size_t>(voice_)] = nullptr;
    system_->mixer_->Free(voice_);
  }
}

FMOD_RESULT Channel::stop() {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  End();
  return FMOD_OK;
}

FMOD_RESULT Channel::setPaused(bool paused) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  system_->mixer_->VoiceAt(voice_).paused.store(paused);
  return FMOD_OK;
}

FMOD_RESULT Channel::getPaused(bool* paused) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  if (paused == nullptr) return FMOD_ERR_INVALID_PARAM;
  *paused = system_->mixer_->VoiceAt(voice_).paused.load();
  return FMOD_OK;
}

FMOD_RESULT Channel::setVolume(float volume) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  system_->mixer_->VoiceAt(voice_).volume.store(std::clamp(volume, 0.0f, 1.0f));
  return FMOD_OK;
}

FMOD_RESULT Channel::getVolume(float* volume) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  if (volume == nullptr) return FMOD_ERR_INVALID_PARAM;
  *volume = system_->mixer_->VoiceAt(voice_).volume.load();
  return FMOD_OK;
}

FMOD_RESULT Channel::setPan(float pan) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  system_->mixer_->VoiceAt(voice_).pan.store(std::clamp(pan, -1.0f, 1.0f));
  return FMOD_OK;
}

FMOD_RESULT Channel::getPan(float* pan) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  if (pan == nullptr) return FMOD_ERR_INVALID_PARAM;
  *pan = system_->mixer_->VoiceAt(voice_).pan.load();
  return FMOD_OK;
}

FMOD_RESULT Channel::setFrequency(float frequency) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  if (sound_ == nullptr) return FMOD_ERR_UNSUPPORTED;
  // Written as a negation so that NaN is refused too; 0 is accepted.
  if (!(frequency >= 0.0f)) return FMOD_ERR_INVALID_PARAM;
  system_->mixer_->VoiceAt(voice_).frequency.store(frequency);
  return FMOD_OK;
}

FMOD_RESULT Channel::getFrequency(float* frequency) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  if (frequency == nullptr) return FMOD_ERR_INVALID_PARAM;
  *frequency = sound_ != nullptr ? system_->mixer_->VoiceAt(voice_).frequency.load() : 0.0f;
  return FMOD_OK;
}

// Frames are counted from the start of the whole sound, so a sub-sound's own position has its
// first_ added. In a sub-sound starting at frame 100000, 1000 ms at 44100 Hz becomes frame 144100.
FMOD_RESULT Channel::setPosition(unsigned int position, FMOD_TIMEUNIT unit) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  if (sound_ == nullptr) return FMOD_ERR_UNSUPPORTED;
  int64_t frame = 0;
  if (unit == FMOD_TIMEUNIT_SENTENCE_SUBSOUND) {
    if (position >= sound_->subSounds_.size()) return FMOD_ERR_INVALID_POSITION;
    frame = sound_->subSounds_[position]->first_;
  } else if (unit == FMOD_TIMEUNIT_MS || unit == FMOD_TIMEUNIT_PCM) {
    frame = sound_->first_ + FramesOf(position, unit, sound_->pcm_->rate);
    // The end is exclusive: a position equal to the length is already refused.
    if (frame >= sound_->end_) return FMOD_ERR_INVALID_POSITION;
  } else {
    return FMOD_ERR_UNSUPPORTED;
  }
  system_->mixer_->VoiceAt(voice_).seekFrame.store(frame);
  return FMOD_OK;
}

FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT unit) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  if (position == nullptr) return FMOD_ERR_INVALID_PARAM;
  if (sound_ == nullptr) return FMOD_ERR_UNSUPPORTED;
  const sound::Voice& voice = system_->mixer_->VoiceAt(voice_);
  // A seek of 0 or more is still waiting for the mixer and is reported in place of the played
  // frame, so getPosition agrees with a setPosition made just before it.
  const int64_t seek = voice.seekFrame.load();
  const int64_t frame = seek >= 0 ? seek : voice.playedFrame.load();
  if (unit == FMOD_TIMEUNIT_SENTENCE_SUBSOUND) {
    *position = static_cast<unsigned int>(std::max(0, sound_->SubSoundAt(frame)));
  } else if (unit == FMOD_TIMEUNIT_PCM) {
    *position = static_cast<unsigned int>(frame - sound_->first_);
  } else if (unit == FMOD_TIMEUNIT_MS) {
    *position = static_cast<unsigned int>((frame - sound_->first_) * 1000 / sound_->pcm_->rate);
  } else {
    return FMOD_ERR_UNSUPPORTED;
  }
  return FMOD_OK;
}

FMOD_RESULT Channel::setUserData(void* userdata) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  userData_ = userdata;
  return FMOD_OK;
}

// System::update marks the channel ended before it runs the callback, so an Alive check here would
// refuse that request.
FMOD_RESULT Channel::getUserData(void** userdata) {
  if (userdata == nullptr) return FMOD_ERR_INVALID_PARAM;
  // An end callback asks for the user data of the channel that just ended.
  *userdata = userData_;
  return FMOD_OK;
}

FMOD_RESULT Channel::setCallback(FMOD_CHANNEL_CALLBACK callback) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  callback_ = callback;
  return FMOD_OK;
}

FMOD_RESULT Channel::isPlaying(bool* playing) {
  // The output is written even when the result is an error. A play that has finished but not yet
  // been through update gives false here, although other calls still accept the channel.
  if (playing == nullptr) return FMOD_ERR_INVALID_PARAM;
  *playing = Alive() && system_->mixer_->VoiceAt(voice_).state.load() == sound::VoiceState::Playing;
  return *playing ? FMOD_OK : FMOD_ERR_INVALID_HANDLE;
}

FMOD_RESULT Channel::getCurrentSound(Sound** sound) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  if (sound == nullptr) return FMOD_ERR_INVALID_PARAM;
  *sound = sound_;
  return FMOD_OK;
}

FMOD_RESULT Channel::getIndex(int* index) {
  if (!Alive()) return FMOD_ERR_INVALID_HANDLE;
  if (index == nullptr) return FMOD_ERR_INVALID_PARAM;
  *index = voice_;
  return FMOD_OK;
}

}  // namespace FMOD

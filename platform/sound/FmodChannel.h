// One play of a sound or an oscillator on a voice of the mixer. The object
// stays valid after its play has ended or stopped (until the system goes);
// every call on it then answers FMOD_ERR_INVALID_HANDLE, as callers that
// keep a finished channel expect.
#pragma once

#include "sound/FmodTypes.h"

namespace FMOD {

class Channel {
 public:
  FMOD_RESULT stop();
  FMOD_RESULT setPaused(bool paused);
  FMOD_RESULT getPaused(bool* paused);
  // 0 (silent) to 1 (full); values outside are clamped.
  FMOD_RESULT setVolume(float volume);
  FMOD_RESULT getVolume(float* volume);
  // -1 left only, 0 both, +1 right only; values outside are clamped.
  FMOD_RESULT setPan(float pan);
  FMOD_RESULT getPan(float* pan);
  // Playback rate of a sound in frames per second (its file's rate plays it
  // as recorded); refused for an oscillator, whose rate is its parameter.
  FMOD_RESULT setFrequency(float frequency);
  FMOD_RESULT getFrequency(float* frequency);
  // Milliseconds or PCM frames from the start of the sound played, or the
  // sub-sound index (moving to that sub-sound's start).
  FMOD_RESULT setPosition(unsigned int position, FMOD_TIMEUNIT unit);
  FMOD_RESULT getPosition(unsigned int* position, FMOD_TIMEUNIT unit);
  FMOD_RESULT setUserData(void* userdata);
  FMOD_RESULT getUserData(void** userdata);
  // Runs with FMOD_CHANNEL_CALLBACKTYPE_END inside System::update, on the
  // thread calling it, once the play has reached its end.
  FMOD_RESULT setCallback(FMOD_CHANNEL_CALLBACK callback);
  // False once the play has ended or stopped (the result is then
  // FMOD_ERR_INVALID_HANDLE).
  FMOD_RESULT isPlaying(bool* playing);
  FMOD_RESULT getCurrentSound(Sound** sound);
  FMOD_RESULT getIndex(int* index);

 private:
  friend class System;
  Channel(System* system, int voice, uint32_t generation, Sound* sound, DSP* dsp)
      : system_(system), voice_(voice), generation_(generation), sound_(sound), dsp_(dsp) {}

  bool Alive() const;
  void End();

  System* system_;
  int voice_;
  uint32_t generation_;
  Sound* sound_;
  DSP* dsp_;
  bool ended_ = false;
  void* userData_ = nullptr;
  FMOD_CHANNEL_CALLBACK callback_ = nullptr;
};

}  // namespace FMOD

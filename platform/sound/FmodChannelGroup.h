// The master channel group: pausing it silences every channel of the system
// at once and keeps each channel's own pause state.
#pragma once

#include "sound/FmodTypes.h"

namespace FMOD {

class ChannelGroup {
 public:
  FMOD_RESULT setPaused(bool paused);
  FMOD_RESULT getPaused(bool* paused);
  FMOD_RESULT setVolume(float volume);
  FMOD_RESULT getVolume(float* volume);
  FMOD_RESULT stop();

 private:
  friend class System;
  explicit ChannelGroup(System* system) : system_(system) {}

  System* system_;
};

}  // namespace FMOD

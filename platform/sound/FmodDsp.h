// A unit of the sound library's signal graph; here only the oscillator,
// which a channel plays like a sound.
#pragma once

#include "sound/FmodTypes.h"
#include "sound/Mixer.h"

namespace FMOD {

class DSP {
 public:
  // Stops the channels playing it and frees it.
  FMOD_RESULT release();
  // Parameter 0: wave type (0 sine, 1 square, 2 saw up, 3 saw down,
  // 4 triangle, 5 white noise); parameter 1: rate in Hz (above 0, up to
  // 22000), kept in single precision.
  FMOD_RESULT setParameter(int index, float value);
  // The value, and as text when `valuestr` is given.
  FMOD_RESULT getParameter(int index, float* value, char* valuestr, int valuestrlen);
  FMOD_RESULT getType(FMOD_DSP_TYPE* type);

 private:
  friend class System;
  explicit DSP(System* system) : system_(system) {}
  ~DSP() = default;

  System* system_;
  sound::OscillatorSettings settings_;
};

}  // namespace FMOD

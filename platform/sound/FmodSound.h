// A sound decoded from a file (or an audio CD), played once unless its mode
// says to loop. A sound may hold sub-sounds: each is a range of its frames
// (a CD track), playable alone or reached by position on the whole.
#pragma once

#include <memory>
#include <vector>

#include "sound/FmodTypes.h"
#include "sound/PcmData.h"
#include "sound/StreamRing.h"

namespace FMOD {

class Sound {
 public:
  // Stops the channels playing it (or any of its sub-sounds) and frees it;
  // a sub-sound is freed with its parent.
  FMOD_RESULT release();
  FMOD_RESULT setMode(FMOD_MODE mode);
  FMOD_RESULT getMode(FMOD_MODE* mode);
  // In milliseconds, PCM frames or sub-sounds.
  FMOD_RESULT getLength(unsigned int* length, FMOD_TIMEUNIT unit);
  FMOD_RESULT getNumSubSounds(int* count);
  FMOD_RESULT getSubSound(int index, Sound** subsound);
  // Default playback frequency (the file's rate), volume, pan, priority.
  FMOD_RESULT getDefaults(float* frequency, float* volume, float* pan, int* priority);
  FMOD_RESULT getSystemObject(System** system);

 private:
  friend class System;
  friend class Channel;
  Sound(System* system, std::shared_ptr<const sound::PcmData> pcm, int64_t first, int64_t end);
  ~Sound();

  // The sub-sound (index) whose range holds `frame`, or -1.
  int SubSoundAt(int64_t frame) const;
  bool Owns(const sound::PcmData* pcm) const { return pcm_.get() == pcm; }

  System* system_;
  // The frames in memory, or for a stream only their format, the frames
  // coming through `stream_`.
  std::shared_ptr<const sound::PcmData> pcm_;
  std::shared_ptr<sound::StreamRing> stream_;
  int64_t first_;
  int64_t end_;
  FMOD_MODE mode_ = FMOD_LOOP_OFF;
  Sound* parent_ = nullptr;
  std::vector<Sound*> subSounds_;  // owned
};

}  // namespace FMOD

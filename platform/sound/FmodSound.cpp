/*
 * Describes a range of frames over shared sample data or a shared stream. System::MakeSound builds
 * a whole sound and, where there are several starts, sub-sounds that point to the same data. The
 * whole owns its sub-sounds, and the system keeps a list of the wholes.
 */
#include "sound/FmodSound.h"

#include "sound/FmodSystem.h"

namespace FMOD {

// The range is half open: first is included, end is not.
Sound::Sound(System* system, std::shared_ptr<const sound::PcmData> pcm, int64_t first, int64_t end)
    : system_(system), pcm_(std::move(pcm)), first_(first), end_(end) {}

Sound::~Sound() {
  for (Sound* part : subSounds_) delete part;
}

FMOD_RESULT Sound::release() {
  // Deleting a sub-sound here would leave its parent with a dangling pointer, so the call succeeds
  // without doing anything.
  if (parent_ != nullptr) return FMOD_OK;
  // Voices hold raw pointers to the data, so they must be stopped before the sound lets go of it.
  system_->StopChannelsOf(this, nullptr);
  system_->Forget(this);
  delete this;
  return FMOD_OK;
}

FMOD_RESULT Sound::setMode(FMOD_MODE mode) {
  // System::Start reads the loop flag when a play begins; a change made here applies to later
  // plays.
  mode_ = mode;
  return FMOD_OK;
}

FMOD_RESULT Sound::getMode(FMOD_MODE* mode) {
  if (mode == nullptr) return FMOD_ERR_INVALID_PARAM;
  *mode = mode_;
  return FMOD_OK;
}

FMOD_RESULT Sound::getLength(unsigned int* length, FMOD_TIMEUNIT unit) {
  if (length == nullptr) return FMOD_ERR_INVALID_PARAM;
  const int64_t frames = end_ - first_;
  switch (unit) {
    // The product is formed in 64 bits; 132300 frames at 44100 Hz give 3000 ms.
    case FMOD_TIMEUNIT_MS: *length = static_cast<unsigned int>(frames * 1000 / pcm_->rate); return FMOD_OK;
    case FMOD_TIMEUNIT_PCM: *length = static_cast<unsigned int>(frames); return FMOD_OK;
    case FMOD_TIMEUNIT_SENTENCE_SUBSOUND: *length = static_cast<unsigned int>(subSounds_.size()); return FMOD_OK;
    default: return FMOD_ERR_UNSUPPORTED;
  }
}

FMOD_RESULT Sound::getNumSubSounds(int* count) {
  if (count == nullptr) return FMOD_ERR_INVALID_PARAM;
  *count = static_cast<int>(subSounds_.size());
  return FMOD_OK;
}

FMOD_RESULT Sound::getSubSound(int index, Sound** subsound) {
  if (subsound == nullptr) return FMOD_ERR_INVALID_PARAM;
  *subsound = nullptr;
  if (index < 0 || index >= static_cast<int>(subSounds_.size())) return FMOD_ERR_SUBSOUNDS;
  *subsound = subSounds_[static_cast<size_t>(index)];
  return FMOD_OK;
}

FMOD_RESULT Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority) {
  if (frequency != nullptr) *frequency = static_cast<float>(pcm_->rate);
  if (volume != nullptr) *volume = 1.0f;
  if (pan != nullptr) *pan = 0.0f;
  if (priority != nullptr) *priority = 128;
  return FMOD_OK;
}

FMOD_RESULT Sound::getSystemObject(System** system) {
  if (system == nullptr) return FMOD_ERR_INVALID_PARAM;
  *system = system_;
  return FMOD_OK;
}

int Sound::SubSoundAt(int64_t frame) const {
  for (size_t i = 0; i < subSounds_.size(); ++i) {
    // A boundary frame belongs to the later part: with ranges 0 to 1000 and 1000 to 2500, frame
    // 1000 gives 1 and frame 2500 gives -1.
    if (frame >= subSounds_[i]->first_ && frame < subSounds_[i]->end_) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace FMOD

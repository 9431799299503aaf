/*
 * Applies pause and volume to the mixer's master settings, leaving the voices' own values alone.
 * Pause and volume calls need an initialised system, since the mixer exists only between init and
 * close.
 */
#include "sound/FmodChannelGroup.h"

#include <algorithm>

#include "sound/FmodSystem.h"
#include "sound/Mixer.h"

namespace FMOD {

FMOD_RESULT ChannelGroup::setPaused(bool paused) {
  if (system_->Mixer() == nullptr) return FMOD_ERR_UNINITIALIZED;
  system_->Mixer()->SetMasterPaused(paused);
  return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getPaused(bool* paused) {
  if (system_->Mixer() == nullptr) return FMOD_ERR_UNINITIALIZED;
  if (paused == nullptr) return FMOD_ERR_INVALID_PARAM;
  *paused = system_->Mixer()->MasterPaused();
  return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setVolume(float volume) {
  if (system_->Mixer() == nullptr) return FMOD_ERR_UNINITIALIZED;
  system_->Mixer()->SetMasterVolume(std::clamp(volume, 0.0f, 1.0f));
  return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getVolume(float* volume) {
  if (system_->Mixer() == nullptr) return FMOD_ERR_UNINITIALIZED;
  if (volume == nullptr) return FMOD_ERR_INVALID_PARAM;
  *volume = system_->Mixer()->MasterVolume();
  return FMOD_OK;
}

// Works without a mixer as well: before init there are no current channels, so StopAll finds
// nothing to stop.
FMOD_RESULT ChannelGroup::stop() {
  system_->StopAll();
  return FMOD_OK;
}

}  // namespace FMOD

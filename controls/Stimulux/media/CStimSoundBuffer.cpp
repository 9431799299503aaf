/*
 * Plays one block of samples through FMOD, with position_ holding the frame to start from. Play
 * goes on from there, Stop notes the position before giving up the channel, and Reset returns to
 * frame 0. A finished play stands at the end, so Play stays silent until Reset.
 */
#include "controls/Stimulux/media/CStimSoundBuffer.h"

#include "com/Activation.h"
#include "sound/FmodChannel.h"
#include "sound/FmodSound.h"
#include "sound/FmodSystem.h"

CStimSoundBuffer::CStimSoundBuffer(FMOD::System* system, std::shared_ptr<const sound::PcmData> pcm)
    : system_(system) {
  // Read first, because the next line moves pcm away.
  frames_ = static_cast<unsigned>(pcm->Frames());
  if (system_->createSoundFromPcm(std::move(pcm), {}, &sound_) != FMOD_OK) sound_ = nullptr;
}

CStimSoundBuffer::~CStimSoundBuffer() {
  if (sound_ != nullptr) sound_->release();
}

void CStimSoundBuffer::TakePosition() {
  if (channel_ == nullptr) return;
  bool playing = false;
  // A channel that can't answer counts as finished too.
  if (channel_->isPlaying(&playing) != FMOD_OK || !playing) {
    position_ = frames_;
  } else {
    unsigned at = 0;
    if (channel_->getPosition(&at, FMOD_TIMEUNIT_PCM) == FMOD_OK) position_ = at;
  }
}

HRESULT CStimSoundBuffer::Play(DWORD, DWORD) {
  if (sound_ == nullptr) return CO_E_NOTINITIALIZED;
  if (IsPlaying()) return S_OK;
  TakePosition();
  channel_ = nullptr;
  if (position_ >= frames_) return S_OK;
  FMOD::Channel* channel = nullptr;
  // Started paused, so nothing is heard before the position is set.
  if (system_->playSound(FMOD_CHANNEL_FREE, sound_, true, &channel) != FMOD_OK) return E_FAIL;
  channel->setPosition(position_, FMOD_TIMEUNIT_PCM);
  channel->setPaused(false);
  channel_ = channel;
  return S_OK;
}

HRESULT CStimSoundBuffer::Stop() {
  if (sound_ == nullptr) return CO_E_NOTINITIALIZED;
  TakePosition();
  if (channel_ != nullptr) channel_->stop();
  channel_ = nullptr;
  return S_OK;
}

HRESULT CStimSoundBuffer::Reset() {
  if (sound_ == nullptr) return CO_E_NOTINITIALIZED;
  position_ = 0;
  if (channel_ != nullptr && IsPlaying()) channel_->setPosition(0, FMOD_TIMEUNIT_PCM);
  return S_OK;
}

bool CStimSoundBuffer::IsPlaying() {
  if (channel_ == nullptr) return false;
  bool playing = false;
  return channel_->isPlaying(&playing) == FMOD_OK && playing;
}

// The stimulus control's sounds: the sound system on the default output or
// on the synchronisation sensor's USB audio codec, each slot's wave sound
// and generated sound, the current stimulus sound of the protocol, the
// preview of a generated sound, and the check that the codec is still
// plugged in.
#include <cmath>

#include "Common/RenderEngine/AudioProbes.h"
#include "controls/Stimulux/CQZStimulux2.h"
#include "controls/Stimulux/StimProcess.h"
#include "controls/Stimulux/media/StimMedia.h"
#include "win32/FileApi.h"
#include "win32/Timer.h"

namespace {

// Longer names do not fit the file check's buffer of 260 characters.
constexpr size_t kMaxWaveName = 259;

stim::ToneParameters ToneOf(SHORT audioType, float toneFreq, float duration, float repetition, bool useCodec) {
  stim::ToneParameters p;
  p.tonal = audioType != 1;
  // A negative duration becomes the largest value. The cap of 4.0e9 keeps the number within 32
  // bits, because converting a larger float to an integer is undefined.
  p.durationMs = duration >= 0.0f ? static_cast<uint32_t>(std::min(duration, 4.0e9f)) : 0xFFFFFFFF;
  p.repetitionHz = repetition;
  // Truncated to whole hertz, so 440.7 becomes 440. Type 1 and negative frequencies give 0.
  p.toneHz = audioType == 1 || toneFreq < 0.0f ? 0 : static_cast<uint32_t>(toneFreq);
  p.right = useCodec ? stim::RightChannel::SyncSquareWave : stim::RightChannel::CopyOfLeft;
  return p;
}

}  // namespace

bool CQZStimulux2::InitSound(bool useCodec) {
  std::lock_guard lock(soundLock_);
  // Asking again for the output already in use keeps the loaded sounds. ReleaseAllSounds clears
  // soundInitialised_, so after it even the same output is built anew.
  if (soundInitialised_ && useCodec == useCodec_) return true;
  soundInitialised_ = false;
  // The current-sound pointers do not own what they point to, so they are dropped before the
  // slots' sounds are destroyed, and the sounds go before the system that made them. This call
  // locks soundLock_ a second time on the same thread, so the mutex must allow that.
  ClearCurrentSound();
  for (Slot& slot : slots_) {
    slot.wave.reset();
    slot.tone.reset();
  }
  soundSystem_.reset();
  stim::SetStimSampleRate(stim::kStimSampleRate);
  soundSystem_ = std::make_unique<CStimSoundSystem>(memoryOutput_);
  if (soundSystem_->Initialize(Window(), DSSCL_PRIORITY, 2, stim::StimSampleRate(), 16, useCodec) != S_OK) {
    directXError_ = 2;
    soundSystem_.reset();
    return false;
  }
  soundInitialised_ = true;
  // Set before the sounds are loaded, because BuildToneSound reads it to choose the right channel.
  useCodec_ = useCodec;
  LoadStimulusSounds();
  return true;
}

void CQZStimulux2::LoadStimulusSounds() {
  for (Slot& slot : slots_)
    if (slot.audioType == 0 && !slot.audioFile.empty()) LoadWaveSound(slot);
  for (Slot& slot : slots_)
    if (slot.audioType > 0) BuildToneSound(slot);
}

// Parameters outside what a sound can hold leave the slot without one.
void CQZStimulux2::BuildToneSound(Slot& slot) {
  std::lock_guard lock(soundLock_);
  if (!soundSystem_) return;
  soundSystem_->CreateToneSound(&slot.tone,
                                ToneOf(slot.audioType, slot.toneFreq, slot.toneDuration, slot.repetition, useCodec_));
}

bool CQZStimulux2::LoadWaveSound(Slot& slot) {
  std::lock_guard lock(soundLock_);
  // No sound system yet is no failure: the file name stays in the slot, and LoadStimulusSounds
  // loads it when InitSound succeeds.
  if (!soundInitialised_ || !soundSystem_) return true;
  // The old sound is destroyed on the next line, and a later stop or pause must not reach it
  // through this pointer.
  if (currentWave_ == slot.wave.get()) currentWave_ = nullptr;
  slot.wave.reset();
  return soundSystem_->CreateWaveSound(&slot.wave, slot.audioFile) == S_OK;
}

void CQZStimulux2::ReleaseAllSounds() {
  std::lock_guard lock(soundLock_);
  soundInitialised_ = false;
  ClearCurrentSound();
  for (Slot& slot : slots_) {
    slot.wave.reset();
    slot.tone.reset();
  }
  soundSystem_.reset();
}

bool CQZStimulux2::HasStimulusSound() const {
  for (int slot : {kA1, kB1, kB2})
    if (slots_[slot].stimType == 0 || slots_[slot].stimType == 2) return true;
  return false;
}

void CQZStimulux2::StartStimulusSound(int index) {
  std::lock_guard lock(soundLock_);
  Slot& slot = slots_[index];
  // Both pointers are cleared first, so at most one is set afterwards and the previous stimulus's
  // sound is not started again. A slot without a loaded sound plays nothing.
  ClearCurrentSound();
  if (slot.audioType != 0) currentTone_ = slot.tone.get();
  else currentWave_ = slot.wave.get();
  if (currentTone_ != nullptr) currentTone_->Play(0, 0);
  if (currentWave_ != nullptr) currentWave_->Play(0, 0);
}

void CQZStimulux2::StopStimulusSound(int index) {
  std::lock_guard lock(soundLock_);
  Slot& slot = slots_[index];
  CStimSoundBuffer* sound = slot.audioType != 0 ? static_cast<CStimSoundBuffer*>(slot.tone.get()) : slot.wave.get();
  if (sound == nullptr) return;
  sound->Stop();
  sound->Reset();
}

void CQZStimulux2::StopCurrentSound() {
  std::lock_guard lock(soundLock_);
  for (CStimSoundBuffer* sound : {static_cast<CStimSoundBuffer*>(currentWave_), static_cast<CStimSoundBuffer*>(currentTone_)}) {
    if (sound == nullptr) continue;
    sound->Stop();
    sound->Reset();
  }
  ClearCurrentSound();
}

void CQZStimulux2::PauseCurrentSound() {
  std::lock_guard lock(soundLock_);
  if (currentWave_ != nullptr) {
    // A sound that has already run out is forgotten instead of stopped, or ResumeCurrentSound
    // would play it once more. There is no Reset here, unlike in StopCurrentSound.
    if (currentWave_->IsPlaying()) currentWave_->Stop();
    else currentWave_ = nullptr;
  }
  if (currentTone_ != nullptr) {
    if (currentTone_->IsPlaying()) currentTone_->Stop();
    else currentTone_ = nullptr;
  }
}

void CQZStimulux2::ResumeCurrentSound() {
  std::lock_guard lock(soundLock_);
  if (currentWave_ != nullptr) currentWave_->Play(0, 0);
  else if (currentTone_ != nullptr) currentTone_->Play(0, 0);
}

void CQZStimulux2::ClearCurrentSound() {
  std::lock_guard lock(soundLock_);
  currentWave_ = nullptr;
  currentTone_ = nullptr;
}

HRESULT CQZStimulux2::SetAudioFileName(SHORT index, BSTR name, VARIANT_BOOL* loaded) {
  if (loaded == nullptr) return E_POINTER;
  if (!ready_) {
    *loaded = 0;
    return S_OK;
  }
  *loaded = 1;
  if (!ValidSlot(index)) return S_OK;
  std::lock_guard lock(soundLock_);
  // Hosts count slots from 1: index 1 is slots_[0].
  Slot& slot = slots_[index - 1];
  slot.audioFile = name != nullptr ? name : u"";
  if (!LoadWaveSound(slot)) {
    // A file that fails to load makes the whole control not ready, and Play, Pause, Resume and
    // Reset then return S_OK without doing anything.
    ready_ = false;
    *loaded = 0;
    return S_FALSE;
  }
  return S_OK;
}

HRESULT CQZStimulux2::put_GeneratedSound(SHORT index, SHORT audioType, FLOAT toneFreq, FLOAT duration,
                                         FLOAT repetitionFreq) {
  if (!ready_ || !ValidSlot(index)) return S_OK;
  std::lock_guard lock(soundLock_);
  Slot& slot = slots_[index - 1];
  slot.audioType = audioType;
  slot.toneFreq = toneFreq;
  slot.toneDuration = duration;
  slot.repetition = repetitionFreq;
  // Type 0 stores the values but builds no tone. A tone made earlier may remain, yet
  // StartStimulusSound takes the wave sound for that type.
  if (audioType > 0) {
    if (currentTone_ == slot.tone.get()) currentTone_ = nullptr;
    BuildToneSound(slot);
  }
  return S_OK;
}

HRESULT CQZStimulux2::PlayGeneratedSound(SHORT audioType, FLOAT toneFreq, FLOAT duration, FLOAT repetitionFreq) {
  if (!ready_) return S_OK;
  std::lock_guard lock(soundLock_);
  Slot& a1 = slots_[kA1];
  if (currentTone_ == a1.tone.get()) currentTone_ = nullptr;
  // The preview borrows A1's place for a tone, so the one there is lost, while the slot's stored
  // tone settings stay as they were.
  a1.tone.reset();
  if (audioType < 1 || audioType > 3) return S_OK;
  const float repetition = audioType == 2 ? 0.0f : repetitionFreq;
  // Passing false gives the preview the same signal on both channels, even when the codec is in
  // use.
  stim::ToneParameters p = ToneOf(audioType, toneFreq, duration, repetition, false);
  if (!soundSystem_ || soundSystem_->CreateToneSound(&a1.tone, p) != S_OK || !a1.tone) {
    previewActive_ = false;
    return S_FALSE;
  }
  // From here Stop ends the preview instead of the protocol, until Play clears the flag.
  previewActive_ = true;
  if (useCodec_) SetTimer(Window(), kCodecTimer, 1000, nullptr);
  a1.tone->Play(0, 0);
  return S_OK;
}

HRESULT CQZStimulux2::ValidateWaveFile(BSTR fileName, VARIANT_BOOL* valid) {
  if (valid == nullptr) return E_POINTER;
  *valid = 0;
  const std::u16string name = fileName != nullptr ? fileName : u"";
  if (name.size() > kMaxWaveName || GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) return S_OK;
  CStimWaveReader reader;
  // The format is read only after a successful Open. Other encodings than PCM count as not valid,
  // and the call itself still returns S_OK.
  if (reader.Open(name) == S_OK && reader.Format()->wFormatTag == WAVE_FORMAT_PCM) *valid = 1;
  reader.Close();
  return S_OK;
}

// VARIANT_TRUE is -1, but a host that passes a plain 1 also gets the codec.
HRESULT CQZStimulux2::ReinitDirectSound(VARIANT_BOOL useAVSyncOnly, VARIANT_BOOL* done) {
  if (done == nullptr) return E_POINTER;
  *done = InitSound(useAVSyncOnly == -1 || useAVSyncOnly == 1) ? 1 : 0;
  return S_OK;
}

// The codec gone: out of full screen, no sounds until ReinitDirectSound,
// and the others told once.
void CQZStimulux2::CodecCheck() {
  if (IsUsbAudioCodecPresent()) return;
  VARIANT_BOOL done = 0;
  SetFullScreenMode(0, &done);
  DestroyStimWindow();
  ShowFocus();
  PresentFrame();
  ReleaseAllSounds();
  Broadcast(msgAvSyncLost_);
  // Without its timer the check does not run again, so the loss is broadcast once.
  KillTimer(Window(), kCodecTimer);
}

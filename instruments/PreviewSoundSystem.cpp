/*
 * Creates the FMOD system on demand, refuses a library older than FMOD_VERSION, and tears
 * everything down when a creation step fails. Open has to succeed first, because MakeOscillator
 * uses the system without testing for it. Both pass their results through Check, whose failure
 * path ends in Release, so a half-made system is not kept.
 */
#include "instruments/PreviewSoundSystem.h"

#include "acquisition/SoundErrors.h"
#include "datafiles/MessageBoxes.h"

namespace {

void ShowOutdatedLibrary(HWND owner, unsigned int found) {
  const CString text =
      LoadLangString(1051) + _T("\n") +
      FormatMessageText(LoadLangString(1292), {static_cast<long long>(found), static_cast<long long>(FMOD_VERSION)});
  ShowAppMessage(owner, text, MB_OK | MB_ICONERROR);
}

}  // namespace

bool PreviewSoundSystem::Open(HWND owner) {
  if (system_ != nullptr) return true;
  if (!Check(FMOD_System_Create(&system_))) return false;
  unsigned int version = 0;
  ShowSoundError(system_->getVersion(&version));
  if (version < FMOD_VERSION) {
    ShowOutdatedLibrary(owner, version);
    Release();
    return false;
  }
  return Check(system_->init(systemChannels_, FMOD_INIT_NORMAL, nullptr));
}

bool PreviewSoundSystem::MakeOscillator(FMOD::DSP*& dsp) {
  if (dsp != nullptr) return true;
  return Check(system_->createDSPByType(FMOD_DSP_TYPE_OSCILLATOR, &dsp));
}

bool PreviewSoundSystem::Check(FMOD_RESULT result) {
  if (result == FMOD_OK) return true;
  ShowSoundError(result);
  Release();
  return false;
}

void PreviewSoundSystem::Release() {
  // Channels belong to the system, so their pointers are only cleared; the oscillators are
  // released while the system still exists.
  for (FMOD::Channel** channel : channels_) *channel = nullptr;
  for (FMOD::DSP** dsp : oscillators_) {
    if (*dsp != nullptr) (*dsp)->release();
    *dsp = nullptr;
  }
  if (system_ == nullptr) return;
  system_->close();
  system_->release();
  system_ = nullptr;
}

// The sound system an option dialog opens for its preview: made at the first
// preview, checked for its version and initialised with the dialog's number
// of channels (ten for the oscillator previews, two for a sound file's); any
// failure is shown to the user and releases everything, so the next preview
// starts afresh. The dialog's oscillator and channel pointers are cleared
// whenever that happens.
#pragma once

#include <initializer_list>
#include <vector>

#include "sound/Fmod.h"
#include "win32/UserConstants.h"

class PreviewSoundSystem {
 public:
  static constexpr int kOscillatorChannels = 10;

  PreviewSoundSystem(std::initializer_list<FMOD::DSP**> oscillators, std::initializer_list<FMOD::Channel**> channels,
                     int systemChannels = kOscillatorChannels)
      : oscillators_(oscillators), channels_(channels), systemChannels_(systemChannels) {}
  ~PreviewSoundSystem() { Release(); }
  PreviewSoundSystem(const PreviewSoundSystem&) = delete;
  PreviewSoundSystem& operator=(const PreviewSoundSystem&) = delete;

  // The system, made and initialised when there is none yet; false after a
  // failure was shown (an outdated library gets its own box).
  bool Open(HWND owner);
  // Makes the oscillator when `dsp` holds none.
  bool MakeOscillator(FMOD::DSP*& dsp);
  // True for FMOD_OK; otherwise shows the error, releases everything and
  // answers false.
  bool Check(FMOD_RESULT result);
  // Releases the oscillators, then closes and releases the system.
  void Release();

  FMOD::System* System() const { return system_; }

 private:
  FMOD::System* system_ = nullptr;
  std::vector<FMOD::DSP**> oscillators_;
  std::vector<FMOD::Channel**> channels_;
  int systemChannels_;
};

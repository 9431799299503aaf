// The preview of the binaural-beat pacer's settings dialogs: the base tone
// in the left ear and base plus a beat in the right, on a sound system of
// the dialog's own made at the first preview and released with it.
#pragma once

#include "instruments/PreviewSoundSystem.h"

class BinauralPreview {
 public:
  // Stops any tone playing, then plays these; false after a failure was
  // shown (everything is then released).
  bool Play(HWND owner, double base, double beat);
  void Stop();
  bool Playing() const { return BaseChannel != nullptr && BeatChannel != nullptr; }

  FMOD::DSP* BaseOscillator = nullptr;
  FMOD::DSP* BeatOscillator = nullptr;
  FMOD::Channel* BaseChannel = nullptr;
  FMOD::Channel* BeatChannel = nullptr;
  PreviewSoundSystem SoundSystem{{&BaseOscillator, &BeatOscillator}, {&BaseChannel, &BeatChannel}};
};

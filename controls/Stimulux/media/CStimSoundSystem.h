// The stimulus control's sound output: one system of the sound layer on the
// default output or on the USB audio codec of the synchronisation sensor,
// and the wave and tone sounds made on it. With memory output nothing
// reaches a device: the owner pulls the mix (tests listen this way).
#pragma once

#include <memory>
#include <string>

#include "controls/Stimulux/media/CStimToneSound.h"
#include "controls/Stimulux/media/StimToneSynth.h"
#include "controls/Stimulux/media/CStimWaveSound.h"
#include "win32/UserTypes.h"

#define DSSCL_PRIORITY 2

class CStimSoundSystem {
 public:
  explicit CStimSoundSystem(bool memoryOutput = false) : memoryOutput_(memoryOutput) {}
  ~CStimSoundSystem();
  CStimSoundSystem(const CStimSoundSystem&) = delete;
  CStimSoundSystem& operator=(const CStimSoundSystem&) = delete;

  // Opens the output; with `useCodec` the device whose name holds
  // "USB Audio CODEC " (none: E_FAIL and no output). Sounds made on a
  // former output must be made again by the caller.
  HRESULT Initialize(HWND window, DWORD level, DWORD channels, DWORD sampleRate, WORD bitsPerSample, bool useCodec);
  HRESULT CreateWaveSound(std::unique_ptr<CStimWaveSound>* sound, const std::u16string& fileName);
  // Replaces what `sound` holds; on failure it holds nothing.
  HRESULT CreateToneSound(std::unique_ptr<CStimToneSound>* sound, const stim::ToneParameters& parameters);
  // Memory output only: the next frames of the mix (48000 a second,
  // interleaved stereo float).
  HRESULT Mix(float* stereo, unsigned frames);
  bool Initialized() const { return system_ != nullptr; }

 private:
  void Release();

  bool memoryOutput_;
  FMOD::System* system_ = nullptr;
};

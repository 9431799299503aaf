// What a wave sound and a tone sound share: their samples as one sound of
// the sound layer, played once from a position that Stop keeps and Reset
// puts back to the start.
#pragma once

#include <memory>

#include "sound/PcmData.h"
#include "win32/HResult.h"
#include "win32/WinTypes.h"

namespace FMOD {
class System;
class Sound;
class Channel;
}  // namespace FMOD

class CStimSoundBuffer {
 public:
  virtual ~CStimSoundBuffer();
  CStimSoundBuffer(const CStimSoundBuffer&) = delete;
  CStimSoundBuffer& operator=(const CStimSoundBuffer&) = delete;

  // Plays once from the current position; priority and flags are those of
  // the caller's request (the control plays once, without looping).
  HRESULT Play(DWORD priority, DWORD flags);
  // Stops; the position stays where the sound was.
  HRESULT Stop();
  HRESULT Reset();
  bool IsPlaying();

 protected:
  CStimSoundBuffer(FMOD::System* system, std::shared_ptr<const sound::PcmData> pcm);

 private:
  // Where the last play stands (frames), taking a finished play as the end.
  void TakePosition();

  FMOD::Sound* sound_ = nullptr;
  FMOD::System* system_ = nullptr;
  FMOD::Channel* channel_ = nullptr;
  unsigned position_ = 0;
  unsigned frames_ = 0;
};

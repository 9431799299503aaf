// A stimulus sound from a wave file, filled once from its reader.
#pragma once

#include <memory>

#include "controls/Stimulux/media/CStimSoundBuffer.h"
#include "controls/Stimulux/media/CStimWaveReader.h"

class CStimWaveSound final : public CStimSoundBuffer {
 public:
  CStimWaveSound(FMOD::System* system, std::shared_ptr<const sound::PcmData> pcm,
                 std::unique_ptr<CStimWaveReader> reader);
  ~CStimWaveSound() override;

  // The samples of a PCM wave (8, 16, 24 or 32 bits), as the sound layer
  // takes them; null for another format.
  static std::shared_ptr<sound::PcmData> Decode(CStimWaveReader& reader);

 private:
  std::unique_ptr<CStimWaveReader> reader_;
};

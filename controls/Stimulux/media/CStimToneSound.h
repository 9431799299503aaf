// A generated stimulus sound (click train, tone or tone bursts),
// synthesised once when it is made.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/Stimulux/media/CStimSoundBuffer.h"

class CStimToneSound final : public CStimSoundBuffer {
 public:
  // `samples` are the synthesised stereo frames at `rate`.
  CStimToneSound(FMOD::System* system, const std::vector<int16_t>& samples, unsigned rate);
};

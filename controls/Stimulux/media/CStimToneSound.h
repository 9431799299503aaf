// A generated stimulus sound (click train, tone or tone bursts), synthesised
// once when it is made.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/Stimulux/media/CStimSoundBuffer.h"
#include "controls/Stimulux/media/StimToneSynth.h"

class CStimToneSound final : public CStimSoundBuffer {
 public:
  CStimToneSound(FMOD::System* system, const stim::ToneParameters& parameters, std::vector<int16_t> samples,
                 unsigned rate);

  const stim::ToneParameters& Parameters() const { return parameters_; }
  const std::vector<int16_t>& Samples() const { return samples_; }

 private:
  stim::ToneParameters parameters_;
  std::vector<int16_t> samples_;
};

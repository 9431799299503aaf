/*
 * Turns synthesised 16-bit stereo samples into the float data from which the CStimSoundBuffer base
 * is built.
 */
#include "controls/Stimulux/media/CStimToneSound.h"

namespace {

std::shared_ptr<sound::PcmData> ToPcm(const std::vector<int16_t>& samples, unsigned rate) {
  auto pcm = std::make_shared<sound::PcmData>();
  pcm->channels = 2;
  pcm->rate = static_cast<int>(rate);
  pcm->samples.reserve(samples.size());
  // Dividing by 32768 takes -32768 to -1.0 and 16384 to 0.5.
  for (int16_t s : samples) pcm->samples.push_back(s / 32768.0f);
  return pcm;
}

}  // namespace

CStimToneSound::CStimToneSound(FMOD::System* system, const std::vector<int16_t>& samples, unsigned rate)
    : CStimSoundBuffer(system, ToPcm(samples, rate)) {}

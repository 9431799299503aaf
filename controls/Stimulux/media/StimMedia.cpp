/*
 * Keeps the shared sample rate in an atomic, so threads can set and read it without a lock.
 */
#include "controls/Stimulux/media/StimMedia.h"

#include <atomic>

namespace stim {

namespace {
std::atomic<unsigned> sampleRate{kStimSampleRate};
}  // namespace

unsigned StimSampleRate() { return sampleRate.load(); }
void SetStimSampleRate(unsigned rate) { sampleRate.store(rate); }

bool PictureInSystemMemory() { return false; }
bool SoundInSoftware() { return false; }

}  // namespace stim

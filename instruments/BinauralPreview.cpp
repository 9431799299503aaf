/*
 * Plays two oscillators as a stereo pair, one panned hard left and one hard right, with the right
 * one higher by the beat: base 200 and beat 10 give 200 and 210. Play runs as one chain in which
 * each step needs the one before it, and the first failure ends it.
 */
#include "instruments/BinauralPreview.h"

namespace {

bool Tune(PreviewSoundSystem& system, FMOD::DSP* oscillator, double rate) {
  return system.Check(oscillator->setParameter(FMOD_DSP_OSCILLATOR_RATE, static_cast<float>(rate))) &&
         system.Check(oscillator->setParameter(FMOD_DSP_OSCILLATOR_TYPE, 0.0f));
}

bool PlayPanned(PreviewSoundSystem& system, FMOD::DSP* oscillator, FMOD::Channel*& channel, float pan) {
  // The channel starts paused, so the pan is set before anything is heard and Play can release
  // both tones together at the end.
  return system.Check(system.System()->playDSP(FMOD_CHANNEL_FREE, oscillator, true, &channel)) &&
         system.Check(channel->setPan(pan));
}

}  // namespace

bool BinauralPreview::Play(HWND owner, double base, double beat) {
  Stop();
  // Every failing step has been shown and has released the sound objects
  // by the time it answers false.
  return SoundSystem.Open(owner) && SoundSystem.MakeOscillator(BaseOscillator) &&
         SoundSystem.MakeOscillator(BeatOscillator) && Tune(SoundSystem, BaseOscillator, base) &&
         Tune(SoundSystem, BeatOscillator, base + beat) && PlayPanned(SoundSystem, BaseOscillator, BaseChannel, -1.0f) &&
         PlayPanned(SoundSystem, BeatOscillator, BeatChannel, 1.0f) &&
         SoundSystem.Check(BeatChannel->setPaused(false)) && SoundSystem.Check(BaseChannel->setPaused(false));
}

void BinauralPreview::Stop() {
  for (FMOD::Channel** channel : {&BaseChannel, &BeatChannel}) {
    // Clearing the pointers is what makes Playing answer false; the oscillators are left as they
    // are.
    if (*channel) (*channel)->stop();
    *channel = nullptr;
  }
}

// The mix rendered into memory and measured through the FFT: oscillators,
// pan, volume, pauses and rate changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/tests/SoundProbe.h"

namespace {

using namespace sound_test;

// Plays oscillators on channels of a memory-backed system, renders a fixed number of frames and
// checks the samples or their spectrum. Nothing sounds between renders, so each setting made on a
// channel, a DSP or the master group shows in the next block. Many tests render exactly one
// second: 48000 samples give bins 1 Hz apart, so whole-number frequencies fall on a bin and can be
// compared exactly. The last tests follow channel handles through running out, stopping and
// release.
TEST(Mixer, BinauralPairPutsEachToneOnItsOwnSide) {
  MemorySystem mix;
  mix.PlayTone(300.0f, -1.0f);
  mix.PlayTone(306.0f, +1.0f);
  const std::vector<float> out = mix.Render(kRate);
  const std::vector<float> left = Side(out, 0);
  const std::vector<float> right = Side(out, 1);
  EXPECT_DOUBLE_EQ(PeakFrequency(left), 300.0);
  EXPECT_DOUBLE_EQ(PeakFrequency(right), 306.0);
  EXPECT_NEAR(AmplitudeAt(left, 300.0), 1.0, 0.01);
  // Pan to one side silences the other completely.
  EXPECT_LT(AmplitudeAt(left, 306.0), 1e-6);
  EXPECT_LT(AmplitudeAt(right, 300.0), 1e-6);
}

TEST(Mixer, VolumeScalesTheAmplitudeAndCentreFeedsBothSides) {
  MemorySystem mix;
  FMOD::Channel* channel = mix.PlayTone(440.0f, 0.0f);
  ASSERT_EQ(channel->setVolume(0.5f), FMOD_OK);
  const std::vector<float> out = mix.Render(kRate);
  // A centred tone reaches each side at its full volume, not shared between them: volume 0.5 gives
  // 0.5 left and 0.5 right.
  EXPECT_NEAR(AmplitudeAt(Side(out, 0), 440.0), 0.5, 0.005);
  EXPECT_NEAR(AmplitudeAt(Side(out, 1), 440.0), 0.5, 0.005);
}

TEST(Mixer, ChannelAndMasterPauseSilenceAndResume) {
  MemorySystem mix;
  FMOD::Channel* channel = mix.PlayTone(440.0f, 0.0f);
  FMOD::ChannelGroup* master = nullptr;
  ASSERT_EQ(mix.system->getMasterChannelGroup(&master), FMOD_OK);

  ASSERT_EQ(master->setPaused(true), FMOD_OK);
  // The comparison with zero is exact: a paused mix must hold no residue at all.
  EXPECT_EQ(Rms(mix.Render(4800)), 0.0);
  ASSERT_EQ(master->setPaused(false), FMOD_OK);
  // A full-scale sine has an RMS of about 0.707, so 0.5 leaves a margin.
  EXPECT_GT(Rms(mix.Render(4800)), 0.5);

  ASSERT_EQ(channel->setPaused(true), FMOD_OK);
  EXPECT_EQ(Rms(mix.Render(4800)), 0.0);
  bool paused = false;
  ASSERT_EQ(channel->getPaused(&paused), FMOD_OK);
  EXPECT_TRUE(paused);
}

TEST(Mixer, EveryWaveTypeHasItsFundamental) {
  struct Case {
    OscillatorWave wave;
    double hz;
  };
  // The periods of the four waves after the sine are whole numbers of samples (192, 150, 150 and
  // 80 at 48000 Hz), so each cycle falls on the same sample positions.
  for (const Case& c : {Case{OscillatorWave::Sine, 440}, Case{OscillatorWave::Square, 250},
                        Case{OscillatorWave::SawUp, 320}, Case{OscillatorWave::SawDown, 320},
                        Case{OscillatorWave::Triangle, 600}}) {
    SCOPED_TRACE(static_cast<int>(c.wave));
    // A new system for each wave keeps the earlier tones out of the mix.
    MemorySystem mix;
    mix.PlayTone(static_cast<float>(c.hz), 0.0f, static_cast<int>(c.wave));
    EXPECT_DOUBLE_EQ(PeakFrequency(Side(mix.Render(kRate), 0)), c.hz);
  }
}

TEST(Mixer, WhiteNoiseSpreadsItsEnergy) {
  MemorySystem mix;
  mix.PlayTone(440.0f, 0.0f, static_cast<int>(OscillatorWave::Noise));
  const std::vector<float> left = Side(mix.Render(kRate), 0);
  const std::vector<double> amplitude = Amplitudes(left);
  EXPECT_GT(Rms(left), 0.4);
  // Bin 0 is the constant offset and is skipped. A single sine with an RMS of 0.4 would put about
  // 0.57 into one bin, so a peak under 0.05 means the energy is spread out.
  EXPECT_LT(*std::max_element(amplitude.begin() + 1, amplitude.end()), 0.05);
}

TEST(Mixer, RateChangeKeepsThePhase) {
  MemorySystem mix;
  FMOD::DSP* dsp = nullptr;
  ASSERT_EQ(mix.system->createDSPByType(FMOD_DSP_TYPE_OSCILLATOR, &dsp), FMOD_OK);
  dsp->setParameter(FMOD_DSP_OSCILLATOR_RATE, 300.0f);
  FMOD::Channel* channel = nullptr;
  ASSERT_EQ(mix.system->playDSP(FMOD_CHANNEL_FREE, dsp, false, &channel), FMOD_OK);
  // 1001 frames hold about 6.256 periods of 300 Hz, so the rate changes near the crest of the
  // wave. Starting again from phase zero would jump by nearly 1, while the largest step allowed
  // below is about 0.068.
  std::vector<float> out = mix.Render(1001);
  ASSERT_EQ(dsp->setParameter(FMOD_DSP_OSCILLATOR_RATE, 517.0f), FMOD_OK);
  const std::vector<float> after = mix.Render(1000);
  // Joining the blocks lets the check cross the seam between samples 1000 and 1001, where a jump
  // would show.
  out.insert(out.end(), after.begin(), after.end());
  const std::vector<float> left = Side(out, 0);
  // A sine of 517 Hz moves at most 2 pi 517 / 48000 per sample.
  const double largestStep = 2.0 * std::numbers::pi * 517.0 / kRate;
  for (size_t i = 1; i < left.size(); ++i) {
    ASSERT_LE(std::fabs(left[i] - left[i - 1]), largestStep + 1e-4) << "at sample " << i;
  }
}

TEST(Mixer, OscillatorRateReadsBackInSinglePrecision) {
  MemorySystem mix;
  FMOD::DSP* dsp = nullptr;
  ASSERT_EQ(mix.system->createDSPByType(FMOD_DSP_TYPE_OSCILLATOR, &dsp), FMOD_OK);
  // 300.1 has no exact binary form, so the value read back is compared with the same float and not
  // with the double.
  ASSERT_EQ(dsp->setParameter(FMOD_DSP_OSCILLATOR_RATE, static_cast<float>(300.1)), FMOD_OK);
  float rate = 0.0f;
  ASSERT_EQ(dsp->getParameter(FMOD_DSP_OSCILLATOR_RATE, &rate, nullptr, 0), FMOD_OK);
  EXPECT_EQ(rate, static_cast<float>(300.1));
  EXPECT_EQ(dsp->setParameter(FMOD_DSP_OSCILLATOR_TYPE, 6.0f), FMOD_ERR_INVALID_PARAM);
  EXPECT_EQ(dsp->setParameter(FMOD_DSP_OSCILLATOR_RATE, 0.0f), FMOD_ERR_INVALID_PARAM);
}

TEST(Mixer, ChannelsRunOutAndAStoppedChannelIsGone) {
  // Two voices only, both taken by the tones below.
  MemorySystem mix(2);
  FMOD::Channel* first = mix.PlayTone(300.0f, 0.0f);
  mix.PlayTone(400.0f, 0.0f);
  FMOD::DSP* dsp = nullptr;
  mix.system->createDSPByType(FMOD_DSP_TYPE_OSCILLATOR, &dsp);
  FMOD::Channel* third = nullptr;
  // A sound that would start paused needs a voice too, so the third is refused.
  EXPECT_EQ(mix.system->playDSP(FMOD_CHANNEL_FREE, dsp, true, &third), FMOD_ERR_CHANNEL_ALLOC);
  EXPECT_EQ(third, nullptr);

  ASSERT_EQ(first->stop(), FMOD_OK);
  EXPECT_EQ(first->setVolume(1.0f), FMOD_ERR_INVALID_HANDLE);
  bool playing = true;
  // The call fails on a stopped channel but still writes false, so a caller that looks only at the
  // flag gets the right answer.
  EXPECT_EQ(first->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
  EXPECT_FALSE(playing);
  // The freed voice plays the next sound; the old channel does not reach it.
  ASSERT_EQ(mix.system->playDSP(FMOD_CHANNEL_FREE, dsp, false, &third), FMOD_OK);
  // The old handle stays invalid even though its voice is in use again; otherwise this would pause
  // the new sound.
  EXPECT_EQ(first->setPaused(true), FMOD_ERR_INVALID_HANDLE);
  EXPECT_EQ(PeakFrequency(Side(mix.Render(kRate), 0)), 400.0);
}

TEST(Mixer, ReleasingAnOscillatorStopsItsChannel) {
  MemorySystem mix;
  FMOD::DSP* dsp = nullptr;
  mix.system->createDSPByType(FMOD_DSP_TYPE_OSCILLATOR, &dsp);
  FMOD::Channel* channel = nullptr;
  mix.system->playDSP(FMOD_CHANNEL_FREE, dsp, false, &channel);
  // The DSP is released while its channel still plays, and the next block must already be silent.
  ASSERT_EQ(dsp->release(), FMOD_OK);
  EXPECT_EQ(Rms(mix.Render(480)), 0.0);
  // Starting at -1 keeps an untouched variable from passing as zero channels.
  int playing = -1;
  mix.system->getChannelsPlaying(&playing);
  EXPECT_EQ(playing, 0);
}

}  // namespace

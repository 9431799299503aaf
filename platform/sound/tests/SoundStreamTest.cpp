// Sound files played once through a channel: their end callback runs only
// inside update, on the thread calling it; positions, frequency and
// sub-sounds; files that are missing or are no sound.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "TempDir.h"
#include "sound/tests/SoundProbe.h"
#include "win32/Utf.h"

namespace {

using namespace sound_test;

// Opens short files and PCM data as sounds, plays them on a channel and checks what the rendered
// samples, positions and callbacks say. Rendering moves playback forward and can bring a sound to
// its end, but the end callback runs later, when update is called. The callback writes into one
// global log, which the fixture clears before each test. Lengths and positions are worked out from
// frame counts, with the mix at 48000 Hz and the files at their own rates.
struct EndLog {
  int calls = 0;
  std::thread::id thread;
  void* userData = nullptr;
};
// Global because the callback is a plain function and has no object of the test to write to.
EndLog g_ends;

FMOD_RESULT RecordEnd(FMOD_CHANNEL* channel, FMOD_CHANNEL_CALLBACKTYPE type, void*, void*) {
  if (type != FMOD_CHANNEL_CALLBACKTYPE_END) return FMOD_OK;
  ++g_ends.calls;
  g_ends.thread = std::this_thread::get_id();
  // Reads the user data through the channel passed in, which must therefore still answer while its
  // end is being reported.
  channel->getUserData(&g_ends.userData);
  return FMOD_OK;
}

class SoundStream : public ::testing::Test {
 protected:
  void SetUp() override { g_ends = {}; }

  // A 100 ms, 1 kHz WAV at 24000 Hz, opened by its UTF-16 name.
  FMOD::Sound* OpenTone() {
    const std::string path = (dir.path() / "tone.wav").string();
    // 2400 frames at 24000 Hz last 100 ms, which becomes 4800 frames in the 48000 Hz mix.
    WriteToneWav(path, 1000.0, 24000, 2400);
    const std::u16string name = win32::FromUtf8(path);
    FMOD::Sound* sound = nullptr;
    // FMOD_UNICODE tells createStream that the char pointer really points to UTF-16 text.
    EXPECT_EQ(mix.system->createStream(reinterpret_cast<const char*>(name.c_str()), FMOD_SOFTWARE | FMOD_UNICODE,
                                       nullptr, &sound),
              FMOD_OK);
    // A failed EXPECT does not end the function, so the null check is needed before the mode is
    // set.
    if (sound != nullptr) sound->setMode(FMOD_LOOP_OFF);
    return sound;
  }

  // Members are destroyed in reverse order, so the mix closes before the folder object holding its
  // files goes.
  TempDir dir;
  MemorySystem mix;
};

TEST_F(SoundStream, PlaysOnceAndCallsBackOnlyInsideUpdate) {
  FMOD::Sound* sound = OpenTone();
  ASSERT_NE(sound, nullptr);
  FMOD::Channel* channel = nullptr;
  // Starts paused so that the user data and callback are in place before the first frame plays.
  ASSERT_EQ(mix.system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
  int owner = 7;
  channel->setUserData(&owner);
  channel->setCallback(&RecordEnd);
  channel->setPaused(false);

  const std::vector<float> out = mix.Render(9600);  // 200 ms
  const std::vector<float> left = Side(out, 0);
  const std::vector<float> first(left.begin(), left.begin() + 4800);
  const std::vector<float> second(left.begin() + 4800, left.end());
  // The tone is written with amplitude 0.5, so its RMS is 0.5 divided by the square root of 2,
  // about 0.354.
  EXPECT_NEAR(Rms(first), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_EQ(Rms(second), 0.0);
  // The sound has ended inside the mix, yet nothing is called until update runs.
  EXPECT_EQ(g_ends.calls, 0);
  bool playing = true;
  channel->isPlaying(&playing);
  EXPECT_FALSE(playing);

  ASSERT_EQ(mix.system->update(), FMOD_OK);
  EXPECT_EQ(g_ends.calls, 1);
  EXPECT_EQ(g_ends.thread, std::this_thread::get_id());
  EXPECT_EQ(g_ends.userData, &owner);
  // A second update must not report the same end again.
  mix.system->update();
  EXPECT_EQ(g_ends.calls, 1);
}

TEST_F(SoundStream, FrequencyAndPositionFollowTheFile) {
  FMOD::Sound* sound = OpenTone();
  ASSERT_NE(sound, nullptr);
  unsigned int length = 0;
  ASSERT_EQ(sound->getLength(&length, FMOD_TIMEUNIT_MS), FMOD_OK);
  EXPECT_EQ(length, 100u);
  FMOD::Channel* channel = nullptr;
  ASSERT_EQ(mix.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
  float frequency = 0.0f;
  ASSERT_EQ(channel->getFrequency(&frequency), FMOD_OK);
  EXPECT_EQ(frequency, 24000.0f);

  mix.Render(2400);  // 50 ms at the file's own rate
  unsigned int position = 0;
  ASSERT_EQ(channel->getPosition(&position, FMOD_TIMEUNIT_MS), FMOD_OK);
  EXPECT_EQ(position, 50u);

  // Twice the rate: an octave up, and the rest plays in half the time.
  ASSERT_EQ(channel->setFrequency(48000.0f), FMOD_OK);
  // At 48000 Hz each output frame uses one file frame, so these 1200 frames consume the 1200 left
  // in the file. Bins are 40 Hz apart here, and 2000 Hz is bin 50.
  EXPECT_DOUBLE_EQ(PeakFrequency(Side(mix.Render(1200), 0)), 2000.0);
  mix.Render(1200);
  mix.system->update();
  EXPECT_EQ(channel->isPlaying(nullptr), FMOD_ERR_INVALID_PARAM);
  bool playing = true;
  channel->isPlaying(&playing);
  EXPECT_FALSE(playing);

  ASSERT_EQ(mix.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
  // The sound is 100 ms long, so position 100 is already past its last frame and is refused.
  EXPECT_EQ(channel->setPosition(100, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_POSITION);
  ASSERT_EQ(channel->setPosition(90, FMOD_TIMEUNIT_MS), FMOD_OK);
  // From 90 ms there are 10 ms left, exactly 480 output frames; the block after them is silent.
  EXPECT_GT(Rms(mix.Render(480)), 0.1);
  EXPECT_EQ(Rms(mix.Render(480)), 0.0);
}

TEST_F(SoundStream, SubSoundsArePlacesInTheWhole) {
  auto pcm = std::make_shared<sound::PcmData>();
  pcm->channels = 2;
  pcm->rate = 44100;
  // The vector counts samples of both sides, 264600 in all, while the track starts passed below
  // count frames.
  pcm->samples.assign(2 * 44100 * 3, 0.25f);  // three seconds, three tracks of one second
  FMOD::Sound* disc = nullptr;
  ASSERT_EQ(mix.system->createSoundFromPcm(pcm, {0, 44100, 88200}, &disc), FMOD_OK);
  int tracks = 0;
  ASSERT_EQ(disc->getNumSubSounds(&tracks), FMOD_OK);
  EXPECT_EQ(tracks, 3);
  FMOD::Sound* second = nullptr;
  ASSERT_EQ(disc->getSubSound(1, &second), FMOD_OK);
  unsigned int length = 0;
  second->getLength(&length, FMOD_TIMEUNIT_MS);
  EXPECT_EQ(length, 1000u);
  // Sub-sounds are numbered from zero, so with three of them index 3 is one too many.
  EXPECT_EQ(disc->getSubSound(3, &second), FMOD_ERR_SUBSOUNDS);

  FMOD::Channel* channel = nullptr;
  ASSERT_EQ(mix.system->playSound(FMOD_CHANNEL_FREE, disc, false, &channel), FMOD_OK);
  ASSERT_EQ(channel->setPosition(2, FMOD_TIMEUNIT_SENTENCE_SUBSOUND), FMOD_OK);
  mix.Render(4800);
  unsigned int track = 0;
  ASSERT_EQ(channel->getPosition(&track, FMOD_TIMEUNIT_SENTENCE_SUBSOUND), FMOD_OK);
  EXPECT_EQ(track, 2u);
  unsigned int ms = 0;
  channel->getPosition(&ms, FMOD_TIMEUNIT_MS);
  // Positions in milliseconds count from the start of the whole sound: the third track starts at
  // 2000 ms and 4800 frames add 100.
  EXPECT_EQ(ms, 2100u);
  EXPECT_EQ(channel->setPosition(3, FMOD_TIMEUNIT_SENTENCE_SUBSOUND), FMOD_ERR_INVALID_POSITION);

  ASSERT_EQ(disc->release(), FMOD_OK);
  // Releasing the sound also ends the channel playing it, so the handle no longer works.
  EXPECT_EQ(channel->setPaused(false), FMOD_ERR_INVALID_HANDLE);
}

TEST_F(SoundStream, MissingAndForeignFilesAreRefused) {
  const std::string text = (dir.path() / "notes.wav").string();
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // opened. Its name ends in .wav, but the content decides and gives a format error.
  std::ofstream(text) << "not a sound at all";
  struct Case {
    std::string path;
    FMOD_RESULT expected;
  };
  for (const Case& c : {Case{(dir.path() / "missing.wav").string(), FMOD_ERR_FILE_NOTFOUND},
                        Case{text, FMOD_ERR_FORMAT}}) {
    // Starts as a non-null dummy, never dereferenced, to prove that a failed createStream sets the
    // pointer to null.
    FMOD::Sound* sound = reinterpret_cast<FMOD::Sound*>(1);
    EXPECT_EQ(mix.system->createStream(c.path.c_str(), FMOD_SOFTWARE, nullptr, &sound), c.expected) << c.path;
    EXPECT_EQ(sound, nullptr);
  }
  EXPECT_STRNE(FMOD_ErrorString(FMOD_ERR_OUTPUT_INIT), FMOD_ErrorString(FMOD_ERR_FORMAT));
}

}  // namespace

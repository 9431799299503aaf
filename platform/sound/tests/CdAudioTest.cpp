// Audio CDs from a BIN/CUE image written here (libcdio opens images as it
// opens drives): tracks as sub-sounds, positions by track, and no disc.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "TempDir.h"
#include "sound/CdAudio.h"
#include "sound/tests/SoundProbe.h"
#include "win32/Utf.h"

namespace {

using namespace sound_test;
using namespace std::chrono_literals;

constexpr int kSectorFrames = 588;

// A sine of `hz` for `sectors` CD sectors, as 16-bit stereo.
void AppendTone(std::ofstream& bin, double hz, int sectors, int64_t& frame) {
  for (int i = 0; i < sectors * kSectorFrames; ++i, ++frame) {
    const auto value = static_cast<int16_t>(12000 * std::sin(2.0 * std::numbers::pi * hz * i / 44100.0));
    const int16_t pair[2] = {value, value};
    bin.write(reinterpret_cast<const char*>(pair), sizeof pair);
  }
}

// Two tracks: two seconds of 440 Hz, then one second of 660 Hz.
std::string WriteDisc(const std::filesystem::path& folder) {
  std::ofstream bin(folder / "disc.bin", std::ios::binary);
  int64_t frame = 0;
  AppendTone(bin, 440.0, 150, frame);
  AppendTone(bin, 660.0, 75, frame);
  std::ofstream(folder / "disc.cue") << "FILE \"disc.bin\" BINARY\n"
                                        "  TRACK 01 AUDIO\n"
                                        "    INDEX 01 00:00:00\n"
                                        "  TRACK 02 AUDIO\n"
                                        "    INDEX 01 00:02:00\n";
  return (folder / "disc.cue").string();
}

// Renders until the stream's reader has caught up and sound comes out, then
// a fifth of a second more.
std::vector<float> RenderOnceHeard(MemorySystem& mix) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (Rms(mix.Render(480)) == 0.0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  return Side(mix.Render(kRate / 5), 0);
}

TEST(CdAudio, TracksAreSubSoundsOfOneStream) {
  TempDir dir;
  const std::string cue = WriteDisc(dir.path());
  MemorySystem mix;
  FMOD::Sound* disc = nullptr;
  const std::u16string name = win32::FromUtf8(cue);
  ASSERT_EQ(mix.system->createStream(reinterpret_cast<const char*>(name.c_str()), FMOD_SOFTWARE | FMOD_UNICODE,
                                     nullptr, &disc),
            FMOD_OK);
  int tracks = 0;
  disc->getNumSubSounds(&tracks);
  ASSERT_EQ(tracks, 2);
  unsigned int length = 0;
  disc->getLength(&length, FMOD_TIMEUNIT_MS);
  EXPECT_EQ(length, 3000u);
  FMOD::Sound* second = nullptr;
  disc->getSubSound(1, &second);
  second->getLength(&length, FMOD_TIMEUNIT_MS);
  EXPECT_EQ(length, 1000u);

  FMOD::Channel* channel = nullptr;
  ASSERT_EQ(mix.system->playSound(FMOD_CHANNEL_FREE, disc, false, &channel), FMOD_OK);
  EXPECT_DOUBLE_EQ(PeakFrequency(RenderOnceHeard(mix)), 440.0);

  ASSERT_EQ(channel->setPosition(1, FMOD_TIMEUNIT_SENTENCE_SUBSOUND), FMOD_OK);
  EXPECT_DOUBLE_EQ(PeakFrequency(RenderOnceHeard(mix)), 660.0);
  unsigned int track = 0;
  channel->getPosition(&track, FMOD_TIMEUNIT_SENTENCE_SUBSOUND);
  EXPECT_EQ(track, 1u);
  unsigned int ms = 0;
  channel->getPosition(&ms, FMOD_TIMEUNIT_MS);
  // Inside the second track, which starts 2 s into the disc (how far past
  // its start depends on how much the mixer has rendered meanwhile).
  EXPECT_GT(ms, 2000u);

  // Back to the start of the first track.
  ASSERT_EQ(channel->setPosition(0, FMOD_TIMEUNIT_SENTENCE_SUBSOUND), FMOD_OK);
  EXPECT_DOUBLE_EQ(PeakFrequency(RenderOnceHeard(mix)), 440.0);
  disc->release();
}

TEST(CdAudio, NoDiscAnswersAnError) {
  MemorySystem mix;
  FMOD::Sound* disc = nullptr;
  EXPECT_EQ(mix.system->createStream("/dev/aurelon-no-such-drive", FMOD_SOFTWARE, nullptr, &disc), FMOD_ERR_CDDA_NODISC);
  EXPECT_EQ(disc, nullptr);
  TempDir dir;
  const std::string missing = (dir.path() / "missing.cue").string();
  EXPECT_EQ(mix.system->createStream(missing.c_str(), FMOD_SOFTWARE, nullptr, &disc), FMOD_ERR_CDDA_NODISC);
  // This machine has no CD drive, or none with a disc.
  const FMOD_RESULT drive = mix.system->createStream("E:", FMOD_SOFTWARE, nullptr, &disc);
  EXPECT_TRUE(drive == FMOD_ERR_CDDA_NODEVICES || drive == FMOD_ERR_CDDA_NODISC) << drive;
}

// What is opened as a disc: devices under /dev and disc images. The memory
// folder under /dev holds sound files like any other folder.
TEST(CdAudio, DevicesAndImagesAreDiscsFilesInTheMemoryFolderAreNot) {
  const struct {
    const char* path;
    bool disc;
  } cases[] = {{"/dev/sr0", true},          {"/dev/cdrom", true},         {"/dev/shm/tests/beep.wav", false},
               {"/dev/shm/missing.wav", false}, {"/music/Album.CUE", true}, {"/music/disc.toc", true},
               {"/music/disc.nrg", true},   {"/music/beep.wav", false}};
  for (const auto& c : cases) EXPECT_EQ(sound::IsCdImageOrDevice(c.path), c.disc) << c.path;
}

}  // namespace

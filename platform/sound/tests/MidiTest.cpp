// MIDI: short messages to the synthesiser through the MIDI mapper, MIDI files
// read, played with mutes and repeats, and played as sounds; malformed files
// refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "TempDir.h"
#include "sound/MidiFilePlayer.h"
#include "sound/MidiOut.h"
#include "sound/tests/MidiFixture.h"
#include "sound/tests/SoundProbe.h"

namespace {

using namespace sound_test;

// Plays notes through the midiOut functions and reads the sound back as samples, so pitch and
// loudness can be measured without a device. The fixture switches MIDI output to memory before it
// opens the mapper, and time then advances by the frames a test renders. File tests parse bytes
// into a shared MidiFile, hand it to a MidiFilePlayer and attach that to the open handle;
// rendering moves the player on, and Update afterwards reports its end. The remaining tests feed
// damaged files to Parse and play a MIDI file through the FMOD interface.
constexpr DWORD NoteOn(int channel, int note) { return static_cast<DWORD>(0x90 | channel | (note << 8) | (100 << 16)); }
// The status byte sits lowest and the data byte above it: Program(0, 73) is 0x49C0.
constexpr DWORD Program(int channel, int program) { return static_cast<DWORD>(0xC0 | channel | (program << 8)); }

// Energy at `hz` well above the spectrum's typical level.
double Prominence(const std::vector<float>& samples, double hz) {
  // The typical level is the median bin, which a few strong partials hardly move. The floor of
  // 1e-12 keeps silence from dividing by zero. There must be at least two samples, or the spectrum
  // is empty and has no median.
  std::vector<double> amplitude = Amplitudes(samples);
  const double at = AmplitudeAt(samples, hz);
  // This scrambles the order of the bins, which does no harm because AmplitudeAt computes its own
  // spectrum from the samples.
  std::nth_element(amplitude.begin(), amplitude.begin() + amplitude.size() / 2, amplitude.end());
  return at / std::max(amplitude[amplitude.size() / 2], 1e-12);
}

class MidiOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    sound::SetMidiOutputToMemory(true);
    ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  }
  void TearDown() override { EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR); }

  // Advances the MIDI output by this many frames and returns the left side only, one sample per
  // frame.
  std::vector<float> Render(int frames) {
    std::vector<float> samples(2 * static_cast<size_t>(frames));
    EXPECT_TRUE(sound::MixMidiOutput(samples.data(), frames));
    return Side(samples, 0);
  }

  HMIDIOUT out = nullptr;
};

TEST_F(MidiOutput, NoteOnSoundsItsPitch) {
  ASSERT_EQ(midiOutShortMsg(out, Program(0, 73)), MMSYSERR_NOERROR);
  ASSERT_EQ(midiOutShortMsg(out, NoteOn(0, 69)), MMSYSERR_NOERROR);
  // Half a second is 24000 samples, so bins are 2 Hz apart: 440 Hz is bin 220, and 466 Hz, a
  // semitone higher, is bin 233.
  const std::vector<float> sound = Render(kRate / 2);
  EXPECT_GT(Prominence(sound, 440.0), 100.0);
  EXPECT_LT(AmplitudeAt(sound, 466.0), AmplitudeAt(sound, 440.0) / 20.0);
  EXPECT_EQ(midiOutShortMsg(out, 0x45), MMSYSERR_INVALPARAM);  // no status byte
  EXPECT_EQ(midiOutShortMsg(nullptr, NoteOn(0, 69)), MMSYSERR_INVALHANDLE);
}

TEST_F(MidiOutput, ProgramChangesTheSoundAndResetSilencesIt) {
  // A piano note dies away; an organ note holds.
  auto sustain = [&](int program) {
    // Compares the level three seconds into a held note with its first tenth of a second. The
    // reset and the short render at the end let go of the note before the next program is tried.
    midiOutShortMsg(out, Program(0, program));
    midiOutShortMsg(out, NoteOn(0, 60));
    const double start = Rms(Render(kRate / 10));
    Render(kRate * 3);
    const double late = Rms(Render(kRate / 10));
    midiOutReset(out);
    Render(kRate / 10);
    return late / start;
  };
  EXPECT_LT(sustain(0), 0.5);
  EXPECT_GT(sustain(19), 0.7);

  midiOutShortMsg(out, Program(0, 19));
  midiOutShortMsg(out, NoteOn(0, 60));
  // Shows that the note sounds first, so the quiet checked below really comes from the reset.
  EXPECT_GT(Rms(Render(kRate / 10)), 0.01);
  ASSERT_EQ(midiOutReset(out), MMSYSERR_NOERROR);
  // The notes are released, not cut: their release rings out.
  Render(kRate);
  EXPECT_LT(Rms(Render(kRate / 10)), 1e-4);
}

TEST_F(MidiOutput, FilePlaysWithMutedChannelsRepeatsAndTellsItsEnd) {
  auto file = std::make_shared<sound::MidiFile>();
  ASSERT_EQ(file->Parse(TwoTrackFile()), FMOD_OK);
  // Programs are indexed by channel, with -1 for a channel the file gives no program. UsedChannels
  // has one bit per channel, so channels 0 and 1 give 0b11.
  EXPECT_EQ(file->Programs()[0], 73);
  EXPECT_EQ(file->Programs()[1], 73);
  EXPECT_EQ(file->Programs()[2], -1);
  EXPECT_EQ(file->UsedChannels(), 0b11);
  // 480 ticks are one quarter note, which at 120 beats per minute lasts half a second.
  EXPECT_DOUBLE_EQ(file->LengthSeconds(), 0.5);

  sound::MidiFilePlayer player(file);
  int ends = 0;
  player.SetEndNotification([&] { ++ends; });
  ASSERT_EQ(sound::AttachMidiPlayer(out, &player), MMSYSERR_NOERROR);
  player.SetChannelMute(1, true);
  // The argument counts repeats after the first pass, so 1 plays the half-second file twice, one
  // second in all.
  player.Start(1);
  const std::vector<float> first = Render(kRate * 4 / 10);
  EXPECT_GT(Prominence(first, 440.0), 100.0);
  EXPECT_LT(AmplitudeAt(first, 659.26), AmplitudeAt(first, 440.0) / 50.0);

  // The second time round, the other channel alone.
  player.SetChannelMute(1, false);
  player.SetChannelMute(0, true);
  // The mutes change at 0.4 s, while the first pass still sounds. Rendering on to 0.6 s puts the
  // next window, 0.6 s to 1.0 s, wholly inside the second pass.
  Render(kRate / 5);
  EXPECT_FALSE(player.Update());
  EXPECT_TRUE(player.Playing());
  const std::vector<float> second = Render(kRate * 4 / 10);
  EXPECT_GT(Prominence(second, 659.26), 100.0);
  // What is left of the first time's note is its release.
  EXPECT_LT(AmplitudeAt(second, 440.0), AmplitudeAt(second, 659.26) / 20.0);

  Render(kRate / 5);
  EXPECT_FALSE(player.Playing());
  EXPECT_EQ(ends, 0);  // only inside Update
  // The end was reached while rendering, but the notification waits for Update, which returns true
  // once for it and false afterwards.
  EXPECT_TRUE(player.Update());
  EXPECT_FALSE(player.Update());
  EXPECT_EQ(ends, 1);
  // The player is local to this test while the handle stays open until TearDown, so it must be
  // detached before it goes out of scope.
  ASSERT_EQ(sound::AttachMidiPlayer(out, nullptr), MMSYSERR_NOERROR);
}

TEST_F(MidiOutput, TempoFactorAndEndlessRepeats) {
  auto file = std::make_shared<sound::MidiFile>();
  ASSERT_EQ(file->Parse(TwoTrackFile()), FMOD_OK);  // half a second long
  sound::MidiFilePlayer player(file);
  ASSERT_EQ(sound::AttachMidiPlayer(out, &player), MMSYSERR_NOERROR);
  // Twice as fast: over after a quarter of a second.
  player.SetTempo(2.0f);
  player.Start(0);
  // 0.3 s is enough for a file that now takes 0.25 s.
  Render(kRate * 3 / 10);
  EXPECT_FALSE(player.Playing());
  // -1 repeats without end.
  player.SetTempo(1.0f);
  player.Start(-1);
  // Three seconds would hold six passes of the file.
  Render(kRate * 3);
  EXPECT_TRUE(player.Playing());
  player.Stop();
  ASSERT_EQ(sound::AttachMidiPlayer(out, nullptr), MMSYSERR_NOERROR);
}

TEST(MidiFile, MalformedFilesAreRefusedWithoutReadingPastThem) {
  const Bytes good = TwoTrackFile();
  Bytes lyingTrack = Header(1);
  const Bytes track = NoteTrack(0, 0, 60, 10);
  // Drops the tag and length, eight bytes, so the same events can be wrapped again with a length
  // 100 bytes too large.
  const Bytes body(track.begin() + 8, track.end());
  const Bytes lying = Chunk("MTrk", body, static_cast<uint32_t>(body.size() + 100));
  lyingTrack.insert(lyingTrack.end(), lying.begin(), lying.end());
  Bytes lyingMeta = Header(1);
  // The text event claims 0x40 bytes, 64, but only two follow.
  const Bytes meta = Chunk("MTrk", {0x00, 0xFF, 0x01, 0x40, 'a', 'b'});
  lyingMeta.insert(lyingMeta.end(), meta.begin(), meta.end());
  Bytes longDelta = Header(1);
  // A delta time has at most four bytes; here the fourth still has its continuation bit set.
  const Bytes delta = Chunk("MTrk", {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100});
  longDelta.insert(longDelta.end(), delta.begin(), delta.end());
  Bytes noStatus = Header(1);
  // 60 is below 0x80 and so a data byte, which needs an earlier status to belong to.
  const Bytes running = Chunk("MTrk", {0x00, 60, 100});
  noStatus.insert(noStatus.end(), running.begin(), running.end());
  Bytes missingTrack = Header(2);
  missingTrack.insert(missingTrack.end(), track.begin(), track.end());

  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"cut inside the header", Bytes(good.begin(), good.begin() + 10)},
      {"cut inside a track", Bytes(good.begin(), good.end() - 5)},
      {"track longer than the file", lyingTrack},
      {"text longer than its track", lyingMeta},
      {"delta of five bytes", longDelta},
      {"running status with nothing before", noStatus},
      {"fewer tracks than the header says", missingTrack},
      {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    sound::MidiFile file;
    EXPECT_EQ(file.Parse(c.bytes), FMOD_ERR_FORMAT) << c.what;
    // A refused file must leave no events behind, even when the damage comes after some that could
    // be read.
    EXPECT_TRUE(file.Events().empty()) << c.what;
  }
  sound::MidiFile file;
  EXPECT_EQ(file.Parse(good), FMOD_OK);
}

TEST(MidiSound, FilePlaysOnceAsASound) {
  TempDir dir;
  const std::string path = (dir.path() / "tune.mid").string();
  WriteBytes(path, TwoTrackFile());
  MemorySystem mix;
  FMOD::Sound* sound = nullptr;
  ASSERT_EQ(mix.system->createStream(path.c_str(), FMOD_SOFTWARE, nullptr, &sound), FMOD_OK);
  unsigned int length = 0;
  sound->getLength(&length, FMOD_TIMEUNIT_MS);
  // The sound may be longer than its notes, which end at 500 ms, to leave room for their release.
  EXPECT_GE(length, 500u);
  EXPECT_LT(length, 3600u);
  FMOD::Channel* channel = nullptr;
  ASSERT_EQ(mix.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
  const std::vector<float> left = Side(mix.Render(kRate * 4 / 10), 0);
  EXPECT_GT(Prominence(left, 440.0), 100.0);
  EXPECT_GT(Prominence(left, 659.26), 100.0);
  // With the 0.4 s before, 4.4 s are rendered, more than the longest length accepted above, so the
  // sound must be over.
  mix.Render(kRate * 4);
  bool playing = true;
  channel->isPlaying(&playing);
  EXPECT_FALSE(playing);
}

}  // namespace

// The shared MIDI output: notes and programs sent once, held notes not
// struck again, and every call harmless while the output is closed.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/MidiOutput.h"
#include "sound/MidiOut.h"
#include "sound/tests/SoundProbe.h"

namespace {

using namespace sound_test;

class MidiOutputTest : public ::testing::Test {
 protected:
  void SetUp() override { sound::SetMidiOutputToMemory(true); }
  void TearDown() override { CloseMidiOut(); }

  static std::vector<float> Render(int frames) {
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    EXPECT_TRUE(sound::MixMidiOutput(samples.data(), frames));
    return Side(samples, 0);
  }
};

TEST_F(MidiOutputTest, ClosedOutputIgnoresEveryCall) {
  const int before = MidiChannelProgram(1);
  MidiNoteOn(0, 60, 127, 73);
  MidiProgramChange(1, 5);
  EXPECT_FALSE(IsMidiNoteOn(0, 60));
  EXPECT_EQ(MidiChannelProgram(1), before);
}

// Until the first close a note of program 0 goes out without a program
// change, so it plays whatever the channel plays (here an organ another
// user of the synthesiser chose, which holds its note); after a close the
// note sends program 0 first and sounds as a piano, which dies away.
TEST_F(MidiOutputTest, ProgramZeroIsSentOnlyAfterTheFirstClose) {
  HMIDIOUT other = nullptr;
  ASSERT_EQ(midiOutOpen(&other, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  const auto organThenProgramZeroNote = [&] {
    ASSERT_EQ(midiOutShortMsg(other, 0xC0 | (19 << 8)), MMSYSERR_NOERROR);  // church organ on channel 0
    ASSERT_TRUE(OpenMidiOut());
    MidiNoteOn(0, 60, 127, 0);
  };
  struct Heard {
    double start, later;
  };
  const auto listen = [&] {
    Heard heard{};
    heard.start = Rms(Render(kRate / 10));
    Render(kRate * 2);
    heard.later = Rms(Render(kRate / 10));
    return heard;
  };
  organThenProgramZeroNote();
  const Heard organ = listen();
  CloseMidiOut();
  organThenProgramZeroNote();
  const Heard piano = listen();
  CloseMidiOut();
  midiOutClose(other);
  EXPECT_GT(organ.later, organ.start * 0.5) << "the first note changed the channel's program";
  EXPECT_LT(piano.later, piano.start * 0.5) << "the note after the close kept the old program";
}

TEST_F(MidiOutputTest, NotesSoundTheirPitchAndSwitchingMovesIt) {
  ASSERT_TRUE(OpenMidiOut());
  MidiNoteOn(0, 69, 127, 73);  // a flute's A 440
  EXPECT_TRUE(IsMidiNoteOn(0, 69));
  EXPECT_EQ(MidiChannelProgram(0), 73);
  EXPECT_NEAR(PeakFrequency(Render(kRate / 2)), 440.0, 5.0);

  MidiSwitchNote(0, 69, 81, 73);
  EXPECT_FALSE(IsMidiNoteOn(0, 69));
  EXPECT_TRUE(IsMidiNoteOn(0, 81));
  Render(kRate);  // the old note's release rings out
  EXPECT_NEAR(PeakFrequency(Render(kRate / 2)), 880.0, 10.0);
}

TEST_F(MidiOutputTest, AHeldNoteIsNotStruckAgainAndCloseForgetsEverything) {
  ASSERT_TRUE(OpenMidiOut());
  MidiNoteOn(2, 60, 127, 0);  // a piano note dies away
  Render(kRate * 2);
  const double faded = Rms(Render(kRate / 10));
  MidiNoteOn(2, 60, 127, 0);  // program 0: a held note is struck again
  const double restruck = Rms(Render(kRate / 10));
  EXPECT_GT(restruck, faded * 2);

  MidiNoteOn(3, 64, 127, 19);  // an organ: the same program holds the note
  MidiNoteOn(3, 64, 127, 19);
  EXPECT_TRUE(IsMidiNoteOn(3, 64));

  MidiNoteOn(16, 60, 127, 19);  // no channel 16
  MidiNoteOn(0, 128, 127, 19);  // no note 128
  EXPECT_FALSE(IsMidiNoteOn(16, 60));

  CloseMidiOut();
  EXPECT_FALSE(IsMidiOutOpen());
  EXPECT_FALSE(IsMidiNoteOn(3, 64));
  EXPECT_EQ(MidiChannelProgram(3), 255);
}

}  // namespace

// Audio feedback rendered into memory through the sound layer: the side
// decision, the volume rules, the MIDI notes of a scale and a sequence of
// sound files.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "ScreenSupport.h"
#include "SteppedClock.h"
#include "TempDir.h"
#include "acquisition/AcquisitionConstants.h"
#include "acquisition/SharedHelpers.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/MidiOutput.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CTextInstrument.h"
#include "instruments/InstrumentNumbers.h"
#include "sound/MidiOut.h"
#include "sound/tests/SoundProbe.h"
#include "win32/Time.h"

namespace {

using namespace sound_test;

// An instrument with a scale of 0..100 and the thresholds a case gives.
class CFeedbackProbe : public CTestInstrument {
 public:
  explicit CFeedbackProbe(CScreen* screen, int controlId = 1, int type = 5) : CTestInstrument(screen, controlId, type) {}
  bool HasFixedThreshold() override { return fixed; }
  bool HasSecondThreshold() override { return dual; }
  // The scale is filled from the probe's thresholds at the moment of the call, so a test may
  // change m_threshold1 later and the next call sees it. A ScaleInfo already handed out keeps its
  // old numbers.
  ScaleInfo GetScaleInfo(ScaleInfo& info) override {
    info.inputs = 1;
    info.minimum[0] = 0.0f;
    info.maximum[0] = scaleMaximum;
    info.thresholds[0][0] = static_cast<float>(m_threshold1);
    info.thresholds[0][1] = static_cast<float>(m_threshold2);
    return info;
  }
  // The flag is recorded before the base class does the real work, so the length of changes counts
  // the updates that got as far as ProcessFeedback. The no-data check rests on that count.
  int ProcessFeedback(float value, bool sideChanged) override {
    changes.push_back(sideChanged);
    return CInstrument::ProcessFeedback(value, sideChanged);
  }
  bool fixed = true;
  bool dual = false;
  float scaleMaximum = 100.0f;
  std::vector<bool> changes;
};

class AudioFeedbackTest : public ::testing::Test {
 protected:
  // Order matters here: the data root and its Waves folder exist before a test loads files, and
  // the sound system exists before the program-wide feedback state takes its raw pointer. The
  // review and feedback states are global, so they start from default values here rather than from
  // what an earlier test left.
  void SetUp() override {
    TheReviewState() = ReviewState{};
    g_strDataRoot = win32::WindowsPath(dir.path().string()).c_str();
    std::filesystem::create_directories(dir.path() / "Waves");
    sound.emplace();
    TheProgramFeedback() = ProgramFeedback{};
    TheProgramFeedback().system = sound->system;
    probe = std::make_unique<CFeedbackProbe>(&host);
    probe->m_threshold1 = 10.0;
    probe->m_threshold2 = 20.0;
    probe->StartDisplay();
  }
  // The probe goes first, while the sound system its sounds play through still exists. The global
  // feedback state is then cleared so that it does not keep a pointer to the destroyed system.
  void TearDown() override {
    probe.reset();
    sound.reset();
    TheProgramFeedback() = ProgramFeedback{};
    g_strDataRoot.Empty();
    CloseMidiOut();
  }

  // The length is cut to whole frames, and the file lands in the Waves folder made by SetUp.
  void Tone(const char* name, double hz, double seconds) {
    WriteToneWav((dir.path() / "Waves" / name).string(), hz, kRate, static_cast<int>(seconds * kRate));
  }
  // The side plays the files of the Waves folder.
  void Files(int side, std::initializer_list<const char16_t*> names) { Files(*probe, side, names); }
  // Both sides share one slot array: side 0 fills it from slot 0 and side 1 from slot 5, so a list
  // for side 0 may hold five names before it runs into the other side. The count is added to while
  // the slot index starts over, so call this once per side of an instrument.
  static void Files(CInstrument& instrument, int side, std::initializer_list<const char16_t*> names) {
    FeedbackSide& s = instrument.m_feedback.sides[side];
    s.kind = kWaveFiles;
    int slot = side ? 5 : 0;
    for (const char16_t* name : names) {
      instrument.m_feedback.slots[slot++].fileName = name;
      ++s.fileCount;
    }
  }
  // Measuring consumes sound: rendering moves the mix on by the given frames, a tenth of a second
  // by default, so two calls hear successive stretches of a file.
  double Level(int frames = kRate / 10) { return Rms(Side(sound->Render(frames), 0)); }

  TempDir dir;
  CTestHost host;
  // Held as an optional so that TearDown can end the system at a chosen point, after the probe and
  // before the global state is cleared.
  std::optional<MemorySystem> sound;
  std::unique_ptr<CFeedbackProbe> probe;
};

TEST_F(AudioFeedbackTest, TheValueDecidesTheSideAndTheFirstValueCountsAsAChange) {
  Tone("a.wav", 440, 2);
  Tone("b.wav", 660, 2);
  Files(0, {u"a.wav"});
  Files(1, {u"b.wav"});
  probe->LoadFeedbackSounds();
  struct Case {
    bool dual;
    double value;
    int side;
  } cases[] = {{false, 15, 0}, {false, 10, 1}, {true, 10, 1}, {true, 15, 0}, {true, 20, 1}, {true, 25, 1}};
  // The thresholds are 10 and 20. With one threshold a value must be strictly above it for side 0,
  // so 15 gives side 0 and 10 gives side 1. With two, side 0 means strictly between them: 15
  // qualifies, while 10, 20 and 25 all fall to side 1.
  for (const Case& c : cases) {
    probe->dual = c.dual;
    probe->UpdateFeedback(c.value);
    EXPECT_EQ(probe->m_feedback.side, c.side) << c.dual << " " << c.value;
  }
  EXPECT_TRUE(probe->changes.front());  // the first value, though above, is a change
  const std::size_t calls = probe->changes.size();
  probe->UpdateFeedback(acq::kNoData);
  EXPECT_EQ(probe->changes.size(), calls);  // no data changes nothing
  EXPECT_EQ(probe->m_feedback.side, 1);
  // A tenth of a second resolves frequency to about 10 Hz, which the margin of 15 covers while
  // still telling 660 from the 440 of the other side.
  EXPECT_NEAR(PeakFrequency(Side(sound->Render(kRate / 10), 0)), 660.0, 15.0);
}

TEST_F(AudioFeedbackTest, ATargetCounterThatStartsBelowItsTargetPlaysTheBelowSound) {
  Tone("a.wav", 440, 2);
  Tone("b.wav", 660, 2);
  // The counter is a local of the test body, so it is destroyed before TearDown ends the sound
  // system it plays through.
  CFeedbackProbe counter(&host, 2, kTargetCounterType);
  counter.m_threshold1 = 10.0;
  Files(counter, 0, {u"a.wav"});
  Files(counter, 1, {u"b.wav"});
  counter.LoadFeedbackSounds();
  counter.StartDisplay();
  counter.UpdateFeedback(5);  // no reward has played yet, so none is left to finish
  EXPECT_EQ(counter.m_feedback.side, 1);
  EXPECT_NEAR(PeakFrequency(Side(sound->Render(kRate / 10), 0)), 660.0, 15.0);
}

TEST_F(AudioFeedbackTest, VolumeModePlaysTheAboveSoundAtItsTwoVolumes) {
  Tone("a.wav", 440, 3);
  Files(0, {u"a.wav"});
  probe->LoadFeedbackSounds();
  AudioFeedback& f = probe->m_feedback;
  f.volumeMode = true;
  f.volumeAbove = 80;
  f.volumeBelow = 20;
  // In volume mode the threshold of 10 picks a volume instead of a file: 50 lies above it and
  // plays at 80, 5 lies below and plays at 20. The three-second tone outlasts both measurements,
  // so neither runs into its end.
  probe->UpdateFeedback(50);
  const double above = Level();
  probe->UpdateFeedback(5);
  const double below = Level();
  EXPECT_EQ(f.side, 0);  // only the above side plays
  // A full-scale tone of amplitude 0.5 has an RMS of 0.354 before its pan.
  EXPECT_GT(above, 0.05);
  // Amplitude and pan are the same in both measurements and cancel in the ratio, leaving 20 / 80 =
  // 0.25. The check before it makes sure that there was sound to divide by.
  EXPECT_NEAR(below / above, 20.0 / 80.0, 0.03);
}

TEST_F(AudioFeedbackTest, VolumeRulesFollowTheThresholdOrTheScale) {
  AudioFeedback& f = probe->m_feedback;
  ScaleInfo scale;
  probe->m_threshold1 = 5.0;
  f.sides[0].scaleIndependent = 1;
  f.sides[0].rangeFromThreshold = 10;
  f.sides[0].volumeAtThreshold = 10;
  f.sides[0].volumeAtRange = 90;
  // Taken after the threshold was set to 5, because the struct is a snapshot that the calls below
  // reuse.
  probe->GetScaleInfo(scale);
  f.above = true;
  // The volume runs from 10 at the threshold of 5 to 90 at 5 + 10 = 15. A value of 10 is halfway,
  // so 10 + 80 / 2 = 50; a value of 30 is past the range and stays at 90.
  EXPECT_EQ(probe->FeedbackVolume(10, scale), 50);
  EXPECT_EQ(probe->FeedbackVolume(30, scale), 90);
  f.sides[0].scaleIndependent = 0;
  f.sides[0].mode = 1;
  probe->fixed = false;
  f.side = 0;
  EXPECT_EQ(probe->FeedbackVolume(0.5, scale), 1);  // never below 1
  // Now the share of the 0..100 scale counts: mode 1 rises with the value, so 75 gives 75, mode 2
  // falls with it, so 100 - 75 = 25, and mode 0 plays at the full 100 whatever the share.
  EXPECT_EQ(probe->FeedbackVolume(75, scale), 75);
  f.sides[0].mode = 2;
  EXPECT_EQ(probe->FeedbackVolume(75, scale), 25);
  f.sides[0].mode = 0;
  EXPECT_EQ(probe->FeedbackVolume(75, scale), 100);
}

TEST_F(AudioFeedbackTest, MidiNotesFollowTheCMajorScaleAndABoundNoteIsStruckAgainEverySecond) {
  sound::SetMidiOutputToMemory(true);
  testsupport::SteppedClock clock;
  EXPECT_EQ(GetScaleNoteNumber(1, 5), 53);
  EXPECT_EQ(GetScaleNoteNumber(15, 5), 48);
  // Without a fixed threshold the values under 10 also play through side 0, the one side set up
  // for MIDI below.
  probe->fixed = false;
  probe->scaleMaximum = 140.0f;
  probe->SetMidiChannel(3);
  FeedbackSide& side = probe->m_feedback.sides[0];
  side.kind = kLiveMidi;
  side.mode = 1;
  side.tonality = 0;
  side.lowestTone = 5;
  side.highestTone = 2;
  struct Case {
    double value;
    int note;
  } cases[] = {{0, 48}, {15, 50}, {75, 60}, {-5, 48}};
  // Counting C major upwards from note 48, 15 on the 0..140 scale reaches the second note, 50, and
  // 75 the eighth, 60, an octave up. The value of -5 lies under the scale and is held at the
  // lowest note.
  for (const Case& c : cases) {
    probe->UpdateFeedback(c.value);
    EXPECT_EQ(probe->m_feedback.currentNote, c.note) << c.value;
    EXPECT_TRUE(IsMidiNoteOn(3, c.note)) << c.value;
  }
  probe->UpdateFeedback(75);
  probe->UpdateFeedback(-15);  // below the scale: the low bound, held
  EXPECT_EQ(probe->m_feedback.currentNote, 48);
  EXPECT_TRUE(IsMidiNoteOn(3, 48));
  EXPECT_FALSE(IsMidiNoteOn(3, 60));  // the note that sounded before is silenced
  // The stepped clock makes the limit exact: 999 ms after the strike the time is unchanged, and
  // one millisecond later the note is struck again and the time moves on by 1000.
  const DWORD struck = probe->m_feedback.retriggerTime;
  clock.Advance(std::chrono::milliseconds(999));
  probe->UpdateFeedback(-15);
  EXPECT_EQ(probe->m_feedback.retriggerTime, struck);
  clock.Advance(std::chrono::milliseconds(1));
  probe->UpdateFeedback(-15);
  EXPECT_EQ(probe->m_feedback.retriggerTime, struck + 1000);
  EXPECT_TRUE(IsMidiNoteOn(3, 48));
  probe->m_muted = 1;  // a muted instrument lets its note go at once
  probe->UpdateFeedback(-15);
  EXPECT_FALSE(IsMidiNoteOn(3, 48));
}

TEST_F(AudioFeedbackTest, AThreeFileSequencePlaysOnceAndStaysSilentUntilAReset) {
  Tone("1.wav", 300, 0.08);
  Tone("2.wav", 500, 0.08);
  Tone("3.wav", 700, 0.08);
  Files(0, {u"1.wav", u"2.wav", u"3.wav"});
  probe->LoadFeedbackSounds();
  std::vector<double> peaks;
  // Each round renders 50 ms to measure and 50 ms more to discard. Together they outlast an 80 ms
  // file, so the next update finds it finished and can start the following one. Silence is noted
  // as 0, since a peak frequency of silence means nothing.
  for (int block = 0; block < 5; ++block) {
    probe->UpdateFeedback(50);
    const std::vector<float> mix = Side(sound->Render(kRate / 20), 0);
    peaks.push_back(Rms(mix) > 0.01 ? PeakFrequency(mix) : 0.0);
    sound->Render(kRate / 20);
  }
  EXPECT_NEAR(peaks[0], 300.0, 25.0);
  EXPECT_NEAR(peaks[1], 500.0, 25.0);
  EXPECT_NEAR(peaks[2], 700.0, 25.0);
  EXPECT_EQ(peaks[3], 0.0);
  // The cleared flag is what keeps the side silent after its last file, even when the value leaves
  // the side and comes back.
  EXPECT_FALSE(probe->m_feedback.sides[0].sequenceEnabled);
  probe->UpdateFeedback(5);  // below, then above again: still silent
  probe->UpdateFeedback(50);
  EXPECT_LT(Level(kRate / 20), 0.01);
  probe->StopDisplay();  // a reset of a stopped display starts each side from its first file
  probe->ResetFeedback();
  probe->StartDisplay();
  probe->UpdateFeedback(50);
  EXPECT_NEAR(PeakFrequency(Side(sound->Render(kRate / 20), 0)), 300.0, 25.0);
}

TEST_F(AudioFeedbackTest, ABarGraphRefreshedFromItsSettingsPlaysItsFinishedSequenceAgain) {
  Tone("1.wav", 300, 0.08);
  Tone("2.wav", 500, 0.08);
  CBargraphInstrument bar(&host);
  bar.m_thresholdOn = true;
  bar.m_threshold1 = 10.0;
  Files(bar, 0, {u"1.wav", u"2.wav"});
  bar.LoadFeedbackSounds();
  bar.StartDisplay();
  // Two rounds play the two files and the third finds the sequence at its end, as 100 ms of
  // rendering outlasts each 80 ms file.
  for (int block = 0; block < 3; ++block) {
    bar.UpdateFeedback(50);
    sound->Render(kRate / 10);
  }
  bar.UpdateFeedback(50);
  ASSERT_LT(Level(kRate / 20), 0.01);  // played once, silent since
  // The refresh alone must arm the sequence again; the display is neither stopped nor reset here,
  // unlike in the three-file test.
  bar.RefreshFromSettings();
  bar.UpdateFeedback(50);
  EXPECT_NEAR(PeakFrequency(Side(sound->Render(kRate / 20), 0)), 300.0, 25.0);
}

// The screen's stop and reset of every instrument's feedback, on a screen
// where a bar graph sounds a file above its threshold and a time-above text
// instrument holds a MIDI note, with the mixer paused as a pause leaves it.
class AllFeedbackTest : public AudioFeedbackTest {
 protected:
  // The text instrument is left out because the test builds a new one for each of its cases, while
  // the bar graph serves them all.
  void SetUp() override {
    AudioFeedbackTest::SetUp();
    sound::SetMidiOutputToMemory(true);
    Tone("long.wav", 400, 2.0);
    bar = std::make_unique<CBargraphInstrument>(&host);
    bar->m_scaleMinimum = 0.0;
    bar->m_scaleMaximum = 100.0;
    bar->m_thresholdOn = true;
    bar->m_threshold1 = 10.0;
    Files(*bar, 0, {u"long.wav"});
    bar->LoadFeedbackSounds();
    bar->StartDisplay();
  }
  // Its notes follow the C major scale of its 0..100 share.
  void NewTextInstrument() {
    text = std::make_unique<CTextInstrument>(&host, static_cast<unsigned>(CTextInstrument::kTimeAbove));
    text->SetMidiChannel(kChannel);
    FeedbackSide& side = text->m_feedback.sides[0];
    side.kind = kLiveMidi;
    side.mode = 1;
    side.lowestTone = 5;
    side.highestTone = 2;
    text->StartDisplay();
  }
  // Both instruments go before the base class destroys the sound system and closes the MIDI
  // output.
  void TearDown() override {
    text.reset();
    bar.reset();
    AudioFeedbackTest::TearDown();
  }
  bool MasterPaused() {
    FMOD::ChannelGroup* master = nullptr;
    bool paused = false;
    sound->system->getMasterChannelGroup(&master);
    master->getPaused(&paused);
    return paused;
  }
  static constexpr int kChannel = 3;
  std::unique_ptr<CBargraphInstrument> bar;
  std::unique_ptr<CTextInstrument> text;
};

TEST_F(AllFeedbackTest, StopAndResetSilenceEveryInstrumentAndLeaveTheMidiOutputClosed) {
  probe.reset();  // only the bar graph and the text instrument sound
  struct Case {
    const char* name;
    void (CScreen::*op)();
    bool stopped;  // paused where it can go on, rather than forgotten
  } cases[] = {{"stop", &CScreen::StopAllFeedback, true}, {"reset", &CScreen::ResetAllFeedbackStates, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewTextInstrument();
    // The bar graph outlives a case, and the stop case leaves its channel paused. The reset makes
    // it start its file afresh for the next one.
    bar->ResetFeedback();
    bar->UpdateFeedback(50);
    text->UpdateFeedback(75);
    ASSERT_GT(Level(), 0.01);
    const int note = text->m_feedback.currentNote;
    ASSERT_TRUE(IsMidiNoteOn(kChannel, note));
    // A value other than -1, so that the check after the stop shows the owner was really cleared.
    TheReviewState().feedbackOwner = 2;
    FMOD::ChannelGroup* master = nullptr;
    sound->system->getMasterChannelGroup(&master);
    // Paused after the level was measured, since a paused master group lets nothing through to the
    // mix.
    master->setPaused(true);

    (host.*c.op)();
    EXPECT_FALSE(IsMidiOutOpen());
    EXPECT_FALSE(IsMidiNoteOn(kChannel, note));
    EXPECT_FALSE(text->m_feedback.noteHeld);
    const AudioFeedback& f = bar->m_feedback;
    if (c.stopped) {
      EXPECT_EQ(TheReviewState().feedbackOwner, -1);
      EXPECT_FALSE(MasterPaused()) << "a stop while paused must not leave the window silent";
      ASSERT_NE(f.currentChannel, nullptr);
      bool paused = false;
      f.currentChannel->getPaused(&paused);
      EXPECT_TRUE(paused);
      // The master group runs again by now, so this silence comes from the pause on the bar
      // graph's own channel.
      EXPECT_LT(Level(), 0.01);
    } else {
      EXPECT_EQ(f.currentChannel, nullptr);
      EXPECT_EQ(f.state, kSoundStopped);
      EXPECT_FALSE(f.started);
      // Resumed by the test itself, so that the silence below shows that nothing is playing rather
      // than that the master is paused.
      master->setPaused(false);
      EXPECT_LT(Level(), 0.01);
    }
    // The next note opens the output again.
    text->UpdateFeedback(15);
    EXPECT_TRUE(IsMidiOutOpen());
    EXPECT_TRUE(IsMidiNoteOn(kChannel, text->m_feedback.currentNote));
    // The instrument goes while the output is still open, then the output is closed and the shared
    // note state put back, so the next case starts without a sounding note.
    text.reset();
    CloseMidiOut();
    TheProgramFeedback().heldNotes = -1;
  }
}

}  // namespace

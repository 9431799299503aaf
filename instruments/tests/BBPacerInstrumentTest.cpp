// The binaural-beat pacer on a stepped millisecond clock with its tones
// rendered into memory: the phase list's text form, the beat at points of a
// three-phase programme heard in the right ear, the fade-out, a pause
// moving the end, the channel mode's ramp and sync, the kept value after a
// data gap, and pacing without a sound system.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MenuProbe.h"
#include "NumericLocale.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "SteppedClock.h"
#include "acquisition/AcquisitionConstants.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CBBPacerInstrument.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "mfc/CMenu.h"
#include "sound/tests/SoundProbe.h"

namespace {

using std::chrono::milliseconds;

// Phases are parted by a bar and hold start beat, end beat, seconds and label. The beat climbs
// from 2 to 10 Hz in 300 s, stays at 10 for 600 s and falls to 4 in 300 s, 1200 s in all; the
// times and percentages in the tests below follow from these numbers.
constexpr const char16_t* kProgramme = u"2.0;10.0;300;;|10.0;10.0;600;;|10.0;4.0;300;;";

class BBPacerInstrument : public ScreenFileTest {
 protected:
  // Some tests call TearDown and SetUp in their own body to get a fresh screen. The clock and the
  // paced time are not set back by that.
  void SetUp() override {
    ScreenFileTest::SetUp();
    sound.emplace();
    TheProgramFeedback() = ProgramFeedback{};
    TheProgramFeedback().system = sound->system;
  }
  void TearDown() override {
    ScreenFileTest::TearDown();  // the instruments go before their sound system
    host = nullptr;
    TheProgramFeedback() = ProgramFeedback{};
    sound.reset();
  }
  // The tune callback runs after the defaults are filled in, so it can override any of them. The
  // row has to be stored before Load, which builds the pacer from the screen's records.
  void AddPacer(const std::function<void(CRecBBPacer&)>& tune = {}) {
    AddControl(1, CBBPacerInstrument::kType, 0, 0, 300, 200);
    AddRow<CRecBBPacer>(screenPath, [&](CRecBBPacer& r) {
      r.ControlID = 1;
      r.BackgroundColor = RGB(255, 255, 255);
      r.LineColor = RGB(0, 0, 200);
      r.SymbolColor = RGB(200, 0, 0);
      r.BaseFrequency = 300.0;
      r.AllPhasesData = kProgramme;
      if (tune) tune(r);
    });
  }
  // The screen keeps ownership of the pacer; the result may be null and is checked by the callers.
  CBBPacerInstrument* Load() {
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    return static_cast<CBBPacerInstrument*>(screen.FindInstrument(CBBPacerInstrument::kType, -1, true));
  }
  // The clock moves to `seconds` after the start and the pacing timer ticks.
  void PaceTo(CBBPacerInstrument& p, double seconds) {
    // Times are absolute, so the clock moves by the difference to the last call: going from 150 to
    // 600 advances it by 450 s. The single tick that follows must then find its place from the
    // clock, not from a count of ticks.
    clock.Advance(milliseconds(static_cast<long long>(seconds * 1000)) - paced);
    paced = milliseconds(static_cast<long long>(seconds * 1000));
    p.OnPacerTimer(CBBPacerInstrument::kPacingTimer);
  }
  // Frequency heard in one ear over one second of the mix.
  double Heard(int side) { return sound_test::PeakFrequency(sound_test::Side(sound->Render(sound_test::kRate), side)); }
  static CString Line(CTextControl& line) {
    CString text;
    line.GetWindowText(text);
    return text;
  }
  // A missing channel gives -1, which cannot be mistaken for a channel faded down to 0.
  static float Volume(FMOD::Channel* channel) {
    float volume = -1.0f;
    if (channel) channel->getVolume(&volume);
    return volume;
  }

  testsupport::SteppedClock clock;
  milliseconds paced{0};
  std::optional<sound_test::MemorySystem> sound;
};

TEST(BBPacerPhaseText, ReadsByPositionAndWritesOneDecimal) {
  struct Case {
    const char16_t* text;
    std::vector<std::tuple<double, double, int, const char16_t*>> phases;
    const char16_t* written;
  } cases[] = {
      {u"", {{0, 0, 0, u""}}, u"0.0;0.0;0;;"},
      {kProgramme, {{2, 10, 300, u""}, {10, 10, 600, u""}, {10, 4, 300, u""}}, kProgramme},
      {u"2.0;10.0;300;a;|5.5", {{2, 10, 300, u"a"}, {5.5, 10, 300, u"a"}}, u"2.0;10.0;300;a;|5.5;10.0;300;a;"},
      {u"7.26;x;60;;", {{7.26, 0, 60, u""}}, u"7.3;0.0;60;;"},
  };
  // Empty text still yields one phase, all zeros. Fields left out at the end come from the phase
  // before, so "5.5" after "2.0;10.0;300;a;" becomes 5.5 to 10 Hz for 300 s with label a. A field
  // that is no number, such as x, reads as 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.text).size());
    const std::vector<TBBeatInfo> phases = bbeat::ReadPhases(c.text);
    ASSERT_EQ(phases.size(), c.phases.size());
    for (size_t i = 0; i < phases.size(); ++i) {
      EXPECT_DOUBLE_EQ(phases[i].StartBeat, std::get<0>(c.phases[i]));
      EXPECT_DOUBLE_EQ(phases[i].EndBeat, std::get<1>(c.phases[i]));
      EXPECT_EQ(phases[i].Duration, std::get<2>(c.phases[i]));
      EXPECT_EQ(phases[i].Label, CString(std::get<3>(c.phases[i])));
    }
    EXPECT_EQ(bbeat::PhasesText(phases), CString(c.written));
  }
  // Stored with one decimal, 7.26 reads back as 7.3.
  EXPECT_DOUBLE_EQ(bbeat::ReadPhases(bbeat::PhasesText(bbeat::ReadPhases(u"7.26;1;1;;"))).front().StartBeat, 7.3);
}

// The programs run with the user's numeric locale, whose point may be a
// comma; the stored phases keep their point, so a beat of 7.3 Hz stays one.
TEST(BBPacerPhaseText, ThePhasesKeepTheirPointUnderADecimalCommaLocale) {
  NumericLocale locale("es_ES.UTF-8");
  const CString written = bbeat::PhasesText(bbeat::ReadPhases(u"7.26;4.5;60;a;"));
  // The text itself is compared first, because a round trip alone would also succeed if writer and
  // reader both used a comma.
  EXPECT_EQ(written, CString(u"7.3;4.5;60;a;"));
  EXPECT_DOUBLE_EQ(bbeat::ReadPhases(written).front().StartBeat, 7.3);
}

TEST_F(BBPacerInstrument, TheRightEarFollowsTheProgrammeUntilItEnds) {
  AddPacer();
  CBBPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->PhaseCount, 3);
  EXPECT_EQ(p->TotalDuration, 1200);
  // The phase boundaries at 25 % and 75 % of the track.
  const charts::ChartData& data = p->Chart()->Data(1);
  // Series 2 of the chart holds the phase marks: 300 / 1200 is 25 % and 900 / 1200 is 75 %. Series
  // 3, read further down, holds the moving guide.
  EXPECT_DOUBLE_EQ(data.X(2, 1), 25.0);
  EXPECT_DOUBLE_EQ(data.X(2, 2), 75.0);
  p->StartDisplay();
  struct Point {
    double at;
    double rightEar;
    // The right ear hears 300 Hz plus the beat. At 150 s the first phase is half done, so 2 + 8 /
    // 2 = 6 and the guide is at 150 / 1200 = 12.5 %. At 1050 s the last phase is half done, so 10
    // - 6 / 2 = 7.
    double guide;
  } points[] = {{150, 306, 12.5}, {600, 310, 50}, {1050, 307, 87.5}};
  for (const Point& point : points) {
    SCOPED_TRACE(point.at);
    PaceTo(*p, point.at);
    // BeatRate gives the whole right-ear frequency, base included, not the beat alone.
    EXPECT_FLOAT_EQ(p->BeatRate(), static_cast<float>(point.rightEar));
    EXPECT_NEAR(Heard(1), point.rightEar, 1.0);
    EXPECT_NEAR(Heard(0), 300.0, 1.0);
    EXPECT_DOUBLE_EQ(data.X(3, 1), point.guide);
  }
  PaceTo(*p, 1050);
  EXPECT_EQ(Line(p->PhaseText), CString(u"Fase 3/3: 10.0 (Hz) --> 4.0 (Hz)"));
  PaceTo(*p, 1200);
  EXPECT_EQ(p->BaseChannel, nullptr);
  EXPECT_EQ(p->BeatChannel, nullptr);
  EXPECT_EQ(p->PacingTimer, 0u);
  // Reaching the end frees both channels and the timer, yet the display itself counts as running
  // until it is stopped.
  EXPECT_TRUE(p->m_running);
  EXPECT_LT(sound_test::Rms(sound->Render(sound_test::kRate / 10)), 1e-4);
}

TEST_F(BBPacerInstrument, TheFirstPhaseShowsOnTheTopLine) {
  AddPacer();
  CBBPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  p->StartDisplay();
  PaceTo(*p, 150);
  EXPECT_EQ(Line(p->PhaseText), CString(u"Fase 1/3: 2.0 (Hz) --> 10.0 (Hz)"));
  // This line shows the beat itself, 6.0 halfway through the first phase, not the 306 Hz of the
  // right ear.
  EXPECT_EQ(Line(p->FrequencyText), CString(u"Frecuencia actual: 6.0 (Hz)"));
}

TEST_F(BBPacerInstrument, TheSoundFadesOverTheLastSeconds) {
  AddPacer([](CRecBBPacer& r) {
    r.LowerVolume = TRUE;
    r.LowerVolumeDuration = 30;
  });
  CBBPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  p->StartDisplay();
  // The left ear is measured because its tone stays at 300 Hz throughout, so levels taken at
  // different times can be compared.
  const auto leftLevel = [&] { return sound_test::AmplitudeAt(sound_test::Side(sound->Render(sound_test::kRate), 0), 300); };
  // The fade covers the last 30 of 1200 s and so begins at 1170; one second earlier the volume is
  // still full. At 1185 there are 15 s left, and 15 / 30 = 0.5.
  PaceTo(*p, 1169);
  EXPECT_FLOAT_EQ(Volume(p->BeatChannel), 1.0f);
  const double full = leftLevel();
  PaceTo(*p, 1185);
  EXPECT_FLOAT_EQ(Volume(p->BaseChannel), 0.5f);
  EXPECT_FLOAT_EQ(Volume(p->BeatChannel), 0.5f);
  EXPECT_NEAR(leftLevel() / full, 0.5, 0.02);
  PaceTo(*p, 1199.75);
  // A quarter of a second before the end the volume is already exactly 0, where a strict line
  // would still give 0.25 / 30, about 0.008.
  EXPECT_FLOAT_EQ(Volume(p->BeatChannel), 0.0f);
}

TEST_F(BBPacerInstrument, APauseMovesTheEndByItsLength) {
  AddPacer();
  CBBPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  p->StartDisplay();
  PaceTo(*p, 100);
  p->PauseDisplay();
  PaceTo(*p, 120);  // ticks while paused change nothing
  // Elapsed counts milliseconds of pacing and stands still at 100 s, although the clock has moved
  // on to 120.
  EXPECT_EQ(p->Elapsed, 100000u);
  p->ResumeDisplay();
  // The pause took 20 s, so clock time 1210 is 1190 s of programme and the tones still play. The
  // end comes at 1200 + 20 = 1220.
  PaceTo(*p, 1210);
  EXPECT_NE(p->BeatChannel, nullptr);
  EXPECT_EQ(p->Elapsed, 1190000u);
  PaceTo(*p, 1220);
  EXPECT_EQ(p->BeatChannel, nullptr);
}

TEST_F(BBPacerInstrument, WithoutASoundSystemThePacerPacesSilently) {
  // Cleared before the screen loads, so the pacer never sees a sound system. The beat and the
  // guide must go on without an oscillator.
  TheProgramFeedback().system = nullptr;
  AddPacer();
  CBBPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  p->StartDisplay();
  PaceTo(*p, 600);
  EXPECT_EQ(p->BeatOscillator, nullptr);
  EXPECT_DOUBLE_EQ(p->CurrentBeat, 10.0);
  EXPECT_DOUBLE_EQ(p->Chart()->Data(1).X(3, 1), 50.0);
}

TEST_F(BBPacerInstrument, TheGuideRunsAlongTheTrackPastThePhaseMarks) {
  AddPacer();
  CBBPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  p->StartDisplay();
  // Collects, from left to right, the columns holding at least one pixel of exactly this colour.
  // Leaving the inner loop at the first hit keeps a column from being listed twice, so front and
  // back are the outermost ones.
  const auto columns = [&](COLORREF color) {
    const RenderProbe render(p->m_hWnd, "bbpacer_" + std::to_string(static_cast<int>(p->Elapsed / 1000)));
    std::vector<int> found;
    for (int x = 0; x < 300; ++x)
      for (int y = 0; y < 200; ++y)
        if (render.At(x, y) == color) {
          found.push_back(x);
          break;
        }
    return found;
  };
  PaceTo(*p, 60);
  const std::vector<int> early = columns(RGB(200, 0, 0));
  EXPECT_FALSE(columns(RGB(0, 0, 200)).empty()) << "the track";
  EXPECT_FALSE(columns(RGB(255, 210, 0)).empty()) << "the phase marks";
  // The guide stands at 60 / 1200 = 5 % and later at 1140 / 1200 = 95 % of the track. The limits
  // of 100 and 200 in a control 300 wide leave room for margins around the track.
  PaceTo(*p, 1140);
  const std::vector<int> late = columns(RGB(200, 0, 0));
  ASSERT_FALSE(early.empty());
  ASSERT_FALSE(late.empty());
  EXPECT_LT(early.back(), 100);
  EXPECT_GT(late.front(), 200);
}

TEST_F(BBPacerInstrument, AMutedPacerStaysSilentAndStillUntilUnmuted) {
  AddPacer([](CRecBBPacer& r) { r.MuteSound = TRUE; });
  CBBPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  p->StartDisplay();
  EXPECT_TRUE(p->m_running);
  EXPECT_EQ(p->PacingTimer, 0u);
  // The clock is moved by hand, without a tick, because a muted pacer has no timer running. The
  // paced time is kept in step, or the next PaceTo would advance too far.
  clock.Advance(milliseconds(100000));
  paced = milliseconds(100000);
  EXPECT_EQ(p->BeatOscillator, nullptr);
  p->ToggleMute();  // unmuting starts the programme from its beginning
  PaceTo(*p, 250);
  // The programme began at the unmuting at 100 s, so clock time 250 is 150 s into it, with a beat
  // of 6 Hz.
  EXPECT_EQ(p->Elapsed, 150000u);
  EXPECT_FLOAT_EQ(p->BeatRate(), 306.0f);
  // The row is read back from the screen's database to show that the unmuting was stored and not
  // just applied to the running pacer.
  CRecBBPacer row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_FALSE(row.MuteSound);
}

TEST_F(BBPacerInstrument, TheMenuOffersSettingsBeforeAndRestartDuringASession) {
  AddPacer([](CRecBBPacer& r) { r.MuteSound = TRUE; });
  CBBPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  struct Case {
    int mode;
    bool running, paused;
    Item settings, restart;
  } cases[] = {
      {kSessionLive, false, false, Item::Enabled, Item::Greyed},
      {kSessionLive, true, false, Item::Greyed, Item::Enabled},
      {kSessionLive, true, true, Item::Greyed, Item::Greyed},
      {kSessionReview, false, false, Item::Greyed, Item::Greyed},
  };
  // Settings need a live session that has not started, and a restart needs one that is running and
  // not paused. Muting and hiding stay available in all four states.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.running * 10 + c.paused);
    TheReviewState().sessionMode = c.mode;
    TheReviewState().running = c.running;
    TheReviewState().paused = c.paused;
    CMenu menu;
    const HMENU built = p->BuildContextMenu(menu);
    EXPECT_EQ(ItemOf(built, CBBPacerInstrument::kSettings), c.settings);
    EXPECT_EQ(ItemOf(built, CBBPacerInstrument::kRestart), c.restart);
    EXPECT_EQ(ItemOf(built, CBBPacerInstrument::kMuteSound), Item::Checked);
    EXPECT_EQ(ItemOf(built, CBBPacerInstrument::kHide), Item::Enabled);
  }
}

TEST_F(BBPacerInstrument, OutsideReviewTheChartPassesItsKeysOn) {
  for (int mode : {kSessionLive, kSessionReview}) {
    // The first round discards the fixture that the framework has just set up. The last one leaves
    // a fixture standing for the framework's own TearDown.
    TearDown();
    SetUp();
    TheReviewState().sessionMode = mode;
    AddPacer();
    CBBPacerInstrument* p = Load();
    ASSERT_NE(p, nullptr);
    const LRESULT code = p->m_chart.SendMessage(WM_GETDLGCODE, 0, 0);
    // Comparing the two truth values checks both ways: a live session must answer exactly
    // DLGC_WANTALLKEYS and a review must answer something else.
    EXPECT_EQ(code == DLGC_WANTALLKEYS, mode == kSessionLive) << mode;
  }
}

class BBPacerChannelMode : public BBPacerInstrument {
 protected:
  CBBPacerInstrument* LoadChannelPacer() {
    AddPhysical(1, u"EEG");
    AddPacer([](CRecBBPacer& r) {
      r.ChannelConnection = TRUE;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EEG";
      // In this mode the beat moves towards 10 Hz, and a speed of 1.0 means one hertz a minute,
      // hence the steps of 1 / 60 at each ramp tick.
      r.TargetFreq = 10.0;
      r.SpeedOfChange = 1.0;
    });
    CBBPacerInstrument* p = Load();
    if (p) p->StartDisplay();
    return p;
  }
  static void Feed(CBBPacerInstrument& p, std::initializer_list<float> values) {
    std::vector<float> block(values);
    p.TakeChannelBlock(block.data(), nullptr, static_cast<int>(block.size()));
  }
  static double Beat(CBBPacerInstrument& p) { return p.BeatRate() - p.BaseFrequency; }
};

TEST_F(BBPacerChannelMode, TheSyncTickPullsTheBeatToAClientDriftingAway) {
  struct Case {
    float first;    // the value the tones start at
    double beat;    // the beat before the sync tick
    float value;    // the channel value at the sync tick
    double result;  // the beat after it
  } cases[] = {
      {12, 12, 16, 16}, {12, 12, 11, 12}, {5, 5, -3, 0}, {14, 14 - 1.0 / 60, 14, 14}, {12, 12, 60, 45},
  };
  // The target is 10 Hz. A client farther from it than the beat pulls the beat along: 12 goes to
  // 16, and 13.98 back to 14. A client nearer to it, 11 against 12, leaves the beat alone. The
  // result is kept within 0 and 45, as -3 and 60 show.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CBBPacerInstrument* p = LoadChannelPacer();
    ASSERT_NE(p, nullptr);
    Feed(*p, {c.first});
    p->OnPacerTimer(CBBPacerInstrument::kRampTimer);
    // The first ramp tick started the tones and already took a step. Writing the rate into the
    // oscillator, where the pacer reads its beat, puts the beat exactly at the case's number.
    p->BeatOscillator->setParameter(FMOD_DSP_OSCILLATOR_RATE, static_cast<float>(p->BaseFrequency + c.beat));
    Feed(*p, {c.value});
    p->OnPacerTimer(CBBPacerInstrument::kSyncTimer);
    EXPECT_NEAR(Beat(*p), c.result, 1e-3);
    TearDown();
    SetUp();
  }
}

TEST_F(BBPacerChannelMode, TheRampMovesOneSixtiethHertzASecondAndStartsAtMostAtFortyFive) {
  CBBPacerInstrument* p = LoadChannelPacer();
  ASSERT_NE(p, nullptr);
  Feed(*p, {60});
  p->OnPacerTimer(CBBPacerInstrument::kRampTimer);
  // The start value of 60 is cut to 45, and the same tick takes its first step down, giving about
  // 44.983.
  EXPECT_NEAR(Beat(*p), 45 - 1.0 / 60, 1e-3);
  EXPECT_NEAR(Heard(1), 345, 1.0);
  p->BeatOscillator->setParameter(FMOD_DSP_OSCILLATOR_RATE, 314.0f);
  // From 314 the beat is 4 Hz above the target, and 240 steps of 1 / 60 cover just that. Rounding
  // may leave a trace, which the tolerance allows.
  for (int second = 0; second < 240; ++second) p->OnPacerTimer(CBBPacerInstrument::kRampTimer);
  EXPECT_NEAR(Beat(*p), 10.0, 0.01);
  p->OnPacerTimer(CBBPacerInstrument::kRampTimer);
  // With less than a full step left, the tick lands exactly on 310 instead of passing it.
  EXPECT_FLOAT_EQ(p->BeatRate(), 310.0f);
}

TEST_F(BBPacerChannelMode, AfterADataGapTheLastValidValueStays) {
  CBBPacerInstrument* p = LoadChannelPacer();
  ASSERT_NE(p, nullptr);
  Feed(*p, {8});
  // The client's 8 Hz lies below the target, so this tick raises the beat to about 8.017, leaving
  // the client the farther of the two from 10.
  p->OnPacerTimer(CBBPacerInstrument::kRampTimer);
  Feed(*p, {acq::kNoData, acq::kNoData});
  EXPECT_DOUBLE_EQ(p->ChannelValue, 8.0);
  // The beat, ramped a step above the client, goes back to the held 8 Hz
  // rather than to the 45 Hz limit.
  p->OnPacerTimer(CBBPacerInstrument::kSyncTimer);
  EXPECT_NEAR(Beat(*p), 8.0, 1e-3);
}

}  // namespace

// The breathing pacer and its child on a stepped millisecond clock: the
// breath curve and where the marker and feedback phase are in a breath,
// stepping rates, breaths per step, a late tick, rows without a usable
// rate, and the child following its parent.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "SteppedClock.h"
#include "instruments/CPacerChildInstrument.h"
#include "instruments/CPacerInstrument.h"
#include "instruments/CPacerSettings.h"
#include "DialogDriving.h"
#include "HelpKeys.h"
#include "KeyHost.h"
#include "acquisition/AcquisitionConstants.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/Formatting.h"
#include "dialogs/DialogItems.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"

namespace {

using std::chrono::milliseconds;

// The tests write a control and its row into a screen file, load the screen, and then move time by
// hand: the clock is advanced and the pacer's timer handler called directly, so a minute of
// breathing takes no real waiting. The order is AddPacer, Load, StartDisplay, Run. Positions in
// the breath, rates and durations are then read from the pacer's members and from its chart. The
// settings dialog is driven by a script that also collects its message boxes.
class BreathingPacer : public ScreenFileTest {
 protected:
  // The default row breathes 6 times a minute, a period of 60 / 6 = 10 s. Inhaling takes 4 s and
  // the holds 1 s each, which leaves 4 s to exhale. Tests rely on these numbers.
  void AddPacer(int id, const std::function<void(CRecPacer&)>& tune = {}) {
    AddControl(id, CPacerInstrument::kType, 0, 0, 300, 200);
    AddRow<CRecPacer>(screenPath, [&](CRecPacer& r) {
      r.ControlID = short(id);
      r.BackgroundColor = RGB(255, 255, 255);
      r.LineColor = RGB(0, 0, 200);
      r.SymbolColor = RGB(200, 0, 0);
      r.LineWidth = 2;
      r.TargetRate = 6.0;
      r.InDuration = 4.0;
      r.HoldInDuration = 1.0;
      r.HoldOutDuration = 1.0;
      r.StableBreathing = TRUE;
      r.SymbolSize = 8;
      r.ShowRateValues = TRUE;
      // Runs last, so a test can override any of the defaults above.
      if (tune) tune(r);
    });
  }
  CPacerInstrument* Load() {
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    // The cast does not check the type, and a null result passes through it unchanged. Callers
    // assert on the pointer before using it.
    return static_cast<CPacerInstrument*>(screen.FindInstrument(CPacerInstrument::kType, -1, true));
  }
  // Ticks of the pacer's 50 ms timer until `seconds` have passed.
  void Run(CPacerInstrument& p, double seconds) {
    // One second is 20 ticks. Adding 0.5 rounds to the nearest tick, so a product that lands just
    // under a whole number, as differences of decimals can, does not lose one.
    for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i) {
      // Time has to move before the tick, because the handler works from the time that has passed.
      clock.Advance(milliseconds(50));
      p.OnPacerTimer(p.TimerId);
    }
  }
  // Series 1 of the first data group is the breath curve, and series 2 holds the single point of
  // the marker. Points count from 1, so the loop includes the last index.
  static std::vector<std::pair<double, double>> Curve(charts::Chart2D& chart) {
    std::vector<std::pair<double, double>> points;
    const charts::ChartData& data = chart.Data(1);
    for (int i = 1; i <= data.Points(1); ++i) points.emplace_back(data.X(1, i), data.Y(1, i));
    return points;
  }
  // Runs the settings dialog of the pacer with `drive` working it; a
  // driver that leaves it open gets it cancelled.
  INT_PTR RunSettings(CPacerInstrument& p, const std::function<void(HWND)>& drive) {
    // The durations are handed over by hand before the dialog opens, as it works on members of its
    // own. Accepted values are found in the pacer afterwards.
    CPacerSettings dialog(&p);
    dialog.InDuration = p.InDuration;
    dialog.HoldInDuration = p.HoldInDuration;
    dialog.HoldOutDuration = p.HoldOutDuration;
    win32::ScriptedResponder settings;
    settings.OnMessageBox(u"", IDOK);
    settings.OnDialog(CPacerSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      // A refused OK leaves the dialog open, and DoModal would then not return. Cancelling here is
      // why a refusal shows up as IDCANCEL in the tests.
      if (dialog.ContinueModal()) testsupport::Click(hwnd, IDCANCEL);
      // No answer is forced, so the result is the one that the clicks produced.
      return std::nullopt;
    });
    const INT_PTR result = dialog.DoModal();
    // Emptied first, so that boxes holds the messages of the latest run alone.
    boxes.clear();
    for (const win32::ModalRequest& request : settings.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
    return result;
  }
  // Sends the notification an up-down control sends its parent before its position changes. One
  // message can carry any number of steps, so limits are reached without repeated clicks.
  // SendMessage returns after the dialog has handled it, so the structure can live on the stack.
  static void Spin(HWND dialog, int spin, int delta) {
    NMUPDOWN change{};
    change.hdr.hwndFrom = GetDlgItem(dialog, spin);
    change.hdr.idFrom = static_cast<UINT_PTR>(spin);
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = delta;
    SendMessage(dialog, WM_NOTIFY, static_cast<WPARAM>(spin), reinterpret_cast<LPARAM>(&change));
  }
  testsupport::SteppedClock clock;
  std::vector<std::u16string> boxes;
};

// The curve rises from 0 to 100 in 4 s, holds to 5 s, falls until 9 s and rests until 10 s. The
// time to exhale is not stored in the row: it is what remains, 10 - 4 - 1 - 1 = 4 s.
TEST_F(BreathingPacer, TheDefaultBreathLastsTenSecondsWithItsFeedbackPhase) {
  AddPacer(1);
  CPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Curve(*p->Chart()), (std::vector<std::pair<double, double>>{{0, 0}, {4, 100}, {5, 100}, {9, 0}, {10, 0}}));
  EXPECT_EQ(p->PeriodMs, 10000);
  EXPECT_EQ(p->OutMs, 4000);
  p->StartDisplay();
  // The phase starts at 50 and gains 10 a second in a 10 s breath: 50 + 2 x 10 = 70 at 2 s. It
  // reaches exactly 100 at 5 s, not yet wrapped to 0, and is 120 - 100 = 20 at 7 s. The last point
  // lies in the second breath, where 0.5 s of a 4 s inhale gives the value 12.5.
  struct Point {
    double at;
    double value;
    double phase;
  } points[] = {{2.0, 50, 70}, {4.5, 100, 95}, {5.0, 100, 100}, {7.0, 50, 20}, {9.5, 0, 45}, {10.5, 12.5, 55}};
  double now = 0;
  for (const Point& point : points) {
    // The points are given from the start of the display, while Run takes a length of time, hence
    // the difference.
    Run(*p, point.at - now);
    now = point.at;
    EXPECT_NEAR(p->PacerValue, point.value, 1e-9) << point.at;
    EXPECT_NEAR(p->FeedbackPhase(), point.phase, 1e-9) << point.at;
    EXPECT_DOUBLE_EQ(p->Chart()->Data(1).Y(2, 1), p->PacerValue) << "the marker is on the curve";
  }
  PacerTiming timing;
  p->GetPacerTiming(timing);
  // The last point was 10.5 s after the start, so 0.5 s of the second breath has passed.
  EXPECT_DOUBLE_EQ(timing.cycleTime, 0.5);
  // The curve's colour is drawn.
  const RenderProbe render(p->m_hWnd, "breathing_pacer");
  int curve = 0;
  // Only pixels of exactly the line colour count. The threshold asks for a visible curve, not for
  // a certain shape, so small changes in drawing do not matter.
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 200; ++y) curve += render.At(x, y) == RGB(0, 0, 200);
  EXPECT_GT(curve, 100);
}

// A hold of zero adds no second point at the same place. The exhale takes up the freed time: 10 -
// 4 = 6 s, from 4 to 10.
TEST_F(BreathingPacer, ZeroHoldsGiveAThreePointCurve) {
  AddPacer(1, [](CRecPacer& r) { r.HoldInDuration = r.HoldOutDuration = 0; });
  CPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Curve(*p->Chart()), (std::vector<std::pair<double, double>>{{0, 0}, {4, 100}, {10, 0}}));
}

// Starting at 10 breaths a minute with a target of 6, steps of 2 give 10, 8, 6. Steps of 3 give
// 10, 7 and then 4, which is past the target and becomes 6. A step lasts one minute, which is 60 /
// 6 = 10 breaths at the starting period.
TEST_F(BreathingPacer, AStepperMovesFromItsStartRateTowardsTheTarget) {
  struct Case {
    double stepRate;
    double second;  // the rate of the second step
  } cases[] = {{2.0, 8.0}, {3.0, 7.0}};
  for (const Case& c : cases) {
    // The fixture is rebuilt by hand so that each case starts with a fresh screen and its own
    // pacer row.
    TearDown();
    SetUp();
    AddPacer(1, [&](CRecPacer& r) {
      r.StableBreathing = FALSE;
      r.StartRate = 10;
      r.StepRate = c.stepRate;
      r.StepDuration = 1;
    });
    CPacerInstrument* p = Load();
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->CyclePeriod, 6.0);
    EXPECT_EQ(p->BreathsPerStep, 10u);
    p->StartDisplay();
    // The step changes when its tenth breath ends, at 60 s. 59.9 s is just before that and the
    // next 0.2 s go just past it.
    Run(*p, 59.9);
    EXPECT_DOUBLE_EQ(p->CurrentRate, 10.0) << c.stepRate;
    Run(*p, 0.2);
    EXPECT_DOUBLE_EQ(p->CurrentRate, c.second) << c.stepRate;
    // The inhale was 4 s of 10 s, a share of 0.4. At 8 breaths a minute the period is 7.5 s and
    // the inhale 3 s.
    EXPECT_DOUBLE_EQ(p->InDuration, 60 / c.second * 0.4) << "the durations keep their share";
    // Another minute completes the second step at either rate: 8 breaths of 7.5 s, or 7 breaths of
    // about 8.57 s.
    Run(*p, 60.0);
    EXPECT_DOUBLE_EQ(p->CurrentRate, 6.0) << "the last step is clamped to the target";
    Run(*p, 60.0);
    EXPECT_DOUBLE_EQ(p->CurrentRate, 6.0);
    // Stopping also undoes the steps taken, so the next start begins at the start rate again.
    p->StopDisplay();
    EXPECT_DOUBLE_EQ(p->CurrentRate, 10.0) << "a reset starts over";
  }
}

TEST_F(BreathingPacer, BreathsPerStepRoundUpOnlyPastHalfAPeriod) {
  AddPacer(1, [](CRecPacer& r) {
    r.StableBreathing = FALSE;
    r.StartRate = 6;
    r.TargetRate = 4;
    r.StepRate = 1;
  });
  CPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  const std::pair<double, unsigned> cases[] = {{0.9, 5}, {0.95, 6}, {1.0, 6}, {0.01, 1}};
  for (auto [minutes, breaths] : cases) {
    p->StepDuration = minutes;
    // Applying the settings converts the durations from the target rate to the current one, so
    // they have to be set anew on every pass or they would be scaled twice. At 4 breaths a minute
    // the period is 15 s: 6 s is a share of 0.4 and 1.5 s a share of 0.1.
    p->InDuration = 4 * 6.0 / 4;  // the row's durations are at the target rate
    p->HoldInDuration = p->HoldOutDuration = 1.5;
    p->ApplyPacerSettings();
    EXPECT_DOUBLE_EQ(p->CyclePeriod, 10.0);
    EXPECT_EQ(p->BreathsPerStep, breaths) << minutes;
  }
}

// A tick that comes 25 s late subtracts one 10 s period and leaves 15 s, beyond the end of the
// curve, where the value is 0. The next tick subtracts another: 15050 - 10000 = 5050. Delays are
// thus worked off one breath per tick.
TEST_F(BreathingPacer, ALateTickTakesOffOnePeriodOnly) {
  AddPacer(1);
  CPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  p->StartDisplay();
  clock.Advance(milliseconds(25000));
  p->OnPacerTimer(p->TimerId);
  EXPECT_EQ(p->CycleElapsed, 15000u);
  EXPECT_EQ(p->PacerValue, 0.0);
  clock.Advance(milliseconds(50));
  p->OnPacerTimer(p->TimerId);
  EXPECT_EQ(p->CycleElapsed, 5050u);
  p->OnPacerTimer(p->TimerId + 1);  // another timer's tick
  EXPECT_EQ(p->CycleElapsed, 5050u);
}

// A rate of zero or less would give no valid period, as the period is 60 divided by the rate. The
// pacer then runs at 10 s a breath, but it does not write that substitute back into the row.
TEST_F(BreathingPacer, ARowWithoutAUsableRatePacesAtTheDefaultAndStaysAsItIs) {
  struct Case {
    const char* name;
    std::function<void(CRecPacer&)> tune;
  } cases[] = {
      {"a target rate of 0", [](CRecPacer& r) { r.TargetRate = 0; }},
      {"a negative target rate", [](CRecPacer& r) { r.TargetRate = -3; }},
      {"a stepper starting at 0", [](CRecPacer& r) {
         r.StableBreathing = FALSE;
         r.StartRate = 0;
         r.StepRate = 1;
         r.StepDuration = 1;
       }},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    AddPacer(1, c.tune);
    CPacerInstrument* p = Load();
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_DOUBLE_EQ(p->CyclePeriod, 10.0) << c.name;
    EXPECT_EQ(p->PeriodMs, 10000) << c.name;
    p->StartDisplay();
    Run(*p, 2.0);
    // Two seconds into the breath the marker has to have left 0, which shows that the pacer really
    // moves.
    EXPECT_GT(p->PacerValue, 0.0) << c.name;
    // The row is read again from the database, since the pacer's members hold the substitute and
    // not what was stored.
    CRecPacer row(&host->ScreenDatabase());
    ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
    // The smaller of the two rates must still be the unusable one. The start rate matters only to
    // a stepper, so a stable row puts 1.0 in its place and its target rate alone decides.
    EXPECT_LE(std::min(row.TargetRate, row.StableBreathing ? 1.0 : row.StartRate), 0.0) << c.name;
  }
}

TEST_F(BreathingPacer, AMuteWithoutFeedbackIsClearedInTheRowAsTheScreenLoads) {
  // A muted sound without audio feedback has nothing to mute. Loading corrects the stored row
  // itself, which is why the test reads the row and not the instrument.
  AddPacer(1, [](CRecPacer& r) {
    r.AudioFeedback = FALSE;
    r.MuteSound = TRUE;
  });
  ASSERT_NE(Load(), nullptr);
  CRecPacer row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_FALSE(row.MuteSound);
}

// A connected stepper leads from the rate the channel delivers: 12 breaths a minute and a step of
// 1 towards 6 show 11. A break takes that rate away, so with no newer data the pace stays at 12. A
// 9 after the break becomes the new starting point and gives 8.
TEST_F(BreathingPacer, AConnectedPacerLeadsOnlyFromARateTheChannelStillHolds) {
  struct Block {
    std::vector<float> samples;
    float mark;  // the buffer's mark: the no-data value after a break
  };
  const float kBreak = acq::kNoData;
  struct Case {
    const char* name;
    std::vector<Block> blocks;  // after a first block of 12 breaths a minute
    const char16_t* shown;      // the rate read-out after the next breath
  } cases[] = {
      {"no break: one step from the client towards the target", {}, u": 11.000"},
      {"a break with nothing since: the pace is kept", {{{acq::kNoData}, kBreak}}, u": 12.000"},
      {"data again after the break: led from the new rate", {{{acq::kNoData}, kBreak}, {{acq::kNoData, 9}, 0}},
       u": 8.000"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    AddPhysical(1, u"Breath");
    AddPacer(1, [](CRecPacer& r) {
      r.ChannelNumber = 1;
      r.ChannelDescription = u"Breath";
      r.ChannelConnection = TRUE;
      r.StableBreathing = FALSE;
      r.StepRate = 1;
      r.StepDuration = 0.1;  // a step every breath
    });
    CPacerInstrument* p = Load();
    ASSERT_NE(p, nullptr);
    p->StartDisplay();
    InputDescriptor input;
    // The callback is the one the pacer offers for its first input. Calling it directly feeds the
    // pacer without running an acquisition.
    ASSERT_TRUE(p->GetDataInput(0, input));
    double time = 1.0;
    auto deliver = [&](Block block) {
      ConsumerBlockInfo info;
      // Blocks follow each other one second apart, matching the period given below.
      info.time = time++;
      info.period = 1.0;
      info.effectiveRate = 1;
      info.startSpan = block.mark;
      input.callback(block.samples.data(), &info, static_cast<int>(block.samples.size()), input.context);
    };
    // The client's rate is known before any break, so the cases differ only in what comes after
    // it.
    deliver({{12}, 0});
    for (const Block& block : c.blocks) deliver(block);
    Run(*p, 10.0);  // the first breath lasts the target rate's period
    CString shown;
    p->RateLabel.GetWindowText(shown);
    // Only the end of the label is compared, which keeps the test independent of the wording in
    // front of the rate.
    EXPECT_EQ(shown.Right(static_cast<int>(std::char_traits<char16_t>::length(c.shown))), CString(c.shown)) << c.name;
  }
}

// The child has no row settings for the breath itself: its row names the parent, and its curve,
// marker and symbol colour come from there. Its timer is called by hand after the parent has run.
TEST_F(BreathingPacer, TheChildFollowsItsParentsCurveAndMarker) {
  AddPacer(1, [](CRecPacer& r) {
    r.StableBreathing = FALSE;
    r.StartRate = 10;
    r.StepRate = 2;
    r.StepDuration = 1;
  });
  AddControl(2, CPacerChildInstrument::kType, 0, 220, 300, 200);
  AddRow<CRecPacerChild>(screenPath, [](CRecPacerChild& r) {
    r.ControlID = 2;
    r.ParentID = 1;
  });
  CPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  auto* child = static_cast<CPacerChildInstrument*>(host->FindInstrument(CPacerChildInstrument::kType, 2, true));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(Curve(*child->Chart()), Curve(*p->Chart()));
  EXPECT_EQ(child->Chart()->Style(1, 2).symbolColor, RGB(200, 0, 0));
  p->StartDisplay();
  child->StartDisplay();
  // 0.1 s past the minute is enough to take the step from 10 to 8 breaths a minute, a period of 60
  // / 8 = 7.5 s.
  Run(*p, 60.1);  // the first step: 8 breaths a minute
  ASSERT_DOUBLE_EQ(p->CyclePeriod, 7.5);
  // The child picks up the new curve and marker on its own tick, so this call has to come before
  // the comparisons.
  child->OnChildTimer();
  EXPECT_EQ(Curve(*child->Chart()), Curve(*p->Chart()));
  EXPECT_DOUBLE_EQ(child->Chart()->Data(1).X(2, 1), p->CycleTime);
  EXPECT_DOUBLE_EQ(child->Chart()->Data(1).Y(2, 1), p->PacerValue);
  p->PauseDisplay();
  child->OnChildTimer();
  EXPECT_DOUBLE_EQ(child->Chart()->Data(1).X(2, 1), 0.0) << "a paused parent holds the child at the start";
}

// The parameter is the session mode, so the same key test runs once for each mode listed in the
// instantiation.
class PacerCurveKeys : public BreathingPacer, public ::testing::WithParamInterface<int> {};

// Outside a review, a key pressed on the pacer's or its child's curve
// reaches the screen's shortcuts; in review the curves keep their keys.
TEST_P(PacerCurveKeys, AKeyOnTheCurveReachesTheScreenOutsideAReview) {
  const bool review = GetParam() == kSessionReview;
  // The mode is global state and is set before the screen loads, so the instruments already find
  // it when they are created.
  TheReviewState().sessionMode = GetParam();
  AddPacer(1);
  AddControl(2, CPacerChildInstrument::kType, 0, 220, 300, 200);
  AddRow<CRecPacerChild>(screenPath, [](CRecPacerChild& r) {
    r.ControlID = 2;
    r.ParentID = 1;
  });
  // This host records the keys that reach it in place of the plain test host.
  KeyHost& screen = OpenScreen<KeyHost>();
  screen.LoadScreenInstruments(false, true);
  auto* pacer = static_cast<CPacerInstrument*>(screen.FindInstrument(CPacerInstrument::kType, 1, true));
  auto* child = static_cast<CPacerChildInstrument*>(screen.FindInstrument(CPacerChildInstrument::kType, 2, true));
  ASSERT_NE(pacer, nullptr);
  ASSERT_NE(child, nullptr);
  // The casts give both charts the common type CWnd*, which the list in the loop needs.
  for (CWnd* chart : {static_cast<CWnd*>(&pacer->m_chart), static_cast<CWnd*>(&child->m_chart)}) {
    // A control that asks for all keys gets them from Windows before the dialog's own navigation
    // uses them. The chart has to receive a key before it can pass it on.
    EXPECT_EQ(chart->SendMessage(WM_GETDLGCODE) == DLGC_WANTALLKEYS, !review);
    chart->SendMessage(WM_KEYDOWN, VK_F5, 1);
  }
  // One F5 goes to each of the two charts, so a forwarding screen sees it twice and a review sees
  // none.
  const std::vector<UINT> forwarded{VK_F5, VK_F5};
  EXPECT_EQ(screen.keys, review ? std::vector<UINT>{} : forwarded);
}

INSTANTIATE_TEST_SUITE_P(Modes, PacerCurveKeys, ::testing::Values(kSessionLive, kSessionReplay, kSessionReview));

// Units 0 shows durations in seconds and 1 in percent of the period. Going from 6 to 5 breaths a
// minute stretches the period from 10 to 12 s. The 40 percent stay 40, while the seconds grow from
// 4.0 to 4.8.
TEST_F(BreathingPacer, TheSettingsKeepTheDurationsShareInSecondsAndTheirPercentages) {
  AddPacer(1);
  CPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  using testsupport::DialogItemText;
  struct Case {
    int units;
    const char16_t* inhale;     // shown at 6 breaths a minute
    const char16_t* inhaleAt5;  // after the rate went down to 5
    const char16_t* exhaleAt5;
    const char16_t* highest;    // the target rate's ceiling
  } cases[] = {{0, u"4.0", u"4.8", u"4.8", u"60.0"}, {1, u"40.0", u"40.0", u"40.0", u"100.0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    // A global setting that outlives the dialog. It is put back to 0 after the loop so that later
    // tests start from seconds.
    g_AcquisitionConfig.PacerUnits = c.units;
    // The previous case left the pacer at 5 breaths a minute with longer durations, so the
    // starting values are set again.
    p->TargetRate = 6.0;
    p->InDuration = 4.0;
    p->HoldInDuration = p->HoldOutDuration = 1.0;
    const INT_PTR result = RunSettings(*p, [&](HWND hwnd) {
      EXPECT_EQ(DialogItemText(hwnd, CPacerSettings::kInId), c.inhale);
      EXPECT_EQ(DialogItemText(hwnd, CPacerSettings::kCycleId), u"10.0");
      // A spin step is one tenth. 1000 steps ask for far more than fits: inhale and the other hold
      // use 5 s of 10, so the hold stops at 4.9 and leaves 0.1 s to exhale.
      Spin(hwnd, CPacerSettings::kHoldOutSpinId, 1000);
      if (c.units == 0) EXPECT_EQ(DialogItemText(hwnd, CPacerSettings::kHoldOutId), u"4.9") << "one tenth left to exhale";
      Spin(hwnd, CPacerSettings::kHoldOutSpinId, -1000);
      EXPECT_EQ(DialogItemText(hwnd, CPacerSettings::kHoldOutId), u"0.0");
      // Returns the hold to its tenth of the breath: 10 steps are 1.0 s and 100 steps are 10.0
      // percent.
      Spin(hwnd, CPacerSettings::kHoldOutSpinId, c.units == 0 ? 10 : 100);
      Spin(hwnd, CPacerSettings::kTargetSpinId, 100000);
      EXPECT_EQ(DialogItemText(hwnd, CPacerSettings::kTargetId), c.highest);
      Spin(hwnd, CPacerSettings::kTargetSpinId, -100000);
      EXPECT_EQ(DialogItemText(hwnd, CPacerSettings::kTargetId), u"0.1");
      // From the floor of 0.1, 49 steps of a tenth give 5.0.
      Spin(hwnd, CPacerSettings::kTargetSpinId, 49);  // 5.0 breaths a minute
      EXPECT_EQ(DialogItemText(hwnd, CPacerSettings::kCycleId), u"12.0");
      EXPECT_EQ(DialogItemText(hwnd, CPacerSettings::kInId), c.inhaleAt5);
      EXPECT_EQ(DialogItemText(hwnd, CPacerSettings::kOutId), c.exhaleAt5);
      testsupport::Click(hwnd, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_DOUBLE_EQ(p->TargetRate, 5.0);
    // The pacer keeps seconds whatever unit the dialog showed: 40 percent of 12 s is also 4.8.
    EXPECT_NEAR(p->InDuration, 4.8, 1e-9) << "seconds at the target rate";
  }
  g_AcquisitionConfig.PacerUnits = 0;
}

// F1 in the settings opens the help file at the pacer's topic.
TEST_F(BreathingPacer, TheSettingsAskTheirHelpTopic) {
  AddPacer(1);
  CPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  // Has to exist before the dialog opens, so that it records the request in place of a help
  // window.
  testsupport::HelpRequests help;
  RunSettings(*p, [&](HWND hwnd) {
    ::SetFocus(::GetNextDlgTabItem(hwnd, nullptr, FALSE));
    testsupport::PressF1(hwnd, hwnd, [&] { return !help.seen.empty(); });
  });
  ASSERT_EQ(help.seen.size(), 1u);
  EXPECT_EQ(help.seen[0].command, static_cast<UINT>(HH_HELP_CONTEXT));
  EXPECT_EQ(help.seen[0].data, 111u);
  EXPECT_EQ(help.seen[0].file, std::u16string(g_strHelpFilePath.GetString()));
}

TEST_F(BreathingPacer, TheSettingsRefuseStepsOfNothingAndDampingOutOfRange) {
  AddPacer(1);
  CPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  p->ChannelConnection = true;
  const std::u16string damping = FormatInserts(LoadLangString(1082), {u"0.1", u"300.0"}).GetString();
  const std::u16string steps = LoadLangString(1242).GetString();
  struct Case {
    const char16_t* stepRate;
    const char16_t* period;
    std::u16string refusal;
    bool dampingOn;
  } cases[] = {{u"0", u"2", steps, false},   {u"1", u"0.05", damping, false}, {u"1", u"301", damping, false},
               {u"1", u"0", u"", false},     {u"1", u"2", u"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.period, c.period + 1));
    // The click below toggles the stable setting. Without this reset, the case after an accepted
    // one would switch back to stable and not to stepping.
    p->StableBreathing = true;
    const INT_PTR result = RunSettings(*p, [&](HWND hwnd) {
      testsupport::Click(hwnd, CPacerSettings::kStableId);  // now stepping
      // The field is expected to start at 0 in every case, so the one that turns damping on has to
      // stay last.
      EXPECT_EQ(testsupport::DialogItemText(hwnd, CPacerSettings::kDampingId), u"0");
      testsupport::SetItem(hwnd, CPacerSettings::kStepRateId, c.stepRate);
      testsupport::SetItem(hwnd, CPacerSettings::kStepDurationId, u"1");
      testsupport::SetItem(hwnd, CPacerSettings::kDampingId, c.period);
      testsupport::Click(hwnd, IDOK);
    });
    EXPECT_EQ(result, c.refusal.empty() ? IDOK : IDCANCEL);
    // The whole list is compared, so a refusal has to raise exactly one message and an accepted
    // dialog none.
    EXPECT_EQ(boxes, c.refusal.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.refusal});
    if (c.refusal.empty()) EXPECT_EQ(p->m_dampingOn[0] != 0, c.dampingOn);
  }
}

}  // namespace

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
#include "instruments/InstrumentRows.h"

namespace {

using std::chrono::milliseconds;

class BreathingPacer : public ScreenFileTest {
 protected:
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
      if (tune) tune(r);
    });
  }
  CPacerInstrument* Load() {
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    return static_cast<CPacerInstrument*>(screen.FindInstrument(CPacerInstrument::kType, -1, true));
  }
  // Ticks of the pacer's 50 ms timer until `seconds` have passed.
  void Run(CPacerInstrument& p, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i) {
      clock.Advance(milliseconds(50));
      p.OnPacerTimer(p.TimerId);
    }
  }
  static std::vector<std::pair<double, double>> Curve(charts::Chart2D& chart) {
    std::vector<std::pair<double, double>> points;
    const charts::ChartData& data = chart.Data(1);
    for (int i = 1; i <= data.Points(1); ++i) points.emplace_back(data.X(1, i), data.Y(1, i));
    return points;
  }
  testsupport::SteppedClock clock;
};

TEST_F(BreathingPacer, TheDefaultBreathLastsTenSecondsWithItsFeedbackPhase) {
  AddPacer(1);
  CPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Curve(*p->Chart()), (std::vector<std::pair<double, double>>{{0, 0}, {4, 100}, {5, 100}, {9, 0}, {10, 0}}));
  EXPECT_EQ(p->PeriodMs, 10000);
  EXPECT_EQ(p->OutMs, 4000);
  p->StartDisplay();
  struct Point {
    double at;
    double value;
    double phase;
  } points[] = {{2.0, 50, 70}, {4.5, 100, 95}, {5.0, 100, 100}, {7.0, 50, 20}, {9.5, 0, 45}, {10.5, 12.5, 55}};
  double now = 0;
  for (const Point& point : points) {
    Run(*p, point.at - now);
    now = point.at;
    EXPECT_NEAR(p->PacerValue, point.value, 1e-9) << point.at;
    EXPECT_NEAR(p->FeedbackPhase(), point.phase, 1e-9) << point.at;
    EXPECT_DOUBLE_EQ(p->Chart()->Data(1).Y(2, 1), p->PacerValue) << "the marker is on the curve";
  }
  PacerTiming timing;
  p->GetPacerTiming(timing);
  EXPECT_DOUBLE_EQ(timing.cycleTime, 0.5);
  // The curve's colour is drawn.
  const RenderProbe render(p->m_hWnd, "breathing_pacer");
  int curve = 0;
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 200; ++y) curve += render.At(x, y) == RGB(0, 0, 200);
  EXPECT_GT(curve, 100);
}

TEST_F(BreathingPacer, ZeroHoldsGiveAThreePointCurve) {
  AddPacer(1, [](CRecPacer& r) { r.HoldInDuration = r.HoldOutDuration = 0; });
  CPacerInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Curve(*p->Chart()), (std::vector<std::pair<double, double>>{{0, 0}, {4, 100}, {10, 0}}));
}

TEST_F(BreathingPacer, AStepperMovesFromItsStartRateTowardsTheTarget) {
  struct Case {
    double stepRate;
    double second;  // the rate of the second step
  } cases[] = {{2.0, 8.0}, {3.0, 7.0}};
  for (const Case& c : cases) {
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
    Run(*p, 59.9);
    EXPECT_DOUBLE_EQ(p->CurrentRate, 10.0) << c.stepRate;
    Run(*p, 0.2);
    EXPECT_DOUBLE_EQ(p->CurrentRate, c.second) << c.stepRate;
    EXPECT_DOUBLE_EQ(p->InDuration, 60 / c.second * 0.4) << "the durations keep their share";
    Run(*p, 60.0);
    EXPECT_DOUBLE_EQ(p->CurrentRate, 6.0) << "the last step is clamped to the target";
    Run(*p, 60.0);
    EXPECT_DOUBLE_EQ(p->CurrentRate, 6.0);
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
    p->InDuration = 4 * 6.0 / 4;  // the row's durations are at the target rate
    p->HoldInDuration = p->HoldOutDuration = 1.5;
    p->ApplyPacerSettings();
    EXPECT_DOUBLE_EQ(p->CyclePeriod, 10.0);
    EXPECT_EQ(p->BreathsPerStep, breaths) << minutes;
  }
}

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
    EXPECT_GT(p->PacerValue, 0.0) << c.name;
    CRecPacer row(&host->ScreenDatabase());
    ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
    EXPECT_LE(std::min(row.TargetRate, row.StableBreathing ? 1.0 : row.StartRate), 0.0) << c.name;
  }
}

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
  Run(*p, 60.1);  // the first step: 8 breaths a minute
  ASSERT_DOUBLE_EQ(p->CyclePeriod, 7.5);
  child->OnChildTimer();
  EXPECT_EQ(Curve(*child->Chart()), Curve(*p->Chart()));
  EXPECT_DOUBLE_EQ(child->Chart()->Data(1).X(2, 1), p->CycleTime);
  EXPECT_DOUBLE_EQ(child->Chart()->Data(1).Y(2, 1), p->PacerValue);
  p->PauseDisplay();
  child->OnChildTimer();
  EXPECT_DOUBLE_EQ(child->Chart()->Data(1).X(2, 1), 0.0) << "a paused parent holds the child at the start";
}

}  // namespace

// The periodic instrument: cycles kept in a moving window live and all of
// them in review, cycle groups and the review window, the replay cursor,
// the time line's scrolling and paging, the bounded Y axis and its menu.
#include <gtest/gtest.h>

#include <vector>

#include "ScreenFiles.h"
#include "acquisition/AcquisitionConstants.h"
#include "instruments/CPeriodicInstrument.h"

namespace {

struct PeriodicRow {
  int graphType = 0;
  double yMin = 0, yMax = 100;
  bool autoScaling = false;
};

class PeriodicInstrumentTest : public ScreenFileTest {
 protected:
  CPeriodicInstrument* Load(const PeriodicRow& r = PeriodicRow{}) {
    AddVirtual(101, 37, 0, 1, 0, u"Breath rate");
    AddControl(1, CPeriodicInstrument::kType, 0, 0, 240, 150);
    AddRow<CRecPeriodicInstrument>(screenPath, [&](CRecPeriodicInstrument& row) {
      row.ControlID = 1;
      row.ChannelNumber = 101;
      row.ChannelDescription = u"Breath rate";
      row.BackgroundColor = RGB(255, 255, 255);
      row.Color = RGB(0, 0, 255);
      row.GraphType = BYTE(r.graphType);
      row.XMax = 10;
      row.YMin = r.yMin;
      row.YMax = r.yMax;
      row.AutoScaling = r.autoScaling;
      row.LineWidth = 1;
    });
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    if (screen.Instruments().size() != 1) return nullptr;
    auto* periodic = static_cast<CPeriodicInstrument*>(screen.Instruments()[0]);
    periodic->m_running = true;
    periodic->RefreshFromSettings();
    return periodic;
  }
  void Reset() {
    TearDown();
    host = nullptr;
    SetUp();
  }
  // One delivery of samples at `rate` from `time`, then the tick.
  static void Deliver(CPeriodicInstrument& p, std::vector<float> samples, double time = 0.0, int rate = 4) {
    ConsumerBlockInfo info;
    info.time = time;
    info.effectiveRate = rate;
    info.period = 1.0 / rate;
    for (int index = 0;; ++index) {
      InputDescriptor input;
      if (!p.GetDataInput(index, input)) break;
      if (input.channel != 0)
        input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
      else
        input.callback(nullptr, &info, 0, input.context);
    }
  }
  static void Cycles(CPeriodicInstrument& p, int from, int to) {
    for (int n = from; n <= to; ++n) Deliver(p, {acq::kNoData, float(n)});
  }
  static const charts::ChartAxis& X(CPeriodicInstrument& p) { return p.m_chart.GetChart()->Axis(charts::AxisId::X); }
};

TEST_F(PeriodicInstrumentTest, LiveCyclesKeepTheNewestInViewAndTheAxisMovesFromTheTwelfth) {
  CPeriodicInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  Cycles(*p, 1, 11);
  EXPECT_DOUBLE_EQ(X(*p).minimum, 0.0);
  EXPECT_DOUBLE_EQ(X(*p).maximum, 10.5);
  Cycles(*p, 12, 12);
  EXPECT_DOUBLE_EQ(X(*p).minimum, 2.0);
  EXPECT_DOUBLE_EQ(X(*p).maximum, 12.5);
  Cycles(*p, 13, 13);
  EXPECT_DOUBLE_EQ(X(*p).minimum, 3.0);
  const charts::ChartData& data = p->m_chart.GetChart()->Data(1);
  EXPECT_DOUBLE_EQ(data.Y(1, 1), 3.0);
  EXPECT_DOUBLE_EQ(data.Y(1, 11), 13.0);
  EXPECT_DOUBLE_EQ(data.X(1, 11), 13.0);
}

TEST_F(PeriodicInstrumentTest, ReviewKeepsEveryCycleAndShowsItInGroups) {
  TheReviewState().sessionMode = kSessionReview;
  CPeriodicInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  Cycles(*p, 1, 25);
  EXPECT_DOUBLE_EQ(p->m_xMax, 26.0);
  EXPECT_EQ(p->m_pointCount, 25);
  EXPECT_DOUBLE_EQ(X(*p).maximum, 25.5);
  const struct {
    int group;
    double minimum, maximum;
  } groups[] = {{1, 0, 10.5}, {2, 10, 20.5}, {3, 20, 30.5}, {0, 0, 25.5}};
  for (const auto& g : groups) {
    p->ShowStep(g.group);
    EXPECT_DOUBLE_EQ(X(*p).minimum, g.minimum) << g.group;
    EXPECT_DOUBLE_EQ(X(*p).maximum, g.maximum) << g.group;
  }
}

TEST_F(PeriodicInstrumentTest, TheReplayCursorAndTheReviewWindowFollowTheCycleTimes) {
  TheReviewState().sessionMode = kSessionReview;
  CPeriodicInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  p->m_cycleTimes = {1.2, 2.5, 3.9};
  const std::pair<double, double> cursor[] = {{0.0, 0.0}, {1.0, 0.5}, {2.5, 2.5}, {10.0, 3.5}};
  for (auto [time, x] : cursor) {
    TheReviewState().reviewTime = time;
    p->RefreshValue();
    EXPECT_DOUBLE_EQ(p->m_chart.GetChart()->Marker().position, x) << time;
  }
  p->m_cycleTimes = {50, 70, 110, 130};
  p->m_pointCount = 4;
  host->m_reviewWindowStart = 60;
  TheReviewState().timeWindow = 60;
  TheReviewState().reviewOption = 1;
  p->SetReviewOption();
  EXPECT_DOUBLE_EQ(X(*p).minimum, 1.0);
  EXPECT_DOUBLE_EQ(X(*p).maximum, 3.5);
}

TEST_F(PeriodicInstrumentTest, TheYAxisIsHeldWithin2000AndItsBaseLineFollowsTheRange) {
  struct Case {
    double yMin, yMax, shownMin, shownMax;
    charts::OriginPlacement origin;
  } cases[] = {
      {-3000, 50, -2000, 2000, charts::OriginPlacement::Automatic},
      {0, 3000, 0, 2000, charts::OriginPlacement::Automatic},
      {5, 50, 5, 50, charts::OriginPlacement::Minimum},
      {-50, -5, -50, -5, charts::OriginPlacement::Maximum},
  };
  for (const Case& c : cases) {
    Reset();
    CPeriodicInstrument* p = Load(PeriodicRow{.yMin = c.yMin, .yMax = c.yMax});
    ASSERT_NE(p, nullptr);
    const charts::ChartAxis& y = p->m_chart.GetChart()->Axis(charts::AxisId::Y);
    EXPECT_DOUBLE_EQ(y.minimum, c.shownMin) << c.yMin;
    EXPECT_DOUBLE_EQ(y.maximum, c.shownMax) << c.yMin;
    EXPECT_EQ(y.origin, c.origin) << c.yMin;
  }
}

TEST_F(PeriodicInstrumentTest, ANoDataBlockAddsNothingAndLeavesTheScale) {
  CPeriodicInstrument* p = Load(PeriodicRow{.autoScaling = true});
  ASSERT_NE(p, nullptr);
  Deliver(*p, {acq::kNoData, acq::kNoData});
  EXPECT_EQ(p->m_pointCount, 0);
  EXPECT_DOUBLE_EQ(p->m_yMax, 100.0);
}

TEST_F(PeriodicInstrumentTest, TheTimeLineScrollsKeepingOnePointBeforeTheWindowOrPages) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode == 0 ? "scrolling" : "paging");
    Reset();
    TheReviewState().displayMode = mode;
    CPeriodicInstrument* p = Load(PeriodicRow{.graphType = CPeriodicInstrument::kTimeLine});
    ASSERT_NE(p, nullptr);
    for (double t : {2.0, 5.5, 6.0, 8.0, 11.5}) Deliver(*p, {float(t)}, t);
    Deliver(*p, {}, 11.75);  // the tick then says 12 s
    if (mode == 0) {
      EXPECT_DOUBLE_EQ(X(*p).minimum, 7.0);
      EXPECT_DOUBLE_EQ(X(*p).maximum, 12.0);
      const charts::ChartData& data = p->m_chart.GetChart()->Data(1);
      EXPECT_EQ(p->m_pointCount, 3);
      EXPECT_DOUBLE_EQ(data.X(1, 1), 6.0);  // the one kept left of 7 s
    } else {
      EXPECT_DOUBLE_EQ(X(*p).minimum, 10.0);
      EXPECT_DOUBLE_EQ(X(*p).maximum, 15.0);
    }
  }
}

TEST_F(PeriodicInstrumentTest, TheStepControlAndVisiblePointsAreForCyclesInReviewOnly) {
  CPeriodicInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  CMenu live;
  HMENU menu = p->BuildContextMenu(live);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(::GetMenuState(menu, CPeriodicInstrument::kStepControl, MF_BYCOMMAND), UINT(-1));
  EXPECT_EQ(::GetMenuState(menu, CPeriodicInstrument::kVisiblePoints, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
  EXPECT_EQ(::GetMenuState(menu, CPeriodicInstrument::kEditVirtualSettings, MF_BYCOMMAND) & MF_GRAYED,
            UINT(MF_GRAYED));
  EXPECT_EQ(::GetMenuItemCount(menu), 6);
  TheReviewState().sessionMode = kSessionReview;
  CMenu review;
  menu = p->BuildContextMenu(review);
  EXPECT_EQ(::GetMenuState(menu, CPeriodicInstrument::kVisiblePoints, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_NE(::GetMenuState(menu, CPeriodicInstrument::kStepControl, MF_BYCOMMAND), UINT(-1));
}

// The channel-set pass of the session window leaves the settings entry
// greyed, also for a channel whose settings the set holds.
TEST_F(PeriodicInstrumentTest, TheVirtualChannelSettingsEntryStaysGreyedAfterTheChannelSetPass) {
  CPeriodicInstrument* p = Load();
  ASSERT_NE(p, nullptr);
  p->m_editableVirtualChannel = true;  // as an earlier pass may have left it
  // The session window's pass: the instrument's own answer, else its one
  // channel judged by the set's records.
  const VirtualChannelLookup holdsAll = [](int) {
    return std::optional<VirtualChannelRecord>(VirtualChannelRecord{1, 67});
  };
  if (!p->TakeVirtualChannels(holdsAll))
    p->m_editableVirtualChannel = p->m_screen->MayEditVirtualSignal(p->GetChannelNumber(), holdsAll);
  CMenu loaded;
  HMENU menu = p->BuildContextMenu(loaded);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(::GetMenuState(menu, CPeriodicInstrument::kEditVirtualSettings, MF_BYCOMMAND) & MF_GRAYED,
            UINT(MF_GRAYED));
}

}  // namespace

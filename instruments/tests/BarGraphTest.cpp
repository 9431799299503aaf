// The bar graph: its output condition, scale rounding, loading from the
// screen file, the value it shows and its threshold line in a rendering.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "DialogDriving.h"
#include "MenuProbe.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "ThresholdDialogOpening.h"
#include "acquisition/AcquisitionConstants.h"
#include "instruments/CShowConnectedChannels.h"
#include "instruments/CThresholdSettings.h"
#include "instruments/BarChart.h"
#include "instruments/CBarChildInstrument.h"
#include "instruments/CBargraphInstrument.h"

namespace {

// The tests load bars from rows, feed them sample blocks through their input callbacks and judge
// the state, the chart data or the pixels that result. These two colours tell in a rendering
// whether the output is on: the first is the bar's plain colour, the second the one it takes above
// its threshold. They must differ, since pixels are matched by exact colour.
constexpr COLORREF kBarColor = RGB(0, 0, 255);
constexpr COLORREF kAboveColor = RGB(0, 160, 0);

// Ids in the order the screen holds its instruments, so one comparison shows both which controls
// were dropped and the order of the rest.
std::vector<int> LoadedIdsOf(const CScreen& screen) {
  std::vector<int> ids;
  for (CInstrument* instrument : screen.Instruments()) ids.push_back(instrument->m_controlId);
  return ids;
}

// With one threshold, mode 1 is above, mode 0 below, and mode 2 gives no output. With two, mode 1
// is between them and mode 0 outside. With three zones the meanings shift: mode 0 is between, mode
// 1 above both and mode 2 below both. A value equal to a limit does not count: 10 is neither above
// 10 nor between 10 and 20.
TEST(BarGraphRules, TheOutputConditionComparesStrictlyByModeAndZones) {
  CTestHost host;
  CBargraphInstrument bar(&host);
  bar.m_threshold1 = 10;
  bar.m_threshold2 = 20;
  struct Case {
    bool dual;
    int zones, mode;
    float value;
    bool on;
  } cases[] = {
      {false, 0, 1, 10, false}, {false, 0, 1, 10.5f, true}, {false, 0, 0, 9, true},  {false, 0, 2, 99, false},
      {true, 0, 1, 10, false},  {true, 0, 1, 15, true},     {true, 0, 0, 20, false}, {true, 0, 0, 21, true},
      {true, 1, 0, 15, true},   {true, 1, 1, 21, true},     {true, 1, 2, 9, true},   {true, 1, 2, 10, false},
  };
  for (const Case& c : cases) {
    // One bar serves all cases, so all three settings are assigned before each check.
    bar.m_dualThreshold = c.dual;
    bar.m_threeZones = c.zones;
    bar.m_outputMode = c.mode;
    EXPECT_EQ(bar.IsOutputCondition(c.value), c.on) << c.dual << c.zones << c.mode << " " << c.value;
  }
}

// The range counts ten-thousandths between the limits, rounded, and the maximum is derived from it
// again. From 0 to 0.00025 is 2.5 steps, so the range is 3 and the maximum 0.0003; from 0.5 to
// 1.00005 is 5000.5, so 5001 and 1.0001. A range of 3 may not be halved, and one of 200000000 may
// be doubled only with two polarities.
TEST(BarGraphRules, ScaleLimitsRoundToTenThousandthsAndLimitDoublingAndHalving) {
  CTestHost host;
  CBargraphInstrument bar(&host);
  struct Case {
    double minimum, maximum;
    bool twoPolarity;
    unsigned range;
    double newMaximum;
    bool mayDouble, mayHalve;
  } cases[] = {
      {0, 100, false, 1000000, 100, true, true},    {0, 0.00025, false, 3, 0.0003, true, false},
      {0.5, 1.00005, false, 5001, 1.0001, true, true}, {0, 20000, false, 200000000, 20000, false, true},
      {0, 20000, true, 200000000, 20000, true, true},
  };
  for (const Case& c : cases) {
    bar.m_scaleMinimum = c.minimum;
    bar.m_scaleMaximum = c.maximum;
    bar.m_twoPolarity = c.twoPolarity;
    bar.ApplyScale(true);
    EXPECT_EQ(bar.m_range, c.range) << c.maximum;
    // Ten-thousandths have no exact binary form, so the maximum is compared with a small
    // tolerance.
    EXPECT_NEAR(bar.m_scaleMaximum, c.newMaximum, 1e-9) << c.maximum;
    EXPECT_EQ(bar.m_mayDouble, c.mayDouble) << c.maximum;
    EXPECT_EQ(bar.m_mayHalve, c.mayHalve) << c.maximum;
  }
}

// Fixture for bars read from a screen file. The Add calls must come before OpenScreen, because
// instruments are created from the rows found when the screen loads. Deliver then stands in for
// the acquisition and hands a block straight to one of the bar's inputs.
class BarGraphTest : public ScreenFileTest {
 protected:
  // `adjust` changes the row after the defaults.
  void AddBar(int id, int channel, bool inhibitByChannel = false, bool mute = false,
              const std::function<void(CRecBargraph&)>& adjust = {}) {
    AddControl(id, CBargraphInstrument::kType, 10, 10, 88, 144);
    // By default a bar runs from 0 to 100 with a fixed threshold at 25 and its output above it, so
    // 75 switches the output on and 10 leaves it off.
    AddRow<CRecBargraph>(screenPath, [&](CRecBargraph& r) {
      r.ControlID = short(id);
      r.ChannelNumber = short(channel);
      r.ChannelDescription = u"EMG";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = kBarColor;
      r.ColorAbove = kAboveColor;
      r.ColorChange = 2;
      r.Threshold = TRUE;
      r.ThresholdType = CInstrument::kFixed;
      r.ThresholdValue = 25;
      r.YMin = 0;
      r.YMax = 100;
      r.OutputAbove = 1;
      r.ShowScale = TRUE;
      r.InhibitByChannel = inhibitByChannel;
      r.InhibitByControlID = inhibitByChannel ? 2 : 0;
      r.InhibitBy = u"Gate";
      r.MuteSound = mute;
      // Runs last, so a test can override any of the defaults above.
      if (adjust) adjust(r);
    });
  }
  // A screen of one bar on channel 1.
  CBargraphInstrument* LoadOneBar(const std::function<void(CRecBargraph&)>& adjust = {}) {
    AddPhysical(1, u"EMG");
    AddBar(1, 1, false, false, adjust);
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    // Null when the bar was dropped while loading, so callers assert the pointer before they use
    // it.
    if (screen.Instruments().size() != 1) return nullptr;
    return static_cast<CBargraphInstrument*>(screen.Instruments()[0]);
  }
  // Index 1 is the bar's own channel and index 2 the inhibiting one; index 0 is the threshold
  // channel, which a fixed threshold lacks. The samples are taken by value because the callback
  // needs a writable buffer. A missing input fails the test but returns only from this helper.
  static void Deliver(CBargraphInstrument& bar, int index, std::vector<float> samples) {
    InputDescriptor input;
    ASSERT_TRUE(bar.GetDataInput(index, input));
    ConsumerBlockInfo info;
    // Period and rate describe the same 256 samples per second and have to be changed together.
    info.period = 1.0 / 256;
    info.effectiveRate = 256;
    input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
  }
};

TEST_F(BarGraphTest, ALoadedBarShowsItsValueAboveTheThresholdLineInTheColourOfItsOutput) {
  AddPhysical(1, u"EMG");
  AddPhysical(2, u"Gate");
  // The bar is inhibited by the Gate channel and asks for mute, although its row turns on no audio
  // feedback.
  AddBar(1, 1, true, true);
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 1u);
  auto& bar = *static_cast<CBargraphInstrument*>(screen.Instruments()[0]);
  EXPECT_EQ(bar.m_muted, 0);  // a mute without audio feedback is dropped ...
  CRecBargraph row(&screen.ScreenDatabase());
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_FALSE(row.MuteSound);  // ... in the row too

  InputDescriptor input;
  EXPECT_FALSE(bar.GetDataInput(0, input));  // no threshold channel
  bar.StartDisplay();
  Deliver(bar, 1, {acq::kNoData, acq::kNoData});
  EXPECT_FALSE(bar.m_hasValidSample);  // nothing shows before a valid sample
  // 75 lies above the threshold of 25, so one block sets the value, the output and the colour
  // together.
  Deliver(bar, 1, {10.0f, 75.0f, acq::kNoData});
  EXPECT_EQ(bar.m_currentValue, 75.0f);  // the missing sample holds 75
  EXPECT_TRUE(bar.m_outputActive);
  EXPECT_EQ(bar.m_barColor, kAboveColor);

  // The last sample of the block counts, so the 80 before it has no effect. In the next block 50.5
  // inhibits and the missing sample after it does not undo that.
  Deliver(bar, 2, {80.0f, 50.0f});
  EXPECT_FALSE(bar.IsInhibited());  // exactly 50 does not inhibit
  Deliver(bar, 2, {50.5f, acq::kNoData});
  EXPECT_TRUE(bar.IsInhibited());

  RenderProbe probe(bar.m_hWnd, "bar");
  CRect chart;
  // The probe renders the bar's window, so the chart's rectangle is converted from screen to that
  // window's coordinates before any pixel is looked up.
  bar.m_chart.GetWindowRect(&chart);
  bar.ScreenToClient(&chart);
  const int column = chart.left + chart.Width() / 2 + 10;
  // Rows count downwards, so the bar's top at 75 must be found above the line at 25, which is a
  // smaller row number.
  const int barTop = probe.FirstRow(column, kAboveColor, chart.bottom);
  const int line = probe.FirstRow(column, bar_chart::kThresholdColor, chart.bottom);
  ASSERT_GT(barTop, 0);
  ASSERT_GT(line, barTop);
  // The plot runs from 0 at its bottom to 100 at its top: the bar's top lies
  // at three quarters and the line at a quarter of its height. The chart's
  // area stands 3 rows inside its window and keeps 7 rows below the plot.
  const double plotBottom = chart.bottom - 1 - 3 - 7;
  // The scale is measured from the bar itself: its height in pixels divided by 75. If the bar were
  // 75 pixels high, one unit would be one pixel and the line would be expected 25 pixels above the
  // bottom. The tolerance of 2 leaves room for rounding and the line's thickness.
  const double perUnit = (plotBottom - barTop) / 75.0;
  EXPECT_NEAR(plotBottom - line, 25.0 * perUnit, 2.0);
  // Searches upwards from the window's last row for the bar's lowest pixel. Stopping at the line
  // ends the loop even if the colour is not there.
  int barBottom = chart.bottom - 1;
  while (barBottom > line && probe.At(column, barBottom) != kAboveColor) --barBottom;
  EXPECT_EQ(barBottom, plotBottom);
}

TEST_F(BarGraphTest, OutsideReviewTheChartPassesItsKeysOn) {
  for (int mode : {kSessionLive, kSessionReview}) {
    // Each mode needs a new screen file, so the fixture is taken down and set up again within the
    // test, with the old host released in between. The mode is set after SetUp and before loading,
    // so the bar is created in it.
    TearDown();
    host = nullptr;
    SetUp();
    TheReviewState().sessionMode = mode;
    CBargraphInstrument* bar = LoadOneBar();
    ASSERT_NE(bar, nullptr);
    // DLGC_WANTALLKEYS is the chart's claim on every key, without which dialog handling could take
    // some of them first. It is expected live and not in a review.
    const LRESULT code = bar->m_chart.SendMessage(WM_GETDLGCODE, 0, 0);
    EXPECT_EQ(code == DLGC_WANTALLKEYS, mode == kSessionLive) << mode;
  }
}

TEST_F(BarGraphTest, ABarOnAChannelTheSetLacksIsDropped) {
  AddPhysical(1, u"EMG");
  // The set has only channel 1, so a bar on channel 9 has no source and must not appear on the
  // screen.
  AddBar(1, 9);
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  EXPECT_TRUE(screen.Instruments().empty());
}

// Adds children that follow a bar. A child has no channel of its own: at each tick it takes over
// what its parent shows, so a test delivers to the bar first and then calls the child's callback.
class BarChildTest : public BarGraphTest {
 protected:
  void AddChild(int id, int parent) { AddBarChild(id, parent); }
  // Reads the value from the child's chart, so the tests check what is drawn and not a stored
  // copy.
  static double BarOf(CBarChildInstrument& child) { return child.m_chart.GetChart()->Data(1).Y(1, 1); }
};

TEST_F(BarChildTest, AChildLoadsOnlyAfterItsParentAndMirrorsItsValueThresholdsAndZoneColour) {
  AddPhysical(1, u"EMG");
  AddChild(2, 1);  // listed before its parent: does not load
  AddBar(1, 1);
  AddChild(3, 1);
  {
    // Turns the bar's row into one with thresholds at 25 and 60 and three zones. The inner scope
    // closes row and database before the screen opens the same file.
    CADODatabase database;
    ASSERT_TRUE(database.Open(screenPath));
    CRecBargraph row(&database);
    row.OpenTable(CADORecordset::openTable, false);
    row.DualThreshold = TRUE;
    row.Threshold2Value = 60;
    row.ThreeZones = TRUE;
    row.Color2 = RGB(200, 200, 0);
    row.Update();
  }
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  // Child 2 came before its parent and is missing; child 3 came after it and is there.
  ASSERT_EQ(LoadedIdsOf(screen), (std::vector<int>{1, 3}));
  // A child is driven by the timer and not by a channel, so the screen must note that it holds
  // such an instrument. The descriptor's channel 0 below goes with this.
  EXPECT_TRUE(screen.m_timerInstruments);
  auto& bar = *static_cast<CBargraphInstrument*>(screen.Instruments()[0]);
  auto& child = *static_cast<CBarChildInstrument*>(screen.Instruments()[1]);
  bar.StartDisplay();
  child.StartDisplay();

  Deliver(bar, 1, {5.0f});  // below both thresholds: the second zone of an above output
  InputDescriptor tick;
  ASSERT_TRUE(child.GetDataInput(0, tick));
  EXPECT_EQ(tick.channel, 0);
  // The tick carries no samples and no block information; the callback gets everything from the
  // parent through the context.
  tick.callback(nullptr, nullptr, 0, tick.context);
  EXPECT_EQ(BarOf(child), 5.0);
  // The second data group holds the threshold lines, one series for each, so the second line is
  // expected at 60.
  const charts::ChartData& lines = child.m_chart.GetChart()->Data(2);
  EXPECT_TRUE(lines.IsShown(1));
  EXPECT_TRUE(lines.IsShown(2));
  EXPECT_EQ(lines.Y(2, 1), 60.0);
  // The child must copy the colour the bar has now, here the row's Color2, because 5 lies below
  // both thresholds.
  EXPECT_EQ(child.m_chart.GetChart()->Style(1, 1).color, bar.m_barColor);
  EXPECT_EQ(bar.m_barColor, RGB(200, 200, 0));

  child.PauseDisplay();
  // The parent moves on to 70 while the child is paused, so a tick that ignored the pause would
  // show 70 instead of 5.
  Deliver(bar, 1, {70.0f});
  tick.callback(nullptr, nullptr, 0, tick.context);
  EXPECT_EQ(BarOf(child), 5.0);  // paused: the last bar stays
  child.ResumeDisplay();
  TheReviewState().sessionMode = kSessionReview;
  child.RefreshValue();
  EXPECT_EQ(BarOf(child), 0.0);  // after a review seek: 0 until a block comes
}

// A damped bar that rescales to a raw sample beyond its scale still hands
// its followers the value it draws, not the raw sample.
TEST_F(BarChildTest, AChildOfADampedBarThatRescalesShowsTheBarsOwnValue) {
  AddPhysical(1, u"EMG");
  // A damping of one second against four samples at 256 per second, about 16 ms, keeps the drawn
  // value well behind a sudden jump.
  AddBar(1, 1, false, false, [](CRecBargraph& r) {
    r.AutoScaling = TRUE;
    r.TimePeriod = 1.0f;
  });
  AddChild(2, 1);
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(LoadedIdsOf(screen), (std::vector<int>{1, 2}));
  auto& bar = *static_cast<CBargraphInstrument*>(screen.Instruments()[0]);
  auto& child = *static_cast<CBarChildInstrument*>(screen.Instruments()[1]);
  bar.StartDisplay();
  child.StartDisplay();
  // 150 exceeds the scale's 100 and forces the rescaling in the same block in which the damped
  // value has barely begun to rise.
  Deliver(bar, 1, {10.0f, 10.0f, 10.0f, 150.0f});
  const double drawn = bar.m_chart.GetChart()->Data(1).Y(1, 1);
  // These two conditions make the last comparison meaningful: without damping or without
  // rescaling, the raw and the drawn value could not be told apart in this situation.
  ASSERT_LT(drawn, 150.0);  // damped
  ASSERT_GT(bar.m_scaleMaximum, 100.0);  // rescaled to the raw sample
  InputDescriptor tick;
  ASSERT_TRUE(child.GetDataInput(0, tick));
  tick.callback(nullptr, nullptr, 0, tick.context);
  EXPECT_EQ(BarOf(child), drawn);
}

TEST_F(BarGraphTest, DraggingAThresholdLineCutsItToOneDecimalWithinTheScale) {
  CBargraphInstrument* loaded = LoadOneBar();
  ASSERT_NE(loaded, nullptr);
  CBargraphInstrument& bar = *loaded;
  charts::Chart2D& chart = *bar.m_chart.GetChart();
  int lineX = 0, lineY = 0;
  // Finds the pixel of the threshold line at 25, so the clicks below can be placed at exact
  // distances from it.
  ASSERT_TRUE(chart.DataToPixel(2, 1.0, 25.0, lineX, lineY));

  // A grab needs a distance below 4 pixels and no Shift key. At 4 pixels, or at 3 with Shift,
  // nothing is dragged; at 3 without Shift the drag begins.
  bar.OnChartMouseDown(1, 0, lineX - 10, lineY + 4);  // exactly 4 pixels away
  EXPECT_FALSE(bar.m_dragging1);
  bar.OnChartMouseDown(1, 1, lineX - 10, lineY + 3);  // with Shift
  EXPECT_FALSE(bar.m_dragging1);
  bar.OnChartMouseDown(1, 0, lineX - 10, lineY + 3);
  ASSERT_TRUE(bar.m_dragging1);

  const int targetY = lineY + 20;
  double x = 0, y = 0;
  // The expected value comes from the chart's own conversion of the target pixel. The threshold is
  // cut and not rounded, so 12.37 would become 12.3.
  ASSERT_TRUE(chart.PixelToData(2, lineX - 10, targetY, x, y));
  bar.OnChartMouseMove(1, 0, lineX - 10, targetY);
  EXPECT_DOUBLE_EQ(bar.m_threshold1, std::trunc(y * 10.0) / 10.0);
  // A pointer outside the plot must not carry the threshold off the scale.
  bar.OnChartMouseMove(1, 0, lineX - 10, 1);  // above the plot: the maximum
  EXPECT_DOUBLE_EQ(bar.m_threshold1, 100.0);
  bar.OnChartMouseUp(1, 0, 0, 0);
  EXPECT_FALSE(bar.m_dragging1);
  // The drag marks the bar as modified, and the line in the chart has followed the threshold.
  EXPECT_TRUE(bar.m_bModified);
  EXPECT_EQ(chart.Data(2).Y(1, 1), 100.0);
}

TEST_F(BarGraphTest, OutputModeAndMuteCommandsAreWrittenToTheRowAtOnce) {
  CBargraphInstrument* loaded = LoadOneBar();
  ASSERT_NE(loaded, nullptr);
  CBargraphInstrument& bar = *loaded;
  CScreen& screen = *host;
  // Opens the row anew on each call, so the comparison sees what is stored and not what the bar
  // holds in memory.
  auto stored = [&screen] {
    CRecBargraph row(&screen.ScreenDatabase());
    row.OpenTable(CADORecordset::openTable, true);
    return std::pair<int, BOOL>(row.OutputAbove, row.MuteSound);
  };
  bar.SendMessage(WM_COMMAND, CBargraphInstrument::kOutputBelow);
  EXPECT_EQ(bar.m_outputMode, 0);
  EXPECT_EQ(stored(), (std::pair<int, BOOL>(0, FALSE)));
  bar.SendMessage(WM_COMMAND, CBargraphInstrument::kMute);  // no audio feedback: mute stays off
  EXPECT_EQ(stored(), (std::pair<int, BOOL>(0, FALSE)));
  // The same mute command now takes effect, which shows that the missing feedback was what held it
  // back before.
  bar.m_audioFeedback = TRUE;
  bar.SendMessage(WM_COMMAND, CBargraphInstrument::kMute);
  EXPECT_EQ(stored(), (std::pair<int, BOOL>(0, TRUE)));
  bar.SendMessage(WM_COMMAND, CBargraphInstrument::kDoubleScale);
  EXPECT_GT(bar.m_scaleMaximum - bar.m_scaleMinimum, 100.0);
}

TEST_F(BarGraphTest, TheSettingsCommandWritesTheAcceptedThresholdIntoTheRow) {
  CBargraphInstrument* loaded = LoadOneBar();
  ASSERT_NE(loaded, nullptr);
  CBargraphInstrument& bar = *loaded;
  CScreen& screen = *host;
  // Fills in the threshold and the damping, then presses OK. Returning no answer lets the dialog's
  // own OK handling decide, so its checks and transfers run as for a user.
  responder.OnDialog(CThresholdSettings::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    ::SetDlgItemText(hwnd, CThresholdSettings::kFirstValueId, u"42");
    ::SetDlgItemText(hwnd, CThresholdSettings::kDampingId, u"2");
    ::SendDlgItemMessage(hwnd, IDOK, BM_CLICK, 0, 0);
    return std::nullopt;
  });
  bar.SendMessage(WM_COMMAND, CBargraphInstrument::kSettings);
  EXPECT_EQ(bar.m_threshold1, 42.0);
  // The accepted value has to reach three places: the bar, the line in its chart and the stored
  // row.
  EXPECT_EQ(bar.m_chart.GetChart()->Data(2).Y(1, 1), 42.0);
  CRecBargraph row(&screen.ScreenDatabase());
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_EQ(row.ThresholdValue, 42.0);
  EXPECT_EQ(row.TimePeriod, 2.0f);
}

// A threshold stored without a type opens its settings on None, where a
// second threshold starts from the bar's scale; until a type is chosen no
// crossing of it is searched.
TEST_F(BarGraphTest, AThresholdStoredWithoutATypeOpensOnNoneAndIsNotCrossed) {
  // The row keeps its threshold switched on at 25 and loses only the type. The scale of -20 to 80
  // gives limits that cannot be mistaken for that 25.
  CBargraphInstrument* loaded = LoadOneBar([](CRecBargraph& r) {
    r.ThresholdType = CInstrument::kNoThreshold;
    r.YMin = -20;
    r.YMax = 80;
  });
  ASSERT_NE(loaded, nullptr);
  CBargraphInstrument& bar = *loaded;
  bar.StartDisplay();
  Deliver(bar, 1, {10.0f});
  // The values pass 25 upwards and back down. Each level comes in pairs, so testing every other
  // sample still meets both 70 and 10, and a search would have found crossings.
  Deliver(bar, 1, {10.0f, 10.0f, 70.0f, 70.0f, 10.0f, 10.0f});  // tested every other sample
  EXPECT_EQ(bar.m_crossingCount, 0) << "a threshold without a type is not searched for crossings";

  ThresholdDialogOpening seen;
  // Prepares the responder to note the dialog's opening state and then cancel, so it has to come
  // before the command that opens the dialog.
  ReadThresholdDialogOpening(responder, seen, IDCANCEL);
  bar.SendMessage(WM_COMMAND, CBargraphInstrument::kSettings);
  EXPECT_TRUE(seen.none);
  EXPECT_FALSE(seen.manual);
  // The first field shows the scale's minimum and the second its maximum, not the stored 25.
  EXPECT_EQ(seen.first, u"-20");
  EXPECT_EQ(seen.second, u"80");
}

TEST_F(BarChildTest, TheConnectionWindowNamesTheChannelOrTheParentAndOnlyOneStaysOpen) {
  AddPhysical(1, u"EMG");
  AddBar(1, 1);
  AddChild(2, 1);
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 2u);
  auto& bar = *static_cast<CBargraphInstrument*>(screen.Instruments()[0]);
  // The child's window names its parent, so the bar gets a name that can be recognised in the
  // text.
  bar.m_name = u"Tension";
  bar.SendMessage(WM_COMMAND, CBargraphInstrument::kShowConnection);
  auto* first = static_cast<CShowConnectedChannels*>(TheReviewState().connectedChannelsWindow);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Text(), LoadLangString(1055) + u"1A EMG\n");
  // The handle is kept because opening the second window closes the first, after which the object
  // behind the pointer may be gone.
  HWND firstWindow = first->m_hWnd;
  screen.Instruments()[1]->SendMessage(WM_COMMAND, 8055);
  auto* second = static_cast<CShowConnectedChannels*>(TheReviewState().connectedChannelsWindow);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(::IsWindow(firstWindow));  // the first window was closed
  EXPECT_EQ(second->Text(), LoadLangString(1060) + u"Tension\n");
  RenderProbe probe(second->m_hWnd, "connected_channels");
  // Closing with OK must also clear the shared pointer, or the next request would meet a window
  // that no longer exists.
  second->SendMessage(WM_COMMAND, CShowConnectedChannels::kOkId);
  EXPECT_EQ(TheReviewState().connectedChannelsWindow, nullptr);
}

// The child's bar stands 3 pixels inside its window at both ends, and
// keys pressed on it reach the screen outside a review.
TEST_F(BarChildTest, TheBarStandsInsideItsWindowAndPassesKeysOutsideReview) {
  for (int mode : {kSessionLive, kSessionReview}) {
    TearDown();
    host = nullptr;
    SetUp();
    TheReviewState().sessionMode = mode;
    AddPhysical(1, u"EMG");
    AddBar(1, 1);
    AddChild(2, 1);
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    ASSERT_EQ(screen.Instruments().size(), 2u);
    auto& child = *static_cast<CBarChildInstrument*>(screen.Instruments()[1]);
    const LRESULT code = child.m_chart.SendMessage(WM_GETDLGCODE, 0, 0);
    EXPECT_EQ(code == DLGC_WANTALLKEYS, mode == kSessionLive) << mode;
    // The key handling is checked in both modes, the pixels only once, in the live one.
    if (mode != kSessionLive) continue;
    // Set straight in the chart, without parent or tick, so only the drawing is tested.
    child.m_chart.GetChart()->Data(1).SetY(1, 1, 100.0);  // the bar at its maximum
    RenderProbe probe(child.m_hWnd, "bar_child_full");
    CRect client;
    child.GetClientRect(&client);
    int column = 0, middle = 0;
    // The pixel at value 50 lies inside a full bar, so its colour is the bar's. Reading it from
    // the picture keeps the test free of a fixed colour.
    ASSERT_TRUE(child.m_chart.GetChart()->DataToPixel(1, 0.5, 50.0, column, middle));
    const COLORREF bar = probe.At(column, middle);
    int last = client.Height() - 1;
    while (last > 0 && probe.At(column, last) != bar) --last;
    // The chart keeps 11 rows above its plot and 7 below it (room for the
    // end labels), counted from the area 3 rows inside the window.
    EXPECT_EQ(probe.FirstRow(column, bar, client.Height()), 3 + 11);
    EXPECT_EQ(last, client.Height() - 1 - 3 - 7);
  }
}

// The child's menu: its connection list and hide, nothing else; a pick
// runs its command.
TEST_F(BarChildTest, ARightClickOffersTheConnectionAndHideAndRunsThePick) {
  AddPhysical(1, u"EMG");
  AddBar(1, 1);
  AddChild(2, 1);
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 2u);
  auto& child = *static_cast<CBarChildInstrument*>(screen.Instruments()[1]);
  {
    // The inner scope destroys this menu before the right click below builds another.
    CMenu menu;
    const HMENU popup = child.BuildContextMenu(menu);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(::GetMenuItemCount(popup), 3);
    EXPECT_EQ(::GetMenuItemID(popup, 0), 8055u);
    EXPECT_EQ(::GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_EQ(::GetMenuItemID(popup, 2), 8066u);
    for (const auto& [id, text] : {std::pair{8055u, 1053}, {8066u, 2307}}) {
      CString shown;
      CMenu::FromHandle(popup)->GetMenuString(id, shown, MF_BYCOMMAND);
      EXPECT_EQ(shown, LoadLangString(text)) << id;
    }
  }
  // The child is shown first, as hiding a window that was never visible would prove nothing.
  child.ShowWindow(SW_SHOW);
  ASSERT_TRUE(child.GetStyle() & WS_VISIBLE);
  responder.OnPopupMenu(8066, 1);
  // The position -1, -1 is what Windows sends for a menu called from the keyboard.
  child.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(child.m_hWnd), MAKELPARAM(-1, -1));
  // A picked item can arrive as a posted command, so the queue is emptied before the result is
  // checked.
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  EXPECT_FALSE(child.GetStyle() & WS_VISIBLE) << "the picked hide ran";
  EXPECT_FALSE(child.m_bMenuShown);
}

// What the bar's context menu offers, by the bar's and the session's state.
struct MenuCase {
  const char* what;
  // Applied on top of the base state the test restores before each case, so it names only what
  // differs.
  std::function<void(CBargraphInstrument&, ReviewState&)> state;
  // Items not listed are not checked. Absent means the menu lacks the item, which is different
  // from a greyed one.
  std::vector<std::pair<UINT, Item>> items;
  std::vector<std::pair<UINT, int>> texts;  // item id, language text number
};

TEST_F(BarGraphTest, TheContextMenuOffersItsItemsByTheBarsAndTheSessionsState) {
  using B = CBargraphInstrument;
  // Settings are greyed once the bar runs. Editing the virtual channel and selecting an item also
  // need a live session to be paused without a frozen picture, and the session's pause decides
  // this, not the bar's. A review offers no output or mute items. The output items change their
  // texts with the threshold setup: kOutputAbove reads 1122 with one threshold, 1148 with two and
  // 6298 with three zones.
  const std::vector<MenuCase> cases = {
      {"stopped, one threshold, no sound",
       [](B&, ReviewState&) {},
       {{B::kEditVirtualSettings, Item::Greyed}, {B::kSettings, Item::Enabled}, {B::kEditSound, Item::Enabled},
        {B::kOutputAbove, Item::Checked}, {B::kOutputBelow, Item::Enabled}, {B::kOutputThird, Item::Absent},
        {B::kMute, Item::Greyed}, {B::kAutoScale, Item::Enabled}, {B::kCentre, Item::Enabled},
        {B::kSelectItem, Item::Greyed}, {8084, Item::Absent}, {33088, Item::Absent}},
       {{B::kSettings, 1078}, {B::kOutputAbove, 1122}, {B::kOutputBelow, 1123}, {B::kMute, 2212}}},
      {"running live, muted, auto scaling",
       [](B& bar, ReviewState& review) {
         // Both the session and the bar are set running, because the menu looks at the state of
         // each.
         review.running = bar.m_running = true;
         bar.m_editableVirtualChannel = bar.m_itemSelectable = true;
         bar.m_audioFeedback = TRUE;
         bar.m_muted = 1;
         bar.m_autoScaling = true;
       },
       {{B::kEditVirtualSettings, Item::Greyed}, {B::kSettings, Item::Greyed}, {B::kEditSound, Item::Greyed},
        {B::kMute, Item::Checked}, {B::kAutoScale, Item::Checked}, {B::kCentre, Item::Greyed},
        {B::kDoubleScale, Item::Greyed}, {B::kHalveScale, Item::Greyed}, {B::kSelectItem, Item::Greyed}},
       {}},
      {"paused live",
       [](B& bar, ReviewState& review) {
         review.running = review.paused = bar.m_running = bar.m_paused = true;
         bar.m_editableVirtualChannel = bar.m_itemSelectable = true;
       },
       {{B::kEditVirtualSettings, Item::Enabled}, {B::kSelectItem, Item::Enabled}, {B::kSettings, Item::Greyed}},
       {}},
      // A pause that goes on processing leaves the bar running.
      {"paused live, processing on",
       [](B& bar, ReviewState& review) {
         review.running = review.paused = bar.m_running = true;
         bar.m_editableVirtualChannel = bar.m_itemSelectable = true;
       },
       {{B::kEditVirtualSettings, Item::Enabled}, {B::kSelectItem, Item::Enabled}, {B::kSettings, Item::Greyed}},
       {}},
      // A replay stopped in its pause may leave the bar paused.
      {"running, the bar left paused",
       [](B& bar, ReviewState& review) {
         // Only the bar is paused here, and the two items stay greyed because the session itself
         // runs.
         review.running = bar.m_running = bar.m_paused = true;
         bar.m_editableVirtualChannel = bar.m_itemSelectable = true;
       },
       {{B::kEditVirtualSettings, Item::Greyed}, {B::kSelectItem, Item::Greyed}, {B::kSettings, Item::Greyed}},
       {}},
      {"paused on a frozen picture",
       [](B& bar, ReviewState& review) {
         review.running = review.paused = bar.m_running = bar.m_paused = true;
         bar.m_editableVirtualChannel = bar.m_itemSelectable = true;
         review.frozen = true;
       },
       {{B::kEditVirtualSettings, Item::Greyed}, {B::kSelectItem, Item::Greyed}},
       {}},
      {"review",
       [](B& bar, ReviewState& review) {
         review.sessionMode = kSessionReview;
         bar.m_running = true;
         bar.m_editableVirtualChannel = true;
       },
       {{B::kEditVirtualSettings, Item::Enabled}, {B::kSettings, Item::Greyed}, {B::kOutputAbove, Item::Absent},
        {B::kMute, Item::Absent}, {B::kHide, Item::Enabled}},
       {}},
      {"three zones, output below both",
       [](B& bar, ReviewState&) {
         // With three zones mode 2 is the output below both thresholds, so the third output item
         // exists and carries the check mark.
         bar.m_dualThreshold = true;
         bar.m_threeZones = 1;
         bar.m_outputMode = 2;
       },
       {{B::kEditSound, Item::Absent}, {B::kOutputThird, Item::Checked}, {B::kOutputAbove, Item::Enabled}},
       {{B::kOutputAbove, 6298}, {B::kOutputBelow, 6299}, {B::kOutputThird, 6300}}},
      {"two thresholds, output outside",
       [](B& bar, ReviewState&) {
         bar.m_dualThreshold = true;
         bar.m_outputMode = 0;
       },
       {{B::kOutputThird, Item::Absent}, {B::kOutputBelow, Item::Checked}},
       {{B::kOutputAbove, 1148}, {B::kOutputBelow, 1149}, {B::kEditSound, 1282}}},
      {"no threshold, no doubling",
       [](B& bar, ReviewState&) {
         bar.m_thresholdOn = false;
         bar.m_mayDouble = false;
       },
       {{B::kOutputAbove, Item::Absent}, {B::kDoubleScale, Item::Greyed}, {B::kHalveScale, Item::Enabled}},
       {{B::kSettings, 1083}}},
  };
  CBargraphInstrument* bar = LoadOneBar();
  ASSERT_NE(bar, nullptr);
  ReviewState& review = TheReviewState();
  // The review state is shared beyond this test, so the mode and the frozen flag are put back at
  // the end.
  const ReviewState saved = review;
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    // One bar serves all cases, so each starts again from a stopped live session with a single
    // threshold and the output above it. A new case that changes another field needs that field
    // reset here.
    bar->m_running = bar->m_paused = bar->m_editableVirtualChannel = bar->m_itemSelectable = false;
    bar->m_audioFeedback = FALSE;
    bar->m_muted = 0;
    bar->m_autoScaling = bar->m_dualThreshold = false;
    bar->m_threeZones = 0;
    bar->m_thresholdOn = bar->m_mayDouble = true;
    bar->m_outputMode = 1;
    review.sessionMode = kSessionLive;
    review.running = review.paused = review.frozen = false;
    c.state(*bar, review);
    // Built anew for each case, so no check mark or greyed item is carried over.
    CMenu loaded;
    const HMENU menu = bar->BuildContextMenu(loaded);
    ASSERT_NE(menu, nullptr);
    for (const auto& [id, expected] : c.items) EXPECT_EQ(ItemOf(menu, id), expected) << "item " << id;
    for (const auto& [id, text] : c.texts) {
      CString shown;
      CMenu::FromHandle(menu)->GetMenuString(id, shown, MF_BYCOMMAND);
      EXPECT_EQ(shown, LoadLangString(text)) << "item " << id;
    }
  }
  review.sessionMode = saved.sessionMode;
  review.frozen = saved.frozen;
}

TEST_F(BarGraphTest, ARightClickTracksTheMenuAndRunsThePickedCommand) {
  CBargraphInstrument* bar = LoadOneBar();
  ASSERT_NE(bar, nullptr);
  // Has the menu answered with the output-below item, so the click goes through the whole path
  // from menu to command to stored row.
  responder.OnPopupMenu(CBargraphInstrument::kOutputBelow, 1);
  bar->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar->m_hWnd), MAKELPARAM(-1, -1));
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  EXPECT_EQ(bar->m_outputMode, 0);
  EXPECT_FALSE(bar->m_bMenuShown);
  CRecBargraph row(&host->ScreenDatabase());
  // The mode must be 0 in the row as well, which shows that a pick from the menu is stored at
  // once, like a command sent directly.
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_EQ(row.OutputAbove, 0);
}

}  // namespace

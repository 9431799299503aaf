// The trend histogram: steps on rising edges of its control channel at
// equal, half and double rates, the live shift, segments, the review
// markers on the step axis, its menu and the report look.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "acquisition/AcquisitionConstants.h"
#include "datafiles/LanguageTexts.h"
#include "dialogs/CSelectArrayItem.h"
#include "instruments/CHistogramInstrument.h"

namespace {

// Builds a one-instrument screen from database rows, feeds the instrument hand-made blocks through
// its input callbacks, and reads the bars, axes and menus that result. A test calls Load first,
// then Deliver or TakeSteps; StepValues reads the steps back from the chart. The trigger level,
// the last signal value and the steps live in the instrument and carry over between deliveries, so
// the order of blocks inside a test matters. Session mode and marker data come from the shared
// review state, which the review tests set before they load or add marks.
constexpr COLORREF kBackground = RGB(0, 0, 128);

// What the tests vary in the stored row. With control false the row still names channel 101, but
// the channel set has no such channel.
struct HistogramRow {
  int graphType = 0;
  double yMin = 0;
  bool control = true;
  COLORREF color = RGB(255, 255, 0);
};

class HistogramInstrumentTest : public ScreenFileTest {
 protected:
  // Rows must be in the files before OpenScreen, as the load reads them. The result is null when
  // the screen did not end up with exactly one instrument, so callers check it first.
  CHistogramInstrument* Load(const HistogramRow& r = HistogramRow{}) {
    AddPhysical(1, u"EMG");
    if (r.control) AddVirtual(101, 5, 1, 1, 0, u"Switch");  // a boolean channel
    AddControl(1, CHistogramInstrument::kType, 0, 0, 240, 160);
    AddRow<CRecHistogram>(screenPath, [&](CRecHistogram& row) {
      row.ControlID = 1;
      row.BackgroundColor = kBackground;
      row.Color = r.color;
      row.SignalChannelNumber = 1;
      row.SignalChannelDescription = u"EMG";
      row.ControlChannelNumber = 101;
      row.ControlChannelDescription = u"Switch";
      row.YMin = r.yMin;
      row.YMax = 100;
      // Ten steps fill one view: 14 live steps leave 10 held, and 25 steps in review make 3
      // segments.
      row.XMax = 10;
      row.LineGraphType = BYTE(r.graphType);
    });
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    if (screen.Instruments().size() != 1) return nullptr;
    auto* histogram = static_cast<CHistogramInstrument*>(screen.Instruments()[0]);
    // Set directly, as no session is started here.
    histogram->m_running = true;
    return histogram;
  }
  // One delivery: the signal block, the control block, the end.
  static void Deliver(CHistogramInstrument& h, std::vector<float> signal, std::vector<float> control) {
    ConsumerBlockInfo info;
    // Both blocks carry this same rate, even when their lengths differ. The half and double rate
    // cases therefore differ from the equal one in sample counts alone, such as 4 control samples
    // beside 8 signal samples.
    info.effectiveRate = 8;
    // Input 0 is the signal, 8 the control channel and 9 the end of the delivery. The end comes
    // last, when both blocks are in, and brings no samples.
    for (int index : {0, 8, 9}) {
      InputDescriptor input;
      // A failed ASSERT leaves this helper only; the calling test runs on and fails at its own
      // checks.
      ASSERT_TRUE(h.GetDataInput(index, input));
      std::vector<float>& samples = index == 0 ? signal : control;
      if (index == 9)
        input.callback(nullptr, &info, 0, input.context);
      else
        input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
    }
  }
  // Consecutive values, so a step's value tells the position it was taken at: with Ramp(8), a step
  // of 7 comes from the seventh sample.
  static std::vector<float> Ramp(int count, float from = 1.0f) {
    std::vector<float> values(count);
    for (int i = 0; i < count; ++i) values[i] = from + static_cast<float>(i);
    return values;
  }
  // Chart points count from 1, and m_pointsHeld limits the walk to the points in use.
  static std::vector<double> StepValues(CHistogramInstrument& h) {
    std::vector<double> values;
    const charts::ChartData& bars = h.m_chart.GetChart()->Data(1);
    for (int point = 1; point <= h.m_pointsHeld; ++point) values.push_back(bars.Y(1, point));
    return values;
  }
  // n steps, each on its own rising edge.
  static void TakeSteps(CHistogramInstrument& h, int n) {
    // The leading 0 brings the trigger level down again. Without it the level would stay high from
    // the delivery before, and the 60 would be no edge. Both signal samples are equal, so the
    // step's value is i + 1 wherever in the block it is taken.
    for (int i = 0; i < n; ++i) Deliver(h, {float(i + 1), float(i + 1)}, {0.0f, 60.0f});
  }
};

// In the equal-rate case the control rises above 50 at samples 2 and 7, and the 50 at sample 5 is
// not enough. At half rate, control values 1, 3 and 4 are high and give signal samples 2, 6 and 8:
// two high values in a row still make two steps. At double rate the pairs (0,60), (0,0), (60,60),
// (0,50) read high, low, high, low, hence steps 1 and 3. Three control values cannot be spread
// over eight samples.
TEST_F(HistogramInstrumentTest, RisingEdgesAbove50TakeStepsAtEqualHalfAndDoubleControlRates) {
  struct Case {
    const char* what;
    std::vector<float> signal, control;
    std::vector<double> steps;
  } cases[] = {
      {"equal rate, 50 never triggers", Ramp(8), {0, 60, 60, 0, 50, 0, 70, 0}, {2, 7}},
      {"missing control counts low", Ramp(4), {60, acq::kNoData, 60, 60}, {1, 3}},
      {"half rate: the last position of each pair", Ramp(8), {60, 0, 60, 60}, {2, 6, 8}},
      {"double rate: any of a position's values", Ramp(4), {0, 60, 0, 0, 60, 60, 0, 50}, {1, 3}},
      {"a control block that does not divide takes no step", Ramp(8), {60, 0, 60}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CHistogramInstrument* h = Load();
    ASSERT_NE(h, nullptr);
    Deliver(*h, c.signal, c.control);
    EXPECT_EQ(StepValues(*h), c.steps);
    // A fresh screen for the next case, as the trigger level and the steps held would otherwise
    // carry over into it.
    TearDown();
    host = nullptr;
    SetUp();
  }
}

TEST_F(HistogramInstrumentTest, TheTriggerLevelCarriesOverAndASilentChannelHoldsItsLastValue) {
  CHistogramInstrument* h = Load();
  ASSERT_NE(h, nullptr);
  Deliver(*h, {5, 6}, {0, 60});
  Deliver(*h, {7, 8}, {60, 60});  // still high: no new edge
  EXPECT_EQ(StepValues(*h), (std::vector<double>{6}));
  // The signal is missing throughout, so the step takes 8, the last valid sample. That sample came
  // in a delivery that took no step: the last value is kept whether or not a step uses it.
  Deliver(*h, {acq::kNoData, acq::kNoData}, {0, 60});
  EXPECT_EQ(StepValues(*h), (std::vector<double>{6, 8}));
}

TEST_F(HistogramInstrumentTest, AFullLiveChartShiftsLeftAndItsAxisEndsAfterTheNewestStep) {
  CHistogramInstrument* h = Load();
  ASSERT_NE(h, nullptr);
  TakeSteps(*h, 14);
  const charts::Chart2D& chart = *h->m_chart.GetChart();
  EXPECT_EQ(h->m_stepTotal, 14);
  EXPECT_EQ(h->m_pointsHeld, 10);
  EXPECT_EQ(StepValues(*h), (std::vector<double>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  // Points keep their step number as x after the shift, so the newest of 14 stands at 14. The axis
  // runs from 14 - 10 = 4 to 14 + 1 = 15, which leaves room beside the outer bars.
  EXPECT_DOUBLE_EQ(chart.Axis(charts::AxisId::X).maximum, 15.0);
  EXPECT_DOUBLE_EQ(chart.Axis(charts::AxisId::X).minimum, 4.0);
  EXPECT_DOUBLE_EQ(chart.Data(1).X(1, 10), 14.0);
}

// Automatic scaling on a live chart that scrolls: once a tall step has
// left the view, the axis comes down to the steps still shown.
TEST_F(HistogramInstrumentTest, AutomaticScalingForgetsATallStepThatScrolledOut) {
  CHistogramInstrument* h = Load();
  ASSERT_NE(h, nullptr);
  h->m_autoScaling = true;
  Deliver(*h, {100, 100}, {0, 60});
  // A reference, so the later checks read the axis as it stands after each delivery.
  const charts::ChartAxis& y = h->m_chart.GetChart()->Axis(charts::AxisId::Y);
  EXPECT_GT(y.maximum, 99.0);
  // Nine more steps make ten, which just fills the view with the 100 still at its left end. The
  // three after them push it out.
  for (int i = 0; i < 9; ++i) Deliver(*h, {2, 2}, {0, 60});
  EXPECT_GT(y.maximum, 99.0) << "the tall step is still shown";
  for (int i = 0; i < 3; ++i) Deliver(*h, {2, 2}, {0, 60});
  ASSERT_EQ(StepValues(*h), std::vector<double>(10, 2.0));
  EXPECT_NEAR(y.maximum, 2.1, 1e-9);
  EXPECT_NEAR(y.minimum, 1.9, 1e-9);
  // The instrument's own limit has to follow the chart's axis.
  EXPECT_NEAR(h->m_yMax, 2.1, 1e-9);
}

// With automatic scaling every delivery fits the axis to the steps shown
// once a step was taken since the reset, also a delivery that takes none:
// a range given in between gives way to the steps at the next delivery.
TEST_F(HistogramInstrumentTest, AutomaticScalingRefitsAtEveryDeliveryOnceAStepWasTaken) {
  CHistogramInstrument* h = Load();
  ASSERT_NE(h, nullptr);
  h->m_autoScaling = true;
  const charts::ChartAxis& y = h->m_chart.GetChart()->Axis(charts::AxisId::Y);
  // Reads the current scale first, so that setting the range leaves the other fields as they were.
  auto typeRange = [&](float minimum, float maximum) {
    ScaleInfo info;
    h->GetScaleInfo(info);
    info.minimum[0] = minimum;
    info.maximum[0] = maximum;
    h->SetScaleInfo(info);
  };
  const struct {
    const char* what;
    std::vector<float> control;
    double minimum, maximum;
  } cases[] = {
      {"no step since the reset keeps the range given", {0, 0}, 0, 50},
      {"a step fits the axis to it", {0, 60}, 4.9, 5.1},
      {"a delivery without a step fits it again", {60, 60}, 4.9, 5.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    typeRange(0, 50);
    // Proves the typed range reached the axis, so what follows is the delivery's doing.
    ASSERT_DOUBLE_EQ(y.maximum, 50);
    Deliver(*h, {5, 5}, c.control);
    EXPECT_NEAR(y.minimum, c.minimum, 1e-9);
    EXPECT_NEAR(y.maximum, c.maximum, 1e-9);
  }
}

TEST_F(HistogramInstrumentTest, ReviewKeepsEveryStepInSegmentsOfOneViewLength) {
  TheReviewState().sessionMode = kSessionReview;
  CHistogramInstrument* h = Load();
  ASSERT_NE(h, nullptr);
  TakeSteps(*h, 25);
  // Nothing is shifted out in review: 25 steps at 10 a view give segments of 10, 10 and 5.
  EXPECT_EQ(h->m_pointsHeld, 25);
  EXPECT_EQ(h->GetSegmentCount(), 3);
  h->ShowStep(3);
  const charts::ChartAxis& x = h->m_chart.GetChart()->Axis(charts::AxisId::X);
  // Segment 3 starts after two full views, at 2 * 10 = 20, and ends half a step past its tenth
  // place, at 30.5, though only 25 steps exist. Segment 0 ends half a step after the newest step,
  // at 25.5.
  EXPECT_DOUBLE_EQ(x.minimum, 20.0);
  EXPECT_DOUBLE_EQ(x.maximum, 30.5);
  h->ShowStep(0);
  EXPECT_DOUBLE_EQ(x.maximum, 25.5);
}

TEST_F(HistogramInstrumentTest, MarkersStandBetweenTheStepsAroundTheirTime) {
  TheReviewState().sessionMode = kSessionReview;
  CHistogramInstrument* h = Load();
  ASSERT_NE(h, nullptr);
  // Times and count are set by hand, which spares the deliveries. They must agree, one time for
  // each point held.
  h->m_stepTimes = {0.5, 1.0, 1.5};
  h->m_pointsHeld = 3;
  // A time after the start stands half a step past the number of steps taken by then. At 1.0 two
  // steps are done, the one at exactly 1.0 included, which gives 2.5; 0.2 comes before the first
  // step and gives 0.5. Time 0 itself stays at 0.
  const std::pair<double, double> positions[] = {{0.0, 0.0}, {0.2, 0.5}, {1.0, 2.5}, {2.0, 3.5}};
  for (auto [time, x] : positions) EXPECT_DOUBLE_EQ(h->StepPosition(time), x) << time;
  ReviewState& review = TheReviewState();
  review.markerTime = 1.2;
  review.markerType = 5;  // leaves no line
  h->AddEventMarker();
  EXPECT_TRUE(h->m_markers.empty());
  review.markerType = 1;
  review.markerLabel = CString(u'x', 80);
  h->AddEventMarker();
  ASSERT_EQ(h->m_markers.size(), 1u);
  // Labels are cut to 63 characters; this one had 80.
  EXPECT_EQ(h->m_markers.front().label.GetLength(), 63);
  const charts::ChartData& lines = h->m_chart.GetChart()->Data(2);
  // The marker at 1.2 s falls between the steps at 1.0 s and 1.5 s, so its line stands at 2.5.
  EXPECT_DOUBLE_EQ(lines.X(h->m_markers.front().series, 1), 2.5);

  // Kinds 1 to 4 and 6 take the program's event style; others draw no line.
  TheReviewState().eventLook.pattern[1] = 3;
  // The look is indexed by kind less one, so entry 1 belongs to kind 2.
  TheReviewState().eventLook.width[1] = 2;
  // Entry 10 belongs to kind 11 by the same count. A pattern is given here to show that the kind
  // still draws no line. Unlike kind 5, it does get an entry in the marker list.
  TheReviewState().eventLook.pattern[10] = 3;
  const struct {
    int kind;
    charts::LinePattern pattern;
    int width;
  } looks[] = {{2, charts::LinePattern(3), 2}, {11, charts::LinePattern::None, 1}, {12, charts::LinePattern::None, 1}};
  for (const auto& look : looks) {
    review.markerType = look.kind;
    h->AddEventMarker();
    const charts::SeriesStyle style = h->m_chart.GetChart()->Style(2, h->m_markers.back().series);
    EXPECT_EQ(style.pattern, look.pattern) << look.kind;
    EXPECT_EQ(style.lineWidth, look.width) << look.kind;
    // Takes the entry off again, so the 63-character marker is the one left for the tip checks and
    // the removal below.
    h->m_markers.pop_back();
  }

  // The marker's label is the chart's tip near its step position only.
  int markX = 0, unused = 0;
  ASSERT_TRUE(h->m_chart.GetChart()->DataToPixel(2, 2.5, 0, markX, unused));
  const RECT plot = h->m_chart.GetChart()->PlotRect();
  const int middle = (plot.top + plot.bottom) / 2;
  auto tipAt = [&](int x, int y) {
    h->ShowMarkerTip(x, y);
    return PoppedTipText(h->MarkerTipWindow(), h->m_chart.GetSafeHwnd(), x, y);
  };
  EXPECT_EQ(tipAt(markX, middle), std::u16string(63, u'x'));
  EXPECT_EQ(tipAt(markX + 40, middle), u"");
  EXPECT_EQ(tipAt(markX, plot.bottom + 5), u"");  // below the plot

  h->RemoveFoundMarker();
  EXPECT_TRUE(h->m_markers.empty());
}

TEST_F(HistogramInstrumentTest, LoadingNeedsAControlChannelAndStackedBarsStartAtZero) {
  CHistogramInstrument* h = Load(HistogramRow{.graphType = 1, .yMin = 5});
  ASSERT_NE(h, nullptr);
  // The row's minimum of 5 gives way to 0 for graph type 1.
  EXPECT_DOUBLE_EQ(h->m_yMin, 0.0);
  TearDown();
  host = nullptr;
  SetUp();
  // The row names control channel 101, but the set lacks it, so the screen drops the instrument
  // and Load finds none.
  EXPECT_EQ(Load(HistogramRow{.control = false}), nullptr);
}

TEST_F(HistogramInstrumentTest, TheMenuOffersTheStepControlAndVisiblePointsOnlyInReview) {
  CHistogramInstrument* h = Load();
  ASSERT_NE(h, nullptr);
  CMenu live;
  HMENU menu = h->BuildContextMenu(live);
  ASSERT_NE(menu, nullptr);
  // GetMenuState answers -1 for an item that is not in the menu: live, the step control is left
  // out, not greyed.
  EXPECT_EQ(::GetMenuState(menu, CHistogramInstrument::kStepControl, MF_BYCOMMAND), UINT(-1));
  EXPECT_EQ(::GetMenuState(menu, CHistogramInstrument::kVisiblePoints, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
  TheReviewState().sessionMode = kSessionReview;
  CMenu review;
  menu = h->BuildContextMenu(review);
  EXPECT_NE(::GetMenuState(menu, CHistogramInstrument::kStepControl, MF_BYCOMMAND), UINT(-1));
  // A missing item would answer with all bits set, so a clear grey bit also proves that the item
  // is present.
  EXPECT_EQ(::GetMenuState(menu, CHistogramInstrument::kVisiblePoints, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_NE(h->ConnectionText().Find(u"V1 Switch"), -1);
}

// In a session the channel set's records decide the virtual-channel
// submenu: the control channel opens its settings only with a setting
// group; with nothing editable the submenu is greyed.
TEST_F(HistogramInstrumentTest, TheSessionsChannelSetDecidesTheVirtualChannelSubmenu) {
  CHistogramInstrument* h = Load();
  ASSERT_NE(h, nullptr);
  const struct {
    int settingGroup;
    bool editable;
  } cases[] = {{3, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settingGroup);
    // The lookup answers for channel 101 alone; the physical signal has no record. The second case
    // calls it again on the same instrument, and the new answer must replace the old one.
    EXPECT_TRUE(h->TakeVirtualChannels([&](int channel) -> std::optional<VirtualChannelRecord> {
      if (channel != 101) return std::nullopt;
      return VirtualChannelRecord{c.settingGroup, 5};
    }));
    EXPECT_EQ(h->m_editableVirtualChannel, c.editable);
    CMenu loaded;
    const HMENU menu = h->BuildContextMenu(loaded);
    ASSERT_NE(menu, nullptr);
    // The submenu is addressed by position. For a submenu the state also carries the item count in
    // its high byte, so the grey bit is masked out.
    EXPECT_EQ((::GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED) != 0, !c.editable);
    // The control channel's own entry stays enabled in both cases; it is the submenu around it
    // that is greyed.
    EXPECT_EQ(::GetMenuState(menu, CHistogramInstrument::kLastEntry, MF_BYCOMMAND) & MF_GRAYED, 0u);
  }
}

// The submenu lists every slot that has a channel: the physical signal
// greyed under its description, the control channel under text 1062.
TEST_F(HistogramInstrumentTest, APhysicalSignalIsListedGreyedBesideTheControlChannel) {
  CHistogramInstrument* h = Load();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->TakeVirtualChannels([](int channel) -> std::optional<VirtualChannelRecord> {
    if (channel != 101) return std::nullopt;
    return VirtualChannelRecord{3, 5};
  }));
  CMenu loaded;
  const HMENU menu = h->BuildContextMenu(loaded);
  ASSERT_NE(menu, nullptr);
  const HMENU entries = ::GetSubMenu(menu, 1);
  ASSERT_NE(entries, nullptr);
  struct Item {
    UINT command;
    std::u16string text;
    bool greyed;
    // Lets the whole list be compared at once, which checks order, commands, texts and grey state
    // together.
    bool operator==(const Item&) const = default;
  };
  std::vector<Item> items;
  for (int i = 0; i < ::GetMenuItemCount(entries); ++i) {
    char16_t text[64] = {};
    ::GetMenuString(entries, UINT(i), text, 64, MF_BYPOSITION);
    items.push_back({::GetMenuItemID(entries, i), text, (::GetMenuState(entries, UINT(i), MF_BYPOSITION) & MF_GRAYED) != 0});
  }
  // Slots without a channel leave no entry, so the list has two, the signal before the control
  // channel.
  EXPECT_EQ(items, (std::vector<Item>{{CHistogramInstrument::kFirstEntry, u"EMG", true},
                                      {CHistogramInstrument::kLastEntry, LoadLangString(1062).GetString(), false}}));
}

TEST_F(HistogramInstrumentTest, TheStepControlStepsThroughTheSegmentsAndIsForgottenWhenClosed) {
  TheReviewState().sessionMode = kSessionReview;
  CHistogramInstrument* h = Load();
  ASSERT_NE(h, nullptr);
  TakeSteps(*h, 25);
  h->OnCommand(CHistogramInstrument::kStepControl);
  ASSERT_NE(h->m_stepControl, nullptr);
  h->m_stepControl->Press(CVCRControl::kLastId);
  EXPECT_EQ(h->m_segment, 3);
  h->m_stepControl->Press(CVCRControl::kNextId);
  // Next at the last segment stays there; it neither wraps nor runs past 3.
  EXPECT_EQ(h->m_segment, 3);
  h->m_stepControl->Press(CVCRControl::kPreviousId);
  EXPECT_EQ(h->m_segment, 2);
  h->m_stepControl->DestroyWindow();
  // The instrument must drop its pointer when the control's window is destroyed, or a later use
  // would reach a window that is gone.
  EXPECT_EQ(h->m_stepControl, nullptr);
}

TEST_F(HistogramInstrumentTest, TheReportLookDrawsAWhiteChannelBlackOnWhite) {
  CHistogramInstrument* h = Load(HistogramRow{.color = RGB(255, 255, 255)});
  ASSERT_NE(h, nullptr);
  TakeSteps(*h, 5);
  // The client area only: the border around it is the instrument's, not
  // the chart's.
  auto count = [h](const char* name, COLORREF color) {
    RenderProbe probe(h->m_hWnd, name);
    CRect client, window;
    h->GetClientRect(&client);
    h->ClientToScreen(&client);
    h->GetWindowRect(&window);
    // The probe pictures the whole window, border included. Both rectangles are in screen
    // coordinates by now, so their difference is where the client area starts in the picture.
    const CPoint origin = client.TopLeft() - window.TopLeft();
    int found = 0;
    for (int y = 0; y < client.Height(); ++y)
      for (int x = 0; x < client.Width(); ++x) found += probe.At(origin.x + x, origin.y + y) == color;
    return found;
  };
  EXPECT_GT(count("histogram_screen", RGB(255, 255, 255)), 200);
  // False turns the report look on and true brings the screen look back.
  h->SetReportLook(false);
  EXPECT_EQ(count("histogram_report", kBackground), 0);
  EXPECT_GT(count("histogram_report", RGB(0, 0, 0)), 200);
  h->SetReportLook(true);
  EXPECT_GT(count("histogram_screen_again", kBackground), 1000);
}

TEST_F(HistogramInstrumentTest, ArrayElementsMoveTogetherAndReviewTakesTheStepsAgain) {
  TheReviewState().sessionMode = kSessionReview;
  CHistogramInstrument* h = Load();
  ASSERT_NE(h, nullptr);
  h->m_arrayMode[0] = true;
  h->m_arrayItem[0] = 2;
  h->m_arrayItem[1] = 3;
  // -1 marks a slot without an element, so two elements are in use.
  h->m_arrayItem[2] = h->m_arrayItem[3] = -1;
  const struct {
    std::array<int, 4> chosen;
    std::array<int, 4> kept;
    bool refused;
  } cases[] = {
      {{4, 5, -1, -1}, {4, 5, -1, -1}, false},
      {{4, 5, 6, -1}, {4, 5, -1, -1}, true},  // a third element is refused
  };
  for (const auto& c : cases) {
    // Filled again for each case, because an accepted choice empties the steps.
    h->m_stepTimes = {0.5, 1.0};
    h->m_pointsHeld = 2;
    responder.OnDialog(CSelectArrayItem::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      // Sets the choice on the dialog object itself, without going through its controls.
      static_cast<CSelectArrayItem*>(CWnd::FromHandlePermanent(hwnd))->Items = c.chosen;
      return IDOK;
    }, 1);
    responder.OnMessageBox(u"", IDOK, 1);
    const size_t before = responder.Requests().size();
    EXPECT_TRUE(h->OnCommand(CHistogramInstrument::kSelectItem));
    // The refused case starts from the 4 and 5 accepted before it. It must keep both, not take
    // over part of the new choice.
    EXPECT_EQ((std::array<int, 4>{h->m_arrayItem[0], h->m_arrayItem[1], h->m_arrayItem[2], h->m_arrayItem[3]}),
              c.kept);
    // An accepted choice shows the dialog alone; a refused one adds a message box, which makes two
    // requests.
    EXPECT_EQ(responder.Requests().size(), before + (c.refused ? 2 : 1));
    EXPECT_EQ(h->m_pointsHeld, c.refused ? 2 : 0);  // new elements: the steps are taken again
  }
}

}  // namespace

// The scale instrument on the real scale control, loaded from its library
// in the program folder: what loading tells the control, the thumbs each
// threshold type offers, the output band, the step count of the range, and
// a thumb dragged by the mouse coming back as the threshold.
#include <gtest/gtest.h>

#include "BarChildProbe.h"
#include "DialogDriving.h"
#include "MenuProbe.h"
#include "ProgramControls.h"
#include "ScreenFiles.h"
#include "ThresholdDialogOpening.h"
#include "instruments/CScaleInstrument.h"
#include "instruments/CThresholdSettings.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ValueBlocks.h"
#include "win32/Input.h"
#include "win32/Responder.h"

namespace {

// Dispatch ids by which the tests ask the live control for its state, so that a check proves what
// reached the control and not just what the instrument holds in its own fields.
enum : DISPID {
  kThumbEnabled = 3, kLabelPos = 8, kThreshold = 12, kValue = 13, kSignalColor = 14, kShowThumb = 17,
  kMin = 20, kMax = 21, kIsThumb = 24, kThumb2Enabled = 26, kShowThumb2 = 29, kThreshold2 = 31,
};

class ScaleInstrument : public ScreenFileTest {
 protected:
  // The files of the base fixture come first. A fatal failure here makes gtest skip the test body,
  // so no test goes on to create a scale whose control is not registered.
  void SetUp() override {
    ScreenFileTest::SetUp();
    ASSERT_GE(RegisterProgramControls(), 1);
  }

  // `more` adds the instruments listed after the scale.
  CScaleInstrument& Load(const std::function<void(CRecScale&)>& fill = {}, const std::function<void()>& more = {}) {
    // The row below refers to channel 1 and control 7 by number, so these numbers have to stay in
    // step with it and with the search for the instrument at the end.
    AddPhysical(1, u"EMG");
    AddControl(7, CScaleInstrument::kType, 0, 0, 300, 60);
    AddRow<CRecScale>(screenPath, [&](CRecScale& r) {
      r.ControlID = 7;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.Min = 0;
      r.Max = 100;
      // By default the scale has a manual threshold at 50 on a range of 0 to 100 with the output
      // on above it. The tests that call Load without a fill count on these numbers.
      r.Threshold = TRUE;
      r.ThresholdType = 1;
      r.ThresholdValue = 50;
      r.OutputAbove = TRUE;
      r.Color = RGB(0, 0, 255);
      r.ColorAbove = RGB(0, 200, 0);
      r.ColorChange = 2;
      r.Horizontal = TRUE;
      // Runs after the defaults, so a test states just the columns it is about.
      if (fill) fill(r);
    });
    // The added rows have to be in the file before the load below reads it.
    if (more) more();
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    // The cast gives null both for a missing instrument and for one of another class. The check is
    // an EXPECT because gtest's ASSERT macros need a function that returns void.
    auto* scale = dynamic_cast<CScaleInstrument*>(screen.FindInstrument(-1, 7, true));
    EXPECT_NE(scale, nullptr);
    return *scale;
  }
  // Lets a loop load a new screen for each case within one test. The reference that Load gave
  // belongs to the screen before the restart and is not to be used after it.
  void Restart() {
    TearDown();
    host = nullptr;
    SetUp();
  }
  // Hands the samples to the callback that the scale itself offers for its first input, as one
  // block in the caller's thread, so the effects can be checked as soon as this returns. The
  // period and the rate in the block's info describe the same 256 samples a second and have to
  // change together.
  static void Deliver(CScaleInstrument& scale, std::vector<float> samples) {
    InputDescriptor input;
    ASSERT_TRUE(scale.GetDataInput(0, input));
    ConsumerBlockInfo info;
    info.period = 1.0 / 256;
    info.effectiveRate = 256;
    input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
  }
};

// A scale lies across the screen: a new one takes the wide default size,
// and a resized scale leaves the bar graphs' default alone.
TEST(ScaleInstrumentSize, ANewScaleIsWideAndSizedApartFromTheBarGraphs) {
  CTestHost host;
  CScaleInstrument scale(&host);
  // Just the corner is given; the right and bottom edges of 0 are replaced when the default size
  // is applied, which makes the rectangle 272 wide and 144 high.
  CRect rect(12, 20, 0, 0);
  scale.SnapDefaultRect(rect);
  EXPECT_EQ(rect.Size(), CSize(272, 144));
  EXPECT_NE(rect.Size(), SizeClassDefault(0)) << "the bar graphs' class";
}

TEST_F(ScaleInstrument, ABarChildStandsOnTheScalesRangeAtItsLastValueInItsColourState) {
  CScaleInstrument& scale = Load({}, [&] { AddBarChild(8, 7); });
  auto* child = dynamic_cast<CBarChildInstrument*>(host->FindInstrument(-1, 8, true));
  ASSERT_NE(child, nullptr);
  scale.StartDisplay();
  child->StartDisplay();
  // On the range of 0 to 100, 75 is the three quarters that the child's bar is expected to show.
  // Both instruments are started before the value comes.
  Deliver(scale, {75.0f});
  ExpectChildBarAtThreeQuarters(*child, RGB(255, 0, 0), "scale_bar_child");
}

TEST_F(ScaleInstrument, LoadingSetsTheRangeThumbsAndLabelsOnTheControl) {
  // The two thumb columns say whether the user may move a thumb, which differs from whether it is
  // shown. The manual type 1 enables the first thumb; type 3 with a second threshold enables the
  // second thumb alone. The label position follows the orientation: 3 in the horizontal rows, 0 in
  // the vertical one.
  struct Case {
    const char* what;
    BOOL threshold;
    short type;
    BOOL dual;
    BOOL horizontal;
    LONG thumb, thumb2;
    short labels;
  } cases[] = {
      {"a manual threshold", TRUE, 1, FALSE, TRUE, 1, 0, 3},
      {"a lagged threshold moves by itself", TRUE, 2, FALSE, FALSE, 0, 0, 0},
      {"a dynamic threshold with a second one", TRUE, 3, TRUE, TRUE, 0, 1, 3},
      {"no threshold", FALSE, 0, FALSE, TRUE, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CScaleInstrument& scale = Load([&](CRecScale& r) {
      r.Threshold = c.threshold;
      r.ThresholdType = c.type;
      r.DualThreshold = c.dual;
      r.Horizontal = c.horizontal;
      // Differs from Load's 0 to 100 at both ends, so a control left on the default range fails
      // the checks.
      r.Min = -20;
      r.Max = 80;
    });
    // Ends the test here if the control was not created, since the property reads below need it.
    ASSERT_NE(scale.m_scale.GetControlSite(), nullptr);
    EXPECT_EQ(ReadProperty<double>(scale.m_scale, kMin, VT_R8), -20.0);
    EXPECT_EQ(ReadProperty<double>(scale.m_scale, kMax, VT_R8), 80.0);
    EXPECT_EQ(ReadProperty<LONG>(scale.m_scale, kThumbEnabled, VT_I4), c.thumb);
    EXPECT_EQ(ReadProperty<LONG>(scale.m_scale, kThumb2Enabled, VT_I4), c.thumb2);
    EXPECT_EQ(ReadProperty<short>(scale.m_scale, kLabelPos, VT_I2), c.labels);
    // A thumb is shown whenever there is a threshold, even one the user cannot move: the lagged
    // case expects 1 here and 0 for the enabled property.
    EXPECT_EQ(ReadProperty<LONG>(scale.m_scale, kShowThumb, VT_I4), c.threshold);
    EXPECT_EQ(ReadProperty<LONG>(scale.m_scale, kShowThumb2, VT_I4), c.threshold && c.dual);
    Restart();
  }
}

TEST_F(ScaleInstrument, ValuesReachTheControlAndTheOutputColoursTheSignal) {
  CScaleInstrument& scale = Load();
  scale.StartDisplay();
  // The control ends on the last sample of the block, 70, which lies above the threshold of 50 and
  // so turns the output on and the signal to the above colour.
  Deliver(scale, {10.0f, 70.0f});
  EXPECT_EQ(ReadProperty<double>(scale.m_scale, kValue, VT_R8), 70.0);
  EXPECT_TRUE(scale.m_outputActive);
  EXPECT_EQ(static_cast<COLORREF>(ReadProperty<LONG>(scale.m_scale, kSignalColor, VT_I4)), RGB(0, 200, 0));
  Deliver(scale, {50.0f});  // on the threshold: off
  EXPECT_FALSE(scale.m_outputActive);
  EXPECT_EQ(static_cast<COLORREF>(ReadProperty<LONG>(scale.m_scale, kSignalColor, VT_I4)), RGB(0, 0, 255));
}

TEST_F(ScaleInstrument, TheBandBetweenTwoThresholdsIsStrictInEitherOrder) {
  CTestHost screen;
  // The scale gets no window or control here, because the decision rests on the four fields set
  // below and the value passed in.
  CScaleInstrument scale(&screen);
  scale.m_dualThreshold = true;
  // The thresholds span the same band whichever is larger: 30 is inside for 20 and 40 as well as
  // for 40 and 20. With the output above, inside is on; with it below, outside is on, such as 10
  // or 45. A value equal to a threshold, here 20 or 40, is off both ways.
  struct Case {
    double t1, t2;
    bool above;
    float value;
    bool on;
  } cases[] = {
      {20, 40, true, 30, true},  {40, 20, true, 30, true},   {20, 40, true, 20, false}, {20, 40, true, 40, false},
      {20, 40, false, 10, true}, {40, 20, false, 45, true},  {20, 40, false, 20, false}, {20, 40, false, 30, false},
  };
  for (const Case& c : cases) {
    scale.m_threshold1 = c.t1;
    scale.m_threshold2 = c.t2;
    scale.m_outputAbove = c.above;
    EXPECT_EQ(scale.IsOutputOn(c.value), c.on) << c.t1 << " " << c.t2 << " " << c.above << " " << c.value;
  }
}

TEST_F(ScaleInstrument, TheRangeCountsStepsOfATenThousandthAndLimitsHalvingAndDoubling) {
  // One step is 0.0001. A range of 10.00006 holds 100000.6 steps, which become 100001 and move the
  // maximum to 10.0001; 10.00004 holds 100000.4, which become 100000 and leave the maximum as it
  // was. Eight steps are too few to halve. 200000000 steps may not be doubled, except on a range
  // with two polarities.
  struct Case {
    double minimum, maximum;
    bool twoPolarity;
    unsigned steps;
    double newMinimum, newMaximum;
    bool mayDouble, mayHalve;
  } cases[] = {
      {0.0, 10.00006, false, 100001, 0.0, 10.0001, true, true},   // half a step or more rounds up
      {0.0, 10.00004, false, 100000, 0.0, 10.00004, true, true},  // less is cut
      {2.0, 2.0008, false, 8, 2.0, 2.0008, true, false},
      {0.0, 20000.0, false, 200000000, 0.0, 20000.0, false, true},
      {-10000.0, 10000.0, true, 200000000, -10000.0, 10000.0, true, true},
  };
  for (const Case& c : cases) {
    // Copies, because the count may move the ends of the range it is given.
    double minimum = c.minimum, maximum = c.maximum;
    const ScaleSteps counted = CountScaleSteps(minimum, maximum, c.twoPolarity);
    SCOPED_TRACE(c.maximum);
    EXPECT_EQ(counted.steps, c.steps);
    EXPECT_NEAR(minimum, c.newMinimum, 1e-9);
    EXPECT_NEAR(maximum, c.newMaximum, 1e-9);
    EXPECT_EQ(counted.mayDouble, c.mayDouble);
    EXPECT_EQ(counted.mayHalve, c.mayHalve);
  }
}

TEST_F(ScaleInstrument, ADraggedThumbFiresChangedAndBecomesTheThreshold) {
  CScaleInstrument& scale = Load();
  // Gives the control a known width, so that the search below covers it from edge to edge.
  scale.MoveWindow(0, 0, 300, 60, TRUE);
  const HWND control = scale.m_scale.m_hWnd;
  // Find the thumb by moving the mouse along the control.
  int thumb = -1;
  // Each posted move has to be pumped before the property tells what lies under the mouse. The
  // search ends at the first x that hits the thumb and takes a point 3 pixels further in, so that
  // the drag does not start on its very edge. Without a hit the value stays -1 and the test stops.
  for (int x = 0; x < 300 && thumb < 0; ++x) {
    PostMessage(control, WM_MOUSEMOVE, 0, MAKELPARAM(x, 20));
    win32::test::PumpMessages();
    if (ReadProperty<LONG>(scale.m_scale, kIsThumb, VT_I4) == 1) thumb = x + 3;
  }
  ASSERT_GE(thumb, 0);
  // The scale is horizontal with its larger values to the right, so 60 pixels to the right have to
  // raise the threshold from 50.
  win32::test::Drag(control, {thumb, 20}, {thumb + 60, 20});
  EXPECT_GT(scale.m_threshold1, 50.0);
  EXPECT_EQ(scale.m_threshold1, ReadProperty<double>(scale.m_scale, kThreshold, VT_R8));
  ScaleInfo info;
  scale.GetScaleInfo(info);
  // The scale's info holds the threshold as a float, so the double is narrowed before the two are
  // compared.
  EXPECT_FLOAT_EQ(info.thresholds[0][0], static_cast<float>(scale.m_threshold1));
}

// A threshold stored without a type is none of the moving kinds nor a
// manual one: its settings open on None, where a second threshold starts
// from the scale's range; until a type is chosen no crossing of it is
// searched.
TEST_F(ScaleInstrument, AThresholdStoredWithoutATypeOpensOnNoneAndIsNotCrossed) {
  CScaleInstrument& scale = Load([](CRecScale& r) {
    // The threshold itself stays switched on from Load's defaults; just its type is missing.
    r.ThresholdType = 0;
    r.Min = -20;
    r.Max = 80;
  });
  scale.StartDisplay();
  Deliver(scale, {10.0f});
  // The signal goes over 50 and back, with two samples at each level, so testing every other
  // sample meets both levels whichever sample it starts from.
  Deliver(scale, {10.0f, 10.0f, 70.0f, 70.0f, 10.0f, 10.0f});  // tested every other sample
  EXPECT_EQ(scale.m_crossingCount, 0) << "a threshold without a type is not searched for crossings";

  win32::ScriptedResponder responder;
  ThresholdDialogOpening seen;
  // Prepared ahead of the command, because the dialog opens and is answered with OK while the
  // SendMessage call below is still running.
  ReadThresholdDialogOpening(responder, seen, IDOK);
  scale.SendMessage(WM_COMMAND, CScaleInstrument::kSettings);
  EXPECT_TRUE(seen.none);
  EXPECT_FALSE(seen.manual);
  EXPECT_EQ(seen.first, u"-20");
  EXPECT_EQ(seen.second, u"80");
  // Read from the database again, which shows that OK stored the settings: type 1 with the range's
  // ends, -20 and 80, as thresholds in place of the 50 from Load.
  CRecScale row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 7), CInstrument::kLoaded);
  EXPECT_EQ(row.ThresholdType, 1);
  EXPECT_EQ(row.ThresholdValue, -20.0);
  EXPECT_EQ(row.Threshold2Value, 80.0);
}

TEST_F(ScaleInstrument, TheMenuNamesTheSettingsByThresholdAndDropsMuteInReview) {
  // The item for the output above needs both a threshold and a live session, and is checked
  // because Load sets the output above. Mute is there, greyed, in a live session with or without a
  // threshold, and gone in review.
  struct Case {
    BOOL threshold;
    int mode;
    Item mute, above;
  } cases[] = {{TRUE, kSessionLive, Item::Greyed, Item::Checked},
               {FALSE, kSessionLive, Item::Greyed, Item::Absent},
               {TRUE, kSessionReview, Item::Absent, Item::Absent}};
  for (const Case& c : cases) {
    CScaleInstrument& scale = Load([&](CRecScale& r) { r.Threshold = c.threshold; });
    // The session mode is shared state outside the scale, so each case sets it, and does so before
    // the menu is built from it.
    TheReviewState().sessionMode = c.mode;
    CMenu menu;
    const HMENU popup = scale.BuildContextMenu(menu);
    CString text;
    CMenu::FromHandle(popup)->GetMenuString(CScaleInstrument::kSettings, text, MF_BYCOMMAND);
    EXPECT_EQ(text, LoadLangString(c.threshold ? 1078 : 1083));
    EXPECT_EQ(ItemOf(popup, CScaleInstrument::kMute), c.mute);
    EXPECT_EQ(ItemOf(popup, CScaleInstrument::kOutputAbove), c.above);
    Restart();
  }
}

}  // namespace

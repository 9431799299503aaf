// The link instrument: its timing machine stepped on a clock of 16 ticks a
// second, the combination of its inputs, the crossings it reports, and its
// row and window.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "MenuProbe.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "instruments/CLinkInstrument.h"
#include "instruments/ReviewState.h"

namespace {

// One sixteenth is a power of two, so k * kTick and t + kTick are exact in a double. The tests
// below rely on this when they compare times with == and EXPECT_EQ.
constexpr double kTick = 1.0 / 16;

using Intervals = std::vector<std::pair<double, double>>;

// The intervals are half open: with {0, 1.5} the tick at 1.4375 is inside and the one at 1.5 is
// already outside. Run writes its answer in the same form, so conditions and outputs can be
// compared directly.
bool Inside(const Intervals& intervals, double t) {
  for (const auto& [from, to] : intervals)
    if (t >= from && t < to) return true;
  return false;
}

class LinkInstrument : public ScreenFileTest {
 protected:
  // One tick through the link's clock input, as the session window
  // delivers it.
  static void Tick(CLinkInstrument& link, double t) {
    // A failed ASSERT here leaves only Tick, not the test that called it; the test is marked as
    // failed and goes on.
    InputDescriptor input;
    ASSERT_TRUE(link.GetDataInput(0, input));
    ASSERT_EQ(input.channel, 0);
    ConsumerBlockInfo info;
    // The time in the block info is the link's clock for this step. No sample data goes with it:
    // the first argument is null and the third is 0.
    info.time = t;
    input.callback(nullptr, &info, 0, input.context);
  }

  // Runs the link over `seconds` with its one input on during `condition`
  // and answers the intervals in which its output was on.
  Intervals Run(CLinkInstrument& link, CTestInstrument& input, const Intervals& condition, double seconds) {
    Intervals on;
    // The time is computed from k rather than summed up. Over 12 seconds k runs from 0 to 191, the
    // last tick being at 11.9375.
    for (int k = 0; k * kTick < seconds; ++k) {
      const double t = k * kTick;
      // The input is set before the tick, so the link sees the state that belongs to t and not
      // that of the tick before.
      input.m_outputActive = Inside(condition, t);
      Tick(link, t);
      // A new interval is opened only if the last one doesn't end exactly at t. On at 0 and 1/16
      // gives {0, 1/16}, then {0, 2/16}; after an off tick the stored end is older than t and a
      // second interval begins.
      if (link.m_outputActive && (on.empty() || on.back().second != t)) on.emplace_back(t, t);
      if (link.m_outputActive) on.back().second = t + kTick;
    }
    return on;
  }

  CTestHost screen;
};

// Each case drives a new link with one input for 12 seconds. With a start delay of 2 and a stop
// delay of 1, a condition over {0, 3} gives {2, 4}: on at 0 + 2, off at 3 + 1. If the condition
// returns at 3.5, before the stop delay has run out at 4, the output stays on until 6 + 1 = 7.
TEST_F(LinkInstrument, TheTimingMachineGivesEachModesOutput) {
  struct Case {
    const char* what;
    std::uint8_t mode;
    // All four are in seconds, and the rows fill them by position, so their order here must match
    // the rows.
    double start, stop, duration, notResponsive;
    Intervals condition;
    // An impulse lasts one tick. In mode 2 a release before the duration is over ends the output
    // one tick later: on over {0, 2} with duration 5 gives an end at 2 + 1/16. With 3 seconds of
    // not responding, the edge at 2 is ignored and the one at 5 is taken.
    Intervals output;
  } cases[] = {
      {"held shorter than the start delay", 0, 2, 1, 0, 0, {{0, 1.5}}, {}},
      {"on after the start delay, off after the stop delay", 0, 2, 1, 0, 0, {{0, 3}}, {{2, 4}}},
      {"a gap shorter than the stop delay", 0, 2, 1, 0, 0, {{0, 3}, {3.5, 6}}, {{2, 7}}},
      {"an impulse per rising edge", 1, 0, 0, 0, 0, {{0, 2}, {3, 4}}, {{0, kTick}, {3, 3 + kTick}}},
      {"impulses every start delay", 1, 1, 0, 0, 0, {{0, 3.2}}, {{1, 1 + kTick}, {2, 2 + kTick}, {3, 3 + kTick}}},
      {"limited to its duration", 2, 0, 0, 5, 0, {{0, 10}}, {{0, 5}}},
      {"limited and released early", 2, 0, 0, 5, 0, {{0, 2}}, {{0, 2 + kTick}}},
      {"a rising edge while not responsive", 0, 0, 0, 0, 3, {{0, 1}, {2, 2.5}, {5, 6}}, {{0, 1}, {5, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestInstrument input(&screen, 7);
    CLinkInstrument link(&screen);
    // The link refers to its input by control id, 7 being the id given to the test instrument
    // above. The id has to be set before StartDisplay, which arms the link only if it has an input
    // to follow.
    link.m_inputIds[0] = 7;
    link.m_mode = c.mode;
    link.m_startDelay = c.start;
    link.m_stopDelay = c.stop;
    link.m_duration = c.duration;
    link.m_notResponsive = c.notResponsive;
    link.StartDisplay();
    EXPECT_TRUE(link.m_armed);
    EXPECT_EQ(Run(link, input, c.condition, 12), c.output);
  }
}

// Input 2 has id 0 and must not count as an input that is off, or the AND of inputs 1 and 3 could
// not come on.
TEST_F(LinkInstrument, InputsCombineByOperandWithNotFlagsEmptyAndIgnoredInputsLeftOut) {
  CTestInstrument first(&screen, 1), third(&screen, 3);
  struct Case {
    const char* what;
    bool operandAnd;
    bool firstOn, thirdOn;
    bool notThird;
    bool ignoreFirst, ignoreThird;
    bool output;
  } cases[] = {
      {"AND, both on", true, true, true, false, false, false, true},
      {"AND, one off", true, true, false, false, false, false, false},
      {"AND, the off one inverted", true, true, false, true, false, false, true},
      {"OR, one on", false, false, true, false, false, false, true},
      {"OR, both off", false, false, false, false, false, false, false},
      {"AND, the off one ignored", true, true, false, false, false, true, true},
      {"OR, every input ignored", false, true, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLinkInstrument link(&screen);
    link.m_inputIds = {1, 0, 3, 0, 0};  // input 2 empty
    link.m_operandAnd = c.operandAnd;
    // The arrays count from 0, so index 2 is input 3. Its NOT flag turns the off state into on
    // before the AND is formed.
    link.m_inputNot[2] = c.notThird;
    link.m_inputIgnored[0] = c.ignoreFirst;
    link.m_inputIgnored[2] = c.ignoreThird;
    link.StartDisplay();
    // The two inputs are shared by all cases, so both states are set anew each time. No delay is
    // set on the link, and a single tick is enough to show the result.
    first.m_outputActive = c.firstOn;
    third.m_outputActive = c.thirdOn;
    Tick(link, 0.0);
    EXPECT_EQ(link.m_outputActive, c.output);
    // One considered input is enough to arm the link. With both ignored it stays unarmed, and its
    // output stays off although both inputs are on.
    EXPECT_EQ(link.m_armed, !(c.ignoreFirst && c.ignoreThird));
  }
}

TEST_F(LinkInstrument, IsOutputActiveAsksTheInputsAndKeepsItsAnswerWhenNoneIsConsidered) {
  // This input answers through IsOutputActive alone and leaves m_outputActive untouched, so a link
  // that read the field instead would fail the first check.
  struct CActiveInstrument : CTestInstrument {
    using CTestInstrument::CTestInstrument;
    bool IsOutputActive() override { return active; }
    bool active = false;
  } input(&screen, 5);
  CLinkInstrument link(&screen);
  link.m_inputIds[1] = 5;
  link.StartDisplay();
  input.active = true;
  Tick(link, 0.0);
  EXPECT_TRUE(link.IsOutputActive());
  // From here no input is considered. The input is also switched off, so the true expected below
  // can only be the answer kept from the first tick.
  link.m_inputIgnored[1] = true;
  input.active = false;
  Tick(link, kTick);
  EXPECT_TRUE(link.IsOutputActive());
}

TEST_F(LinkInstrument, ALinkOfALinkFollowsIt) {
  CTestInstrument input(&screen, 1);
  CLinkInstrument inner(&screen), outer(&screen);
  // The inner link needs an id of its own before the outer one starts, because the outer link
  // names it as its input 2.
  inner.m_controlId = 2;
  inner.m_inputIds[0] = 1;
  inner.m_startDelay = 1.0;
  outer.m_inputIds[0] = 2;
  inner.StartDisplay();
  outer.StartDisplay();
  input.m_outputActive = true;
  std::vector<bool> seen;
  for (int k = 0; k <= 17; ++k) {
    // The inner link is stepped first, so the outer one sees its new state within the same tick.
    // In the opposite order the outer link would come on one tick later, at index 17 instead of
    // 16.
    Tick(inner, k * kTick);
    Tick(outer, k * kTick);
    seen.push_back(outer.m_outputActive);
  }
  EXPECT_FALSE(seen[15]);
  EXPECT_TRUE(seen[16]);  // the inner link switched on at 1 s
  EXPECT_TRUE(seen[17]);
}

TEST_F(LinkInstrument, ChangesAreReportedAsOneCrossingLiveAndNeverInReview) {
  for (int mode : {kSessionLive, kSessionReview}) {
    SCOPED_TRACE(mode);
    // The mode is state shared with other tests, which is why it is put back to live after the
    // loop.
    TheReviewState().sessionMode = mode;
    CTestInstrument input(&screen, 1);
    CLinkInstrument link(&screen);
    link.m_inputIds[0] = 1;
    link.StartDisplay();
    Tick(link, 0.0);  // the first state is taken without a report
    EXPECT_EQ(link.m_crossingCount, 0);
    input.m_outputActive = true;
    Tick(link, 0.5);
    EXPECT_TRUE(link.m_outputActive);  // the output follows in both modes
    if (mode == kSessionReview) {
      EXPECT_EQ(link.m_crossingCount, 0);
      continue;
    }
    // This has to be fatal, since the next lines read the first crossing.
    ASSERT_EQ(link.m_crossingCount, 1);
    EXPECT_EQ(link.m_crossings[0].sampleIndex, 0);
    EXPECT_DOUBLE_EQ(link.m_crossings[0].time, 0.5);
    // After the tick both the last state and the state for the start of the next block are on, so
    // the same change is not reported again.
    EXPECT_EQ(link.m_lastState, 1);
    EXPECT_EQ(link.m_blockStartState, 1);
  }
  TheReviewState().sessionMode = kSessionLive;
}

TEST_F(LinkInstrument, RefreshResetsTheTimingAndDisarmsOnlyWhenStopped) {
  CTestInstrument input(&screen, 1);
  CLinkInstrument link(&screen);
  link.m_inputIds[0] = 1;
  link.StartDisplay();
  input.m_outputActive = true;
  Tick(link, 0.0);
  ASSERT_TRUE(link.m_outputActive);
  // On a running link a refresh clears the output and the timing but leaves it armed, so it goes
  // on with the next tick. Only after StopDisplay does the same call disarm it.
  link.RefreshFromSettings();
  EXPECT_FALSE(link.m_outputActive);
  EXPECT_FALSE(link.m_active);
  EXPECT_TRUE(link.m_armed);
  link.StopDisplay();
  link.RefreshFromSettings();
  EXPECT_FALSE(link.m_armed);
}

TEST_F(LinkInstrument, LoadsItsRowIntoAWindowOfFixedSizeAndSavesIt) {
  // The size of 200 by 100 given here is deliberately not the one expected: the link's window
  // comes out as 52 by 64.
  AddControl(4, CLinkInstrument::kType, 40, 8, 200, 100);
  AddRow<CRecLinkInfo>(screenPath, [](CRecLinkInfo& r) {
    r.ControlID = 4;
    r.LinkName = u"Both";
    r.StartDelay = 1.5;
    r.Mode = 2;
    r.Duration = 4;
    r.Operand = FALSE;
    r.InstrumentIDCh1 = 9;
    r.InstrumentNameCh1 = u"Bar";
    // The columns of the row count inputs from 1 and the link's arrays from 0, so InputNot3
    // arrives in m_inputNot[2].
    r.InputNot3 = TRUE;
  });
  CTestHost& host = OpenScreen();
  host.LoadScreenInstruments(false, true);
  auto* link = dynamic_cast<CLinkInstrument*>(host.FindInstrument(-1, 4, true));
  ASSERT_NE(link, nullptr);
  CRect rect;
  link->GetWindowRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(52, 64));
  EXPECT_EQ(link->m_name, CString(u"Both"));
  char16_t label[32] = {};
  ::GetDlgItemText(link->m_hWnd, CLinkInstrument::kNameLabelId, label, 32);
  EXPECT_EQ(std::u16string(label), u"Both");
  EXPECT_DOUBLE_EQ(link->m_startDelay, 1.5);
  EXPECT_EQ(link->m_mode, 2);
  EXPECT_FALSE(link->m_operandAnd);
  EXPECT_EQ(link->m_inputIds[0], 9);
  EXPECT_EQ(link->m_inputNames[0], CString(u"Bar"));
  EXPECT_TRUE(link->m_inputNot[2]);
  EXPECT_FALSE(link->m_inputNot[0]);
  link->StartDisplay();
  EXPECT_FALSE(link->m_armed);  // instrument 9 is not on the screen

  // Only the members are changed here; SaveLinkRow has to carry them to the database. The row is
  // then read through a record of its own, and the name shows that unchanged values survive the
  // save.
  link->m_stopDelay = 2.5;
  link->m_inputNot[0] = true;
  EXPECT_TRUE(link->SaveLinkRow());
  CRecLinkInfo row(&host.ScreenDatabase());
  ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  ASSERT_TRUE(row.Find(u"ControlID = 4"));
  EXPECT_DOUBLE_EQ(row.StopDelay, 2.5);
  EXPECT_TRUE(row.InputNot1);
  EXPECT_EQ(row.LinkName, CString(u"Both"));
}

// Around its name and picture the window shows the instrument's background,
// the colour of its ring, not the grey of a plain dialog.
TEST_F(LinkInstrument, AroundItsNameAndPictureTheWindowShowsItsBackground) {
  AddControl(4, CLinkInstrument::kType, 40, 8, 52, 64);
  AddRow<CRecLinkInfo>(screenPath, [](CRecLinkInfo& r) {
    r.ControlID = 4;
    r.LinkName = u"Both";
  });
  CTestHost& host = OpenScreen();
  host.LoadScreenInstruments(false, true);
  auto* link = dynamic_cast<CLinkInstrument*>(host.FindInstrument(-1, 4, true));
  ASSERT_NE(link, nullptr);
  RenderProbe probe(link->m_hWnd, "link_background");
  // This point is on the left edge at half the height of the 64 pixel window and serves as the
  // reference colour for the other points.
  const COLORREF ring = probe.At(0, 32);
  // The mask drops the top byte, so that only red, green and blue are compared.
  EXPECT_NE(ring, ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
  for (const POINT corner : {POINT{3, 61}, POINT{48, 61}, POINT{48, 40}}) {
    EXPECT_EQ(probe.At(corner.x, corner.y), ring) << corner.x << ", " << corner.y;
  }
}

TEST_F(LinkInstrument, ALinkWithoutARowGetsOneOnItsFirstSaveAndKeepsIt) {
  CTestHost& host = OpenScreen();
  CLinkInstrument link(&host);
  link.m_controlId = 5;
  link.m_name = u"New";
  link.m_inputIds[0] = 3;
  // The two delays differ so that the row shows which save it holds: 2.0 means that the second one
  // reached it.
  for (double delay : {1.0, 2.0}) {
    link.m_startDelay = delay;
    ASSERT_TRUE(link.SaveLinkRow());
  }
  CRecLinkInfo row(&host.ScreenDatabase());
  // The query selects every row with this id, so a second save that added a row would show as a
  // count of 2.
  ASSERT_TRUE(row.Open(CADORecordset::openQuery, u"SELECT * FROM Link WHERE ControlID = 5", true));
  EXPECT_EQ(row.GetRecordCount(), 1) << "the second save edits the row the first added";
  EXPECT_DOUBLE_EQ(row.StartDelay, 2.0);
  // The link is a local and ends with this test while the host lives on, so it is taken off the
  // host first.
  host.RemoveInstrument(&link);
}

TEST_F(LinkInstrument, TheSettingsItemIsGreyedInReviewAndWhileTheSessionRuns) {
  // Between two activities of a script the instruments are stopped while
  // the session still runs: the settings stay greyed then too.
  struct Case {
    int mode;
    bool sessionRunning;
    bool displayRunning;
    Item settings;
  } cases[] = {{kSessionLive, false, false, Item::Enabled},
               {kSessionLive, true, true, Item::Greyed},
               {kSessionLive, true, false, Item::Greyed},
               {kSessionReview, false, false, Item::Greyed}};
  for (const Case& c : cases) {
    TheReviewState().sessionMode = c.mode;
    // The session's running flag is separate from the display state of the link. The third case
    // sets the flag without starting the display, and the item must still be greyed.
    TheReviewState().running = c.sessionRunning;
    CLinkInstrument link(&screen);
    if (c.displayRunning) link.StartDisplay();
    CMenu menu;
    const HMENU popup = link.BuildContextMenu(menu);
    EXPECT_EQ(ItemOf(popup, CLinkInstrument::kEditSettings), c.settings)
        << "mode " << c.mode << ", session running " << c.sessionRunning << ", display running " << c.displayRunning;
    EXPECT_EQ(ItemOf(popup, CLinkInstrument::kHide), Item::Enabled);
    EXPECT_EQ(::GetMenuItemCount(popup), 2);
  }
  // Both values are shared between tests and go back to live and not running.
  TheReviewState().sessionMode = kSessionLive;
  TheReviewState().running = false;
}

}  // namespace

/*
 * Checks how a screen passes commands to its instruments and how it keeps the shared review state:
 * current instrument, review time, time window and markers. Test instruments enter the host's list
 * when they are made and write what they receive to one common log, while the host keeps its own
 * list of callbacks. Tests compare these lists exactly, so an extra, missing or reordered call
 * fails. The review state is global, so the fixture resets it before and after each test, and the
 * instruments must go before the host they belong to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ScreenSupport.h"
#include "instruments/ReviewState.h"

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { TheReviewState() = ReviewState{}; }
  void TearDown() override {
    // Destroying an instrument can still change the review state, as with the current instrument,
    // so the instruments go first and the reset comes after them.
    instruments.clear();
    TheReviewState() = ReviewState{};
  }

  // The vector owns the instrument. The returned pointer stays good when the vector grows, because
  // only the owning pointers move, but it dangles once the entry is reset or cleared.
  CTestInstrument* Add(int controlId, int type = 2) {
    instruments.push_back(std::make_unique<CTestInstrument>(&host, controlId, type));
    instruments.back()->log = &log;
    return instruments.back().get();
  }

  // Members are destroyed in reverse order, so the host and the log outlive the instruments that
  // point to them.
  CTestHost host;
  std::vector<std::string> log;
  std::vector<std::unique_ptr<CTestInstrument>> instruments;
};

// `expected` is the bare method name; the test puts the control id in front of it.
struct BroadcastCase {
  const char* name;
  std::function<void(CScreen&)> send;
  const char* expected;
};

TEST_F(ScreenTest, EveryBroadcastReachesEveryInstrumentInListOrder) {
  const BroadcastCase cases[] = {
      {"start", [](CScreen& s) { s.StartInstruments(); }, "StartDisplay"},
      {"stop", [](CScreen& s) { s.StopInstruments(); }, "StopDisplay"},
      {"pause", [](CScreen& s) { s.PauseInstruments(); }, "PauseDisplay"},
      {"resume", [](CScreen& s) { s.ResumeInstruments(); }, "ResumeDisplay"},
      {"reset", [](CScreen& s) { s.ResetInstruments(); }, "ResetDisplay"},
      {"history", [](CScreen& s) { s.ResetInstrumentHistory(); }, "ResetHistory"},
      {"axes", [](CScreen& s) { s.ResetInstrumentTimeAxes(); }, "ResetTimeAxis"},
      {"step", [](CScreen& s) { s.ResetInstrumentsForNewStep(); }, "ResetForNewStep"},
      {"refresh", [](CScreen& s) { s.RefreshAllInstruments(); }, "RefreshFromSettings"},
      {"begin", [](CScreen& s) { s.BeginBatchRedraw(); }, "BeginUpdate"},
      {"end", [](CScreen& s) { s.EndInstrumentUpdates(); }, "EndUpdate"},
      {"review", [](CScreen& s) { s.SetReviewTime(3.0, false); }, "RefreshValue"},
      {"option", [](CScreen& s) { s.SetReviewOption(2); }, "SetReviewOption"},
      {"range", [](CScreen& s) { s.SetInstrumentsTimeRange(1, 2); }, "SetTimeRange"},
      {"event", [](CScreen& s) { s.BroadcastEventMarker(1, 3, u"a"); }, "AddEventMarker"},
      {"unevent", [](CScreen& s) { s.BroadcastRemoveEventMarker(1, 3, u"a"); }, "RemoveEventMarker"},
      {"line", [](CScreen& s) { s.BroadcastMarkerLine(1, 3, 4); }, "AddMarkerLine"},
      {"label", [](CScreen& s) { s.BroadcastMarkerLabel(1, u"b"); }, "SetMarkerLabel"},
      {"move", [](CScreen& s) { s.BroadcastMoveFoundMarker(1, u"b"); }, "MoveFoundMarker"},
      {"unfound", [](CScreen& s) { s.BroadcastRemoveFoundMarker(1, u"b"); }, "RemoveFoundMarker"},
      {"endedit", [](CScreen& s) { s.BroadcastEndMarkerEdit(); }, "EndMarkerEdit"},
      {"segment", [](CScreen& s) { s.BroadcastSegment(1, 2, -1); }, "AddSegment"},
      {"unsegment", [](CScreen& s) { s.BroadcastRemoveSegment(); }, "RemoveSegment"},
      {"select", [](CScreen& s) { s.BroadcastSelectSegment(); }, "SelectSegment"},
      {"clear", [](CScreen& s) { s.BroadcastClearSegmentSelection(); }, "ClearSegmentSelection"},
      {"segments", [](CScreen& s) { s.BroadcastRefreshSegments(4); }, "RefreshSegments"},
  };
  Add(5);
  Add(7);
  // All cases run on the same host, so the log is emptied before each one. For "start" it must
  // then hold exactly 5:StartDisplay and 7:StartDisplay, in the order the instruments were added.
  for (const BroadcastCase& c : cases) {
    log.clear();
    c.send(host);
    EXPECT_EQ(log, (std::vector<std::string>{std::string("5:") + c.expected, std::string("7:") + c.expected}))
        << c.name;
  }
  // These values were left by the broadcasts above and must last to the end of the loop. The batch
  // flag is still set although the "end" case ran after "begin", and segment channel 4 is the
  // argument of the "segments" case.
  EXPECT_TRUE(host.m_newStep);
  EXPECT_TRUE(host.m_batchRedraw);
  EXPECT_TRUE(TheReviewState().reviewChanged);
  EXPECT_EQ(TheReviewState().segmentChannel, 4);
}

TEST_F(ScreenTest, ABroadcastSkipsInstrumentsDeletedDuringTheWalk) {
  struct CDeletingInstrument : CTestInstrument {
    using CTestInstrument::CTestInstrument;
    // Points to the owning slot in the fixture's vector, not to the instrument, so that resetting
    // it deletes the instrument and leaves the slot empty.
    std::unique_ptr<CTestInstrument>* victim = nullptr;
    void StopDisplay() override {
      // The call is logged before the victim goes, so the log shows that this instrument was
      // reached first.
      CTestInstrument::StopDisplay();
      victim->reset();
    }
  };
  auto deleting = std::make_unique<CDeletingInstrument>(&host, 1);
  deleting->log = &log;
  Add(2);
  Add(3);
  // The slot's address is taken only after both Add calls, since growing the vector could move its
  // slots and leave this pointer dangling.
  deleting->victim = &instruments[0];
  host.StopInstruments();
  // Instrument 2 is deleted while 1 handles the stop, so the walk must go on to 3 without touching
  // it. The screen's list then holds 1 and 3.
  EXPECT_EQ(log, (std::vector<std::string>{"1:StopDisplay", "3:StopDisplay"}));
  EXPECT_EQ(host.Instruments().size(), 2u);
}

TEST_F(ScreenTest, FindInstrumentMatchesTypeAndId) {
  Add(10, 2);
  Add(11, 3);
  Add(12, 2);
  // A type or id of -1 accepts any. With `match` false the id is the one to pass over: type 2
  // without id 10 gives 12, while type 3 without id 11 gives nothing, because 11 is the only
  // instrument of that type.
  struct Case {
    int type, id;
    bool match;
    int expected;  // control id, 0 for none
  } cases[] = {
      {-1, 11, true, 11}, {-1, 99, true, 0}, {2, -1, true, 10}, {2, 12, true, 12},
      {2, 10, false, 12}, {3, 11, false, 0}, {4, -1, true, 0},
  };
  for (const Case& c : cases) {
    CInstrument* found = host.FindInstrument(c.type, c.id, c.match);
    EXPECT_EQ(found ? found->m_controlId : 0, c.expected) << c.type << " " << c.id << " " << c.match;
  }
}

TEST_F(ScreenTest, TabSelectsTheNextInstrumentAndWrapsToTheFirst) {
  // With no instruments there is nothing to select, and the call reports this with false.
  EXPECT_FALSE(host.SelectNextInstrument());
  CTestInstrument* first = Add(1);
  CTestInstrument* second = Add(2);
  // Key code 9 is Tab. With no current instrument the first press takes the first in the list, and
  // the third press wraps round to it again.
  EXPECT_TRUE(host.HandleKey(9, 1, 0));
  EXPECT_EQ(TheReviewState().currentInstrument, first);
  EXPECT_TRUE(host.HandleKey(9, 1, 0));
  EXPECT_EQ(TheReviewState().currentInstrument, second);
  EXPECT_TRUE(host.HandleKey(9, 1, 0));
  EXPECT_EQ(TheReviewState().currentInstrument, first);
  EXPECT_FALSE(host.HandleKey('A', 1, 0));
}

TEST_F(ScreenTest, SelectionAsksTheHostOnceAndSkipsDisplayOnlyTypesAtRunTime) {
  CTestInstrument* numeric = Add(1, 2);
  CTestInstrument* counter = Add(2, 3);
  // Selecting the instrument that is already current must not call the host a second time.
  numeric->SelectInstrument();
  numeric->SelectInstrument();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"selected"}));
  // The type 3 instrument is refused while m_hidingMode is off, so the numeric one stays current.
  // With the mode on, the same call succeeds and the old selection is told to deselect.
  counter->SelectInstrument();
  EXPECT_EQ(TheReviewState().currentInstrument, numeric);
  host.m_hidingMode = true;
  counter->SelectInstrument();
  EXPECT_EQ(TheReviewState().currentInstrument, counter);
  EXPECT_EQ(log.back(), "1:DeselectInstrument");
  host.ClearSelection(0);
  EXPECT_EQ(TheReviewState().currentInstrument, nullptr);
  EXPECT_EQ(host.calls.back(), "scale");
}

TEST_F(ScreenTest, ADestroyedCurrentInstrumentLeavesNoCurrentInstrument) {
  // The review state holds a plain pointer to the current instrument, so destroying that
  // instrument has to clear it.
  Add(1)->SelectInstrument();
  instruments.clear();
  EXPECT_EQ(TheReviewState().currentInstrument, nullptr);
  EXPECT_TRUE(host.Instruments().empty());
}

TEST_F(ScreenTest, SetTimeWindowKeepsTheReviewTimeInsideTheWindow) {
  struct Case {
    int mode;
    double start, time;
    unsigned seconds;
    double expected;
  } cases[] = {
      {kSessionReview, 10, 4, 5, 10},   // before the window: its start
      {kSessionReview, 10, 30, 5, 15},  // after it: start + seconds
      {kSessionReview, 10, 12, 5, 12},  // inside: unchanged
      {kSessionLive, 10, 30, 5, 30},    // only review moves the time
  };
  // Each case sets mode, time and window start afresh, because SetTimeWindow may overwrite the
  // review time. A start of 10 and a width of 5 give a window from 10 to 15, so a time of 30
  // becomes 15 in review and stays 30 in a live session.
  for (const Case& c : cases) {
    TheReviewState().sessionMode = c.mode;
    TheReviewState().reviewTime = c.time;
    host.m_reviewWindowStart = c.start;
    host.SetTimeWindow(c.seconds);
    EXPECT_DOUBLE_EQ(TheReviewState().reviewTime, c.expected) << c.start << " " << c.time;
    EXPECT_DOUBLE_EQ(TheReviewState().timeWindow, c.seconds);
  }
}

TEST_F(ScreenTest, ReviewSettersBroadcastOnlyWhenSomethingChanged) {
  Add(1);
  // Mode 1 brings no change here and no review refresh is pending, so neither call may reach the
  // instrument.
  host.SetDisplayMode(1);
  host.FinishReviewRefresh();
  EXPECT_TRUE(log.empty());
  host.SetDisplayMode(2);
  host.SetReviewTime(2.5, true);
  host.FinishReviewRefresh();
  // The first finish uses up the pending refresh, so this second one must add nothing to the log.
  host.FinishReviewRefresh();
  EXPECT_EQ(log, (std::vector<std::string>{"1:OnDisplayModeChanged", "1:RefreshValue", "1:AfterReviewRefresh"}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"showtime"}));  // no review position outside review
  // The last two arguments are remembered as the previous and the current marker type, in that
  // order.
  host.BroadcastMarkerLine(4.0, 7, 9);
  EXPECT_EQ(TheReviewState().previousMarkerType, 7);
  EXPECT_EQ(TheReviewState().markerType, 9);
}

TEST_F(ScreenTest, TheScreenTimerFiresOncePerStopOrPauseOnlyWithTimerInstruments) {
  // Made with new because the frame deletes itself when its window is destroyed; the DestroyWindow
  // at the end is its only release.
  auto* screen = new CTestHost;
  ASSERT_TRUE(screen->Create(nullptr, u"Screen"));
  auto instrument = std::make_unique<CTestInstrument>(screen, 1);
  instrument->log = &log;
  // Sends the timer messages by hand instead of waiting for them. The count runs over the whole
  // test, so an unchanged number means no new tick. A stop that arms the timer adds just one, even
  // when two messages are sent.
  auto ticks = [&] {
    if (screen->m_screenTimer) screen->SendMessage(WM_TIMER, screen->m_screenTimer);
    screen->SendMessage(WM_TIMER, CScreen::kScreenTimerId);
    return std::count(log.begin(), log.end(), "1:OnScreenTimer");
  };
  screen->StopInstruments();
  EXPECT_EQ(ticks(), 0);  // no child bar graph or numeric child
  screen->m_timerInstruments = true;
  screen->StopInstruments();
  EXPECT_EQ(ticks(), 1);
  screen->PauseInstruments();
  EXPECT_EQ(ticks(), 2);
  // In review a stop must not arm the timer, so the count stays at 2.
  TheReviewState().sessionMode = kSessionReview;
  screen->StopInstruments();
  EXPECT_EQ(ticks(), 2);
  TheReviewState().sessionMode = kSessionLive;
  // Resuming cancels the tick that the pause had armed.
  screen->PauseInstruments();
  screen->ResumeInstruments();
  EXPECT_EQ(ticks(), 2);
  // This instrument has no window, so the screen cannot end it by destroying one; it must leave
  // the list before the screen goes.
  instrument.reset();
  screen->DestroyWindow();
}

}  // namespace

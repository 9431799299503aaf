#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ScriptFixtures.h"
#include "TestSet.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "mfc/CWnd.h"
#include "scripts/CRepeatActivity.h"
#include "datafiles/SessionEventStore.h"
#include "win32/Message.h"
#include "win32/Window.h"

using namespace scripttest;
using testenv::MessageLog;

namespace {

class ScriptSequencingTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ClearSessionEventList();
    ClearAVSyncList();
  }
  void TearDown() override {
    protocol_.reset();
    ClearSessionEventList();
    ClearAVSyncList();
    ScriptTest::TearDown();
  }
  // Loads the script as a live session window and starts it.
  void Start(const ScriptSpec& spec, int mode = kScriptLive) {
    WriteScript(spec);
    window_ = std::make_unique<FakeWindow>(set_, mode);
    protocol_ = std::make_unique<CProtocol>(window_.get());
    protocol_->LoadScript(nullptr, false);
    ASSERT_TRUE(protocol_->IsLoaded());
    protocol_->StartScript();
  }
  // The acquisition reached the end of the phase it was started for.
  bool PhaseEnds() {
    set_.fixedTime = window_->acquisitions.back().second;
    return protocol_->AdvanceScript();
  }
  // The key timer's advance after a continue key.
  bool KeyContinues() {
    TheScriptRunValues().keyContinue = true;
    return protocol_->AdvanceScript();
  }
  std::vector<std::string> StepsOfLabels() const {
    std::vector<std::string> steps;
    for (const std::string& label : window_->labels) steps.push_back(label.substr(label.find('(')));
    return steps;
  }

  CChannelSet set_;
  std::unique_ptr<FakeWindow> window_;
  std::unique_ptr<CProtocol> protocol_;
};

TEST_F(ScriptSequencingTest, TwoCyclesOfThreeStepsRunInOrder) {
  ScriptSpec spec;
  spec.activities = {{1, 12.0f, 3, 2}};
  spec.steps = {{1, 1, 1.0f, 0, 0, false, 0, 0, {}, 0, _T("a.scr")},
                {1, 2, 2.0f, 0, 0, false, 0, 0, {}, 0, _T("b.scr")},
                {1, 3, 3.0f, 0, 0, false, 0, 0, {}, 0, _T("c.scr")}};
  Start(spec);
  ASSERT_TRUE(protocol_->IsRunning());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(PhaseEnds());
  std::vector<std::string> expected;
  for (int cycle = 1; cycle <= 2; ++cycle) {
    for (int step = 1; step <= 3; ++step) {
      expected.push_back("(Actividad: 1, Ciclo: " + std::to_string(cycle) + ", Paso: " + std::to_string(step) + ")");
    }
  }
  EXPECT_EQ(StepsOfLabels(), expected);
  EXPECT_EQ(window_->screens, (std::vector<std::string>{"a.scr", "b.scr", "c.scr", "a.scr", "b.scr", "c.scr"}));
  // Each phase runs to its own end; the activity ends at 12 s.
  std::vector<std::pair<double, double>> acquisitions = {{12, 1}, {12, 3}, {12, 6}, {12, 7}, {12, 9}, {12, 12}};
  EXPECT_EQ(window_->acquisitions, acquisitions);
  EXPECT_TRUE(PhaseEnds());
  EXPECT_TRUE(protocol_->IsCompleted());
  EXPECT_EQ(window_->stops.size(), 1u);
  EXPECT_EQ(protocol_->CurrentActivity(), 2);
  EXPECT_TRUE(protocol_->Activity(1).accepted);
}

// Steps on one screen keep it; once the window has taken its screen away,
// the next step loads it again.
TEST_F(ScriptSequencingTest, AScreenTheWindowTookAwayIsLoadedAgainByTheNextStep) {
  ScriptSpec spec;
  spec.activities = {{1, 3.0f, 3, 1}};
  spec.steps = {{1, 1, 1.0f, 0, 0, false, 0, 0, {}, 0, _T("a.scr")},
                {1, 2, 1.0f, 0, 0, false, 0, 0, {}, 0, _T("a.scr")},
                {1, 3, 1.0f, 0, 0, false, 0, 0, {}, 0, _T("a.scr")}};
  Start(spec);
  ASSERT_TRUE(PhaseEnds());
  EXPECT_EQ(window_->screens, (std::vector<std::string>{"a.scr"}));
  protocol_->ForgetShownScreen();
  ASSERT_TRUE(PhaseEnds());
  EXPECT_EQ(window_->screens, (std::vector<std::string>{"a.scr", "a.scr"}));
}

TEST_F(ScriptSequencingTest, SequenceStepShowsEachPhaseWithItsSound) {
  ScriptSpec spec;
  spec.activities = {{1, 9.0f, 2}};
  spec.steps = {{1, 1, 6.0f, kSequenceStep, 3}, {1, 2, 3.0f}};
  spec.prompts = {{1, 1, 1, 1.0f, _T("p1.scr")}, {1, 1, 2, 2.0f, _T("p2.scr")}, {1, 1, 3, 3.0f, _T("p3.scr")}};
  Start(spec);
  ASSERT_TRUE(PhaseEnds());
  ASSERT_TRUE(PhaseEnds());
  EXPECT_EQ(window_->screens, (std::vector<std::string>{"p1.scr", "p2.scr", "p3.scr"}));
  EXPECT_EQ(StepsOfLabels(), (std::vector<std::string>{"(Actividad: 1, Ciclo: 1, Paso: 1, Fase: 1)",
                                                       "(Actividad: 1, Ciclo: 1, Paso: 1, Fase: 2)",
                                                       "(Actividad: 1, Ciclo: 1, Paso: 1, Fase: 3)"}));
  EXPECT_EQ(window_->voices, (std::vector<std::string>{"in.wav", "in.wav", "in.wav"}));
  EXPECT_DOUBLE_EQ(TheScriptRunValues().phaseDuration, 3.0);
  ASSERT_TRUE(PhaseEnds());
  EXPECT_EQ(protocol_->CurrentStep(), 2);
  EXPECT_EQ(window_->screens.back(), "main.scr");
}

// The instruction step stops the clock: the next timed step starts where
// the last one ended.
TEST_F(ScriptSequencingTest, InstructionStepLeavesNoRecordedTime) {
  ScriptSpec spec;
  spec.activities = {{1, 15.0f, 3}};
  spec.steps = {{1, 1, 10.0f}, {1, 2, 0.0f, kInstructionStep}, {1, 3, 5.0f}};
  Start(spec);
  ASSERT_TRUE(PhaseEnds());
  EXPECT_TRUE(protocol_->IsInstructionStep());
  EXPECT_EQ(window_->acquisitions.back(), (std::pair<double, double>{0, 0}));
  EXPECT_EQ(window_->statusPane3, Narrow(LoadLangString(466)));
  set_.fixedTime = 10.0;  // the saved write position holds the time
  ASSERT_TRUE(KeyContinues());
  EXPECT_DOUBLE_EQ(window_->seeks.back(), 10.0);
  EXPECT_EQ(window_->acquisitions.back(), (std::pair<double, double>{15, 15}));
  EXPECT_TRUE(PhaseEnds());
  EXPECT_TRUE(protocol_->IsCompleted());
}

ScriptSpec EarlyEndingScript(int endEvent) {
  ScriptSpec spec;
  spec.activities = {{1, 40.0f, 2}, {2, 20.0f, 1}, {3, 5.0f, 1}};
  spec.steps = {{1, 1, 30.0f, kInstrumentStep, 0, true, endEvent, 101}, {1, 2, 10.0f}, {2, 1, 20.0f}, {3, 1, 5.0f}};
  return spec;
}

TEST_F(ScriptSequencingTest, EndKeyShortensTheStepAndMovesLaterActivities) {
  Start(EarlyEndingScript(kEndByKey));
  EXPECT_TRUE(protocol_->IsEndKeyStep());
  EXPECT_NE(TheScriptRunValues().keyboardHook, nullptr);
  EXPECT_EQ(protocol_->BooleanChannelTimer(), 0u);
  set_.fixedTime = 12.5;
  ASSERT_TRUE(protocol_->AdvanceScript());
  EXPECT_DOUBLE_EQ(protocol_->Step(0).actualDuration, 12.5);
  EXPECT_DOUBLE_EQ(protocol_->Activity(1).actualDuration, 22.5);
  EXPECT_DOUBLE_EQ(protocol_->Activity(2).startOffset, 22.5);
  EXPECT_DOUBLE_EQ(protocol_->Activity(3).startOffset, 42.5);
  EXPECT_EQ(window_->acquisitions.back(), (std::pair<double, double>{22.5, 22.5}));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PhaseEnds());
  EXPECT_TRUE(protocol_->IsCompleted());

  // The session copy keeps the shortened step and activity.
  StoreSessionCopy({});
  SessionLength = 47.5;
  ASSERT_TRUE(protocol_->StoreRunInSessionCopy());
  const CString copy = testenv::SuitePath(SessionFolder() / "Protocol.dat");
  std::map<std::pair<int, int>, float> steps;
  testenv::ForEachFixtureRow<CRecStepDurations>(
      copy, [&](CRecStepDurations& r) { steps[{r.ActivityNumber, r.StepNumber}] = r.StepDuration; });
  EXPECT_FLOAT_EQ((steps[{1, 1}]), 12.5f);
  EXPECT_FLOAT_EQ((steps[{1, 2}]), 10.0f);
  std::map<int, float> activities;
  testenv::ForEachFixtureRow<CRecActivityCycles>(
      copy, [&](CRecActivityCycles& r) { activities[r.ActivityNumber] = r.ActivityDuration; });
  EXPECT_FLOAT_EQ(activities[1], 22.5f);
  EXPECT_FLOAT_EQ(activities[2], 20.0f);
  testenv::ForEachFixtureRow<CRecProtocolInfo>(copy, [&](CRecProtocolInfo& r) {
    EXPECT_EQ(r.SessionID, 3);
    EXPECT_FLOAT_EQ(r.Duration, 47.5f);
  });
  EXPECT_EQ(testenv::CountRows(copy, _T("SELECT * FROM Transition")), 0);
}

// The same step ending at its full time changes nothing but the phase start.
TEST_F(ScriptSequencingTest, EarlyEndingStepAtItsFullTimeKeepsDurations) {
  Start(EarlyEndingScript(kEndByKey));
  ASSERT_TRUE(PhaseEnds());
  EXPECT_DOUBLE_EQ(protocol_->Step(0).actualDuration, 30.0);
  EXPECT_DOUBLE_EQ(protocol_->Activity(1).actualDuration, 40.0);
  EXPECT_DOUBLE_EQ(protocol_->PhaseStart(), 30.0);
}

// A boolean channel with the samples of its latest block.
void FeedBooleanChannel(CChannelSet& set, std::initializer_list<float> samples) {
  CVirtChannel* channel = set.FindVirtChannel(101);
  if (!channel) {
    auto made = std::make_unique<CVirtChannel>(101u, 1u, 0, 0, nullptr, u"switch", 0, 0);
    ASSERT_TRUE(set.AddVirtChannel(made));
    channel = set.FindVirtChannel(101);
  }
  ASSERT_TRUE(channel->AllocateBlockBuffer(static_cast<int32_t>(samples.size())));
  std::copy(samples.begin(), samples.end(), channel->Data());
  channel->blockReady = 1;
  set.blocksThisStep = 1;
}

TEST_F(ScriptSequencingTest, BooleanChannelEndsTheStepAboveFifty) {
  Start(EarlyEndingScript(2));
  ASSERT_NE(protocol_->BooleanChannelTimer(), 0u);
  set_.fixedTime = 4.0;
  const float noData = acq::kNoData;
  for (auto samples : {std::initializer_list<float>{noData, noData, noData}, {0.0f, 50.0f, noData}}) {
    FeedBooleanChannel(set_, samples);
    protocol_->PollBooleanChannel();
    EXPECT_EQ(protocol_->CurrentStep(), 1);
  }
  FeedBooleanChannel(set_, {0.0f, 0.0f, 100.0f});
  protocol_->PollBooleanChannel();
  EXPECT_EQ(protocol_->CurrentStep(), 2);
  EXPECT_DOUBLE_EQ(protocol_->Step(0).actualDuration, 4.0);
  EXPECT_EQ(protocol_->BooleanChannelTimer(), 0u);
}

// A virtual channel whose current value the conditions read.
void SetChannelValue(CChannelSet& set, int number, float value) {
  CVirtChannel* channel = set.FindVirtChannel(number);
  if (!channel) {
    auto made = std::make_unique<CVirtChannel>(uint32_t(number), 1u, 0, 0, nullptr, u"value", 0, 0);
    ASSERT_TRUE(set.AddVirtChannel(made));
    channel = set.FindVirtChannel(number);
  }
  channel->algorithmType = 0;  // a plain value, whatever the library says of algorithm 1
  channel->currentValue = value;
  channel->items.assign(1, value);
}

ScriptSpec FiveActivities() {
  ScriptSpec spec;
  for (int a = 1; a <= 5; ++a) {
    spec.activities.push_back({a, 10.0f, 1});
    spec.steps.push_back({a, 1, 10.0f});
  }
  return spec;
}

std::vector<int> SkippedBySlot(const CProtocol& protocol) {
  std::vector<int> skipped;
  for (int slot = 0; slot < protocol.ActivityCount(); ++slot) skipped.push_back(protocol.Activity(slot).skipped);
  return skipped;
}

TEST_F(ScriptSequencingTest, ConditionalJumpForwardIsStoredAndReplayed) {
  ScriptSpec spec = FiveActivities();
  spec.steps[1].conditions = {{0, 101, 0, 10.0f}};
  spec.steps[1].jumpTo = 4;
  Start(spec);
  ASSERT_TRUE(PhaseEnds());  // activity 1
  SetChannelValue(set_, 101, 20.0f);
  ASSERT_TRUE(PhaseEnds());  // activity 2 ends in its jump
  EXPECT_EQ(protocol_->CurrentActivity(), 4);
  EXPECT_EQ(SkippedBySlot(*protocol_), (std::vector<int>{0, 0, 1, 1, 0, 0}));
  EXPECT_EQ(protocol_->Activity(2).jumpTarget, 4);
  EXPECT_DOUBLE_EQ(protocol_->Activity(4).startOffset, 10.0);
  EXPECT_EQ(window_->acquisitions.back(), (std::pair<double, double>{20, 20}));
  ASSERT_TRUE(PhaseEnds());
  ASSERT_TRUE(PhaseEnds());
  EXPECT_TRUE(protocol_->IsCompleted());

  StoreSessionCopy({});
  ASSERT_TRUE(protocol_->StoreRunInSessionCopy());
  std::vector<std::pair<int, int>> rows;
  testenv::ForEachFixtureRow<CRecTransition>(testenv::SuitePath(SessionFolder() / "Protocol.dat"),
                                             [&](CRecTransition& r) { rows.emplace_back(r.Activity, r.JumpedTo); });
  EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{2, 4}}));

  // Reopened for review, the jumped activities are skipped again.
  FakeWindow review(set_, kScriptStoredSession);
  CProtocol reopened(&review);
  reopened.LoadScript(nullptr, false);
  ASSERT_TRUE(reopened.IsLoaded());
  EXPECT_EQ(SkippedBySlot(reopened), (std::vector<int>{0, 0, 1, 1, 0, 0}));
  EXPECT_DOUBLE_EQ(reopened.Activity(4).startOffset, 10.0);
  EXPECT_DOUBLE_EQ(reopened.Activity(5).startOffset, 20.0);
}

TEST_F(ScriptSequencingTest, ConditionsThatDoNotHoldGoOn) {
  ScriptSpec spec = FiveActivities();
  spec.steps[1].conditions = {{0, 101, 0, 10.0f}, {kOpAndNot, 102, 1, 5.0f}};
  spec.steps[1].jumpTo = 4;
  Start(spec);
  ASSERT_TRUE(PhaseEnds());
  SetChannelValue(set_, 101, 20.0f);
  SetChannelValue(set_, 102, 1.0f);  // c1 > 10 AND NOT c2 < 5: false
  ASSERT_TRUE(PhaseEnds());
  EXPECT_EQ(protocol_->CurrentActivity(), 3);
  EXPECT_EQ(SkippedBySlot(*protocol_), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(ScriptSequencingTest, BackwardJumpRewindsAndClearsTheActivitiesBetween) {
  ScriptSpec spec = FiveActivities();
  spec.steps[3].conditions = {{0, 101, 0, 10.0f}};
  spec.steps[3].jumpTo = 2;
  Start(spec);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PhaseEnds());
  SetChannelValue(set_, 101, 20.0f);
  AddSessionEvent(15.0, 1, _T("in activity 2"));
  AddSessionEvent(35.0, 1, _T("in activity 4"));
  AddSessionEvent(5.0, 1, _T("in activity 1"));
  ASSERT_TRUE(PhaseEnds());  // activity 4 jumps back to 2
  EXPECT_EQ(protocol_->CurrentActivity(), 2);
  EXPECT_DOUBLE_EQ(protocol_->PhaseStart(), 10.0);
  EXPECT_DOUBLE_EQ(window_->seeks.back(), 10.0);
  EXPECT_EQ(GetSessionEventList().GetCount(), 1);
  EXPECT_TRUE(protocol_->Activity(2).started);  // started again
  EXPECT_FALSE(protocol_->Activity(3).started);
  EXPECT_FALSE(protocol_->Activity(4).started);
  EXPECT_EQ(protocol_->Activity(4).jumpTarget, -1);
  EXPECT_TRUE(protocol_->Activity(1).accepted);
}

// Leaving an activity in a live session holds the encoder's stream paused,
// starting it first when it was not running, so that the next activity
// resumes it.
TEST_F(ScriptSequencingTest, LeavingALiveActivityHoldsTheStreamPausedForTheNext) {
  acqtest::FakeDevices fakes;
  ASSERT_NO_FATAL_FAILURE(acqtest::AddEncoder(set_, 1, {{1, 256}}));
  ASSERT_NO_FATAL_FAILURE(acqtest::ConnectLive(set_));
  std::vector<uint8_t> recording(1 << 16);
  set_.SetDataBuffer(recording.data(), recording.size());
  Start(FiveActivities());
  set_.fixedTimeMode = 0;  // the live set itself, not yet started
  const size_t before = acqtest::FakeBridge::Instance().Commands().size();
  ASSERT_TRUE(protocol_->JumpToActivity(1));
  EXPECT_EQ(protocol_->CurrentActivity(), 2);
  std::vector<BridgeWord> commands = acqtest::FakeBridge::Instance().Commands();
  commands.erase(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(before));
  EXPECT_EQ(commands, (std::vector<BridgeWord>{acq::kStreamStart, acq::kStreamPause, acq::kStreamResume}));
  EXPECT_TRUE(set_.running);
  EXPECT_FALSE(set_.paused);
}

TEST_F(ScriptSequencingTest, JumpToEndFinishesTheScript) {
  ScriptSpec spec = FiveActivities();
  spec.steps[2].conditions = {{0, 101, 0, 10.0f}};
  spec.steps[2].jumpTo = kJumpToEnd;
  Start(spec);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(PhaseEnds());
  SetChannelValue(set_, 101, 20.0f);
  ASSERT_TRUE(PhaseEnds());
  EXPECT_TRUE(protocol_->IsCompleted());
  EXPECT_EQ(SkippedBySlot(*protocol_), (std::vector<int>{0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(protocol_->Activity(3).jumpTarget, kJumpToEnd);
}

TEST_F(ScriptSequencingTest, RepeatRewindsAndRemovesWhatWasRecordedSince) {
  ScriptSpec spec = FiveActivities();
  spec.activities[2].continueRepeat = true;
  Start(spec);
  ASSERT_TRUE(PhaseEnds());
  ASSERT_TRUE(PhaseEnds());
  AddSessionEvent(22.0, 1, _T("in activity 3"));
  AddAVSyncEntry(101, 15.0, _T("A"), _T("pic.bmp"));
  AddAVSyncEntry(101, 25.0, _T("A"), _T("pic.bmp"));
  {
    win32::ScriptedResponder answers;
    answers.OnDialog(CRepeatActivity::IDD, IDOK);
    EXPECT_FALSE(PhaseEnds());  // activity 3 is repeated
    EXPECT_EQ(answers.Requests().front().templateId, static_cast<UINT>(CRepeatActivity::IDD));
  }
  EXPECT_EQ(protocol_->CurrentActivity(), 3);
  EXPECT_DOUBLE_EQ(protocol_->PhaseStart(), 20.0);
  EXPECT_DOUBLE_EQ(window_->seeks.back(), 20.0);
  EXPECT_EQ(GetSessionEventList().GetCount(), 0);
  EXPECT_EQ(GetAVSyncCount(), 1);
  EXPECT_EQ(window_->acquisitions.back(), (std::pair<double, double>{30, 30}));
  {
    win32::ScriptedResponder answers;
    answers.OnDialog(CRepeatActivity::IDD, IDCANCEL);
    EXPECT_TRUE(PhaseEnds());
  }
  EXPECT_EQ(protocol_->CurrentActivity(), 4);
  EXPECT_TRUE(protocol_->Activity(3).accepted);
}

// A duration off the 1/16 s grid, widened from single precision, ends a
// rounding below the block the acquisition stops at.
TEST_F(ScriptSequencingTest, DurationsOffTheBlockGridCompleteTheScript) {
  ScriptSpec spec;
  spec.activities = {{1, 0.1f, 1}, {2, 0.3f, 1}};
  spec.steps = {{1, 1, 0.1f}, {2, 1, 0.3f}};
  MessageLog log;
  Start(spec);
  set_.fixedTime = 0.1 - 1e-9;
  ASSERT_TRUE(protocol_->AdvanceScript());
  set_.fixedTime = 0.1 + 0.3;
  ASSERT_TRUE(protocol_->AdvanceScript());
  EXPECT_TRUE(protocol_->IsCompleted());
  EXPECT_TRUE(log.texts.empty());
}

TEST_F(ScriptSequencingTest, ActivityEndingBlocksEarlyIsNotSaved) {
  ScriptSpec spec;
  spec.activities = {{1, 10.0f, 1}, {2, 10.0f, 1}};
  spec.steps = {{1, 1, 10.0f}, {2, 1, 10.0f}};
  MessageLog log;
  Start(spec);
  set_.fixedTime = 9.5;
  EXPECT_FALSE(protocol_->AdvanceScript());
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0], LoadLangString(333));
  EXPECT_FALSE(protocol_->IsCompleted());
}

TEST_F(ScriptSequencingTest, ActivitiesWithoutStepsAreSkippedOrEndTheScript) {
  ScriptSpec spec;
  spec.activities = {{1, 0.0f, 0}, {2, 10.0f, 1}};
  spec.steps = {{1, 1, 0.0f}, {2, 1, 10.0f}};
  Start(spec);
  EXPECT_EQ(protocol_->CurrentActivity(), 2);
  MessageLog log;
  protocol_->GoToActivity(3);
  EXPECT_EQ(log.texts, (std::vector<CString>{LoadLangString(325)}));
  EXPECT_FALSE(protocol_->IsCompleted());
}

TEST_F(ScriptSequencingTest, ScreenThatCannotLoadFinishesTheScript) {
  ScriptSpec spec = FiveActivities();
  WriteScript(spec);
  window_ = std::make_unique<FakeWindow>(set_);
  window_->screenLoads = false;
  protocol_ = std::make_unique<CProtocol>(window_.get());
  protocol_->LoadScript(nullptr, false);
  MessageLog log;
  protocol_->StartScript();
  EXPECT_FALSE(protocol_->IsRunning());
  EXPECT_EQ(log.texts, (std::vector<CString>{LoadLangString(668)}));
  EXPECT_EQ(window_->stops.size(), 1u);
}

// The keys reach the script through the thread's keyboard hook while the
// session window is active.
class ScriptKeyTest : public ScriptSequencingTest {
 protected:
  void SetUp() override {
    ScriptSequencingTest::SetUp();
    ASSERT_TRUE(frame_.CreateEx(0, _T("Static"), _T("session"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    SetActiveWindow(frame_.GetSafeHwnd());
  }
  void TearDown() override {
    frame_.DestroyWindow();
    ScriptSequencingTest::TearDown();
  }
  void StartWithWindow(const ScriptSpec& spec) {
    WriteScript(spec);
    window_ = std::make_unique<FakeWindow>(set_);
    window_->frame = &frame_;
    protocol_ = std::make_unique<CProtocol>(window_.get());
    protocol_->LoadScript(nullptr, false);
    ASSERT_TRUE(protocol_->IsLoaded());
    protocol_->StartScript();
  }
  // Posts the key to the session window and runs the thread's messages
  // (and its timers) for a while.
  void Press(WPARAM key, LPARAM flags = 1) {
    PostMessage(frame_.GetSafeHwnd(), WM_KEYDOWN, key, flags);
    for (int i = 0; i < 20; ++i) {
      PumpWaitingMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  CWnd frame_;
};

TEST_F(ScriptKeyTest, LetterAdvancesAnInstructionStepOnce) {
  ScriptSpec spec;
  spec.activities = {{1, 10.0f, 3}};
  spec.steps = {{1, 1, 0.0f, kInstructionStep}, {1, 2, 0.0f, kInstructionStep}, {1, 3, 10.0f}};
  StartWithWindow(spec);
  ASSERT_EQ(protocol_->CurrentStep(), 1);
  Press('A', 1 | (1 << 30));  // auto-repeat of a held key
  Press('A', 1 | (1 << 29));  // with Alt
  Press(VK_F2);
  EXPECT_EQ(protocol_->CurrentStep(), 1);
  Press('A');
  EXPECT_EQ(protocol_->CurrentStep(), 2);
  Press(VK_SPACE);
  EXPECT_EQ(protocol_->CurrentStep(), 3);
  Press('A');  // a timed step takes no continue key
  EXPECT_EQ(protocol_->CurrentStep(), 3);
}

TEST_F(ScriptKeyTest, ShiftOrControlWithALetterDoesNotAdvance) {
  ScriptSpec spec;
  spec.activities = {{1, 10.0f, 2}};
  spec.steps = {{1, 1, 0.0f, kInstructionStep}, {1, 2, 10.0f}};
  StartWithWindow(spec);
  for (int modifier : {VK_SHIFT, VK_CONTROL}) {
    PostMessage(frame_.GetSafeHwnd(), WM_KEYDOWN, modifier, 1);
    Press('A');
    PostMessage(frame_.GetSafeHwnd(), WM_KEYUP, modifier, 1 | (3u << 30));
    Press(VK_F2);
    EXPECT_EQ(protocol_->CurrentStep(), 1);
  }
}

TEST_F(ScriptKeyTest, EndKeyEndsAnEndKeyStepAndLettersDoNot) {
  StartWithWindow(EarlyEndingScript(kEndByKey));
  set_.fixedTime = 12.5;
  Press('A');
  EXPECT_EQ(protocol_->CurrentStep(), 1);
  Press(VK_END);
  EXPECT_EQ(protocol_->CurrentStep(), 2);
  EXPECT_DOUBLE_EQ(protocol_->Step(0).actualDuration, 12.5);
}

TEST_F(ScriptKeyTest, StoredSessionTakesNoEndKey) {
  WriteScript(EarlyEndingScript(kEndByKey));
  StoreSessionCopy({});
  window_ = std::make_unique<FakeWindow>(set_, kScriptReplay);
  window_->frame = &frame_;
  protocol_ = std::make_unique<CProtocol>(window_.get());
  protocol_->LoadScript(nullptr, false);
  protocol_->StartScript();
  EXPECT_FALSE(protocol_->IsEndKeyStep());
  EXPECT_EQ(protocol_->BooleanChannelTimer(), 0u);
  Press(VK_END);
  EXPECT_EQ(protocol_->CurrentStep(), 1);
}

}  // namespace

namespace {

// The activity pass at the end of a live activity keeps its statistics in
// the window's slot of that activity, where the statistics dialog reads them.
TEST_F(ScriptSequencingTest, ActivityStatisticsGoToTheActivitysSlot) {
  ScriptSpec spec = FiveActivities();
  spec.activities[1].continueRepeat = true;
  WriteScript(spec);
  AddRow<CRecStatistic>(testenv::SuitePath(testenv::DataRoot() / "Scripts" / "walk.prt"), [](CRecStatistic& r) {
    r.ActivityNumber = 2;
    r.StepNumber = 1;
    r.VirtualChannelNumber = 101;
  }, true);
  window_ = std::make_unique<FakeWindow>(set_);
  protocol_ = std::make_unique<CProtocol>(window_.get());
  protocol_->LoadScript(nullptr, false);
  protocol_->StartScript();
  ASSERT_TRUE(PhaseEnds());
  ASSERT_TRUE(PhaseEnds());
  EXPECT_EQ(window_->statisticsShown, (std::vector<int>{2}));
  CStatisticItemList* list = window_->StatisticLists()[2];
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->GetHead()->count, 1);
  EXPECT_EQ(window_->StatisticLists()[1], nullptr);  // no statistics asked for
  protocol_->EndScript();
  EXPECT_EQ(window_->StatisticLists()[2], list);  // kept: the window frees it
}

// After the test activity the constants calculation and the virtual channel
// settings editor are offered, and the run starts again from time 0.
TEST_F(ScriptSequencingTest, TestActivityIsOverwrittenByWhatFollows) {
  ScriptSpec spec = FiveActivities();
  spec.testActivity = true;
  spec.activities.insert(spec.activities.begin(), ActivitySpec{0, 5.0f, 1});
  spec.steps.insert(spec.steps.begin(), StepSpec{0, 1, 5.0f});
  win32::ScriptedResponder responder;
  responder.OnDialog(3056, IDCANCEL);
  responder.OnMessageBox(u"", IDOK);
  Start(spec);
  EXPECT_EQ(protocol_->CurrentActivity(), 0);
  ASSERT_TRUE(PhaseEnds());
  EXPECT_EQ(protocol_->CurrentActivity(), 1);
  EXPECT_EQ(window_->thresholdCalculations, 1);
  EXPECT_EQ(window_->settingsModes, (std::vector<int>{2}));
  EXPECT_DOUBLE_EQ(protocol_->Activity(1).startOffset, 0.0);
  EXPECT_FALSE(protocol_->Activity(0).accepted);
  EXPECT_EQ(window_->acquisitions.back(), (std::pair<double, double>{10, 10}));
}

}  // namespace

namespace {

TEST_F(ScriptSequencingTest, LateAcquisitionReportAfterTheEndIsIgnored) {
  ScriptSpec spec;
  spec.activities = {{1, 10.0f, 1}};
  spec.steps = {{1, 1, 10.0f}};
  Start(spec);
  ASSERT_TRUE(PhaseEnds());
  ASSERT_TRUE(protocol_->IsCompleted());
  EXPECT_FALSE(protocol_->AdvanceScript());
  EXPECT_EQ(window_->stops.size(), 1u);
}

}  // namespace

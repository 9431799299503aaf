// Scripts and their session copies made in code from the generated
// templates, and a session window and screen that record what a running
// script asks of them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SessionFixtures.h"
#include "acquisition/CChannelSet.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "scripts/CProtocol.h"
#include "scripts/IScriptScreen.h"
#include "scripts/IScriptWindow.h"
#include "scripts/ScriptRunValues.h"
#include "datafiles/SessionEventFiles.h"
#include "win32/Utf.h"

namespace scripttest {

using fixture::AddRow;

// Split over the two files: the number goes to both, steps and continueRepeat to the script's row,
// duration and cycles to the working copy's. Number 0 is the test activity, which WriteScript
// leaves out of the activity count and the total duration.
struct ActivitySpec {
  int number;
  float duration;
  int steps;
  int cycles = 1;
  bool continueRepeat = false;
};

// Also split: operator, channel and comparison are written to the script's step, the threshold to
// the copy's. A test that gives copySteps of its own must repeat the conditions there to have
// thresholds.
struct ConditionSpec {
  int op;
  int channel;
  int comparison;
  float threshold;
};

struct StepSpec {
  int activity;
  int step;
  float duration;
  int type = kInstrumentStep;
  int prompts = 0;
  bool earlyEnding = false;
  int endEvent = 0;
  int booleanChannel = 0;
  // At most three, as the records have three numbered fields for each part of a condition.
  std::vector<ConditionSpec> conditions = {};
  int jumpTo = 0;
  // Goes to the copy's row; the script's row gets "script.scr" instead, so a test can tell from
  // which file a screen name was taken.
  const TCHAR* screen = _T("main.scr");
};

struct PromptSpec {
  int activity;
  int step;
  int prompt;
  float duration;
  const TCHAR* screen = _T("phase.scr");
};

// A script "walk.prt" and its working copy, row for row; a test may change
// either side before Write to build a broken pair.
struct ScriptSpec {
  // Sets the flag in the protocol row and nothing more. The test activity itself has to be given
  // among the activities, with number 0.
  bool testActivity = false;
  int numberOfActivities = -1;  // -1: the activities given, test activity left out
  std::vector<ActivitySpec> activities;
  std::vector<StepSpec> steps;
  std::vector<PromptSpec> prompts;
  // The copy's rows; filled from the script's by Write when left empty.
  std::vector<ActivitySpec> copyActivities;
  std::vector<StepSpec> copySteps;
  std::vector<PromptSpec> copyPrompts;
  CString copyScriptName = _T("walk.prt");
  bool withProtocolRow = true;
  // An empty copy list means "as in the script", so a copy without activities or steps has to be
  // asked for by these flags. Prompts have no such flag: leaving copyPrompts empty gives the copy
  // the script's prompts.
  bool emptyCopyActivities = false;
  bool emptyCopySteps = false;
};

// The text as UTF-8, for readable comparisons.
inline std::string Narrow(const CString& text) { return win32::ToUtf8(text.GetString()); }

// Taken by value, because the copy's lists are filled in on the way. Writes Scripts/walk.prt and
// the working Protocol.dat from their templates, row by row, then makes walk.prt the current
// script. Nothing checks that the two agree, which is what lets a test build a broken pair.
inline void WriteScript(ScriptSpec spec) {
  using testenv::DataRoot;
  const CString script = testenv::MakeDatabase("Protocols.emp", DataRoot() / "Scripts" / "walk.prt");
  const CString copy = testenv::MakeDatabase("Protocol.emp", DataRoot() / "Protocol.dat");
  int numbered = 0;
  for (const ActivitySpec& a : spec.activities) numbered += a.number > 0;
  if (spec.withProtocolRow) {
    AddRow<CRecProtocol>(script, [&](CRecProtocol& r) {
      r.Description = _T("Walk");
      r.ChannelSet = _T("set.chs");
      r.TestActivity = spec.testActivity;
      // Activities 0, 1 and 2 with the default of -1 give 2. Any count from 0 up is written as it
      // stands, even when it contradicts the rows.
      r.NumberOfActivities = static_cast<short>(spec.numberOfActivities >= 0 ? spec.numberOfActivities : numbered);
      r.MainBitmap = _T("walk.bmp");
      r.KeepRatio = TRUE;
    }, true);
  }
  float total = 0;
  // Summed from the script's activities, so a changed copyActivities does not alter the copy's
  // total. Durations are not multiplied by the cycles: activity 0 of 30 s, 1 of 60 s and 2 of 90 s
  // in three cycles give 150 s.
  for (const ActivitySpec& a : spec.activities) total += a.number > 0 ? a.duration : 0.0f;
  AddRow<CRecProtocolInfo>(copy, [&](CRecProtocolInfo& r) {
    r.ProtocolFileName = spec.copyScriptName;
    r.Duration = total;
  });
  if (spec.copyActivities.empty() && !spec.emptyCopyActivities) spec.copyActivities = spec.activities;
  if (spec.copySteps.empty() && !spec.emptyCopySteps) spec.copySteps = spec.steps;
  if (spec.copyPrompts.empty()) spec.copyPrompts = spec.prompts;
  for (const ActivitySpec& a : spec.activities) {
    AddRow<CRecActivity>(script, [&](CRecActivity& r) {
      r.ActivityNumber = static_cast<short>(a.number);
      r.Description.Format(_T("Activity %d"), a.number);
      r.NumberOfSteps = static_cast<short>(a.steps);
      r.NumberOfCycles = 9;  // the copy's cycles count, never these
      // A marker value: the spec's duration is written to the copy alone, so 999 s turning up in a
      // run shows that the script's row was read. Steps and prompts below do the same.
      r.Duration = 999.0f;
      r.ShowContinueRepeat = a.continueRepeat;
    });
  }
  for (const ActivitySpec& a : spec.copyActivities) {
    AddRow<CRecActivityCycles>(copy, [&](CRecActivityCycles& r) {
      r.ActivityNumber = static_cast<short>(a.number);
      r.NumberOfCycles = static_cast<short>(a.cycles);
      r.ActivityDuration = a.duration;
    });
  }
  for (const StepSpec& s : spec.steps) {
    AddRow<CRecStep>(script, [&](CRecStep& r) {
      r.ActivityNumber = static_cast<short>(s.activity);
      r.StepNumber = static_cast<short>(s.step);
      r.Description = _T("Step");
      r.ScreenType = static_cast<BYTE>(s.type);
      r.NumberOfPrompts = static_cast<short>(s.prompts);
      r.Duration = 999.0f;
      r.InstrumentScreen = _T("script.scr");
      r.TextPrompt = _T("Relax");
      r.EarlyEndingStep = s.earlyEnding;
      r.StepEndEventType = static_cast<short>(s.endEvent);
      r.BooleanChannel = static_cast<short>(s.booleanChannel);
      r.ConditionalStep = !s.conditions.empty();
      r.JumpToActivity = static_cast<short>(s.jumpTo);
      // Pointers to the numbered fields let the loop fill them by index: the second condition goes
      // to BooleanOperator2, Condition2Channel and Condition2. Fields past the last condition keep
      // the record's own values.
      short* ops[] = {&r.BooleanOperator1, &r.BooleanOperator2, &r.BooleanOperator3};
      short* channels[] = {&r.Condition1Channel, &r.Condition2Channel, &r.Condition3Channel};
      short* comparisons[] = {&r.Condition1, &r.Condition2, &r.Condition3};
      for (size_t i = 0; i < s.conditions.size(); ++i) {
        *ops[i] = static_cast<short>(s.conditions[i].op);
        *channels[i] = static_cast<short>(s.conditions[i].channel);
        *comparisons[i] = static_cast<short>(s.conditions[i].comparison);
      }
    });
  }
  for (const StepSpec& s : spec.copySteps) {
    AddRow<CRecStepDurations>(copy, [&](CRecStepDurations& r) {
      r.ActivityNumber = static_cast<short>(s.activity);
      r.StepNumber = static_cast<short>(s.step);
      r.StepDuration = s.duration;
      // Type and screen come from the copy's step list, while ScreenType in the script comes from
      // steps; giving both lists lets a test make them disagree.
      r.StepType = static_cast<BYTE>(s.type);
      r.ScreenName = s.screen;
      float* thresholds[] = {&r.Threshold1, &r.Threshold2, &r.Threshold3};
      for (size_t i = 0; i < s.conditions.size(); ++i) *thresholds[i] = s.conditions[i].threshold;
    });
  }
  for (const PromptSpec& p : spec.prompts) {
    AddRow<CRecPrompt>(script, [&](CRecPrompt& r) {
      r.ActivityNumber = static_cast<short>(p.activity);
      r.StepNumber = static_cast<short>(p.step);
      r.PromptNumber = static_cast<short>(p.prompt);
      r.Duration = 999.0f;
      r.TextPrompt = _T("Breathe");
      r.Voice = _T("in.wav");
    });
  }
  for (const PromptSpec& p : spec.copyPrompts) {
    AddRow<CRecPromptDurations>(copy, [&](CRecPromptDurations& r) {
      r.ActivityNumber = static_cast<short>(p.activity);
      r.StepNumber = static_cast<short>(p.step);
      r.PromptNumber = static_cast<short>(p.prompt);
      r.PromptDuration = p.duration;
      r.ScreenName = p.screen;
    });
  }
  Program().m_strCurrentScriptFile = _T("walk.prt");
}

// The session folder of client 7, session 3, holding a copy of the working
// "Protocol.dat" with the given Transition rows.
inline std::filesystem::path SessionFolder() { return testenv::DataRoot() / "Clients" / "7" / "Sess0003"; }

// Needs a Protocol.dat in the data root, so WriteScript has to run first. The client and session
// numbers are set to match the fixed folder that SessionFolder names.
inline void StoreSessionCopy(std::initializer_list<std::pair<int, int>> transitions) {
  g_nCurrentClientID = 7;
  g_nCurrentSessionID = 3;
  std::filesystem::create_directories(SessionFolder());
  // Overwriting makes a second call start from the working copy again, without the transitions
  // added before. Those rows go to the session's file only; the working copy stays as it was.
  std::filesystem::copy_file(testenv::DataRoot() / "Protocol.dat", SessionFolder() / "Protocol.dat",
                             std::filesystem::copy_options::overwrite_existing);
  const CString copy = testenv::SuitePath(SessionFolder() / "Protocol.dat");
  for (auto [from, to] : transitions) {
    AddRow<CRecTransition>(copy, [&, from = from, to = to](CRecTransition& r) {
      r.Activity = static_cast<short>(from);
      r.JumpedTo = static_cast<short>(to);
    });
  }
}

// Writes each call's name into one list and does nothing else, so a test can check the order of
// different calls as well as their number.
class FakeScreen : public IScriptScreen {
 public:
  void PrepareNewStep() override { calls.push_back("PrepareNewStep"); }
  void ClearNewStepMark() override { calls.push_back("ClearNewStepMark"); }
  void StartInstruments() override { calls.push_back("StartInstruments"); }
  void StopInstruments() override { calls.push_back("StopInstruments"); }
  void StopAllFeedback() override { calls.push_back("StopAllFeedback"); }
  void RefreshAllInstruments() override { calls.push_back("RefreshAllInstruments"); }
  void ResumeInstruments() override { calls.push_back("ResumeInstruments"); }
  void LoadFeedbackRecords() override { calls.push_back("LoadFeedbackRecords"); }
  void SetShowWhilePaused() override { calls.push_back("SetShowWhilePaused"); }
  void ClearShowWhilePaused() override { calls.push_back("ClearShowWhilePaused"); }
  void UpdateConnectedChannelsWindow() override { calls.push_back("UpdateConnectedChannelsWindow"); }
  std::vector<std::string> calls;
};

// A session window without a window: it records the calls, and moves the
// channel set's fixed session time where the script seeks.
class FakeWindow : public IScriptWindow {
 public:
  // Keeps a reference to the set, which must outlive the window. The set is switched to a fixed
  // time starting at 0, so the session time stands still until a seek moves it. The lists start as
  // null, which the destructor relies on.
  explicit FakeWindow(CChannelSet& set, int mode = kScriptLive) : set_(set), mode_(mode) {
    lists_.fill(nullptr);
    set_.blockRate = acq::kLiveBlockRate;
    set_.fixedTimeMode = 1;
    set_.fixedTime = 0.0;
  }
  // StatisticLists hands out the array itself, so lists put there by a script belong to this
  // window. The items are freed first, then the list that held them.
  ~FakeWindow() override {
    for (CStatisticItemList*& list : lists_) {
      if (!list) continue;
      DeleteStatisticItemList(list);
      delete list;
      list = nullptr;
    }
  }

  CWnd* Window() override { return frame; }
  CChannelSet* ChannelSet() override { return &set_; }
  IScriptScreen& Screen() override { return screen; }
  int SessionMode() override { return mode_; }
  TRunStatisticLists& StatisticLists() override { return lists_; }

  void SeekSessionTime(double time) override {
    set_.fixedTime = time;
    seeks.push_back(time);
  }
  // Only noted for the test: unlike a seek, it leaves the channel set's fixed time alone.
  void SetCurrentTimes(double time) override { currentTime = time; }
  bool StartPhaseAcquisition(double activityEnd, double phaseEnd, bool) override {
    // Recorded before the answer, so a start that the test lets fail is listed too. SwitchToScreen
    // does the same with its screen names.
    acquisitions.push_back({activityEnd, phaseEnd});
    return acquisitionStarts;
  }
  bool StopLiveSession(bool informOnly) override {
    stops.push_back(informOnly);
    return true;
  }
  bool SwitchToScreen(const CString& screenName) override {
    screens.push_back(Narrow(screenName));
    return screenLoads;
  }
  bool ScreenHasEPInstrument(const CString& screenName) override { return screenName == epScreen; }
  void ShowStepLabel(const CString& label) override { labels.push_back(Narrow(label)); }
  void SendPromptText(const CString& text) override { prompts.push_back(Narrow(text)); }
  void PlayPromptSound(const CString& voice) override { voices.push_back(Narrow(voice)); }
  void SetStatusPane3(const CString& text) override { statusPane3 = Narrow(text); }
  void SetScriptPicture(const CString& name, bool keepRatio) override {
    picture = Narrow(name);
    pictureKeepsRatio = keepRatio;
  }
  void EnablePauseFreeze(bool enable) override { pauseFreezeEnabled = enable; }
  bool InstructionStepMark() override { return instructionMark; }
  void SetInstructionStepMark(bool on) override { instructionMark = on; }
  bool ShowWhilePaused() override { return showWhilePaused; }
  void SetShowWhilePaused(bool on) override { showWhilePaused = on; }
  bool FreezeOn() override { return false; }
  void SetEarlyEndingDisplay(bool on) override { earlyEndingDisplay = on; }
  void ShowSessionClock(bool) override {}
  void ResetDisplay() override {}
  // Not a mere stub: it clears the mark that SetShowWhilePaused sets, whatever its argument, so a
  // script reading the mark afterwards finds it off.
  void LeavePausedDisplay(bool) override { showWhilePaused = false; }
  void ResetFreeze() override {}
  void CancelModes() override {}
  void SetActivityProgressRange(int milliseconds) override { progressRange = milliseconds; }
  void SetActivityProgressPos(int milliseconds) override { progressPos = milliseconds; }
  void RepaintActivityProgress() override {}
  // The window reports no camera recording. The camera and media calls that follow do nothing and
  // leave no trace, so a test cannot check them here.
  bool CameraRecorded() override { return false; }
  void SyncCameraVideos(double) override {}
  void SetVideoPosition(double, bool) override {}
  void SetCameraSpan(double, double) override {}
  void StopCameraPlayers(bool) override {}
  void PauseCameraRecording(bool) override {}
  void ResumeCameraRecording(bool) override {}
  void PauseMediaWindow(bool) override {}
  void RestartMediaPlayers() override {}
  void CloseCameraPlayers() override {}
  void CloseMediaPlayers() override {}
  void SeekCameraPlayers(double) override {}
  int SeededVirtChannel() override { return seededChannel; }
  void SetSeededVirtChannel(int channel) override { seededChannel = channel; }
  int32_t GetVirtChannelSeed(int) override { return seed; }
  INT_PTR ShowActivityStatistics(int activity) override {
    statisticsShown.push_back(activity);
    return statisticsAnswer;
  }
  void EditVirtChannelSettings(int mode, CWnd*) override { settingsModes.push_back(mode); }
  void CalculateThresholds(IRunningProtocol&) override { ++thresholdCalculations; }

  FakeScreen screen;
  std::vector<double> seeks;
  std::vector<std::pair<double, double>> acquisitions;
  std::vector<bool> stops;
  std::vector<std::string> screens, labels, prompts, voices;
  std::vector<int> statisticsShown, settingsModes;
  int thresholdCalculations = 0;
  std::string statusPane3, picture;
  bool pictureKeepsRatio = false;
  bool pauseFreezeEnabled = false;
  bool instructionMark = false;
  bool showWhilePaused = false;
  bool earlyEndingDisplay = false;
  // Set to false by a test to make StartPhaseAcquisition, or with screenLoads SwitchToScreen,
  // report a failure to the script.
  bool acquisitionStarts = true;
  bool screenLoads = true;
  double currentTime = 0.0;
  int progressRange = 0, progressPos = 0;
  int seededChannel = 0;
  int32_t seed = 0;
  INT_PTR statisticsAnswer = IDCANCEL;
  CString epScreen;
  CWnd* frame = nullptr;

 private:
  CChannelSet& set_;
  int mode_;
  TRunStatisticLists lists_;
};

// Every script test starts with a fresh data root and no script running.
class ScriptTest : public testenv::ContentTest {
 protected:
  // The hook and the continue key's mark are shared by the whole process, not held by the fixture,
  // so they are cleared before each test. The client and session numbers are those
  // StoreSessionCopy uses.
  void SetUp() override {
    ContentTest::SetUp();
    g_nCurrentClientID = 7;
    g_nCurrentSessionID = 3;
    CProtocol::RemoveKeyboardHook();
    TheScriptRunValues().keyContinue = false;
  }
  // GoogleTest runs this after a failed ASSERT as well, so a test that stops halfway does not
  // leave its keyboard hook to the next one.
  void TearDown() override { CProtocol::RemoveKeyboardHook(); }
};

}  // namespace scripttest

// The script of a script session: its activity, step and phase tables as
// loaded from the script file and the session copy, the position of a
// running script, and the statistics of the current activity. The session
// window makes one with itself as owner and runs the script through it; the
// database browser and the exports make one without a window to read a
// stored session's script and recompute its statistics.
//
// Everything runs on the user-interface thread: the window's handlers, the
// keyboard hook and the windowless script timers. An acquisition end
// reaches AdvanceScript through the window's message queue, never from
// inside a hook or a timer of the acquisition.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "datafiles/StatisticItems.h"
#include "scripts/ThresholdSearch.h"
#include "mfc/CString.h"
#include "scripts/IScriptWindow.h"
#include "scripts/ScriptTables.h"
#include "win32/UserTypes.h"

class CADORecordset;
class CChannelSet;
class CWnd;

// A counted activity as the exports read it.
struct ScriptActivityInfo {
  int32_t activity = 0;
  double startOffset = 0.0;
  int32_t stepCount = 0;
  int32_t cycleCount = 0;
};
struct ScriptStepInfo {
  int32_t step = 0;
  double actualDuration = 0.0;
  int32_t screenType = 0;
};

class CProtocol : public IRunningProtocol {
 public:
  // The stored-session reader; lists may be null when the caller never
  // computes statistics.
  explicit CProtocol(TStatisticItemLists* lists);
  // The session window's object.
  explicit CProtocol(IScriptWindow* window);
  ~CProtocol() override;
  CProtocol(const CProtocol&) = delete;
  CProtocol& operator=(const CProtocol&) = delete;

  // ---- Model ----
  void Reset();
  void ClearRunState();
  int FindStep(int activity, int step) const;
  int FindPhase(int activity, int step, int phase) const;

  // ---- Loading ----
  // Fills the tables from the current script and the working session copy;
  // the caller reads IsLoaded afterwards. The object must hold no tables.
  void LoadScript(CWnd* owner, bool forStoredSession);

  // ---- Sequencing ----
  void StartScript();
  bool AdvanceScript();
  bool RestartStep();
  void OnSessionStopped();
  void EndScript();
  void FinishScript(bool completed, bool informOnly);

  // ---- Activity end, repeats and jumps ----
  bool EndActivity(bool ask);
  bool AskRepeatActivity(bool haveStatistics);
  bool RewindActivity(bool toStart);
  bool JumpToActivity(int offset);
  void GoToActivity(int slot);

  // ---- Step conditions and keys ----
  bool IsEndKeyStep(bool* eitherEvent = nullptr) const;
  bool IsContinueKey(WPARAM key, LPARAM keyData) const;
  bool EvaluateConditions() const;
  void PollWaitCondition();
  bool TestConditionalJump();
  void PollBooleanChannel();
  static void RemoveKeyboardHook();

  // ---- Statistics ----
  void BuildStatisticList(int activity);
  void AccumulateStepStatistics(int step);
  bool ComputeInterStepStatistics(int cycle, double cycleStart, bool useSegments);
  void AverageStatisticsOverCycles();
  double SumStepDurations(int activity, int first, int last, double& before) const;
  void ComputeActivityStatistics();
  void ProcessSessionData(bool recompute, CChannelSet* channelSet);

  // ---- Run results ----
  bool ClearTransitions();
  void ApplyStoredTransitions();
  bool StoreRunInSessionCopy();
  bool SaveActivitySeeds();
  bool RestoreActivitySeeds();

  // ---- Queries ----
  int CountActivities() const;
  int CountTimedActivities() const;
  void GetActivityInfo(ScriptActivityInfo& info, int index) const;
  // False (info unchanged) when the position lies outside the activity.
  bool GetStepOfActivity(ScriptStepInfo& info, int activity, int index) const;
  double GetActivityDurationAt(double time) const;
  int GetActivityNumberAt(double time) const;
  double GetActivityStartAt(double time, int& ordinal) const;
  bool GetActivitySpan(int index, double& duration, double& start) const;
  bool GetNextActivityDescription(CString& text, int& slot) const;
  std::vector<CString> GetScriptScreenNames() const;
  float GetChannelCurrentValue(int channel) override;
  void SetVirtChannelConstant(int channel, float value) override;
  void ReprocessToCurrentTime() override;

  // ---- State ----
  bool IsLoaded() const { return loaded_; }
  bool IsRunning() const { return running_; }
  bool IsCompleted() const { return completed_; }
  bool HasTestActivity() const { return testActivity_ != 0; }
  bool IsInstructionStep() const { return instructionStep_; }
  bool WaitsForCondition() const { return waitingForCondition_; }
  int ActivityCount() const { return static_cast<int>(activities_.size()); }
  int StepCount() const { return static_cast<int>(steps_.size()); }
  int PhaseCount() const { return static_cast<int>(phases_.size()); }
  const TProtocolActivity& Activity(int slot) const { return activities_[slot]; }
  TProtocolActivity& Activity(int slot) { return activities_[slot]; }
  const TProtocolStep& Step(int index) const { return steps_[index]; }
  TProtocolStep& Step(int index) { return steps_[index]; }
  const TProtocolPhase& Phase(int index) const { return phases_[index]; }
  const std::vector<TProtocolActivity*>& ActivityOrder() const { return activityOrder_; }
  int CurrentActivity() const { return currentActivity_; }
  int CurrentCycle() const { return currentCycle_; }
  int CurrentStep() const { return currentStep_; }
  int CurrentPhase() const { return currentPhase_; }
  int CurrentStepIndex() const { return currentStepIndex_; }
  double PhaseStart() const { return phaseStart_; }
  const CString& ShownScreen() const { return shownScreen_; }
  // The session window took the screen away: the next phase loads its
  // screen again, also the one that was shown.
  void ForgetShownScreen() { shownScreen_.Empty(); }
  const CString& StimulusScreen() const { return stimulusScreen_; }
  CStatisticItemList* CurrentStatistics() const { return currentList_; }
  CChannelSet* ChannelSet() const { return channelSet_; }
  UINT_PTR ConditionTimer() const { return conditionTimer_; }
  UINT_PTR BooleanChannelTimer() const { return booleanTimer_; }
  IScriptWindow* Window() const { return window_; }
  void SetCameraFlag(bool on) { cameraFlag_ = on; }
  void SetCurrentActivity(int slot) { currentActivity_ = static_cast<int16_t>(slot); }

 private:
  friend class ProtocolLoader;
  bool Live() const;
  int SessionMode() const;
  HWND OwnerHandle() const;
  IScriptScreen* Screen() const;
  // The statistics slot of a live run (activity n at n) or of the reader's
  // table (activity n at n - 1); null outside the table.
  CStatisticItemList** RunSlot(int slot) const;
  CStatisticItemList** ReaderSlot(int activity) const;
  void FreeCurrentList();
  void ReleaseCurrentList();
  void KeepCurrentListIn(CStatisticItemList** slot);
  TProtocolStep* CurrentStepEntry();
  const TProtocolStep* CurrentStepEntry() const;
  bool StartActivity();
  bool StartStep();
  bool StartPhase();
  bool StartInstructionPhase(const TProtocolPhase& phase);
  bool StartTimedPhase(const TProtocolPhase& phase, const TProtocolStep& step);
  void SendPrompt(const TProtocolPhase& phase);
  void ShortenEarlyEndedStep(double now);
  void MoveLaterStartOffsets();
  void FindStimulusScreen();
  void AcceptOrRepeat(TProtocolActivity& activity, bool goOn);
  void JumpBack(int from, int target);
  void JumpForward(int from, int target);
  void RestartAfterTestActivity(bool goOn);
  void InstallKeyboardHook();
  void StartScriptTimer(UINT_PTR& id, UINT period);
  void KillScriptTimer(UINT_PTR& id);
  int ProgressPositionMs() const;
  bool ApplyTransitionsFrom(const CString& path);
  CStatisticItemList** ReplaySlot(int activity) const;
  void ActivateStimulusChannel(int activity, const CString& folder);
  // blockDone runs after each block replayed, for the progress box.
  void ReplayActivity(const TProtocolActivity& entry, uint64_t dataEnd, bool segments,
                      const std::function<void()>& blockDone);
  const TStatisticItem* FindStatistic(int statisticId) const;
  void MarkJumpedActivities();
  void StoreActivityDurations(const TProtocolActivity& entry, CADORecordset& cycles, CADORecordset& steps);

  IScriptWindow* window_ = nullptr;
  HWND windowHandle_ = nullptr;
  bool loaded_ = false;
  bool running_ = false;
  bool completed_ = false;
  double phaseStart_ = 0.0;
  int32_t testActivity_ = 0;
  bool instructionStep_ = false;
  bool waitingForCondition_ = false;
  bool instrumentsStopped_ = false;
  CChannelSet* channelSet_ = nullptr;
  // The window's table of a live run, or the reader's table.
  TRunStatisticLists* runLists_ = nullptr;
  TStatisticItemLists* readerLists_ = nullptr;
  bool reloadFeedback_ = false;
  CString stimulusScreen_;
  std::vector<TProtocolPhase> phases_;
  std::vector<TProtocolStep> steps_;
  std::vector<TProtocolActivity> activities_;
  std::vector<TProtocolActivity*> activityOrder_;
  int16_t currentActivity_ = -1;
  int16_t currentCycle_ = 0;
  int16_t currentStep_ = 0;
  int16_t currentPhase_ = 0;
  CString shownScreen_;
  int16_t currentStepIndex_ = -1;
  int16_t currentPhaseIndex_ = -1;
  CStatisticItemList* currentList_ = nullptr;
  bool currentListOwned_ = false;  // built by the run and kept in no slot yet
  bool cameraFlag_ = false;
  UINT_PTR conditionTimer_ = 0;
  UINT_PTR booleanTimer_ = 0;
};

// The step caption: the description, then activity, cycle and step (and
// the phase of a sequence step) in brackets.
CString FormatStepLabel(const CString& description, int activity, int cycle, int step, int phase, bool sequence);
// Condition helpers of the run time, in single precision.
bool CompareChannelValue(float value, float threshold, int comparison);
bool CombineConditionResult(bool result, bool value, int op);
// The keyboard hook of a running script and the procedure of its timers.
LRESULT CALLBACK ScriptHotKeyHook(int code, WPARAM key, LPARAM keyData);
void CALLBACK ScriptTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

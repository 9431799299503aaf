// Running a script: which activity, cycle, step and phase is current, which
// screen the window shows, what the prompts say, and how long the
// acquisition may run before the next change. The acquisition reports each
// phase end through the session window, which then calls AdvanceScript.
#include <cmath>

#include "acquisition/AcquisitionThread.h"
#include "acquisition/CChannelSet.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/TextNumbers.h"
#include "scripts/CProtocol.h"
#include "scripts/IScriptScreen.h"
#include "scripts/ScriptRunValues.h"

namespace {

constexpr int kTextStepLabel = 662;
constexpr int kTextPhaseLabel = 663;
constexpr int kTextScreenNotLoaded = 668;
constexpr int kTextWaitingForCondition = 878;
constexpr int kTextPressKey = 466;

constexpr UINT kConditionTimerMs = 50;
constexpr UINT kBooleanChannelTimerMs = 30;

// Cuts off fractions instead of rounding: 1.9996 s gives 1999. The int result limits the input to
// about 2,147,483 s.
int Milliseconds(double seconds) { return static_cast<int>(seconds * 1000.0); }

}  // namespace

CString FormatStepLabel(const CString& description, int activity, int cycle, int step, int phase, bool sequence) {
  CString label = description + _T(" (");
  label += FormatMessageText(LoadLangString(kTextStepLabel), {activity, cycle, step});
  if (sequence) {
    CString phaseText;
    phaseText.Format(LoadLangString(kTextPhaseLabel), phase);
    label += phaseText;
  }
  return label + _T(")");
}

// Does nothing if a script is already running or none is loaded. running_ stays false until
// StartActivity returns, and an exception clears it before passing on.
void CProtocol::StartScript() {
  if (running_ || !loaded_) return;
  completed_ = false;
  // Old jumps must go before the first activity starts, or they would be stored as jumps of this
  // run.
  if (Live()) ClearTransitions();
  currentActivity_ = 0;
  try {
    running_ = StartActivity();
  } catch (...) {
    running_ = false;
    throw;
  }
}

bool CProtocol::StartActivity() {
  window_->SetInstructionStepMark(false);
  Screen()->PrepareNewStep();
  channelSet_->ResetAllProcessing();
  while (currentActivity_ < ActivityCount() && activities_[currentActivity_].stepCount == 0) ++currentActivity_;
  // Activities without steps have been passed over by now. Reaching the count means that none with
  // steps is left, which is reported as a bad script and not as a normal end.
  if (currentActivity_ >= ActivityCount()) {
    ShowAppMessage(OwnerHandle(), LoadLangString(kTextBadScript), MB_ICONWARNING);
    FinishScript(false, false);
    return false;
  }
  if (SessionMode() == kScriptStoredSession) {
    // Follows the recorded jumps to the next activity that was really run. Example: starting at 2,
    // which is skipped with target 4, the walk sets 4, passes entry 3 as too low, and stops at 4
    // if that one was not skipped. This relies on activityOrder_ being in rising order.
    for (const TProtocolActivity* entry : activityOrder_) {
      if (entry->activity < currentActivity_) continue;
      if (!entry->skipped) {
        currentActivity_ = static_cast<int16_t>(entry->activity);
        break;
      }
      currentActivity_ = entry->jumpTarget;
    }
    // A walk that ends outside the script means the recorded run has no further activity, so the
    // script finishes as completed.
    if (currentActivity_ < 0 || currentActivity_ >= ActivityCount()) {
      FinishScript(true, false);
      return false;
    }
  }
  // Must run before RestoreActivitySeeds, which uses stimulusScreen_ to decide whether a screen
  // seed is needed.
  FindStimulusScreen();
  if (SessionMode() == kScriptStoredSession && !RestoreActivitySeeds()) return false;
  TProtocolActivity& activity = activities_[currentActivity_];
  // Each start goes back to the planned length, which drops any shortening left by an earlier pass
  // over this activity.
  activity.actualDuration = activity.plannedDuration;
  ScriptRunValues& values = TheScriptRunValues();
  values.activityDuration = activity.actualDuration;
  values.activityStart = phaseStart_;
  // phaseStart_ must already stand at the end of the previous activity, because it becomes this
  // activity's place on the session time line.
  activity.startOffset = phaseStart_;
  activity.started = 1;
  window_->SetActivityProgressRange(Milliseconds(activity.actualDuration));
  currentCycle_ = 1;
  currentStep_ = 1;
  // AdvanceScript only increments this index, so the steps of one activity must lie side by side
  // in steps_, in step order.
  currentStepIndex_ = static_cast<int16_t>(FindStep(currentActivity_, 1));
  CStatisticItemList** slot = RunSlot(currentActivity_);
  ReleaseCurrentList();
  currentList_ = slot ? *slot : nullptr;
  // A list kept from an earlier run of this activity is used again; only without one is a new list
  // read from the script file.
  if (!currentList_) BuildStatisticList(currentActivity_);
  const TProtocolStep* step = CurrentStepEntry();
  instructionStep_ = step && step->screenType == kInstructionStep;
  window_->EnablePauseFreeze(!instructionStep_);
  return StartStep();
}

// Takes the first screen, in step and phase order, that has an EP instrument. The old name is
// cleared before the first return, so one from the previous activity cannot carry over; an empty
// name means there is no screen seed to restore.
void CProtocol::FindStimulusScreen() {
  stimulusScreen_.Empty();
  window_->SetSeededVirtChannel(0);
  if (!channelSet_->hasProtocolGenerator) return;
  const TProtocolActivity& activity = activities_[currentActivity_];
  for (int number = 1; number <= activity.stepCount; ++number) {
    const int index = FindStep(currentActivity_, number);
    if (index < 0) continue;
    for (int phase = 1; phase <= steps_[index].phaseCount; ++phase) {
      const int p = FindPhase(currentActivity_, number, phase);
      if (p >= 0 && window_->ScreenHasEPInstrument(phases_[p].screen)) {
        stimulusScreen_ = phases_[p].screen;
        return;
      }
    }
  }
}

// Sets up the current step from its first phase; StartActivity, AdvanceScript and RestartStep all
// come through here. The caller must have set the activity, cycle, step number and step index.
bool CProtocol::StartStep() {
  ScriptRunValues& values = TheScriptRunValues();
  RemoveKeyboardHook();
  values.keyContinue = false;
  channelSet_->ResetConsumers();
  channelSet_->ResetEncoderCounters();
  channelSet_->ClearVirtualChannelBuffers();
  KillScriptTimer(booleanTimer_);
  TProtocolStep* step = CurrentStepEntry();
  if (!step) return false;
  instructionStep_ = step->screenType == kInstructionStep;
  // Only a live run waits for the condition; in a review the same step is an ordinary instruction
  // step.
  waitingForCondition_ = instructionStep_ && step->conditional && Live();
  currentPhase_ = 1;
  if (currentActivity_ >= ActivityCount()) return false;
  currentPhaseIndex_ = static_cast<int16_t>(FindPhase(currentActivity_, currentStep_, 1));
  if (currentPhaseIndex_ < 0) return false;
  // ShortenEarlyEndedStep may have cut this in an earlier cycle, so each pass begins with the
  // planned length.
  step->actualDuration = step->plannedDuration;
  values.sequenceStep = step->screenType == kSequenceStep;
  values.stepDuration = step->actualDuration;
  values.stepStart = phaseStart_;
  if (instructionStep_) {
    window_->EnablePauseFreeze(false);
    window_->SetShowWhilePaused(true);
    Screen()->SetShowWhilePaused();
    // The acquisition thread has to stop before the write position is saved or the instruments are
    // halted.
    acq::StopAcquisitionThread(true);
    if (!Live()) {
      window_->StopCameraPlayers(true);
      channelSet_->Pause();
      Screen()->StopInstruments();
      Screen()->StopAllFeedback();
    } else {
      // The session time stands still until the next timed step.
      channelSet_->SaveWritePosition();
      // The position must be saved before data flows again, because StartTimedPhase later goes
      // back to it.
      channelSet_->Resume();
    }
    // The two ways out of an instruction step exclude each other: a waiting step is polled by the
    // condition timer, any other listens for a key.
    if (!waitingForCondition_) InstallKeyboardHook();
  } else {
    window_->SetEarlyEndingDisplay(step->earlyEnding && Live());
    if (IsEndKeyStep()) InstallKeyboardHook();
    // The mark tells that the step just ended was an instruction step, which had switched this
    // off.
    if (window_->InstructionStepMark()) window_->EnablePauseFreeze(true);
  }
  if (SessionMode() == kScriptStoredSession) window_->ShowSessionClock(!instructionStep_);
  return StartPhase();
}

bool CProtocol::StartPhase() {
  ScriptRunValues& values = TheScriptRunValues();
  values.keyContinue = false;
  // A waiting step keeps its timer across its phases; for any other step a leftover timer is
  // stopped here.
  if (!waitingForCondition_) KillScriptTimer(conditionTimer_);
  if (currentStepIndex_ < 0 || currentPhaseIndex_ < 0) {
    ShowAppMessage(OwnerHandle(), LoadLangString(kTextBadScript), MB_ICONWARNING);
    FinishScript(false, false);
    return false;
  }
  TProtocolStep& step = steps_[currentStepIndex_];
  TProtocolPhase& phase = phases_[currentPhaseIndex_];
  const bool sequence = step.screenType == kSequenceStep;
  window_->ShowStepLabel(
      FormatStepLabel(step.description, currentActivity_, currentCycle_, currentStep_, currentPhase_, sequence));
  phase.actualDuration = phase.plannedDuration;
  values.phaseStartInStep = 0.0;
  values.phaseDuration = 0.0;
  if (sequence) {
    values.phaseStartInStep = phaseStart_;
    for (int earlier = currentPhaseIndex_ - (currentPhase_ - 1); earlier < currentPhaseIndex_; ++earlier) {
      values.phaseStartInStep += phases_[earlier].actualDuration;
    }
    values.phaseDuration = phase.actualDuration;
  }
  window_->SetCurrentTimes(phaseStart_);
  // Screen names are compared without regard to case, and an unchanged screen is not loaded again.
  if (phase.screen.CompareNoCase(shownScreen_) != 0) {
    if (!window_->SwitchToScreen(phase.screen)) {
      ShowAppMessage(OwnerHandle(), LoadLangString(kTextScreenNotLoaded), MB_ICONWARNING);
      FinishScript(false, false);
      return false;
    }
    shownScreen_ = phase.screen;
    window_->EnablePauseFreeze(!instructionStep_);
    if (instructionStep_) {
      // StartStep set this on the screen shown at that time, so a newly loaded one needs it again.
      window_->SetShowWhilePaused(true);
      Screen()->SetShowWhilePaused();
    }
  } else {
    // Work put off until the screen is next used is done once here, and its flag is then cleared.
    if (reloadFeedback_) Screen()->LoadFeedbackRecords(), reloadFeedback_ = false;
    if (instrumentsStopped_) window_->RestartMediaPlayers(), instrumentsStopped_ = false;
  }
  if (!Live() && !instructionStep_) {
    const double now = channelSet_->GetSessionTime();
    window_->SyncCameraVideos(now);
    window_->SetVideoPosition(now, false);
  } else if (Live() && cameraFlag_ && !instructionStep_ && currentActivity_ != 0) {
    window_->ResumeCameraRecording(false);
  }
  // AdvanceScript sets the mark from the step it leaves and StartActivity clears it, so this reset
  // happens on coming out of an instruction step.
  if (Live() && window_->InstructionStepMark()) channelSet_->ResetVirtualChannels();
  if (instructionStep_) return StartInstructionPhase(phase);
  return StartTimedPhase(phase, step);
}

// Passes 0.0 for all end times, where StartTimedPhase gives real ones. A review starts no
// acquisition here, only the instruments and the prompt.
bool CProtocol::StartInstructionPhase(const TProtocolPhase& phase) {
  window_->SetStatusPane3(LoadLangString(waitingForCondition_ ? kTextWaitingForCondition : kTextPressKey));
  if (Live()) {
    channelSet_->ResetVirtualChannels();
    channelSet_->stepEndTime = 0.0;
    if (!window_->StartPhaseAcquisition(0.0, 0.0, false)) return false;
    channelSet_->SetPlayRange(0.0, 0.0, 0.0);
  }
  Screen()->StartInstruments();
  SendPrompt(phase);
  // StartPhase leaves the timer running between phases of a waiting step, so it must not be
  // started twice.
  if (waitingForCondition_ && !conditionTimer_) StartScriptTimer(conditionTimer_, kConditionTimerMs);
  if (cameraFlag_) window_->PauseCameraRecording(false);
  return true;
}

bool CProtocol::StartTimedPhase(const TProtocolPhase& phase, const TProtocolStep& step) {
  // A step ended by key uses the keyboard hook instead. AdvanceScript also takes a running
  // booleanTimer_ as the sign of an early-ending step.
  if (Live() && step.earlyEnding && step.endEventType != kEndByKey && !booleanTimer_) {
    StartScriptTimer(booleanTimer_, kBooleanChannelTimerMs);
  }
  const double stepEnd = phaseStart_ + step.actualDuration;
  window_->SetCameraSpan(phaseStart_, stepEnd);
  channelSet_->stepEndTime = stepEnd;
  const TProtocolActivity& activity = activities_[currentActivity_];
  // Example: an activity that starts at 30 s and lasts 20 s ends at 50. A phase that starts at 35
  // s and lasts 5 s ends at 40.
  const double activityEnd = activity.startOffset + activity.actualDuration;
  const double phaseEnd = phaseStart_ + phase.actualDuration;
  // Acquisition comes first, so if it fails, neither the instruments nor the prompt start.
  if (!window_->StartPhaseAcquisition(activityEnd, phaseEnd, false)) return false;
  Screen()->StartInstruments();
  SendPrompt(phase);
  channelSet_->SetPlayRange(activityEnd, stepEnd, phaseEnd);
  if (Live()) {
    if (step.checkBloodPressure) channelSet_->bloodPressureRequest = 1;
    // Time runs on from where the last timed step stopped, so an
    // instruction step leaves no recorded data.
    channelSet_->RestoreWritePosition();
  }
  // Undoes the pause made by AdvanceScript or RestartStep.
  if (channelSet_->paused) channelSet_->Resume();
  if (Live() && cameraFlag_ && currentActivity_ != 0) window_->ResumeCameraRecording(false);
  return true;
}

// The text is sent even when empty, while a sound is played only if the phase names one.
void CProtocol::SendPrompt(const TProtocolPhase& phase) {
  window_->SendPromptText(phase.promptText);
  if (!phase.voice.IsEmpty()) window_->PlayPromptSound(phase.voice);
}

// Leaves the current phase and starts what follows: the next phase, else the next step, else the
// next cycle, else the next activity through EndActivity. Returns false if there is nothing to
// advance.
bool CProtocol::AdvanceScript() {
  ScriptRunValues& values = TheScriptRunValues();
  RemoveKeyboardHook();
  // A report that arrives after the script finished has nothing to advance.
  if (currentActivity_ < 0 || currentActivity_ >= ActivityCount()) return false;
  TProtocolStep* step = CurrentStepEntry();
  if (!step || currentPhaseIndex_ < 0) return false;
  const bool endKeyStep = IsEndKeyStep();
  // Has to be read before the timer is stopped below. It says that the step may end early, not
  // that it did; ShortenEarlyEndedStep finds out whether time was left.
  const bool early = endKeyStep || booleanTimer_ != 0;
  if ((values.keyContinue || waitingForCondition_ || early) && Live()) {
    acq::StopAcquisitionThread(true);
    channelSet_->Pause();
  }
  if (early) {
    KillScriptTimer(booleanTimer_);
    ShortenEarlyEndedStep(channelSet_->GetSessionTime());
  } else {
    // Adds the phase's set length and not the clock time, so small delays in reporting do not add
    // up.
    phaseStart_ += phases_[currentPhaseIndex_].actualDuration;
  }
  window_->SetInstructionStepMark(instructionStep_);
  // Number and index move together, so the phases of a step must lie side by side in phases_.
  if (currentPhase_ < step->phaseCount) {
    ++currentPhase_;
    ++currentPhaseIndex_;
    return StartPhase();
  }
  if (instructionStep_) {
    window_->SeekSessionTime(phaseStart_);
    window_->SetCurrentTimes(phaseStart_);
    Screen()->RefreshAllInstruments();
    window_->SetShowWhilePaused(false);
    Screen()->ClearShowWhilePaused();
  } else {
    // For a timed step, conditional means a possible jump at its end. If the jump is taken, the
    // normal advance below must not run as well.
    if (Live() && step->conditional && TestConditionalJump()) {
      values.keyContinue = false;
      return true;
    }
    if (!Live()) {
      const double now = channelSet_->GetSessionTime();
      window_->SyncCameraVideos(now);
      window_->SetVideoPosition(now, false);
    }
  }
  const TProtocolActivity& activity = activities_[currentActivity_];
  // With three steps and two cycles the order is 1, 2, 3, 1, 2, 3, and then EndActivity is called.
  if (currentStep_ < activity.stepCount) {
    ++currentStep_;
    ++currentStepIndex_;
  } else if (currentCycle_ >= activity.cycleCount) {
    KillScriptTimer(conditionTimer_);
    const bool result = EndActivity(true);
    values.keyContinue = false;
    return result;
  } else {
    ++currentCycle_;
    currentStep_ = 1;
    currentPhase_ = 1;
    currentStepIndex_ = static_cast<int16_t>(FindStep(currentActivity_, 1));
    currentPhaseIndex_ = static_cast<int16_t>(FindPhase(currentActivity_, 1, 1));
  }
  return StartStep();
}

// An early-ending step that ended before its time: the step, its phase and
// its activity last what was really spent, and every later activity starts
// that much earlier.
void CProtocol::ShortenEarlyEndedStep(double now) {
  TProtocolPhase& phase = phases_[currentPhaseIndex_];
  const double spent = now - phaseStart_;
  // The step ran its full time, so the set length counts: from 40 s with 10 s planned, a report at
  // 50.02 moves phaseStart_ to 50.
  if (!(phase.actualDuration > spent)) {
    phaseStart_ += phase.actualDuration;
    return;
  }
  // Example: the phase began at 40 s with 10 s planned and ends at 46. Then 6 s were spent and 4
  // saved, an activity of 60 s becomes 56, and the next phase starts at 46.
  const double saved = phase.actualDuration - spent;
  steps_[currentStepIndex_].actualDuration = spent;
  phase.actualDuration = spent;
  phaseStart_ = now;
  TProtocolActivity& activity = activities_[currentActivity_];
  activity.actualDuration -= saved;
  // The duration must be cut before these calls, because both the range and the position come from
  // actual durations.
  window_->SetActivityProgressRange(Milliseconds(activity.actualDuration));
  window_->SetActivityProgressPos(ProgressPositionMs());
  MoveLaterStartOffsets();
}

int CProtocol::ProgressPositionMs() const {
  double sum = 0.0;
  for (const TProtocolStep& step : steps_) {
    if (step.activity == currentActivity_ && step.step <= currentStep_) sum += step.actualDuration;
  }
  return Milliseconds(sum);
}

// Adds up durations from zero but changes only activities after the current one. With 10, 56 and
// 30 s and activity 1 current, activity 2 moves to 66.
void CProtocol::MoveLaterStartOffsets() {
  double sum = 0.0;
  for (TProtocolActivity* entry : activityOrder_) {
    if (entry->activity > currentActivity_) entry->startOffset = sum;
    sum += entry->actualDuration;
  }
}

bool CProtocol::RestartStep() {
  // Thread and channel set are halted before the position moves, so no block is taken while
  // seeking.
  acq::StopAcquisitionThread(true);
  channelSet_->Pause();
  window_->SeekSessionTime(phaseStart_);
  window_->SeekCameraPlayers(phaseStart_);
  window_->SetCurrentTimes(phaseStart_);
  Screen()->RefreshAllInstruments();
  window_->SetShowWhilePaused(false);
  Screen()->ClearShowWhilePaused();
  return StartStep();
}

// Records how the script ended and stops the session. It does not clear running_ itself; that
// happens in OnSessionStopped.
void CProtocol::FinishScript(bool completed, bool informOnly) {
  if (instructionStep_) {
    window_->SeekSessionTime(phaseStart_);
    Screen()->RefreshAllInstruments();
  }
  // Set before the session is stopped, so that code run by the stop already sees the final result.
  completed_ = completed;
  window_->CloseMediaPlayers();
  window_->StopLiveSession(informOnly);
  channelSet_->ResetConsumers();
  channelSet_->ResetEncoderCounters();
  channelSet_->ClearVirtualChannelBuffers();
}

void CProtocol::OnSessionStopped() {
  // The statistics are kept even when no script is running, hence the place before the running_
  // test. currentActivity_ must still be valid here to pick the slot.
  if (currentList_) {
    KeepCurrentListIn(RunSlot(currentActivity_));
  }
  if (!running_) return;
  RemoveKeyboardHook();
  // A script that reached its end stays completed; one stopped earlier
  // never was.
  running_ = false;
  reloadFeedback_ = false;
}

void CProtocol::EndScript() {
  // Makes a late AdvanceScript return false at its range check.
  currentActivity_ = -1;
  ReleaseCurrentList();
  ClearRunState();
  // Sets the jump targets to -1, so StoreRunInSessionCopy must be called before EndScript if the
  // jumps are to be stored.
  if (Live()) ClearTransitions();
}

// The end of an activity (statistics, the repeat question, the next
// activity), and the ways a run leaves its plain order: conditional jumps,
// the window's restart, next and go-to commands, and the test activity.
#include <cmath>

#include "acquisition/AcquisitionThread.h"
#include "acquisition/CChannelSet.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "mfc/CWnd.h"
#include "scripts/CProtocol.h"
#include "scripts/CRepeatActivity.h"
#include "scripts/IScriptScreen.h"
#include "scripts/ScriptRunValues.h"
#include "datafiles/SessionEventStore.h"

namespace {

constexpr int kTextScript = 167;
constexpr int kTextNotFinished = 333;
constexpr int kTextSeedsNotSaved = 2575;
// The virtual channel settings editor's mode after the test activity.
constexpr int kVCSettingsAfterTest = 2;

// Blocks of the acquisition up to a time. A duration in single precision
// lies a rounding off the block grid; the run's end is judged by the block
// it falls in.
long long BlockAt(double time, uint32_t blockRate) {
  const double rate = blockRate ? blockRate : 16.0;
  // The small addend lifts a time just below a block border onto it: at 16 blocks a second,
  // 9.99999999 s gives 159.99999984 and counts as block 160, not 159. A block rate of 0 is taken
  // as 16.
  return static_cast<long long>(std::floor(time * rate + 1e-6));
}

// Resets the results but keeps the items, so the same list can collect a repeated activity. A null
// list is accepted.
void ClearItemValues(CStatisticItemList* list) {
  if (!list) return;
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    TStatisticItem* item = list->GetNext(pos);
    item->value = 0.0f;
    item->lastValue = 0.0f;
    item->count = 0;
  }
}

}  // namespace

// With ask false this only halts acquisition, players and instruments, as the jump functions need
// before they move. With ask true it also checks completeness, computes statistics, asks about
// repeating and starts what follows; false then means that the activity repeats or the script was
// ended as unfinished.
bool CProtocol::EndActivity(bool ask) {
  if (Live()) window_->PauseCameraRecording(false);
  acq::StopAcquisitionThread(true);
  // A live set that is not running cannot be paused, and the next
  // activity resumes only a paused one: start it (a running set stays as
  // it is) so that it waits paused.
  if (Live()) channelSet_->Start(false);
  channelSet_->Pause();
  if (SessionMode() == kScriptStoredSession) window_->StopCameraPlayers(true);
  window_->PauseMediaWindow(true);
  instrumentsStopped_ = true;
  Screen()->StopInstruments();
  Screen()->StopAllFeedback();
  window_->CancelModes();
  window_->RepaintActivityProgress();
  reloadFeedback_ = true;
  window_->SetStatusPane3(LoadLangString(kTextScript) + _T(": ") + FormatSecondsHMS(static_cast<float>(phaseStart_)));
  Screen()->ClearNewStepMark();
  if (!ask) return true;

  Screen()->UpdateConnectedChannelsWindow();
  if (Live() && !stimulusScreen_.IsEmpty() && channelSet_->hasProtocolGenerator && !SaveActivitySeeds()) {
    ShowAppMessage(OwnerHandle(), LoadLangString(kTextSeedsNotSaved), MB_ICONWARNING);
  }
  // Kept because the accept and restart calls below change currentActivity_.
  const int slot = currentActivity_;
  TProtocolActivity& activity = activities_[slot];
  const int mode = SessionMode();
  // The test activity in slot 0 and activities without a duration are not checked for
  // completeness.
  if (activity.actualDuration > 0.0 && slot > 0) {
    const double end = activity.startOffset + activity.actualDuration;
    const double now = channelSet_->GetSessionTime();
    // For an activity from 60 s lasting 30 s at 16 blocks a second, the end is block 1440. A
    // session standing at 89.9 s is in block 1438, so the script finishes as incomplete.
    if (BlockAt(now, channelSet_->blockRate) < BlockAt(end, channelSet_->blockRate)) {
      ShowAppMessage(OwnerHandle(), LoadLangString(kTextNotFinished), MB_ICONWARNING);
      FinishScript(false, false);
      return false;
    }
    // Blocks recorded past the end are left out by going back to the exact end.
    if (now > end) window_->SeekSessionTime(end);
  }
  // The statistics and the seek after them run in stored mode; the session's own mode is put back
  // before the user is asked.
  channelSet_->SetProcessingMode(acq::kModeStored);
  CStatisticItemList** slotList = RunSlot(slot);
  if (activity.continueRepeat && slot > 0) {
    if (activity.actualDuration > 0.0) ComputeActivityStatistics();
    KeepCurrentListIn(slotList);
  } else {
    FreeCurrentList();
    // The slot must not keep pointing to the list just freed.
    if (slotList) *slotList = nullptr;
  }
  window_->SeekSessionTime(activity.startOffset + activity.actualDuration);
  channelSet_->SetProcessingMode(mode);
  bool goOn = true;
  // Without continueRepeat, and for slot 0, nobody is asked and the script goes on.
  if (activity.continueRepeat && slot > 0) goOn = AskRepeatActivity(currentList_ && !currentList_->IsEmpty());
  if (slot > 0) {
    AcceptOrRepeat(activity, goOn);
  } else {
    RestartAfterTestActivity(goOn);
  }
  if (currentActivity_ < ActivityCount()) Screen()->RefreshAllInstruments();
  if (window_->ShowWhilePaused() || window_->FreezeOn()) {
    const bool frozen = window_->FreezeOn();
    window_->LeavePausedDisplay(false);
    if (frozen) {
      Screen()->ResumeInstruments();
      window_->ResetFreeze();
    }
  }
  channelSet_->savedPosition = channelSet_->position;
  window_->SetStatusPane3(CString());
  window_->SetActivityProgressPos(0);
  // The count is compared first, because currentActivity_ may now be one past the last activity
  // and must not be used as an index then.
  if (currentActivity_ >= ActivityCount() || activities_[currentActivity_].jumpTarget >= ActivityCount()) {
    FinishScript(true, false);
  } else {
    StartActivity();
  }
  return goOn;
}

void CProtocol::AcceptOrRepeat(TProtocolActivity& activity, bool goOn) {
  if (goOn) {
    activity.accepted = 1;
    ++currentActivity_;
    ReleaseCurrentList();
    return;
  }
  // Cleared before the rewind, since RewindActivity(false) would go to the end of an accepted
  // activity instead of its start.
  activity.accepted = 0;
  RewindActivity(false);
}

// The test activity's recording is overwritten by what follows it: the run
// goes back to session time 0 either way.
void CProtocol::RestartAfterTestActivity(bool goOn) {
  if (goOn) {
    currentActivity_ = 1;
    ReleaseCurrentList();
    window_->CalculateThresholds(*this);
    window_->EditVirtChannelSettings(kVCSettingsAfterTest, window_->Window());
  } else {
    ClearItemValues(currentList_);
  }
  phaseStart_ = 0.0;
  window_->SeekSessionTime(0.0);
  // Slot 0 stays unaccepted, so a later rewind that reaches it goes to its start.
  activities_[0].accepted = 0;
}

// Returns true to go on. IDOK means repeat in both dialogs; any other answer continues the script.
bool CProtocol::AskRepeatActivity(bool haveStatistics) {
  INT_PTR answer;
  if (haveStatistics) {
    answer = window_->ShowActivityStatistics(currentActivity_);
  } else {
    CRepeatActivity dialog(window_->Window(), window_);
    answer = dialog.DoModal();
  }
  return answer != IDOK;
}

// Goes back to the nearest activity that was started or accepted, at the latest slot 0, and drops
// the events recorded from there on. If slots 4 and 3 were never begun and slot 2 was accepted,
// from 60 s for 30 s, the run stands at 90 s, or at 60 s with toStart.
bool CProtocol::RewindActivity(bool toStart) {
  ClearItemValues(currentList_);
  int slot = currentActivity_;
  while (slot > 0 && !activities_[slot].accepted && !activities_[slot].started) --slot;
  currentActivity_ = static_cast<int16_t>(slot);
  const TProtocolActivity& activity = activities_[slot];
  const double t = !activity.accepted || toStart ? activity.startOffset : activity.startOffset + activity.actualDuration;
  phaseStart_ = t;
  if (window_) {
    window_->SeekSessionTime(t);
    if (!Live()) window_->SyncCameraVideos(t);
    if (Live()) {
      window_->SeekCameraPlayers(t);
      // Only a live run records over this stretch again, so only there are its synchronisation
      // entries removed.
      RemoveAVSyncEntriesFrom(t);
    }
  }
  RemoveSessionEventsFrom(t);
  return true;
}

// A negative offset takes the target from the current step; otherwise the offset counts from the
// current activity, so 1 from activity 2 leads to 3, or to the end if there are only three
// activities (0 to 2).
bool CProtocol::JumpToActivity(int offset) {
  EndActivity(false);
  const int from = currentActivity_;
  int target;
  if (offset < 0) {
    const TProtocolStep* step = CurrentStepEntry();
    target = step ? step->jumpTo : kJumpToEnd;
  } else {
    window_->SetActivityProgressPos(0);
    target = from + offset;
    if (target >= ActivityCount()) target = kJumpToEnd;
  }
  // A jump-to activity that names no slot of this script ends it.
  if (target < 0 || (target >= ActivityCount() && target != kJumpToEnd)) target = kJumpToEnd;
  FreeCurrentList();
  // Emptied before the jump, because JumpBack takes its lists from the slots and would pick up the
  // freed one.
  if (CStatisticItemList** slot = RunSlot(from)) *slot = nullptr;
  // A jump to the same activity takes the forward way: it rewinds to the start and marks nothing
  // as skipped.
  if (target < from) {
    JumpBack(from, target);
  } else {
    JumpForward(from, target);
  }
  Screen()->RefreshAllInstruments();
  if (target == kJumpToEnd) {
    FinishScript(phaseStart_ > 0.0, true);
    return true;
  }
  return StartActivity();
}

void CProtocol::JumpBack(int from, int target) {
  // From the last activity down, each one's list becomes the current one so that RewindActivity
  // clears it, and the session time ends at the earliest start. The start offsets are needed here,
  // so they are reset only in the last loop.
  for (int j = from; j >= target; --j) {
    currentActivity_ = static_cast<int16_t>(j);
    activities_[j].accepted = 0;
    CStatisticItemList** slot = RunSlot(j);
    ReleaseCurrentList();
    currentList_ = slot ? *slot : nullptr;
    RewindActivity(true);
  }
  // Set again because the rewind may have moved further back, past activities never started.
  currentActivity_ = static_cast<int16_t>(target);
  // The target may lie inside an earlier forward jump, which must now end at it. After a jump from
  // 2 to 6, going back to 4 changes activity 2's jumpTarget from 6 to 4, so that GoToActivity
  // still adds up the right durations.
  if (activities_[target].skipped) {
    for (int j = target; j >= 1; --j) {
      TProtocolActivity& entry = activities_[j];
      if (!entry.skipped || entry.jumpTarget <= 0) continue;
      if (j < target) entry.jumpTarget = static_cast<int16_t>(target);
      break;
    }
  }
  for (int j = target; j <= from; ++j) {
    TProtocolActivity& entry = activities_[j];
    entry.started = entry.accepted = entry.skipped = 0;
    entry.startOffset = 0.0;
    // -1 stands for no jump.
    entry.jumpTarget = -1;
  }
}

void CProtocol::JumpForward(int from, int target) {
  RewindActivity(true);
  if (target == kJumpToEnd) {
    // One past the last slot, so the loop below marks everything up to the end.
    currentActivity_ = static_cast<int16_t>(ActivityCount());
  } else {
    CStatisticItemList** slot = RunSlot(target);
    ReleaseCurrentList();
    currentList_ = slot ? *slot : nullptr;
    currentActivity_ = static_cast<int16_t>(target);
  }
  activities_[from].jumpTarget = static_cast<int16_t>(target);
  // The activity left is marked too: a jump from 2 to 5 marks 2, 3 and 4.
  for (int j = from; j < currentActivity_; ++j) activities_[j].skipped = 1;
}

void CProtocol::GoToActivity(int slot) {
  ScriptRunValues& values = TheScriptRunValues();
  if (values.keyContinue || waitingForCondition_) {
    if (Live()) {
      acq::StopAcquisitionThread(true);
      channelSet_->Pause();
    }
    // While this is set, the keyboard hook accepts no key for the script.
    values.keyContinue = false;
  }
  window_->SetInstructionStepMark(instructionStep_);
  phaseStart_ = 0.0;
  for (int j = 0; j < slot && j < ActivityCount();) {
    const TProtocolActivity& entry = activities_[j];
    // Skipped activities add no time. On the way to slot 5 with a jump from 2 to 4, the durations
    // of 0, 1 and 4 are added. Only a forward target is followed, which keeps the loop moving
    // towards its end.
    if (entry.skipped && entry.jumpTarget > entry.activity) {
      j = entry.jumpTarget;
      continue;
    }
    phaseStart_ += entry.actualDuration;
    ++j;
  }
  // Called after the sum, as it shows phaseStart_ in the status line.
  EndActivity(false);
  FreeCurrentList();
  window_->SeekSessionTime(phaseStart_);
  window_->SetCurrentTimes(phaseStart_);
  Screen()->RefreshAllInstruments();
  window_->ResetDisplay();
  currentActivity_ = static_cast<int16_t>(slot);
  window_->SetActivityProgressPos(0);
  Screen()->ResumeInstruments();
  running_ = StartActivity();
  window_->SyncCameraVideos(phaseStart_);
  if (!instructionStep_) window_->SetVideoPosition(phaseStart_, false);
}

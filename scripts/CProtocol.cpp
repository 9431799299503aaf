/*
 * Keeps a script's tables and run position and settles who frees the statistics list in use. With
 * a window, the slots come from the window's run table; without one, they come from the reader's
 * table and the session counts as stored. A list marked as owned is freed on release, until
 * KeepCurrentListIn hands it to a slot. Clearing the run state, which both constructors do, also
 * makes the object the current protocol in values shared by all instances.
 */
#include "scripts/CProtocol.h"

#include "acquisition/CChannelSet.h"
#include "mfc/CWnd.h"
#include "scripts/IScriptScreen.h"
#include "scripts/ScriptRunValues.h"

ScriptRunValues& TheScriptRunValues() {
  static ScriptRunValues values;
  return values;
}

const CString& GetScriptChannelSetName() { return TheScriptRunValues().channelSetName; }

CProtocol::CProtocol(TStatisticItemLists* lists) : readerLists_(lists) { ClearRunState(); }

CProtocol::CProtocol(IScriptWindow* window) : window_(window) {
  if (window_) {
    CWnd* wnd = window_->Window();
    windowHandle_ = wnd ? wnd->GetSafeHwnd() : nullptr;
    channelSet_ = window_->ChannelSet();
    runLists_ = &window_->StatisticLists();
  }
  ClearRunState();
}

CProtocol::~CProtocol() {
  ReleaseCurrentList();
  Reset();
  // Another object may have registered itself since, and its entry must survive this one's end.
  if (TheScriptRunValues().currentProtocol == this) TheScriptRunValues().currentProtocol = nullptr;
}

void CProtocol::Reset() {
  // The order table holds bare pointers to activities, so it is emptied before they are destroyed.
  activityOrder_.clear();
  phases_.clear();
  steps_.clear();
  activities_.clear();
  shownScreen_.Empty();
  instructionStep_ = false;
  reloadFeedback_ = false;
}

void CProtocol::ClearRunState() {
  running_ = false;
  completed_ = false;
  reloadFeedback_ = false;
  currentActivity_ = -1;
  currentCycle_ = 0;
  currentStep_ = 0;
  currentPhase_ = 0;
  ReleaseCurrentList();
  phaseStart_ = 0.0;
  TheScriptRunValues().currentProtocol = this;
  if (!window_) return;
  window_->SetInstructionStepMark(false);
  window_->CloseCameraPlayers();
}

// Returns the index in steps_ of the first match, or -1; callers must check it before indexing.
int CProtocol::FindStep(int activity, int step) const {
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (steps_[i].activity == activity && steps_[i].step == step) return static_cast<int>(i);
  }
  return -1;
}

int CProtocol::FindPhase(int activity, int step, int phase) const {
  for (size_t i = 0; i < phases_.size(); ++i) {
    const TProtocolPhase& p = phases_[i];
    if (p.activity == activity && p.step == step && p.phase == phase) return static_cast<int>(i);
  }
  return -1;
}

bool CProtocol::Live() const { return SessionMode() == kScriptLive; }

int CProtocol::SessionMode() const { return window_ ? window_->SessionMode() : kScriptStoredSession; }

HWND CProtocol::OwnerHandle() const { return windowHandle_; }

IScriptScreen* CProtocol::Screen() const { return window_ ? &window_->Screen() : nullptr; }

CStatisticItemList** CProtocol::RunSlot(int slot) const {
  if (runLists_) return slot >= 0 && slot < kRunStatisticSlotCount ? &(*runLists_)[slot] : nullptr;
  return ReaderSlot(slot);
}

CStatisticItemList** CProtocol::ReaderSlot(int activity) const {
  if (!readerLists_ || activity < 1 || activity > kStatisticSlotCount) return nullptr;
  return &(*readerLists_)[activity - 1];
}

void CProtocol::FreeCurrentList() {
  if (!currentList_) return;
  // The list may sit in a slot already: that slot must not keep a freed list.
  for (int slot = 0; slot < kRunStatisticSlotCount; ++slot) {
    CStatisticItemList** at = RunSlot(slot);
    // RunSlot gives null for slots outside the reader's table, such as slot 0, hence the check
    // before reading.
    if (at && *at == currentList_) *at = nullptr;
  }
  DeleteStatisticItemList(currentList_);
  delete currentList_;
  currentList_ = nullptr;
  currentListOwned_ = false;
}

// The run lets go of its current list: one kept in a slot belongs to the
// slot's owner, one the run built and kept nowhere is freed.
void CProtocol::ReleaseCurrentList() {
  if (currentListOwned_) FreeCurrentList();
  currentList_ = nullptr;
}

void CProtocol::KeepCurrentListIn(CStatisticItemList** slot) {
  // Without a slot the run stays the owner, so the list is still freed on release.
  if (!slot) return;
  *slot = currentList_;
  currentListOwned_ = false;
}

// The pointer leads into steps_ and is valid only until that table changes; an index of -1 gives
// null.
TProtocolStep* CProtocol::CurrentStepEntry() {
  if (currentStepIndex_ < 0 || currentStepIndex_ >= StepCount()) return nullptr;
  return &steps_[currentStepIndex_];
}

const TProtocolStep* CProtocol::CurrentStepEntry() const {
  return const_cast<CProtocol*>(this)->CurrentStepEntry();
}

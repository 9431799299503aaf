// Read-only answers over a loaded script for the session window, the
// exports and the constants calculation. A counted activity is one that is
// not skipped and is not slot 0; a timed one is counted and lasts.
#include "acquisition/CChannelSet.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/CADORecordset.h"
#include "scripts/CProtocol.h"

namespace {

bool Counted(const TProtocolActivity& a) { return !a.skipped && a.activity != 0; }
bool Timed(const TProtocolActivity& a) { return Counted(a) && a.actualDuration != 0.0; }

}  // namespace

int CProtocol::CountActivities() const {
  int count = 0;
  // The bool adds 1 or 0 to the count.
  for (const TProtocolActivity* entry : activityOrder_) count += Counted(*entry);
  return count;
}

int CProtocol::CountTimedActivities() const {
  int count = 0;
  for (const TProtocolActivity* entry : activityOrder_) count += Timed(*entry);
  return count;
}

// The index starts at 0 and runs over counted activities only, since the short circuit leaves it
// untouched for the others. With activities 0, 1 (skipped), 2 and 3, index 1 yields activity 3.
// When the index is out of range, info is left unchanged, so the caller should fill it beforehand.
void CProtocol::GetActivityInfo(ScriptActivityInfo& info, int index) const {
  for (const TProtocolActivity* entry : activityOrder_) {
    if (!Counted(*entry) || index-- != 0) continue;
    info = {entry->activity, entry->startOffset, entry->stepCount, entry->cycleCount};
    return;
  }
}

bool CProtocol::GetStepOfActivity(ScriptStepInfo& info, int activity, int index) const {
  const int first = FindStep(activity, 1);
  // The loader stores steps sorted by activity and step, so an activity's steps lie side by side
  // from its first one. The check on the activity below catches an index that runs into the next:
  // with 3 steps, index 3 returns false.
  if (first < 0 || index < 0 || first + index >= StepCount()) return false;
  const TProtocolStep& step = steps_[first + index];
  if (step.activity != activity) return false;
  info = {step.step, step.actualDuration, step.screenType};
  return true;
}

double CProtocol::GetActivityDurationAt(double time) const {
  for (const TProtocolActivity* entry : activityOrder_) {
    // Both ends belong to the span, so at a shared boundary the earlier activity answers.
    if (Counted(*entry) && entry->startOffset <= time && time <= entry->startOffset + entry->actualDuration) {
      return entry->actualDuration;
    }
  }
  return 0.0;
}

int CProtocol::GetActivityNumberAt(double time) const {
  for (const TProtocolActivity* entry : activityOrder_) {
    // The end is left out here: with spans 0 to 60 and 60 to 90, time 60 belongs to the second
    // activity. The 0 returned for no match cannot be mistaken for an activity, because slot 0 is
    // not counted.
    if (Counted(*entry) && entry->startOffset <= time && time < entry->startOffset + entry->actualDuration) {
      return entry->activity;
    }
  }
  return 0;
}

// The ordinal is the number of timed activities passed before the match, the same index that
// GetActivitySpan takes. Without a match it equals CountTimedActivities, which tells the returned
// 0.0 apart from a first activity starting at 0.
double CProtocol::GetActivityStartAt(double time, int& ordinal) const {
  ordinal = 0;
  for (const TProtocolActivity* entry : activityOrder_) {
    if (!Timed(*entry)) continue;
    if (entry->startOffset <= time && time < entry->startOffset + entry->actualDuration) return entry->startOffset;
    ++ordinal;
  }
  return 0.0;
}

// On false, duration and start keep the values the caller gave them.
bool CProtocol::GetActivitySpan(int index, double& duration, double& start) const {
  for (const TProtocolActivity* entry : activityOrder_) {
    if (!Timed(*entry) || index-- != 0) continue;
    duration = entry->actualDuration;
    start = entry->startOffset;
    return true;
  }
  return false;
}

bool CProtocol::GetNextActivityDescription(CString& text, int& slot) const {
  // The search includes the given slot, so a caller that wants the following activity has to pass
  // the last result plus one. A negative slot starts at 0, and slot 0 itself can answer when it
  // has a duration.
  for (int s = slot < 0 ? 0 : slot; s < ActivityCount(); ++s) {
    const TProtocolActivity& entry = activities_[s];
    if (entry.skipped || entry.actualDuration == 0.0) continue;
    text = entry.description;
    slot = s;
    return true;
  }
  return false;
}

std::vector<CString> CProtocol::GetScriptScreenNames() const {
  std::vector<CString> names;
  CADODatabase database;
  if (!OpenDataFile(database, WorkingProtocolPath())) {
    ShowAppMessage(nullptr, LoadLangString(kTextCannotOpen) + _T("\\Protocol.dat"), MB_ICONWARNING);
    return names;
  }
  CString query = SessionMode() != kScriptLive
                      ? _T("SELECT ScreenName FROM StepDurations WHERE ActivityNumber > 0 and StepType <> 1")
                      : _T("SELECT ScreenName FROM StepDurations WHERE StepType <> 1");
  // UNION drops duplicates, so a screen used by several steps or prompts is listed once.
  query += _T(" \t\t\t\t\tUNION SELECT ScreenName FROM PromptDurations");
  CADORecordset screens(&database);
  try {
    screens.Open(CADORecordset::openQuery, query, true);
    if (screens.IsBOF() && screens.IsEOF()) return names;
    for (screens.MoveFirst(); !screens.IsEOF(); screens.MoveNext()) {
      CString name;
      screens.GetFieldTextAt(0, name);
      names.push_back(name);
    }
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(OwnerHandle(), _T("Protocol.dat"));
    // A failure midway discards the names read so far, so the caller gets the whole list or an
    // empty one.
    names.clear();
  }
  return names;
}

// A channel without a current value answers 0: the constants calculation
// asks only for a virtual channel it has just set.
float CProtocol::GetChannelCurrentValue(int channel) {
  float value = 0.0f;
  if (channelSet_) channelSet_->GetCurrentValue(channel, value, 0, 0);
  return value;
}

void CProtocol::SetVirtChannelConstant(int channel, float value) {
  // The lookup limits this to virtual channels; for another number, or without a channel set,
  // nothing happens.
  if (channelSet_ && channelSet_->FindVirtChannel(channel)) channelSet_->SetChannelValue(channel, value);
}

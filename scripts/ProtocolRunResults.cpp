// What a live run did that a review must do again: the jumps (Transition
// rows), the shortened durations of early-ending steps and their
// activities, and the seeds of the evoked-potential stimulation.
#include "acquisition/CChannelSet.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ScriptRecords.h"
#include "scripts/CProtocol.h"
#include "scripts/ScriptFileHelpers.h"
#include "scripts/ScriptRunValues.h"
#include "datafiles/SessionEventFiles.h"

namespace {

constexpr int kTextOtherStimulusScreen = 319;

CString SessionFolderPath() {
  return g_strDataRoot + _T("\\Clients") + ClientFolderName(g_nCurrentClientID) +
         SessionFolderName(g_nCurrentSessionID);
}

// SaveActivitySeeds writes to this working file, while RestoreActivitySeeds reads Settings.dat in
// the session folder, so a review sees only the seeds that have reached that copy.
CString WorkingSettingsPath() { return g_strDataRoot + _T("\\SettingsTemp.dat"); }

void ReportCannotOpen(HWND owner, const CString& name) {
  ShowAppMessage(owner, LoadLangString(kTextCannotOpen) + name, MB_ICONWARNING);
}

// Puts the seed into a virtual channel's settings (their InputMin is what
// the stimulus generator seeds from on stored data).
void StoreSeed(CChannelSet* set, int channel, int32_t seed) {
  if (!set) return;
  CVirtChannel* virt = set->FindVirtChannel(channel);
  // The settings are read whole before they are stored back, so InputMin is the one value that
  // changes. A null set, an unknown channel or a failed read changes nothing.
  TVirtChannelSettings settings{};
  if (!virt || !virt->GetSettings(settings)) return;
  // Saving and restoring both go through this cast, so one seed gives the same InputMin either
  // way. A float holds every whole number exactly only up to 16,777,216.
  settings.InputMin = static_cast<float>(seed);
  set->StoreVirtChannelSettings(channel, settings);
}

}  // namespace

// Forgets jumps both in the working protocol file and in memory. Live runs call it from
// StartScript and EndScript. If the file or table does not open, the jump targets in memory stay
// as they were.
bool CProtocol::ClearTransitions() {
  CADODatabase database;
  if (!OpenDataFile(database, WorkingProtocolPath())) {
    ReportCannotOpen(OwnerHandle(), _T("Protocol.dat"));
    return false;
  }
  CRecTransition transitions(&database);
  if (!CADORecordset::OpenTableChecked(&transitions, false)) return false;
  for (TProtocolActivity& entry : activities_) {
    // Targets of 0 or below already mean no jump and are left alone. The skipped flags are not
    // touched here.
    if (entry.jumpTarget > 0) entry.jumpTarget = -1;
  }
  if (HasRows(transitions)) {
    // Each pass returns to the first remaining row instead of stepping on from the deleted one,
    // until the table is empty.
    for (transitions.MoveFirst(); !transitions.IsEOF(); transitions.MoveFirst()) transitions.Delete();
  }
  return true;
}

void CProtocol::ApplyStoredTransitions() {
  const CString path = SessionFolderPath() + _T("\\Protocol.dat");
  if (!ApplyTransitionsFrom(path)) ShowAppMessage(nullptr, LoadLangString(kTextCannotOpen) + path, MB_ICONWARNING);
}

// Returns false only when the file does not open. A Transition table that does not open counts as
// nothing to apply, and the start offsets then stay unchanged too.
bool CProtocol::ApplyTransitionsFrom(const CString& path) {
  CADODatabase database;
  if (!OpenDataFile(database, path)) return false;
  CRecTransition transitions(&database);
  if (!CADORecordset::OpenTableChecked(&transitions, true)) return true;
  const int count = ActivityCount();
  if (HasRows(transitions)) {
    for (transitions.MoveFirst(); !transitions.IsEOF(); transitions.MoveNext()) {
      // A row naming no activity of this script, or a target before its own
      // activity, cannot come from a run of it: it is passed over.
      const int from = transitions.Activity;
      const int to = transitions.JumpedTo;
      // With five activities, Activity must be 1 to 4 and JumpedTo 1 to 4 or kJumpToEnd. Activity
      // 0 can neither jump nor be a target.
      if (from < 1 || from >= count || (to != kJumpToEnd && (to <= 0 || to >= count))) continue;
      activities_[from].jumpTarget = static_cast<int16_t>(to);
    }
  }
  // Needed even when no row was found, because it also recomputes the start offsets from the
  // actual durations.
  MarkJumpedActivities();
  return true;
}

// Lays the activities end to end in activityOrder_, leaving out what a jump passed over. Example:
// activities 0 and 1 last 10 and 20 s and activity 2 jumps to 4. Slots 2 and 3 become skipped,
// activity 2 gets offset 30 but adds no time, and activity 4 also starts at 30.
void CProtocol::MarkJumpedActivities() {
  const int count = ActivityCount();
  double sum = 0.0;
  for (TProtocolActivity* entry : activityOrder_) {
    if (entry->jumpTarget > 0) {
      // A jump to the end becomes the activity count, so the jumping activity and all slots after
      // it are skipped.
      const int target = entry->jumpTarget >= kJumpToEnd ? count : entry->jumpTarget;
      for (int slot = entry->activity; slot < target && slot < count; ++slot) activities_[slot].skipped = 1;
      entry->startOffset = sum;
    } else if (!entry->skipped) {
      entry->startOffset = sum;
      sum += entry->actualDuration;
    }
  }
}

bool CProtocol::StoreRunInSessionCopy() {
  CADODatabase database;
  if (!OpenDataFile(database, SessionFolderPath() + _T("\\Protocol.dat"))) {
    ReportCannotOpen(OwnerHandle(), _T("Protocol.dat"));
    return false;
  }
  CRecTransition transitions(&database);
  CRecProtocolInfo info(&database);
  CRecStepDurations steps(&database);
  CRecActivityCycles cycles(&database);
  try {
    // The four tables are opened before the first row is written, so a file that lacks one of them
    // fails while still unchanged.
    transitions.OpenTable(CADORecordset::openTable, false);
    info.OpenTable(CADORecordset::openTable, false);
    steps.OpenTable(CADORecordset::openTable, false);
    cycles.OpenTable(CADORecordset::openTable, false);
    for (const TProtocolActivity* entry : activityOrder_) {
      // This comes before the skip test below, so the jump of a skipped activity is still
      // recorded. A target equal to the activity itself is not written as a jump.
      if (entry->jumpTarget > 0 && entry->jumpTarget != entry->activity) {
        transitions.AddNew();
        transitions.Activity = static_cast<short>(entry->activity);
        transitions.JumpedTo = entry->jumpTarget;
        transitions.Update();
      }
      if (entry->activity == 0 || entry->skipped) continue;
      StoreActivityDurations(*entry, cycles, steps);
    }
    // The info table is used as a single row: the first one is overwritten if present, so storing
    // again adds no second row.
    if (HasRows(info)) {
      info.MoveFirst();
      info.Edit();
    } else {
      info.AddNew();
    }
    info.SessionID = g_nCurrentSessionID;
    info.Duration = static_cast<float>(SessionLength);
    info.Update();
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(OwnerHandle(), _T("Protocol.dat"));
    return false;
  }
  return true;
}

// The casts below are unchecked: the caller must pass a CRecActivityCycles first and a
// CRecStepDurations second, both open for writing. Only rows that exist are changed; an activity
// or step without a row is passed over.
void CProtocol::StoreActivityDurations(const TProtocolActivity& entry, CADORecordset& cycles,
                                       CADORecordset& steps) {
  auto& cycleRow = static_cast<CRecActivityCycles&>(cycles);
  auto& stepRow = static_cast<CRecStepDurations&>(steps);
  CString filter;
  filter.Format(_T("ActivityNumber = %d"), entry.activity);
  if (cycleRow.Find(filter)) {
    cycleRow.Edit();
    cycleRow.ActivityDuration = static_cast<float>(entry.actualDuration);
    cycleRow.Update();
  }
  for (int number = 1; number <= entry.stepCount; ++number) {
    const int index = FindStep(entry.activity, number);
    // Steps that cannot end early keep the duration already in the file.
    if (index < 0 || !steps_[index].earlyEnding) continue;
    filter.Format(_T("ActivityNumber = %d AND StepNumber = %d"), entry.activity, number);
    if (!stepRow.Find(filter)) continue;
    stepRow.Edit();
    stepRow.StepDuration = static_cast<float>(steps_[index].actualDuration);
    stepRow.Update();
  }
}

bool CProtocol::SaveActivitySeeds() {
  CADODatabase database;
  if (!OpenDataFile(database, WorkingSettingsPath())) {
    ReportCannotOpen(OwnerHandle(), _T("SettingsTemp.dat"));
    return false;
  }
  const int activity = currentActivity_;
  // Without a window both channel and seed are 0, and the rows are still written.
  const int channel = window_ ? window_->SeededVirtChannel() : 0;
  CRecVCSeeds vcSeeds(&database);
  CRecScreenSeeds screenSeeds(&database);
  try {
    CString query;
    query.Format(_T("SELECT * FROM VCSeeds WHERE ActivityNumber = %d AND VChannelNumber = %d"), activity, channel);
    vcSeeds.Open(CADORecordset::openQuery, query, false);
    query.Format(_T("SELECT * FROM ScreenSeeds WHERE ActivityNumber = %d"), activity);
    screenSeeds.Open(CADORecordset::openQuery, query, false);
    const int32_t seed = window_ ? window_->GetVirtChannelSeed(channel) : 0;
    // The running channel set gets the seed before the file does, so it holds it even if a write
    // below throws.
    StoreSeed(channelSet_, channel, seed);
    // An existing row for this activity and channel is overwritten, so running an activity again
    // replaces its seed instead of adding another.
    HasRows(vcSeeds) ? (vcSeeds.MoveFirst(), vcSeeds.Edit()) : void(vcSeeds.AddNew());
    vcSeeds.ActivityNumber = static_cast<short>(activity);
    vcSeeds.VChannelNumber = static_cast<short>(channel);
    vcSeeds.Seed = seed;
    vcSeeds.Update();
    HasRows(screenSeeds) ? (screenSeeds.MoveFirst(), screenSeeds.Edit()) : void(screenSeeds.AddNew());
    screenSeeds.Seed = TheScriptRunValues().stimulusScreenSeed;
    screenSeeds.ActivityNumber = static_cast<short>(activity);
    // RestoreActivitySeeds compares this name with the current stimulus screen before it accepts
    // the seed.
    screenSeeds.ScreenFileName = stimulusScreen_;
    screenSeeds.Update();
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(OwnerHandle(), _T("Settings.dat"));
    return false;
  }
  return true;
}

// Needs currentActivity_ and stimulusScreen_ to be set, so StartActivity calls FindStimulusScreen
// first. It returns false only when the file or its tables cannot be read; a screen that does not
// match gives a warning, and the activity still starts.
bool CProtocol::RestoreActivitySeeds() {
  const CString path = SessionFolderPath() + _T("\\Settings.dat");
  CADODatabase database;
  if (!OpenDataFile(database, path)) {
    ReportCannotOpen(OwnerHandle(), path);
    return false;
  }
  const int activity = currentActivity_;
  CRecVCSeeds vcSeeds(&database);
  CRecScreenSeeds screenSeeds(&database);
  try {
    CString query;
    query.Format(_T("SELECT * FROM VCSeeds WHERE ActivityNumber = %d ORDER BY VChannelNumber ASC "), activity);
    vcSeeds.Open(CADORecordset::openQuery, query, true);
    if (!stimulusScreen_.IsEmpty()) {
      query.Format(_T("SELECT * FROM ScreenSeeds WHERE ActivityNumber = %d"), activity);
      screenSeeds.Open(CADORecordset::openQuery, query, true);
    }
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(OwnerHandle(), _T("Settings.dat"));
    return false;
  }
  if (HasRows(vcSeeds)) {
    for (vcSeeds.MoveFirst(); !vcSeeds.IsEOF(); vcSeeds.MoveNext()) StoreSeed(channelSet_, vcSeeds.VChannelNumber, vcSeeds.Seed);
  }
  // The empty-name test must come first: without a stimulus screen the ScreenSeeds query was never
  // opened. With no row, or more than one, stimulusScreenSeed keeps its value.
  if (stimulusScreen_.IsEmpty() || screenSeeds.GetRecordCount() != 1) return true;
  screenSeeds.MoveFirst();
  if (stimulusScreen_.CompareNoCase(screenSeeds.ScreenFileName) != 0) {
    TheScriptRunValues().stimulusScreenSeed = 0;
    ShowAppMessage(OwnerHandle(),
                   LoadLangString(kTextOtherStimulusScreen) + _T("\n") + LoadLangString(kTextScreen) + _T(": ") +
                       CString(screenSeeds.ScreenFileName),
                   MB_ICONWARNING);
  } else {
    TheScriptRunValues().stimulusScreenSeed = screenSeeds.Seed;
  }
  return true;
}

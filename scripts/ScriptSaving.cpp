/*
 * Builds the saved script in a temporary file beside the target and moves it into place as the
 * last file operation. SaveScriptFromWorkingCopy copies the current script, WriteTables edits that
 * copy row by row from the working copy's tables, and then the file is compacted, given its
 * trailer and renamed. The TScriptFileInfo filled while the protocol row is edited carries the new
 * values to the trailer. The order matters: both databases are out of scope before the file is
 * handled by path again, and the program's current script name changes only after the move.
 */
#include "scripts/ScriptSaving.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TextNumbers.h"
#include "db/DatabaseMaintenance.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "mfc/COleDateTime.h"
#include "scripts/ScriptFileHelpers.h"
#include "win32/FileApi.h"

namespace {

constexpr int kTextActivityMismatch = 736;
constexpr int kTextStepMismatch = 732;
constexpr int kTextPhaseMismatch = 781;
constexpr int kScriptCompactionKind = 4;

// The save's own file beside the target, removed unless it was put in place.
class CSaveFile {
 public:
  // The same folder as the target, so that placing the file is a rename within one volume.
  explicit CSaveFile(const CString& target) : m_strPath(target + _T(".saving")) {}
  ~CSaveFile() {
    // Runs on every early return of the save, so a failed attempt leaves no half-written file
    // behind.
    if (!m_bPlaced) DeleteFile(m_strPath);
  }
  CSaveFile(const CSaveFile&) = delete;
  CSaveFile& operator=(const CSaveFile&) = delete;
  const CString& Path() const { return m_strPath; }
  bool PlaceAs(const CString& target) {
    // The result is kept because a failed move must still let the destructor delete the file.
    m_bPlaced = MoveFileEx(m_strPath, target, MOVEFILE_REPLACE_EXISTING) != FALSE;
    return m_bPlaced;
  }

 private:
  CString m_strPath;
  bool m_bPlaced = false;
};

// Each row of the working copy's table given to write(row) after the
// script's row found with the criteria of the row; false after the
// mismatch text when one has no counterpart.
template <class Source, class Criteria, class Write>
bool WriteRows(Source& source, CADORecordset& target, int mismatchText, HWND owner, Criteria criteria, Write write) {
  return ForEachRow(source, [&] {
    // The criteria are built anew for each row, from the fields the source holds at that moment.
    if (!target.Find(criteria())) {
      ShowSessionWarning(owner, mismatchText);
      return false;
    }
    target.Edit();
    write();
    target.Update();
    return true;
  });
}

bool WriteTables(CADODatabase& script, CADODatabase& copy, const CString& fileName, float totalDuration,
                 TScriptFileInfo& info, HWND owner) {
  CRecProtocol protocol(&script, true);
  CRecActivity activities(&script);
  CRecStep steps(&script);
  CRecPrompt prompts(&script);
  CRecActivityCycles cycles(&copy);
  CRecStepDurations stepDurations(&copy);
  CRecPromptDurations promptDurations(&copy);
  if (!OpenRecordTables({&protocol, &activities, &steps, &prompts}, false)) {
    ReportOutdatedDataFile(owner, ScriptPath(Program().m_strCurrentScriptFile));
    return false;
  }
  if (!OpenRecordTables({&cycles, &stepDurations, &promptDurations}, true)) {
    ReportOutdatedDataFile(owner, _T("Protocol.dat"));
    return false;
  }
  if (protocol.GetRecordCount() == 0) return false;
  protocol.MoveFirst();
  protocol.Edit();
  protocol.Description = SavedScriptDescription(fileName);
  protocol.Duration = totalDuration;
  protocol.DateModified = COleDateTime::GetCurrentTime();
  // Taken after the three assignments, so that the trailer gets the new description, duration and
  // date.
  info.FromRecord(protocol);
  protocol.Update();
  // One string serves the three criteria lambdas; each call overwrites it for its current row.
  CString criteria;
  // The tables are written in turn and the first mismatch ends the chain. Rows written before it
  // stay in the temporary file, which is then deleted, so the target never sees a partial update.
  return WriteRows(
             cycles, activities, kTextActivityMismatch, owner,
             [&] {
               criteria.Format(_T("ActivityNumber = %d"), int(cycles.ActivityNumber));
               return criteria;
             },
             [&] {
               activities.Duration = cycles.ActivityDuration;
               activities.NumberOfCycles = cycles.NumberOfCycles;
               // 900 seconds in 3 cycles are stored as 300; with no cycles the whole activity
               // duration stands, which avoids a division by zero.
               activities.CycleDuration =
                   cycles.NumberOfCycles > 0 ? cycles.ActivityDuration / cycles.NumberOfCycles : cycles.ActivityDuration;
             }) &&
         WriteRows(
             stepDurations, steps, kTextStepMismatch, owner,
             [&] {
               criteria.Format(_T("ActivityNumber = %d And StepNumber = %d"), int(stepDurations.ActivityNumber),
                               int(stepDurations.StepNumber));
               return criteria;
             },
             [&] {
               steps.Duration = stepDurations.StepDuration;
               steps.InstrumentScreen = stepDurations.ScreenName;
               steps.ConditionalStep = stepDurations.ConditionalStep;
               steps.Threshold1 = stepDurations.Threshold1;
               steps.Threshold2 = stepDurations.Threshold2;
               steps.Threshold3 = stepDurations.Threshold3;
             }) &&
         WriteRows(
             promptDurations, prompts, kTextPhaseMismatch, owner,
             [&] {
               criteria.Format(_T("ActivityNumber = %d And StepNumber = %d And PromptNumber = %d"),
                               int(promptDurations.ActivityNumber), int(promptDurations.StepNumber),
                               int(promptDurations.PromptNumber));
               return criteria;
             },
             [&] {
               prompts.Duration = promptDurations.PromptDuration;
               prompts.InstrumentScreen = promptDurations.ScreenName;
             });
}

}  // namespace

CString SavedScriptDescription(const CString& fileName) {
  const CString name = fileName.Left(fileName.GetLength() - 4);
  // Both branches end at 50 characters at most: a name of 54 loses its last 4, one of 55 is cut to
  // its first 50.
  return fileName.GetLength() > 54 ? fileName.Left(50) : name;
}

bool SaveScriptFromWorkingCopy(const CString& fileName, float totalDuration, HWND owner) {
  const CString target = ScriptPath(fileName);
  // Declared ahead of the databases, so that on an early return they are destroyed first and the
  // file is no longer open when it is deleted.
  CSaveFile saving(target);
  // FALSE lets the copy overwrite a temporary file that an interrupted save left under this name.
  if (!CopyFile(ScriptPath(Program().m_strCurrentScriptFile), saving.Path(), FALSE)) {
    ShowSessionWarning(owner, kTextCannotCreate);
    return false;
  }
  // Lives outside the block below because the trailer is written after the databases have gone.
  TScriptFileInfo info;
  {
    CADODatabase script;
    if (!OpenDataFile(script, saving.Path())) {
      ShowSessionWarningWithName(owner, kTextCannotOpen, fileName);
      return false;
    }
    CADODatabase copy;
    if (!OpenDataFile(copy, g_strDataRoot + _T("\\Protocol.dat"))) {
      ShowSessionWarningWithName(owner, kTextCannotOpen, _T("\\Protocol.dat"));
      return false;
    }
    try {
      if (!WriteTables(script, copy, fileName, totalDuration, info, owner)) return false;
    } catch (CADOException* e) {
      // The exception is thrown as a pointer, so the handler has to release it.
      e->Delete();
      ReportOutdatedDataFile(owner, ScriptPath(Program().m_strCurrentScriptFile));
      return false;
    }
  }
  // Read before the compaction rewrites the file, and handed on to the trailer.
  const bool jet4 = IsJet4DatabaseFile(saving.Path());
  // A failed compaction leaves the file whole, only larger: not worth a word.
  CompactDatabaseFile(saving.Path(), g_strDataRoot, kScriptCompactionKind);
  // The trailer follows the compaction, which works on the database alone, and the move is tried
  // only when the trailer was written.
  if (!WriteScriptTrailer(info, saving.Path(), jet4) || !saving.PlaceAs(target)) {
    ShowSessionWarning(owner, kTextCannotCreate);
    return false;
  }
  // Until this point the name is still the source of the copy, and a failed save has to leave it
  // alone.
  Program().m_strCurrentScriptFile = fileName;
  return true;
}

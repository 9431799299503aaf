// The marks of a script on the session timeline, rebuilt for the events
// column: the events file keeps no activity, step or prompt events, so an
// export of a script session adds them again from the script's timing
// tables in the working script copy.
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "export/CExportData.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"

namespace {

constexpr int kMarkLabelUnits = 60;
constexpr uint8_t kStepWithPrompts = 1;

void AddScriptMark(double time, int type, const CString& label) { AddSessionEvent(time, type, label.Left(kMarkLabelUnits)); }

// The running offsets of the marks: A the activity's start, S the step's
// offset in the cycle, P the prompt's offset in the step, C one cycle.
struct ScriptMarkClock {
  double activityStart = 0.0;
  double stepOffset = 0.0;
  double promptOffset = 0.0;
  double cycleLength = 0.0;
};

class ScriptMarkBuilder {
 public:
  explicit ScriptMarkBuilder(CADODatabase& script) : script_(script), activities_(&script), transitions_(&script) {}

  // False when a table cannot be read (the marks so far stay).
  bool Run() {
    if (!OpenRecordQuery(activities_, _T("SELECT * FROM ActivityCycles WHERE ActivityNumber > 0 ORDER BY ActivityNumber ASC "), true) ||
        !OpenRecordQuery(transitions_, _T("SELECT * FROM Transition ORDER BY Activity ASC"), true))
      return false;
    bool pending = !transitions_.IsEOF();
    while (!activities_.IsEOF()) {
      // A jump of the run: the activities skipped get no marks.
      if (pending && transitions_.Activity == activities_.ActivityNumber) {
        CString sql;
        sql.Format(_T("SELECT * FROM ActivityCycles WHERE ActivityNumber >= %d ORDER BY ActivityNumber ASC "),
                   int(transitions_.JumpedTo));
        activities_.Close();
        if (!OpenRecordQuery(activities_, sql, true)) return false;
        transitions_.MoveNext();
        pending = !transitions_.IsEOF();
        continue;
      }
      if (activities_.ActivityDuration == 0.0f || activities_.ActivityNumber == 0) {
        activities_.MoveNext();
        continue;
      }
      if (!MarkActivity()) return false;
      activities_.MoveNext();
    }
    return true;
  }

 private:
  bool MarkActivity() {
    const int cycles = activities_.NumberOfCycles;
    clock_.cycleLength = double(activities_.ActivityDuration / float(cycles));
    CRecStepDurations steps(&script_);
    CString sql;
    sql.Format(_T("SELECT * FROM StepDurations WHERE ActivityNumber = %d ORDER BY StepNumber ASC "),
               int(activities_.ActivityNumber));
    if (!OpenRecordQuery(steps, sql, true)) return false;
    if (steps.IsEOF()) {
      clock_.promptOffset = clock_.stepOffset = 0.0;
      return true;
    }
    bool first = true;
    for (; !steps.IsEOF(); steps.MoveNext()) {
      if (steps.StepDuration == 0.0f) continue;
      const CString stepLabel = LabelOr(steps.StepDescription, _T("S%d"), steps.StepNumber);
      for (int i = 0; i < cycles; ++i) {
        if (first) {
          AddScriptMark(clock_.activityStart, kEventScriptActivity, ActivityLabel() + stepLabel);
          first = false;
        } else {
          AddScriptMark(i * clock_.cycleLength + clock_.activityStart + clock_.stepOffset, kEventScriptStep, stepLabel);
        }
      }
      if (steps.StepType == kStepWithPrompts) {
        bool hadPrompts = false;
        if (!MarkPrompts(steps.StepNumber, cycles, hadPrompts)) return false;
        // A prompted step without prompts does not move the steps after it.
        if (!hadPrompts) {
          clock_.promptOffset = 0.0;
          continue;
        }
      }
      clock_.stepOffset += steps.StepDuration;
      clock_.promptOffset = 0.0;
    }
    clock_.activityStart += activities_.ActivityDuration;
    clock_.stepOffset = 0.0;
    return true;
  }

  // The first prompt starts with its step; each later one gets a mark.
  bool MarkPrompts(int step, int cycles, bool& hadPrompts) {
    CRecPromptDurations prompts(&script_);
    CString sql;
    sql.Format(_T("SELECT * FROM PromptDurations WHERE ActivityNumber = %d AND StepNumber = %d ORDER BY PromptNumber ASC "),
               int(activities_.ActivityNumber), step);
    if (!OpenRecordQuery(prompts, sql, true)) return false;
    hadPrompts = !prompts.IsEOF();
    for (; !prompts.IsEOF(); prompts.MoveNext()) {
      if (prompts.PromptDuration == 0.0f) continue;
      for (int i = 0; i < cycles && prompts.PromptNumber != 1; ++i) {
        CString label;
        label.Format(_T("A%d, S%d, P%d"), int(prompts.ActivityNumber), int(prompts.StepNumber), int(prompts.PromptNumber));
        AddScriptMark(i * clock_.cycleLength + clock_.activityStart + clock_.stepOffset + clock_.promptOffset,
                      kEventScriptPhase, label);
      }
      clock_.promptOffset += prompts.PromptDuration;
    }
    return true;
  }

  CString ActivityLabel() const {
    const CString stepWord = LoadLangString(188);
    if (!activities_.ActivityDescription.IsEmpty()) return activities_.ActivityDescription + stepWord;
    CString label;
    label.Format(_T("A%d%s"), int(activities_.ActivityNumber), stepWord.GetString());
    return label;
  }

  static CString LabelOr(const CString& description, const TCHAR* format, int number) {
    if (!description.IsEmpty()) return description;
    CString label;
    label.Format(format, number);
    return label;
  }

  CADODatabase& script_;
  CRecActivityCycles activities_;
  CRecTransition transitions_;
  ScriptMarkClock clock_;
};

}  // namespace

void CExportData::AddScriptMarks() {
  CADODatabase script;
  if (!OpenDataFile(script, g_strDataRoot + _T("\\Protocol.dat"))) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + Program().m_strCurrentScriptFile, MB_OK | MB_ICONWARNING);
    return;
  }
  ScriptMarkBuilder builder(script);
  if (!builder.Run()) ReportOutdatedDataFile(m_hWnd, _T("Protocol.dat"));
}

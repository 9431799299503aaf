#include "datafiles/ProtocolDurations.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"

namespace {

// The duration of one step of the working file: a prompt step (type 1) with
// prompts takes their sum, which is stored; otherwise its own duration.
// False when the prompt query cannot be opened.
bool StepValue(CADODatabase& working, CRecStepDurations& step, int activity, float& value) {
  value = step.StepDuration;
  if (step.StepType != 1) return true;
  CString sql;
  sql.Format(_T("SELECT * FROM PromptDurations WHERE ActivityNumber = %d AND StepNumber = %d"), activity,
             static_cast<int>(step.StepNumber));
  CRecPromptDurations prompts(&working);
  if (!OpenRecordQuery(prompts, sql, false)) return false;
  float sum = 0.0f;
  ForEachRow(prompts, [&] {
    sum += prompts.PromptDuration;
    return true;
  });
  if (prompts.GetRecordCount() > 0) {
    step.StepDuration = sum;
    step.Update();
  }
  value = sum;
  return true;
}

// The sum of one activity's steps; false when a query cannot be opened.
bool ActivityStepSum(CADODatabase& working, int activity, float& sum) {
  CString sql;
  sql.Format(_T("SELECT * FROM StepDurations WHERE ActivityNumber = %d"), activity);
  CRecStepDurations steps(&working);
  if (!OpenRecordQuery(steps, sql, false)) return false;
  sum = 0.0f;
  return ForEachRow(steps, [&] {
    float value = 0.0f;
    if (!StepValue(working, steps, activity, value)) return false;
    sum += value;
    return true;
  });
}

void StoreActivityDuration(CRecActivityCycles& activities, int activity, float sum) {
  if (!activities.Find(FormatCriteria(_T("ActivityNumber = %d"), activity))) return;
  activities.ActivityDuration = static_cast<float>(activities.NumberOfCycles) * sum;
  activities.Update();
}

}  // namespace

bool RecalculateProtocolDurations(HWND owner, int messageText, float& total, const CString& path) {
  CADODatabase working;
  if (!OpenDataFile(working, path)) {
    g_strMessage = LoadLangString(messageText) + path;
    ShowAppMessage(owner, g_strMessage, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  CRecProtocolInfo info(&working);
  CRecActivityCycles activities(&working);
  if (!OpenRecordTables({&info, &activities}, false)) {
    ReportOutdatedDataFile(owner, kWorkingName);
    return false;
  }
  if (info.GetRecordCount() == 0 || activities.GetRecordCount() == 0) return false;
  total = 0.0f;
  const bool summed = ForEachRow(activities, [&] {
    float sum = 0.0f;
    if (!ActivityStepSum(working, activities.ActivityNumber, sum)) {
      ReportOutdatedDataFile(owner, kWorkingName);
      return false;
    }
    const float duration = static_cast<float>(activities.NumberOfCycles) * sum;
    // Activities numbered 0 or below are not part of the script's run.
    if (activities.ActivityNumber > 0) total += duration;
    activities.ActivityDuration = duration;
    activities.Update();
    return true;
  });
  if (!summed) return false;
  info.MoveFirst();
  info.Duration = total;
  info.Update();
  return true;
}

bool ValidateEarlyEndingSteps(HWND owner) {
  const CString& scriptName = Program().m_strCurrentScriptFile;
  CADODatabase script;
  if (!OpenDataFile(script, CurrentScriptPath())) {
    ShowSessionWarningWithName(owner, 189, scriptName);
    return false;
  }
  CRecStep scriptSteps(&script);
  if (!OpenRecordTables({&scriptSteps}, true)) {
    ReportOutdatedDataFile(owner, scriptName);
    return false;
  }
  CADODatabase working;
  if (!OpenDataFile(working, WorkingProtocolPath())) {
    ShowSessionWarningWithName(owner, 189, kWorkingName);
    return false;
  }
  CRecStepDurations steps(&working);
  CRecActivityCycles activities(&working);
  if (!OpenRecordQuery(steps, _T("SELECT * FROM StepDurations ORDER BY ActivityNumber ASC "), false) ||
      !OpenRecordTables({&activities}, false)) {
    ReportOutdatedDataFile(owner, kWorkingName);
    return false;
  }
  if (steps.GetRecordCount() == 0) return true;
  float sum = 0.0f;
  int earlyEndingActivity = -1;  // the activity whose early-ending step was checked already
  steps.MoveFirst();
  while (!steps.IsEOF()) {
    const int current = steps.ActivityNumber;
    // A step the script no longer has counts with its stored duration.
    float value = steps.StepDuration;
    bool earlyEnding = false;
    if (scriptSteps.Find(FormatCriteria(_T("ActivityNumber = %d AND StepNumber = %d"), current, steps.StepNumber)) &&
        scriptSteps.EarlyEndingStep) {
      earlyEnding = true;
      value = scriptSteps.Duration;
      steps.StepDuration = value;
      steps.Update();
    }
    sum += value;
    steps.MoveNext();
    if (earlyEnding && earlyEndingActivity != current) {
      earlyEndingActivity = current;
      if (activities.Find(FormatCriteria(_T("ActivityNumber = %d"), current)) && activities.NumberOfCycles > 1) {
        ShowSessionWarning(owner, 2508);
        return false;
      }
    }
    if (steps.IsEOF() || steps.ActivityNumber != current) {
      StoreActivityDuration(activities, current, sum);
      sum = 0.0f;
    }
  }
  return true;
}

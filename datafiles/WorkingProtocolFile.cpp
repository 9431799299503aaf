#include "datafiles/WorkingProtocolFile.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "win32/FileApi.h"

namespace {

const CString& CurrentScript() { return Program().m_strCurrentScriptFile; }

// Opens the current script and the working protocol file; false after text
// 189 naming the one that failed.
bool OpenScriptAndWorkingFile(HWND owner, CADODatabase& script, CADODatabase& working) {
  if (!OpenDataFile(script, CurrentScriptPath())) {
    ShowSessionWarningWithName(owner, kTextCannotOpen, CurrentScript());
    return false;
  }
  if (!OpenDataFile(working, WorkingProtocolPath())) {
    ShowSessionWarningWithName(owner, kTextCannotOpen, kWorkingName);
    return false;
  }
  return true;
}

struct ScriptTables {
  explicit ScriptTables(CADODatabase* database)
      : protocol(database, false), activities(database), steps(database), prompts(database) {}
  CRecProtocol protocol;
  CRecActivity activities;
  CRecStep steps;
  CRecPrompt prompts;
};

struct WorkingTables {
  explicit WorkingTables(CADODatabase* database)
      : info(database), activities(database), steps(database), prompts(database) {}
  CRecProtocolInfo info;
  CRecActivityCycles activities;
  CRecStepDurations steps;
  CRecPromptDurations prompts;
};

void AppendActivity(const CRecActivity& from, CRecActivityCycles& to) {
  to.AddNew();
  to.ActivityNumber = from.ActivityNumber;
  to.ActivityDescription = from.Description;
  to.NumberOfCycles = from.NumberOfCycles;
  to.ActivityDuration = from.Duration;
  to.Update();
}

void AppendStep(const CRecStep& from, CRecStepDurations& to, bool withDetails) {
  to.AddNew();
  to.ActivityNumber = from.ActivityNumber;
  to.StepNumber = from.StepNumber;
  to.StepDuration = from.Duration;
  to.StepDescription = from.Description;
  // The working file's step type is the script step's kind of screen.
  to.StepType = from.ScreenType;
  if (withDetails) {
    to.ScreenName = from.InstrumentScreen;
    to.ConditionalStep = from.ConditionalStep;
    if (from.ConditionalStep) {
      to.Threshold1 = from.Threshold1;
      to.Threshold2 = from.Threshold2;
      to.Threshold3 = from.Threshold3;
    }
  }
  to.Update();
}

void AppendPrompt(const CRecPrompt& from, CRecPromptDurations& to, bool withDetails) {
  to.AddNew();
  to.ActivityNumber = from.ActivityNumber;
  to.StepNumber = from.StepNumber;
  to.PromptNumber = from.PromptNumber;
  to.PromptDuration = from.Duration;
  to.TextPrompt = from.TextPrompt;
  if (withDetails) to.ScreenName = from.InstrumentScreen;
  to.Update();
}

CString Criteria(LPCTSTR format, int a, int b = 0, int c = 0) {
  CString criteria;
  criteria.Format(format, a, b, c);
  return criteria;
}

void RefreshActivities(CRecActivityCycles& working, CRecActivity& script) {
  ForEachRow(working, [&] {
    if (script.Find(Criteria(_T("ActivityNumber = %d"), working.ActivityNumber))) {
      working.ActivityDescription = script.Description;
      working.Update();
    }
    return true;
  });
}

void RefreshSteps(CRecStepDurations& working, CRecStep& script) {
  ForEachRow(working, [&] {
    if (script.Find(Criteria(_T("ActivityNumber = %d AND StepNumber = %d"), working.ActivityNumber,
                             working.StepNumber))) {
      working.StepDescription = script.Description;
      working.ScreenName = script.InstrumentScreen;
      working.Update();
    }
    return true;
  });
}

void RefreshPrompts(CRecPromptDurations& working, CRecPrompt& script) {
  ForEachRow(working, [&] {
    if (script.Find(Criteria(_T("ActivityNumber = %d AND StepNumber = %d AND PromptNumber = %d"),
                             working.ActivityNumber, working.StepNumber, working.PromptNumber))) {
      working.TextPrompt = script.TextPrompt;
      working.ScreenName = script.InstrumentScreen;
      working.Update();
    }
    return true;
  });
}

}  // namespace

CString WorkingProtocolPath() { return g_strDataRoot + _T("\\Protocol.dat"); }

CString CurrentScriptPath() { return g_strDataRoot + _T("\\Scripts\\") + CurrentScript(); }

bool ResetWorkingProtocolFile(HWND owner) {
  const CString lock = g_strDataRoot + _T("\\Protocol.ldb");
  if (FileExists(lock)) DeleteFile(lock);
  if (FileExists(WorkingProtocolPath())) DeleteFile(WorkingProtocolPath());
  const CString protocolTemplate = g_strAppFolder + _T("\\Protocol.emp");
  if (!FileExists(protocolTemplate) || !CopyFile(protocolTemplate, WorkingProtocolPath(), FALSE)) {
    ShowSessionWarning(owner, kTextNoNewFile);
    return false;
  }
  return true;
}

bool FillWorkingProtocolFromScript(HWND owner, bool withDetails) {
  CADODatabase script;
  CADODatabase working;
  if (!OpenScriptAndWorkingFile(owner, script, working)) return false;
  ScriptTables from(&script);
  if (!OpenRecordTables({&from.protocol, &from.activities, &from.steps, &from.prompts}, true)) {
    ReportOutdatedDataFile(owner, CurrentScript());
    return false;
  }
  WorkingTables to(&working);
  if (!OpenRecordTables({&to.info, &to.activities, &to.steps, &to.prompts}, false)) {
    ReportOutdatedDataFile(owner, kWorkingName);
    return false;
  }
  if (from.protocol.GetRecordCount() == 1) {
    to.info.AddNew();
    to.info.ClientID = g_nCurrentClientID;
    to.info.SessionID = g_nCurrentSessionID;
    to.info.ProtocolFileName = CurrentScript();
    to.info.Duration = from.protocol.Duration;
    to.info.Update();
  }
  ForEachRow(from.activities, [&] {
    AppendActivity(from.activities, to.activities);
    return true;
  });
  ForEachRow(from.steps, [&] {
    AppendStep(from.steps, to.steps, withDetails);
    return true;
  });
  ForEachRow(from.prompts, [&] {
    AppendPrompt(from.prompts, to.prompts, withDetails);
    return true;
  });
  return true;
}

bool LoadSessionProtocolCopy(HWND owner, int sessionNumber) {
  const CString stored = g_strDataRoot + _T("\\Clients") + ClientFolderName(g_nCurrentClientID) +
                         SessionFolderName(sessionNumber) + _T("\\Protocol.dat");
  if (!CopyFile(stored, WorkingProtocolPath(), FALSE)) {
    ShowSessionWarning(owner, kTextNoNewFile);
    return false;
  }
  CADODatabase script;
  CADODatabase working;
  if (!OpenScriptAndWorkingFile(owner, script, working)) return false;
  ScriptTables from(&script);
  if (!OpenRecordTables({&from.activities, &from.steps, &from.prompts}, true)) {
    ReportOutdatedDataFile(owner, CurrentScript());
    return false;
  }
  WorkingTables to(&working);
  if (!OpenRecordTables({&to.info, &to.activities, &to.steps, &to.prompts}, false)) {
    ReportOutdatedDataFile(owner, kWorkingName);
    return false;
  }
  // A stored copy always has its ProtocolInfo row; one without it keeps its
  // texts rather than failing here.
  if (to.info.GetRecordCount() > 0) {
    to.info.ProtocolFileName = CurrentScript();
    to.info.Update();
  }
  RefreshActivities(to.activities, from.activities);
  RefreshSteps(to.steps, from.steps);
  RefreshPrompts(to.prompts, from.prompts);
  return true;
}

void SetWorkingProtocolScriptName(HWND owner) {
  CADODatabase working;
  if (!OpenDataFile(working, WorkingProtocolPath())) {
    ShowSessionWarningWithName(owner, kTextCannotOpen, kWorkingName);
    return;
  }
  CRecProtocolInfo info(&working);
  if (!OpenRecordTables({&info}, false)) {
    ReportOutdatedDataFile(owner, kWorkingName);
    return;
  }
  if (info.GetRecordCount() != 1) return;
  info.ProtocolFileName = CurrentScript();
  info.Update();
}

// The working script copy of a stored session reviewed with another script:
// the copy keeps the recorded durations, cycle counts and thresholds, and
// takes from the review script what the user reads (descriptions, prompt
// texts) and the screens the steps show.
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"

namespace {

constexpr int kTextRowNotFound = 583;

CString WorkingRowCriteria(LPCTSTR format, int a, int b = 0, int c = 0) {
  CString criteria;
  criteria.Format(format, a, b, c);
  return criteria;
}

// Each script row's counterpart in the working copy, rewritten by `take`;
// false at the first script row that has none (the rows before it stay
// rewritten).
template <class Script, class Working, class Criteria, class Take>
bool RewriteWorkingRows(HWND owner, Script& script, Working& working, Criteria criteria, Take take) {
  const bool all = ForEachRow(script, [&] {
    if (!working.Find(criteria(script))) {
      ShowWarningMessageId(owner, kTextRowNotFound);
      return false;
    }
    take(script, working);
    working.Update();
    return true;
  });
  script.Close();
  working.Close();
  return all;
}

}  // namespace

bool CMainDatabaseDlg::RefreshWorkingProtocolFromScript() {
  const CString& scriptName = Program().m_strCurrentScriptFile;
  CADODatabase script;
  if (!OpenDataFile(script, CurrentScriptPath())) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + scriptName, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecActivity activities(&script);
  CRecStep steps(&script);
  CRecPrompt prompts(&script);
  if (!OpenRecordTables({&activities, &steps, &prompts}, true)) {
    ReportOutdatedDataFile(m_hWnd, scriptName);
    return false;
  }
  CADODatabase working;
  if (!OpenDataFile(working, WorkingProtocolPath())) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + kWorkingName, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecProtocolInfo info(&working);
  CRecActivityCycles cycles(&working);
  CRecStepDurations stepDurations(&working);
  CRecPromptDurations promptDurations(&working);
  if (!OpenRecordTables({&info, &cycles, &stepDurations, &promptDurations}, false)) {
    ReportOutdatedDataFile(m_hWnd, kWorkingName);
    return false;
  }
  if (!info.IsEOF()) {
    info.ProtocolFileName = scriptName;
    info.Update();
  }
  info.Close();
  return RewriteWorkingRows(
             m_hWnd, activities, cycles,
             [](CRecActivity& a) { return WorkingRowCriteria(_T("ActivityNumber = %d"), a.ActivityNumber); },
             [](CRecActivity& a, CRecActivityCycles& w) { w.ActivityDescription = a.Description; }) &&
         RewriteWorkingRows(
             m_hWnd, steps, stepDurations,
             [](CRecStep& s) {
               return WorkingRowCriteria(_T("ActivityNumber = %d AND StepNumber = %d"), s.ActivityNumber,
                                         s.StepNumber);
             },
             [](CRecStep& s, CRecStepDurations& w) {
               w.StepDescription = s.Description;
               w.StepType = s.ScreenType;
               w.ScreenName = s.InstrumentScreen;
             }) &&
         RewriteWorkingRows(
             m_hWnd, prompts, promptDurations,
             [](CRecPrompt& p) {
               return WorkingRowCriteria(_T("ActivityNumber = %d AND StepNumber = %d AND PromptNumber = %d"),
                                         p.ActivityNumber, p.StepNumber, p.PromptNumber);
             },
             [](CRecPrompt& p, CRecPromptDurations& w) {
               w.TextPrompt = p.TextPrompt;
               w.ScreenName = p.InstrumentScreen;
             });
}

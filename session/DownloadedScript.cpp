#include "session/DownloadedScript.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/WorkingProtocolFile.h"
#include "db/CADOException.h"
#include "db/ScriptRecords.h"
#include "dialogs/CPreScript.h"
#include "dialogs/TDownloadOutline.h"
#include "session/CSelectScriptForDownloadSession.h"

namespace {

// Text 1422: the script's tables are not the application's version.
bool ReportScriptTablesMismatch(HWND owner) {
  CString text;
  text.Format(LoadLangString(1422), _T("Protocol.emp"));
  ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING);
  return false;
}

}  // namespace

bool WriteOutlineIntoWorkingProtocol(HWND owner, const TDownloadOutline& outline) {
  CADODatabase script;
  if (!OpenDataFile(script, DataRootFile(_T("Protocol.dat")))) {
    ShowAppMessage(owner, LoadLangString(189) + _T("Protocol.dat"), MB_OK | MB_ICONWARNING);
    return false;
  }
  try {
    CRecProtocolInfo info(&script);
    CRecActivityCycles activities(&script);
    CRecStepDurations steps(&script);
    // Opened plainly, not through the outdated-file report: a failure here
    // is told once, by the version mismatch below.
    if (!info.OpenTable(CADORecordset::openTable, false) || !activities.OpenTable(CADORecordset::openTable, false) ||
        !steps.OpenTable(CADORecordset::openTable, false))
      return ReportScriptTablesMismatch(owner);
    info.Edit();
    info.Duration = outline.TotalDuration;
    info.Update();
    for (const TDownloadActivity& activity : outline.Activities) {
      CString key;
      key.Format(_T("ActivityNumber = %d"), activity.ActivityNumber);
      if (!activities.Find(key)) continue;
      activities.Edit();
      activities.NumberOfCycles = static_cast<short>(activity.NumberOfCycles);
      activities.ActivityDuration = activity.Duration;
      activities.Update();
    }
    for (const TDownloadStep& step : outline.Steps) {
      CString key;
      key.Format(_T("ActivityNumber = %d AND StepNumber = %d"), step.ActivityNumber, step.StepNumber);
      if (!steps.Find(key)) continue;
      steps.Edit();
      steps.StepDuration = step.Duration;
      steps.ScreenName = step.ScreenFileName;
      steps.ConditionalStep = FALSE;
      steps.Threshold1 = 0;
      steps.Threshold2 = 0;
      steps.Threshold3 = 0;
      steps.Update();
    }
  } catch (CADOException* error) {
    error->Delete();
    return ReportScriptTablesMismatch(owner);
  }
  return true;
}

bool WriteDownloadedScript(HWND owner, const TDownloadOutline& outline) {
  return ResetWorkingProtocolFile(owner) && FillWorkingProtocolFromScript(owner, false) &&
         WriteOutlineIntoWorkingProtocol(owner, outline);
}

bool ChooseDownloadedScript(CDialog& holder, int opener, TDownloadOutline& outline) {
  CSelectScriptForDownloadSession choice(&holder, opener, outline);
  const INT_PTR result = choice.DoModal();
  if (result == IDOK) return WriteDownloadedScript(holder.m_hWnd, outline);
  // With no script that fits, the session is never filed under whichever
  // script happened to be current: a new one is made from it, as when the
  // user asks for one.
  if (result != CSelectScriptForDownloadSession::kNoMatchingScript && !choice.m_bAddScript) return false;
  CPreScript newScript(&holder, opener);
  if (newScript.DoModal() != IDOK) return false;
  return WriteDownloadedScript(holder.m_hWnd, outline);
}

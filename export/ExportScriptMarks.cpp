// The marks of a script on the session timeline, rebuilt for the events
// column: the events file keeps no activity, step or prompt events, so an
// export of a script session adds them again from the script's timing
// tables in the working script copy, at the times the session window
// shows them.
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionValues.h"
#include "db/CADOException.h"
#include "db/ProgramObjects.h"
#include "export/CExportData.h"
#include "scripts/ScriptTimeline.h"

namespace {

constexpr int kMarkLabelUnits = 60;

}  // namespace

void CExportData::AddScriptMarks() {
  CADODatabase script;
  if (!OpenDataFile(script, g_strDataRoot + _T("\\Protocol.dat"))) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + Program().m_strCurrentScriptFile, MB_OK | MB_ICONWARNING);
    return;
  }
  // A table that cannot be read leaves the marks made so far.
  try {
    WalkScriptTimeline(script, [](double time, int type, const CString& label) {
      AddSessionEvent(time, type, label.Left(kMarkLabelUnits));
    });
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Protocol.dat"));
  }
}

// Reports that programs outside the window make: the suite's HRV report
// tool, started on the reviewed session and waited for while the window
// goes on painting.
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/WaitedPrograms.h"
#include "mfc/CCmdUI.h"
#include "session/CMainFrame.h"
#include "win32/Thread.h"

namespace {

// The tool's own texts stand alone: the window's language texts are put
// aside while it runs, and the window settles a moment after it ended.
constexpr DWORD kSettleAfterToolMs = 1000;

CString ReportToolPath() { return g_strAppFolder + u"\\hrv_report_tool.exe"; }

}  // namespace

void CMainFrame::UpdateHrvReportItem(CCmdUI& item) {
  item.Enable(CurrentSessionMode() == kSessionReview && FileExists(ReportToolPath()));
}

void CMainFrame::OnRunHrvTool() {
  CLanguageTextsSuspended suspended;
  if (RunProgramAndWait(ReportToolCommandLine(g_strAppFolder, g_nCurrentClientID, g_nCurrentSessionID, m_bOpenDisplay),
                        u""))
    Sleep(kSettleAfterToolMs);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

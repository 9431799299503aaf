// Reports that programs outside the window make: the suite's HRV report
// tool and the outside report generator, started on the reviewed session
// and waited for while the window goes on painting but takes no input: a
// command, or closing the window, in the middle of the report would act on
// a session the program is still reading.
#include "datafiles/ClientInfoExport.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionValues.h"
#include "datafiles/StatisticsTextExport.h"
#include "datafiles/WaitedPrograms.h"
#include "mfc/CCmdUI.h"
#include "session/CMainFrame.h"
#include "win32/FileApi.h"
#include "win32/Registry.h"
#include "win32/WinError.h"
#include "win32/Thread.h"

namespace {

// The tool's own texts stand alone: the window's language texts are put
// aside while it runs, and the window settles a moment after it ended.
constexpr DWORD kSettleAfterToolMs = 1000;

// The suite's own HRV tool, the program the client browser's report
// command runs on a session too.
CString ReportToolPath() { return g_strAppFolder + u"\\hrv_report_tool.exe"; }

}  // namespace

void CMainFrame::UpdateHrvReportItem(CCmdUI& item) {
  item.Enable(CurrentSessionMode() == kSessionReview && FileExists(ReportToolPath()));
}

void CMainFrame::OnRunHrvTool() {
  CLanguageTextsSuspended suspended;
  if (RunProgramAndWait(ReportToolCommandLine(g_strAppFolder, g_nCurrentClientID, g_nCurrentSessionID, m_bOpenDisplay),
                        u"", INFINITE, m_hWnd))
    Sleep(kSettleAfterToolMs);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

namespace {

constexpr int kTextOutsideReportCannotCreateFile = 3334;
constexpr int kTextClientNotExported = 2741;
constexpr UINT kFolderUnits = 260;

// The generator's folder from its installation key; empty when neither key
// names one.
CString ReadVovuvererFolder() {
  for (LPCTSTR key : {u"SOFTWARE\\Wow6432Node\\Meditech\\Vovuverer\\CurrentVersion",
                      u"SOFTWARE\\Meditech\\Vovuverer\\CurrentVersion"}) {
    HKEY opened = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) continue;
    TCHAR buffer[kFolderUnits + 1] = {};
    DWORD size = kFolderUnits * sizeof(TCHAR);
    const LONG read = RegQueryValueEx(opened, u"RootDirectory", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(opened);
    return read == ERROR_SUCCESS ? CString(buffer) : CString();
  }
  return CString();
}

// The statistics file's name in the exchange folder: a stored name begins
// with a backslash, which is dropped; the rest must be a plain file name.
CString VovuvererStatisticsName(CString stored) {
  if (stored.IsEmpty()) return u"VovuvererTemp.txt";
  if (stored[0] == u'\\') stored = stored.Mid(1);
  return stored;
}

}  // namespace

// The registry is read quietly: the rule runs at every idle moment.
void CMainFrame::UpdateVovuvererReportItem(CCmdUI& item) {
  m_strVovuvererFolder = CurrentSessionMode() == kSessionReview ? ReadVovuvererFolder() : CString();
  item.Enable(!m_strVovuvererFolder.IsEmpty());
}

void CMainFrame::OnVovuvererReport() {
  StatisticsReportSettings settings;
  if (!ReadDefinedStatistics(settings)) return;
  const CString name = VovuvererStatisticsName(settings.vovuvererFile);
  if (RefuseReportFileName(name, contentcopy::IsPlainName(name))) return;
  if (!m_bOpenDisplay) g_bExportHeader = settings.header;
  SaveSessionStatisticItems();
  const CString folder = g_strDataRoot + u"\\VovuvererReport";
  if (!IsExistingFolder(folder) && !CreateDirectory(folder, nullptr)) {
    CString text;
    text.Format(LoadLangString(kTextOutsideReportCannotCreateFile), folder.GetString());
    ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
    return;
  }
  ExportSessionStatisticsText(folder + u"\\" + name, m_bOpenDisplay, m_hWnd);
  if (!ExportClientsText(m_hWnd, 1, nullptr))
    ShowAppMessage(m_hWnd, LoadLangString(kTextClientNotExported), MB_OK | MB_ICONWARNING);
  if (RunReportGeneratorAndWait(m_strVovuvererFolder + u"\\Vovuverer.exe", {}, m_hWnd)) Sleep(kSettleAfterToolMs);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

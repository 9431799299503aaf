// The browser's Excel report: the selected session's statistics computed
// anew and written to the export file that its settings or script name in
// the "ExcelReports" folder, then the workbook named beside it opened. The
// VovuVerer report computes them the same way for the outside generator,
// with the client's data beside them in the "VovuvererReport" folder.
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/DataFileReading.h"
#include "datafiles/Folders.h"
#include "datafiles/ClientInfoExport.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingChanges.h"
#include "datafiles/SettingsSynchronisation.h"
#include "datafiles/StatisticsTextExport.h"
#include "datafiles/WaitedPrograms.h"
#include "db/CADOException.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "review/CSelectExportType.h"
#include "win32/FileApi.h"
#include "win32/FileFind.h"
#include "win32/ShellOpen.h"

namespace {

constexpr int kExcelNoAssociation = 31;

// Both names, each kept inside the reports folder.
template <class Row>
bool TakeExcelNames(Row& row, CString& exportName, CString& workbookName) {
  if (row.IsEOF()) return false;
  const CString exportFile = row.ExportFileName;
  const CString workbook = row.ExcelFileName;
  if (exportFile.IsEmpty() || workbook.IsEmpty() || !CSelectExportType::IsPlainFileName(exportFile) ||
      !CSelectExportType::IsPlainFileName(workbook))
    return false;
  exportName = exportFile;
  workbookName = workbook;
  return true;
}

bool FolderHoldsWorkbook(const CString& folder) {
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(folder + _T("\\*.xls*"), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

long RowCountOf(CADORecordset& rows) {
  if (rows.IsEOF()) return 0;
  rows.MoveLast();
  return rows.GetRecordCount();
}

// The session marks statistics for review, else text 280; database
// failures throw.
bool SessionReviewsStatistics(HWND owner, CADODatabase& settings) {
  CRecODStatistics statistics(&settings, false);
  statistics.Open(CADORecordset::openQuery, _T("SELECT * FROM ODStatistics WHERE Review = TRUE"), true);
  if (!statistics.IsEOF()) return true;
  ShowWarningMessageId(owner, 280);
  return false;
}

// The script defines statistics of steps or between steps, else text 281;
// database failures throw.
bool ScriptDefinesStatistics(HWND owner, CADODatabase& script) {
  CRecStatistic statistics(&script, false);
  statistics.OpenTable(CADORecordset::openTable, true);
  CRecInterStepStatistics interSteps(&script, false);
  interSteps.OpenTable(CADORecordset::openTable, true);
  if (RowCountOf(statistics) + RowCountOf(interSteps) > 0) return true;
  ShowWarningMessageId(owner, 281);
  return false;
}

CString ScriptPath(const CString& scriptName) { return g_strDataRoot + _T("\\Scripts\\") + scriptName; }

// Both reports start from the session's settings made consistent with its
// channel set and copied to the working settings; false after a message.
bool PrepareWorkingSettings(HWND owner, const CString& folder) {
  const CString settings = folder + _T("\\Settings.dat");
  if (!SyncSettingsWithChannelSet(owner, settings)) return false;
  if (CopyFile(settings, g_strDataRoot + _T("\\SettingsTemp.dat"), FALSE)) return true;
  ShowWarningMessageId(owner, 262);
  return false;
}

constexpr int kTextVovuvererFolderNotMade = 3334;
constexpr int kTextVovuvererClientNotWritten = 2741;

// The generator's statistics file in its folder: a stored name may begin
// with the backslash that joins it to the folder; what remains must be a
// plain file name, so a script or a session's settings cannot send it
// elsewhere. Empty when the stored name is refused.
CString VovuvererStatisticsFileName(CString stored) {
  if (stored.IsEmpty()) return _T("VovuvererTemp.txt");
  if (stored[0] == _T('\\')) stored = stored.Mid(1);
  return CSelectExportType::IsPlainFileName(stored) ? stored : CString();
}

}  // namespace

void CMainDatabaseDlg::OnExcelReport() {
  if (!UpdateSessionSelection()) {
    ShowWarningMessageId(m_hWnd, 2254);
    return;
  }
  CString exportName, workbookName;
  if (!GetExcelReportFiles(exportName, workbookName)) return;
  const CString folder = LoaderSessionFolder(g_nCurrentSessionID);
  if (!PrepareWorkingSettings(m_hWnd, folder)) return;
  CDBChannelSet set;
  if (!LoadCurrentSessionForReport(set, folder)) return;
  const CString reports = g_strDataRoot + _T("\\ExcelReports\\");
  ExportSessionStatisticsText(reports + exportName, m_bOpenDisplaySession, m_hWnd);
  if (INT_PTR(ShellExecute(m_hWnd, _T("open"), reports + workbookName, nullptr, nullptr, SW_SHOW)) == kExcelNoAssociation)
    ShowErrorMessageId(m_hWnd, 2105);
  set.CloseDataFile(false, false);
  set.RemoveAll(true);
}

bool CMainDatabaseDlg::GetExcelReportFiles(CString& exportName, CString& workbookName) {
  if (!SelectedSessionUsable()) return false;
  const CString reports = g_strDataRoot + _T("\\ExcelReports");
  if (!FolderHoldsWorkbook(reports)) {
    ShowWarningMessageId(m_hWnd, 293);
    return false;
  }
  bool named = false;
  if (!(m_bOpenDisplaySession ? ReadSessionExcelNames(exportName, workbookName, named)
                              : ReadScriptExcelNames(exportName, workbookName, named)))
    return false;
  if (!named) {
    ShowWarningMessageId(m_hWnd, 2265);
    return false;
  }
  const CString workbook = reports + _T("\\") + workbookName;
  if (!FileExists(workbook)) {
    ShowAppMessage(m_hWnd, LoadLangString(3335) + workbook, MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

// The session settings' names, with the session's statistics and its
// setting changes checked.
bool CMainDatabaseDlg::ReadSessionExcelNames(CString& exportName, CString& workbookName, bool& named) {
  const CString path = LoaderSessionFolder(g_nCurrentSessionID) + _T("\\Settings.dat");
  const bool read = ReadDataFile(m_hWnd, path, _T("Settings.dat"), [&](CADODatabase& settings) {
    CRecSessionSettings row(&settings);
    row.OpenTable(CADORecordset::openTable, true);
    named = TakeExcelNames(row, exportName, workbookName);
    row.Close();
    return !named || SessionReviewsStatistics(m_hWnd, settings);
  });
  if (!read) return false;
  if (!named) return true;
  // Changes that drive the session cannot give one standard report.
  acq::Acquisition().m_values.applyRecordedChanges = false;
  const CString changes = LoaderSessionFolder(g_nCurrentSessionID) + _T("\\") + kMultiSettingsFileName;
  if (FileExists(changes)) LoadMultiSettingsFile(changes);
  if (GetMultiSettingsCount() > 0 && g_bODMultiSetting) {
    acq::Acquisition().m_values.applyRecordedChanges = true;
    ShowWarningMessageId(m_hWnd, 2492);
    return false;
  }
  ClearMultiSettingsList();
  return true;
}

// The script's names and header choice, with its statistics checked.
bool CMainDatabaseDlg::ReadScriptExcelNames(CString& exportName, CString& workbookName, bool& named) {
  const CString scriptName = Program().m_strCurrentScriptFile;
  return ReadDataFile(m_hWnd, ScriptPath(scriptName), scriptName, [&](CADODatabase& script) {
    CRecProtocol row(&script, false);
    row.OpenTable(CADORecordset::openTable, true);
    named = TakeExcelNames(row, exportName, workbookName);
    if (named) g_bExportHeader = row.ExportHeader == 1;
    row.Close();
    return !named || ScriptDefinesStatistics(m_hWnd, script);
  });
}

// The session's VovuVerer name, after its statistics are checked.
bool CMainDatabaseDlg::ReadSessionVovuvererName(CString& stored) {
  const CString path = LoaderSessionFolder(g_nCurrentSessionID) + _T("\\Settings.dat");
  return ReadDataFile(m_hWnd, path, _T("Settings.dat"), [&](CADODatabase& settings) {
    if (!SessionReviewsStatistics(m_hWnd, settings)) return false;
    CRecSessionSettings row(&settings);
    row.OpenTable(CADORecordset::openTable, true);
    if (!row.IsEOF()) stored = row.VovuVererExportFileName;
    return true;
  });
}

// The script's VovuVerer name and header choice, after its statistics are
// checked.
bool CMainDatabaseDlg::ReadScriptVovuvererName(CString& stored) {
  const CString scriptName = Program().m_strCurrentScriptFile;
  return ReadDataFile(m_hWnd, ScriptPath(scriptName), scriptName, [&](CADODatabase& script) {
    if (!ScriptDefinesStatistics(m_hWnd, script)) return false;
    CRecProtocol row(&script, false);
    row.OpenTable(CADORecordset::openTable, true);
    if (!row.IsEOF()) {
      g_bExportHeader = row.ExportHeader == 1;
      stored = row.VovuVererExportFileName;
    }
    return true;
  });
}

void CMainDatabaseDlg::OnVovuVererReport() {
  if (!UpdateSessionSelection()) {
    ShowWarningMessageId(m_hWnd, 2254);
    return;
  }
  const CString folder = LoaderSessionFolder(g_nCurrentSessionID);
  if (!PrepareWorkingSettings(m_hWnd, folder)) return;
  CString stored;
  if (!(m_bOpenDisplaySession ? ReadSessionVovuvererName(stored) : ReadScriptVovuvererName(stored))) return;
  const CString name = VovuvererStatisticsFileName(stored);
  if (name.IsEmpty()) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + stored, MB_OK | MB_ICONWARNING);
    return;
  }
  CDBChannelSet set;
  if (!LoadCurrentSessionForReport(set, folder)) return;
  set.CloseDataFile(false, false);
  set.RemoveAll(true);
  const CString reports = g_strDataRoot + _T("\\VovuvererReport");
  if (!IsExistingFolder(reports) && !CreateDirectory(reports, nullptr)) {
    CString text;
    text.Format(LoadLangString(kTextVovuvererFolderNotMade), reports.GetString());
    ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
    return;
  }
  const CString statistics = reports + _T("\\") + name;
  ExportSessionStatisticsText(statistics, m_bOpenDisplaySession, m_hWnd);
  if (!ExportClientsText(m_hWnd, 1, nullptr)) ShowWarningMessageId(m_hWnd, kTextVovuvererClientNotWritten);
  if (RunReportGeneratorAndWait(m_strVovuvererRoot + _T("\\Vovuverer.exe"), {statistics, ClientInfoTempPath()}))
    Sleep(kSettleAfterOutsideProgramMs);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The current session's recording opened and its statistics computed, as
// the reports of one session read them; false after text 725.
bool CMainDatabaseDlg::LoadCurrentSessionForReport(CDBChannelSet& set, const CString& folder) {
  if (!OpenSessionDataForReview(m_hWnd, set, acq::kModeStored, folder + _T("\\session.dat"))) {
    ShowErrorMessageId(m_hWnd, 725);
    return false;
  }
  m_nSelectedSessionCount = 1;
  m_aSelectedSessions[0] = g_nCurrentSessionID;
  if (m_bOpenDisplaySession)
    LoadOpenDisplaySessions(set, 0);
  else
    LoadScriptSessions(set, false, 0);
  return true;
}

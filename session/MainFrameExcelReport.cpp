// The Excel report: the session's statistics written as a text file into
// the data root's "ExcelReports" folder, and the workbook the session's
// settings pair with it opened by the desktop. The two names come from the
// session settings or the script, which can be imported from elsewhere, so
// only plain file names are used, and only an Excel workbook is opened.
#include <algorithm>

#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/StatisticItems.h"
#include "datafiles/StatisticsTextExport.h"
#include "datafiles/TextNumbers.h"
#include "instruments/ReviewState.h"
#include "db/CADOException.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "export/CExcelExportOptions.h"
#include "mfc/CCmdUI.h"
#include "session/CMainFrame.h"
#include "win32/FileFind.h"
#include "win32/ShellOpen.h"

namespace {

constexpr int kTextDefineSessionStatistics = 280;
constexpr int kTextDefineScriptStatistics = 281;
constexpr int kTextNoExcel = 2105;

CString ExcelReportFolder() { return g_strDataRoot + u"\\ExcelReports\\"; }

bool IsWorkbookName(const CString& name) {
  const int dot = name.ReverseFind(u'.');
  return dot >= 0 && name.Mid(dot).Left(4).CompareNoCase(u".xls") == 0;
}

bool HasWorkbook() {
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(ExcelReportFolder() + u"*.xls*", &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

int CountRows(CADORecordset& record, LPCTSTR sql) {
  record.Open(CADORecordset::openQuery, sql, true);
  int rows = 0;
  for (; !record.IsEOF(); record.MoveNext()) ++rows;
  record.Close();
  return rows;
}

}  // namespace

bool CMainFrame::ReadStatisticsReportSettings(StatisticsReportSettings& out, bool quiet) {
  const bool openDisplay = m_bOpenDisplay;
  const CString fileName = openDisplay ? CString(u"SettingsTemp.dat") : Program().m_strCurrentScriptFile;
  CADODatabase file;
  if (!contentcopy::IsPlainName(fileName) ||
      !OpenDataFile(file, openDisplay ? g_strDataRoot + u"\\" + fileName : g_strDataRoot + u"\\Scripts\\" + fileName)) {
    if (!quiet) ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + fileName, MB_OK | MB_ICONWARNING);
    return false;
  }
  try {
    if (openDisplay) {
      CRecODStatistics statistics(&file, false);
      out.statistics = CountRows(statistics, u"SELECT * FROM ODStatistics WHERE Review = TRUE");
      CRecSessionSettings row(&file);
      row.OpenTable(CADORecordset::openTable, true);
      if (!row.IsEOF()) {
        out.workbook = row.ExcelFileName;
        out.exportFile = row.ExportFileName;
        out.vovuvererFile = row.VovuVererExportFileName;
      }
    } else {
      CRecStatistic statistics(&file, false);
      CRecInterStepStatistics interStep(&file, false);
      out.statistics = CountRows(statistics, u"SELECT * FROM Statistic") +
                       CountRows(interStep, u"SELECT * FROM InterStepStatistics");
      CRecProtocol row(&file, false);
      row.OpenTable(CADORecordset::openTable, true);
      if (!row.IsEOF()) {
        out.workbook = row.ExcelFileName;
        out.exportFile = row.ExportFileName;
        out.vovuvererFile = row.VovuVererExportFileName;
        out.header = row.ExportHeader == 1;
      }
    }
  } catch (CADOException* error) {
    error->Delete();
    if (!quiet) ReportOutdatedDataFile(m_hWnd, openDisplay ? CString(u"Settings.dat") : fileName);
    return false;
  }
  return true;
}

// Offered while the report folder holds a workbook and the session names
// both files. The rule runs at every idle moment, so it tells nothing.
void CMainFrame::UpdateExcelOptionsItem(CCmdUI& item) {
  item.Enable(TheReviewState().sessionMode == kSessionReview && m_bOpenDisplay && HasWorkbook());
}

void CMainFrame::UpdateExcelReportItem(CCmdUI& item) {
  StatisticsReportSettings settings;
  item.Enable(HasWorkbook() && ReadStatisticsReportSettings(settings, true) && !settings.workbook.IsEmpty() &&
              !settings.exportFile.IsEmpty());
}

void CMainFrame::SaveSessionStatisticItems() {
  if (TheReviewState().reviewChanged || m_bStatisticsRecompute) RecomputeReview();
  m_bStatisticsRecompute = false;
  TStatisticItemLists lists{};
  std::copy_n(m_statisticLists.begin(), lists.size(), lists.begin());
  SaveStatisticItemsFile(m_strSessionFolder + u"\\Statistics.dat", lists);
}

bool CMainFrame::ReadDefinedStatistics(StatisticsReportSettings& settings) {
  if (!ReadStatisticsReportSettings(settings, false)) return false;
  if (settings.statistics > 0) return true;
  const int text = m_bOpenDisplay ? kTextDefineSessionStatistics : kTextDefineScriptStatistics;
  ShowAppMessage(m_hWnd, LoadLangString(text), MB_OK | MB_ICONWARNING);
  return false;
}

bool CMainFrame::RefuseReportFileName(const CString& name, bool acceptable) {
  if (acceptable) return false;
  ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + name, MB_OK | MB_ICONWARNING);
  return true;
}

void CMainFrame::OnExcelReport() {
  StatisticsReportSettings settings;
  if (!ReadDefinedStatistics(settings)) return;
  // Names from elsewhere never leave the report folder, and only a workbook
  // is handed to the desktop.
  if (RefuseReportFileName(settings.workbook, contentcopy::IsPlainName(settings.workbook)) ||
      RefuseReportFileName(settings.exportFile, contentcopy::IsPlainName(settings.exportFile)) ||
      RefuseReportFileName(settings.workbook, IsWorkbookName(settings.workbook)))
    return;
  if (!m_bOpenDisplay) g_bExportHeader = settings.header;
  SaveSessionStatisticItems();
  ExportSessionStatisticsText(ExcelReportFolder() + settings.exportFile, m_bOpenDisplay, m_hWnd);
  const HINSTANCE opened =
      ShellExecute(m_hWnd, u"open", ExcelReportFolder() + settings.workbook, nullptr, nullptr, SW_SHOW);
  if (reinterpret_cast<INT_PTR>(opened) == SE_ERR_NOASSOC)
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoExcel), MB_OK | MB_ICONERROR);
}

// Excel Export Options (33087): the dialog's names and automatic launch
// stored in the session's working settings. Only after OK: the dialog also
// ends with 0 when it could not read the session's settings, and its empty
// names would then overwrite the working copy's.
void CMainFrame::OnExcelOptions() {
  CExcelExportOptions dialog(false, this);
  // Only OK writes: a dialog that ended because it could not read the
  // session's settings holds no names, and writing them would erase the
  // working copy's stored ones.
  if (dialog.DoModal() != IDOK) return;
  CADODatabase settings;
  if (!OpenDataFile(settings, g_strDataRoot + u"\\SettingsTemp.dat")) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + u"SettingsTemp.dat", MB_OK | MB_ICONWARNING);
    return;
  }
  CRecSessionSettings row(&settings);
  if (!CADORecordset::OpenTableChecked(&row, false)) return;
  if (row.IsEOF())
    row.AddNew();
  else
    row.Edit();
  row.ExcelFileName = dialog.m_strWorkbook;
  row.ExportFileName = dialog.m_strExportFileName;
  row.AutoExcelLaunch = dialog.m_nAutoLaunch != 0;
  row.Update();
  row.Close();
}

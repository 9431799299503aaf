// Export Data's session statistics: the script's preset, the statistics of
// every selected session computed anew, one file per session in the chosen
// format (the standard statistics text, the statistics per recorded setting
// change, or the evaluation table), and the report workbook opened last.
#include "acquisition/AcquisitionConstants.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/Formatting.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "datafiles/StatisticsTextExport.h"
#include "db/CADOException.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "export/CExportData.h"
#include "review/CSelectExportType.h"
#include "review/CSetODStatistics.h"
#include "review/RecomputeAreaStatistics.h"
#include "win32/FileApi.h"
#include "win32/ShellOpen.h"

namespace {

constexpr int kStatisticsStartLabel = 915;
constexpr int kNoWorkbookProgram = 31;

// The statistic items of one export, freed on every way out.
struct OwnedStatisticItems {
  CStatisticItemList* list = nullptr;
  ~OwnedStatisticItems() {
    if (list) {
      DeleteStatisticItemList(list);
      delete list;
    }
  }
};

// The list separator followed by a blank, between the cells of the
// per-setting statistics.
CString CellSeparator() { return CString(g_chListSeparator) + _T(" "); }

// The column line: each item named by its row of the working settings.
bool WriteSettingChangeColumns(HWND owner, const CStatisticItemList& items) {
  CADODatabase settings;
  if (!OpenDataFile(settings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowAppMessage(owner, LoadLangString(189) + _T("SettingsTemp.dat"), MB_OK | MB_ICONWARNING);
    return false;
  }
  CString line;
  try {
    CRecODStatistics rows(&settings, false);
    rows.Open(CADORecordset::openQuery, _T("SELECT * FROM ODStatistics WHERE Review = TRUE"), true);
    for (POSITION pos = items.GetHeadPosition(); pos != nullptr;) {
      const TStatisticItem& item = *items.GetNext(pos);
      CString criteria;
      criteria.Format(_T("VirtualChannelNumber = %d AND ItemIndex = %d"), item.channel, item.arrayItemIndex);
      if (&item != items.GetHead()) line += CellSeparator();
      rows.MoveFirst();
      line += QuoteCsvField(rows.Find(criteria) ? CString(rows.ChannelDescription) : CString());
    }
    rows.Close();
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(owner, _T("Settings.dat"));
    return false;
  }
  WriteExportText(line + _T("\n"));
  return true;
}

// One segment between two setting changes: its time row (with the header)
// and the values its replay gives.
void WriteSettingChangeSegment(CDBChannelSet& set, CStatisticItemList& items, const CString& label, double start,
                               double end) {
  const CString separator = CellSeparator();
  if (g_bExportHeader)
    WriteExportText(label + separator + FormatSecondsHMS(float(start)) + separator + FormatSecondsHMS(float(end - start)) +
                    _T("\n"));
  RecomputeAreaStatistics(set, &items, start, end);
  CString row;
  for (POSITION pos = items.GetHeadPosition(); pos != nullptr;) {
    const TStatisticItem& item = *items.GetNext(pos);
    CString value;
    value.Format(_T("%.02f"), double(acq::IsValid(item.value) ? item.value : 0.0f));
    if (&item != items.GetHead()) row += separator;
    row += value;
  }
  WriteExportText(row + _T("\n"));
}

bool SessionEventListIsEmpty() {
  SessionEventStoreLock lock;
  return GetSessionEventList().IsEmpty() != FALSE;
}

// The setting changes of the event list in time order, each with its label.
std::vector<std::pair<double, CString>> RecordedSettingChanges() {
  std::vector<std::pair<double, CString>> changes;
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionEventList();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    const auto* event = static_cast<const TSessionEvent*>(list.GetNext(pos));
    if (event->type == kEventSettingsChanged) changes.emplace_back(event->time, CString(event->label));
  }
  return changes;
}

}  // namespace

bool CMainDatabaseDlg::ReadScriptExportPreset(StatisticsChoices& preset) {
  CADODatabase script;
  if (!OpenDataFile(script, g_strDataRoot + _T("\\Scripts\\") + Program().m_strCurrentScriptFile)) return false;
  CRecProtocol row(&script, false);
  if (!CADORecordset::OpenTableChecked(&row, true)) return false;
  if (row.IsEOF() || (row.ExportType != 0 && row.ExportType != 1)) return true;
  const CString exportName = row.ExportFileName;
  const CString workbook = row.ExcelFileName;
  // Names from a script stay inside the reports folder.
  if (exportName.IsEmpty() || !CSelectExportType::IsPlainFileName(exportName)) return true;
  preset.kind = CSelectExportType::kStatistics;
  preset.format = row.ExportType;
  preset.exportPath = g_strDataRoot + _T("\\ExcelReports\\") + exportName;
  preset.launch = row.AutoExcelLaunch != FALSE && !workbook.IsEmpty() && CSelectExportType::IsPlainFileName(workbook);
  preset.workbook = preset.launch ? workbook : CString();
  g_nExportCodePage = GlobalOptions.Excel_Export_Code_Page;
  g_bExportHeader = row.ExportHeader == 1;
  return true;
}

// The statistics of the selected sessions, into their "Statistics.dat";
// false when the user cancelled.
bool CMainDatabaseDlg::ComputeSelectedStatistics(CDBChannelSet& set, bool settingsChanged) {
  const int mode = m_nSelectedSessionCount > 1 ? 1 : 0;
  if (!m_bOpenDisplaySession) {
    LoadScriptSessions(set, settingsChanged, mode);
    return true;
  }
  CSetODStatistics review(this, 2, TRUE);
  // The chosen statistics go into every selected session, not only the
  // current one, so each one's export shows them.
  review.m_selectedSessions.assign(m_aSelectedSessions.begin(), m_aSelectedSessions.begin() + m_nSelectedSessionCount);
  if (review.DoModal() == IDCANCEL) return false;
  if (!acq::Acquisition().m_values.applyRecordedChanges) LoadOpenDisplaySessions(set, mode);
  return true;
}

bool CMainDatabaseDlg::RunStatisticsExport(CDBChannelSet& set, const StatisticsChoices& choices, bool settingsChanged) {
  CString path = choices.exportPath;
  if (path.IsEmpty() && !AskTextExportFileName(m_hWnd, path)) return false;
  std::vector<EvaluationItem> items;
  int lastActivity = 0;
  if (choices.format == 1 && !CheckEvaluationLayout(items, lastActivity)) return false;
  const bool several = m_nSelectedSessionCount > 1;
  if (several) path = CExportData::WithoutExtension(path);
  const CString workbook = g_strDataRoot + _T("\\ExcelReports\\") + choices.workbook;
  bool launch = choices.launch;
  if (launch && !FileExists(workbook)) {
    launch = false;
    ShowAppMessage(m_hWnd, LoadLangString(189) + workbook + _T("\n") + LoadLangString(2093), MB_OK | MB_ICONERROR);
  } else if (launch) {
    g_nExportCodePage = GlobalOptions.Excel_Export_Code_Page;
  }
  if (!ComputeSelectedStatistics(set, settingsChanged)) return false;
  const bool replayChanges = acq::Acquisition().m_values.applyRecordedChanges;
  for (int i = 0; i < m_nSelectedSessionCount; ++i) {
    const CString file = several ? path + _T(" ") + CExportData::FileNameDate(ExportSessionDateText(i)) + _T(".txt") : path;
    g_nCurrentSessionID = m_aSelectedSessions[size_t(i)];
    if (choices.format != 0)
      ExportEvaluationTable(file, lastActivity, items);
    else if (replayChanges)
      ExportSessionSettingChanges(set, i, file);
    else
      ExportSessionStatisticsText(file, m_bOpenDisplaySession, m_hWnd);
  }
  return !launch || OpenStatisticsWorkbook(workbook);
}

// With several sessions the set is bound to each one's recording, settings
// and setting changes in turn; a single session's were bound before.
void CMainDatabaseDlg::ExportSessionSettingChanges(CDBChannelSet& set, int i, const CString& file) {
  if (m_nSelectedSessionCount > 1) {
    const CString folder = LoaderSessionFolder(g_nCurrentSessionID);
    if (PrepareLoaderSession(set, 1, i, folder, true) != LoaderStep::kReady) return;
    ClearSessionSegmentList();
    ClearBloodPressureList();
  }
  ExportSettingChangeStatistics(set, file);
}

bool CMainDatabaseDlg::OpenStatisticsWorkbook(const CString& workbook) {
  const auto result = INT_PTR(ShellExecute(m_hWnd, _T("open"), workbook, nullptr, nullptr, SW_SHOW));
  if (result > 32) return true;
  if (result == kNoWorkbookProgram) {
    ShowErrorMessageId(m_hWnd, 2105);
  } else {
    CString error;
    error.Format(LoadLangString(1454), int(result));
    ShowAppMessage(m_hWnd, LoadLangString(266) + error, MB_OK | MB_ICONERROR);
  }
  return false;
}

void CMainDatabaseDlg::ExportSettingChangeStatistics(CDBChannelSet& set, const CString& path) {
  const CString events = LoaderSessionFolder(g_nCurrentSessionID) + _T("\\Events.dat");
  // The browser shows no session of its own: the events are judged by the
  // length of this session's recording.
  const double end = RecordingSeconds(set);
  if (FileExists(events) && !LoadSessionEventsFile(events, end) && SessionEventListIsEmpty()) {
    ShowWarningMessageId(m_hWnd, 322);
    return;
  }
  if (!OpenExportFile(m_hWnd, path)) return;
  const ExportFileCloser closer;
  WriteExportByteOrderMark();
  OwnedStatisticItems items;
  if (!LoadOpenDisplayStatisticItems(items.list)) return;
  if (g_bExportHeader) {
    CString header = LoadLangString(816) + LoadLangString(2416) + _T("\n\n");
    header += QuoteCsvField(ClientDisplayName()) + _T("\t");
    header += QuoteCsvField(LoadLangString(187) + _T(": ") + Program().m_strCurrentChannelSetFile) + _T("\n");
    header += SessionHeaderText(g_nCurrentClientID, g_nCurrentSessionID) + _T("\n\n");
    WriteExportText(header);
    if (!WriteSettingChangeColumns(m_hWnd, *items.list)) return;
  }
  double start = 0.0;
  CString label;
  bool first = true;
  for (const auto& [time, text] : RecordedSettingChanges()) {
    const CString quoted = QuoteCsvField(text);
    if (first) {
      first = false;
      label = quoted;
      if (time == start) continue;
      WriteSettingChangeSegment(set, *items.list, LoadLangString(kStatisticsStartLabel), 0.0, time);
      start = time;
    } else if (time == start) {
      label += CellSeparator() + quoted;
    } else {
      WriteSettingChangeSegment(set, *items.list, label, start, time);
      label = quoted;
      start = time;
    }
  }
  if (start < end) WriteSettingChangeSegment(set, *items.list, label, start, end);
  ClearSessionEventList();
  if (acq::Acquisition().m_values.applyRecordedChanges) set.ClearChangeCursor();
}

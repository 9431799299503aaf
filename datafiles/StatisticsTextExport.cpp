#include "datafiles/StatisticsTextExport.h"

#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/StatisticItems.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "mfc/CFile.h"

namespace {

// Opens a record on its query or table; a database failure is reported as
// an outdated file of that name and gives false.
bool OpenChecked(CADORecordset& record, LPCTSTR query, HWND owner, const CString& reportedName) {
  try {
    if (query != nullptr) return record.Open(CADORecordset::openQuery, query, true);
    return record.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* error) {
    delete error;
    ReportOutdatedDataFile(owner, reportedName);
    return false;
  }
}

// Frees the lists read for one export on every way out.
struct LoadedLists {
  TStatisticItemLists slots{};
  ~LoadedLists() { FreeStatisticItemLists(slots); }
};

// One export: its sources, opened read-only for the length of the call.
class StatisticsExporter {
 public:
  StatisticsExporter(bool openDisplay, HWND owner) : m_bOpenDisplay(openDisplay), m_hOwner(owner) {}

  bool Run(const CString& path);

 private:
  bool OpenScriptSources();
  bool OpenSettingsSources();
  void WriteHeader(int activityCount);
  void WriteActivity(int index, CStatisticItemList* list);
  void WriteStepTitle(int activityNumber, int step);
  CString NameOf(const TStatisticItem& item);
  bool Found(CADORecordset& record, LPCTSTR format, int number, int second = 0);

  bool m_bOpenDisplay;
  HWND m_hOwner;
  CString m_strSessionFolder = g_strDataRoot + _T("\\Clients") + ClientFolderName(g_nCurrentClientID) +
                               SessionFolderName(g_nCurrentSessionID);
  CADODatabase m_dbProtocol;
  CRecActivityCycles m_cycles{&m_dbProtocol};
  CRecStepDurations m_steps{&m_dbProtocol};
  CADODatabase m_dbScript;
  CRecInterStepStatistics m_interSteps{&m_dbScript, false};
  CRecStatistic m_statistics{&m_dbScript, false};
  CADODatabase m_dbSettings;
  CRecODStatistics m_odStatistics{&m_dbSettings, false};
};

bool StatisticsExporter::OpenScriptSources() {
  const CString protocol = m_strSessionFolder + _T("\\Protocol.dat");
  if (!OpenDataFile(m_dbProtocol, protocol)) {
    ShowSessionWarningWithName(m_hOwner, 189, protocol);
    return false;
  }
  if (!OpenChecked(m_cycles, _T("SELECT * FROM ActivityCycles WHERE ActivityNumber > 0 ORDER BY ActivityNumber ASC "),
                   m_hOwner, _T("Protocol.dat")) ||
      !OpenChecked(m_steps, nullptr, m_hOwner, _T("Protocol.dat"))) {
    return false;
  }
  const CString script = Program().m_strCurrentScriptFile;
  if (!OpenDataFile(m_dbScript, g_strDataRoot + _T("\\Scripts\\") + script)) {
    ShowSessionWarningWithName(m_hOwner, 189, script);
    return false;
  }
  // Each table that does not open is reported.
  const bool interSteps = OpenChecked(m_interSteps, nullptr, m_hOwner, script);
  const bool statistics = OpenChecked(m_statistics, nullptr, m_hOwner, script);
  return interSteps && statistics;
}

bool StatisticsExporter::OpenSettingsSources() {
  if (!OpenDataFile(m_dbSettings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowSessionWarningWithName(m_hOwner, 189, _T("SettingsTemp.dat"));
    return false;
  }
  return OpenChecked(m_odStatistics,
                     _T("SELECT * FROM ODStatistics WHERE Review = TRUE ORDER BY VirtualChannelNumber ASC"), m_hOwner,
                     _T("Settings.dat"));
}

bool StatisticsExporter::Run(const CString& path) {
  if (!(m_bOpenDisplay ? OpenSettingsSources() : OpenScriptSources())) return false;
  if (!OpenExportFile(m_hOwner, path)) return false;
  ExportFileCloser closer;
  WriteExportByteOrderMark();
  LoadedLists lists;
  LoadStatisticItemsFile(m_strSessionFolder + _T("\\Statistics.dat"), lists.slots);
  int activityCount = 1;
  if (!m_bOpenDisplay) {
    if (m_cycles.IsEOF()) {
      // The session's script copy lists no activity: there is nothing to
      // put statistics under.
      ShowSessionWarning(m_hOwner, 815);
      return false;
    }
    m_cycles.MoveLast();
    activityCount = m_cycles.ActivityNumber;
  }
  if (g_bExportHeader) WriteHeader(activityCount);
  // Activities numbered beyond the slots have no list, only their titles.
  for (int index = 0; index < activityCount; ++index) {
    WriteActivity(index, index < kStatisticSlotCount ? lists.slots[index] : nullptr);
  }
  ExportFile().Close();
  return true;
}

void StatisticsExporter::WriteHeader(int activityCount) {
  const CString title = LoadLangString(m_bOpenDisplay ? 561 : 560);
  CString header = LoadLangString(816) + title + _T("\n\n");
  header += QuoteCsvField(ClientDisplayName()) + _T("\t");
  header += QuoteCsvField(LoadLangString(187) + _T(": ") + Program().m_strCurrentChannelSetFile);
  if (!m_bOpenDisplay) header += _T("\t") + QuoteCsvField(LoadLangString(167) + _T(": ") + Program().m_strCurrentScriptFile);
  header += _T("\n");
  header += SessionHeaderText(g_nCurrentClientID, g_nCurrentSessionID) + _T("\n\n");
  WriteExportText(header);
}

bool StatisticsExporter::Found(CADORecordset& record, LPCTSTR format, int number, int second) {
  CString criteria;
  criteria.Format(format, number, second);
  return record.Find(criteria);
}

void StatisticsExporter::WriteStepTitle(int activityNumber, int step) {
  CString title;
  title.Format(_T(" %d: "), step);
  title = LoadLangString(296) + title;
  if (Found(m_steps, _T("ActivityNumber = %d AND StepNumber = %d"), activityNumber, step))
    title += QuoteCsvField(m_steps.StepDescription);
  WriteExportText(title + _T("\n"));
}

// An open-display statistic is named by its own row, so that two
// statistics of one channel keep their own names; a statistic whose row id
// is not in the table falls back to the first row of its channel.
CString StatisticsExporter::NameOf(const TStatisticItem& item) {
  if (m_bOpenDisplay) {
    if (Found(m_odStatistics, _T("StatisticID = %d"), item.statisticId) ||
        Found(m_odStatistics, _T("VirtualChannelNumber = %d"), item.channel)) {
      return QuoteCsvField(m_odStatistics.ChannelDescription);
    }
    return CString();
  }
  if (item.interStep == 1) {
    if (Found(m_interSteps, _T("StatisticNumber = %d"), item.statisticId))
      return QuoteCsvField(m_interSteps.StatisticDescription);
    return CString();
  }
  if (Found(m_statistics, _T("StatisticID = %d"), item.statisticId)) return QuoteCsvField(m_statistics.ChannelDescription);
  return CString();
}

void StatisticsExporter::WriteActivity(int index, CStatisticItemList* list) {
  const int activityNumber = index + 1;
  const bool titles = g_bExportHeader && !m_bOpenDisplay;
  if (titles) {
    CString title;
    title.Format(_T(" %d: "), activityNumber);
    title = LoadLangString(294) + title;
    if (Found(m_cycles, _T("ActivityNumber = %d"), activityNumber)) title += QuoteCsvField(m_cycles.ActivityDescription);
    WriteExportText(title + _T("\n"));
  }
  if (list == nullptr) return;
  if (list->IsEmpty()) {
    WriteExportText(LoadLangString(815) + _T("\n"));
    return;
  }
  const CString separator(g_chListSeparator);
  int currentStep = -1;
  CString names;
  CString values;
  auto endStep = [&] {
    if (g_bExportHeader) WriteExportText(names + _T("\n"));
    WriteExportText(values + _T("\n"));
  };
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    const TStatisticItem& item = *list->GetNext(pos);
    if (item.step == currentStep) {
      names += separator;
      values += separator;
    } else {
      if (currentStep != -1) endStep();
      currentStep = item.step;
      if (titles) WriteStepTitle(activityNumber, item.step);
      names.Empty();
      values.Empty();
    }
    names += NameOf(item);
    CString value;
    value.Format(_T("%.03f"), static_cast<double>(item.value));
    values += value;
  }
  endStep();
}

}  // namespace

bool ExportSessionStatisticsText(CString path, bool openDisplay, HWND owner) {
  StatisticsExporter exporter(openDisplay, owner);
  return exporter.Run(path);
}

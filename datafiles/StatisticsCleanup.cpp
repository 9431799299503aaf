#include "datafiles/StatisticsCleanup.h"

#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "win32/FileApi.h"

namespace {

constexpr int kQuestionTrends = 393;
constexpr int kQuestionStatistics = 394;
constexpr int kWarningRedefined = 395;
constexpr int kDescriptionLength = 80;

// The user said No: the call ends with what was done so far.
struct Refused {};

// Opens each record's table (or a query) and reports a database failure
// as the named file being outdated.
bool OpenAll(std::initializer_list<CADORecordset*> records, HWND owner, const CString& name, LPCTSTR query = nullptr) {
  try {
    for (CADORecordset* record : records) {
      if (query != nullptr) {
        record->Open(CADORecordset::openQuery, query, false);
      } else {
        record->OpenTable(CADORecordset::openTable, false);
      }
    }
    return true;
  } catch (CADOException* error) {
    delete error;
    ReportOutdatedDataFile(owner, name);
    return false;
  }
}

class StatisticsCleanup {
 public:
  explicit StatisticsCleanup(HWND owner) : m_hOwner(owner) {}

  bool RunScript(const CString& script, bool withTrends);
  bool RunOpenDisplay();

 private:
  bool OpenChannelSet();
  void Ask(int text);
  void WarnRedefined();
  void TrendsPass();
  bool TrendFails();
  void ReportsPass();
  void PointsPass();
  template <class Row>
  void StatisticsPass(Row& row);
  template <class Row>
  void CheckStatistic(Row& row);
  template <class Row>
  void Delete(Row& row);
  template <class Row>
  void Rewrite(Row& row, const CString& description);
  int EffectiveAlgorithm();
  int ItemCount(int algorithm);

  HWND m_hOwner;
  bool m_bAsked = false;
  bool m_bWarned = false;
  bool m_bChanged = false;
  CString m_strChannelSet = Program().m_strCurrentChannelSetFile;

  CADODatabase m_dbChannelSet;
  CRecPhysChan m_physical{&m_dbChannelSet};
  CRecVirtChan m_virtual{&m_dbChannelSet};
  CRecVirtChan m_inputs{&m_dbChannelSet};
  CRecAlgSettings m_settings{&m_dbChannelSet};
  CADODatabase m_dbScript;
  CRecStatistic m_statistics{&m_dbScript, false};
  CRecTrends m_trends{&m_dbScript, false};
  CRecTrendReports m_reports{&m_dbScript, false};
  CRecTrendPoints m_points{&m_dbScript, false};
  CRecInterStepStatistics m_interSteps{&m_dbScript, false};
  CADODatabase m_dbSettings;
  CRecODStatistics m_odStatistics{&m_dbSettings, false};
};

bool StatisticsCleanup::OpenChannelSet() {
  if (!OpenDataFile(m_dbChannelSet, g_strDataRoot + _T("\\Channels\\") + m_strChannelSet)) {
    ShowSessionWarningWithName(m_hOwner, 189, m_strChannelSet);
    return false;
  }
  return OpenAll({&m_physical, &m_virtual, &m_inputs, &m_settings}, m_hOwner, m_strChannelSet);
}

void StatisticsCleanup::Ask(int text) {
  if (m_bAsked) return;
  m_bAsked = true;
  if (ShowAppMessage(m_hOwner, LoadLangString(text), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    throw Refused();
}

void StatisticsCleanup::WarnRedefined() {
  if (m_bWarned) return;
  m_bWarned = true;
  ShowAppMessage(m_hOwner, LoadLangString(kWarningRedefined), MB_OK | MB_ICONWARNING);
}

template <class Row>
void StatisticsCleanup::Delete(Row& row) {
  row.Delete();
  m_bChanged = true;
}

template <class Row>
void StatisticsCleanup::Rewrite(Row& row, const CString& description) {
  WarnRedefined();
  row.Edit();
  row.ChannelDescription = description;
  row.Update();
  m_bChanged = true;
}

bool StatisticsCleanup::TrendFails() {
  const int number = m_trends.VChannelNumber;
  if (!m_trends.InterStepStatistic) return !m_virtual.Find(FormatCriteria(_T("VChannelNumber = %d"), number));
  if (!m_interSteps.Find(FormatCriteria(_T("StatisticNumber = %d"), number))) return true;
  const int channel = m_interSteps.ChannelNumber;
  const bool channelExists = channel > 100 ? m_virtual.Find(FormatCriteria(_T("VChannelNumber = %d"), channel))
                                           : m_physical.Find(FormatCriteria(_T("PChannelNumber = %d"), channel));
  if (!channelExists) return true;
  if (!m_statistics.Find(FormatCriteria(_T("StatisticID = %d"), m_interSteps.BaseStatisticID))) return true;
  return !m_virtual.Find(FormatCriteria(_T("VChannelNumber = %d"), m_statistics.VirtualChannelNumber));
}

void StatisticsCleanup::TrendsPass() {
  for (; !m_trends.IsEOF(); m_trends.MoveNext()) {
    if (!TrendFails()) continue;
    Ask(kQuestionTrends);
    m_trends.Delete();
  }
}

void StatisticsCleanup::ReportsPass() {
  for (; !m_reports.IsEOF(); m_reports.MoveNext()) {
    if (!m_trends.Find(FormatCriteria(_T("ReportID = %d"), m_reports.ReportID))) m_reports.Delete();
  }
}

void StatisticsCleanup::PointsPass() {
  for (; !m_points.IsEOF(); m_points.MoveNext()) {
    const bool reportGone = !m_reports.Find(FormatCriteria(_T("ReportID = %d"), m_points.ReportID));
    const bool trendGone = m_points.TrendID > 0 && !m_trends.Find(FormatCriteria(_T("TrendID = %d"), m_points.TrendID));
    if (reportGone || trendGone) m_points.Delete();
  }
}

// A channel that only forwards another one (algorithm 96) counts as the
// algorithm of its first input.
int StatisticsCleanup::EffectiveAlgorithm() {
  const int algorithm = m_virtual.AlgorithmID;
  if (algorithm != 96) return algorithm;
  return m_inputs.Find(FormatCriteria(_T("VChannelNumber = %d"), m_virtual.Input1)) ? m_inputs.AlgorithmID : 0;
}

int StatisticsCleanup::ItemCount(int algorithm) {
  if (algorithm == 82) {
    return m_settings.Find(FormatCriteria(_T("VChannelNumber = %d"), m_virtual.VChannelNumber))
               ? m_settings.AveragingFactor
               : 0;
  }
  if (algorithm == 57) GetZScoreChannelSettings(m_strChannelSet, ZScoreTwoSiteMode);
  return GetArrayItemCount(algorithm);
}

template <class Row>
void StatisticsCleanup::CheckStatistic(Row& row) {
  if (!m_virtual.Find(FormatCriteria(_T("VChannelNumber = %d"), row.VirtualChannelNumber))) {
    Delete(row);
    return;
  }
  if (m_virtual.OutputType == 0) {
    if (row.ChannelDescription != m_virtual.Description) Rewrite(row, m_virtual.Description);
    return;
  }
  const int algorithm = EffectiveAlgorithm();
  if (row.AlgorithmID != algorithm) {
    Ask(kQuestionStatistics);
    Delete(row);
    return;
  }
  if (algorithm == 0) return;
  if (row.ItemIndex > ItemCount(algorithm) - 1) {
    Ask(kQuestionStatistics);
    Delete(row);
    return;
  }
  const bool bands = algorithm == 82;
  const CString item = GetArrayItemName(static_cast<uint8_t>(algorithm), row.ItemIndex, true,
                                        bands ? m_virtual.VChannelNumber : 0, bands ? m_strChannelSet : CString(),
                                        bands ? &m_dbChannelSet : nullptr);
  const CString expected = (m_virtual.Description + _T(", ") + item).Left(kDescriptionLength);
  if (row.ChannelDescription != expected) Rewrite(row, expected);
}

template <class Row>
void StatisticsCleanup::StatisticsPass(Row& row) {
  for (row.MoveFirst(); !row.IsEOF(); row.MoveNext()) CheckStatistic(row);
}

bool StatisticsCleanup::RunScript(const CString& script, bool withTrends) {
  if (!OpenDataFile(m_dbScript, g_strDataRoot + _T("\\Scripts\\") + script)) {
    ShowSessionWarningWithName(m_hOwner, 189, script);
    return false;
  }
  const bool opened = withTrends ? OpenAll({&m_statistics, &m_trends, &m_reports, &m_points, &m_interSteps}, m_hOwner, script)
                                 : OpenAll({&m_statistics}, m_hOwner, script);
  if (!opened || !OpenChannelSet()) return false;
  try {
    if (withTrends) {
      TrendsPass();
      ReportsPass();
      PointsPass();
    }
    if (m_statistics.GetRecordCount() > 0) StatisticsPass(m_statistics);
  } catch (Refused) {
    return false;
  }
  return true;
}

bool StatisticsCleanup::RunOpenDisplay() {
  if (!OpenChannelSet()) return false;
  if (!OpenDataFile(m_dbSettings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowSessionWarningWithName(m_hOwner, 189, _T("SettingsTemp.dat"));
    return false;
  }
  if (!OpenAll({&m_odStatistics}, m_hOwner, _T("SettingsTemp.dat"), _T("SELECT * FROM ODStatistics WHERE Review = TRUE")))
    return false;
  if (m_odStatistics.IsEOF()) return true;
  try {
    StatisticsPass(m_odStatistics);
  } catch (Refused) {
    return false;
  }
  m_odStatistics.Close();
  m_dbSettings.Close();
  if (!m_bChanged) return true;
  const CString session = g_strDataRoot + _T("\\Clients") + ClientFolderName(g_nCurrentClientID) +
                          SessionFolderName(g_nCurrentSessionID) + _T("\\Settings.dat");
  if (!CopyFile(g_strDataRoot + _T("\\SettingsTemp.dat"), session, FALSE))
    ShowSessionWarningFormatted(m_hOwner, 596, _T("SettingsTemp.dat"));
  return true;
}

}  // namespace

bool RemoveStatisticsOfMissingChannels(bool openDisplay, bool withTrends, HWND owner, const CString& script) {
  // Every file the statistics name is opened and walked: the user sees the
  // program busy until the answer is known, its questions included.
  const ScopedWaitCursor busy;
  StatisticsCleanup cleanup(owner);
  return openDisplay ? cleanup.RunOpenDisplay() : cleanup.RunScript(script, withTrends);
}

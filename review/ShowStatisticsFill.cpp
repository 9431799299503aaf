// The main list of the statistics dialog: one row per statistic item, with
// the activity and step texts written only where they change.
#include "datafiles/DataFileCheck.h"
#include "acquisition/AcquisitionConstants.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "review/CShowStatistics.h"

namespace {

// Where the descriptions of the statistics come from: the script's two
// statistic tables, or the working settings' open-display statistics.
class StatisticDescriptions {
 public:
  explicit StatisticDescriptions(bool script, bool review) : m_script(script), m_review(review) {}

  // False after its own message, if any.
  bool Open(HWND owner) {
    if (m_script) return OpenScript(owner);
    if (!OpenDataFile(m_database, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
      ShowAppMessage(owner, LoadLangString(kTextCannotOpen) + _T("SettingsTemp.dat"), MB_OK | MB_ICONWARNING);
      return false;
    }
    try {
      m_openDisplay.Open(CADORecordset::openQuery,
                         CString(_T("SELECT * FROM ODStatistics WHERE Review = ")) + (m_review ? _T("TRUE") : _T("FALSE")),
                         true);
    } catch (CADOException* e) {
      e->Delete();
      ReportOutdatedDataFile(owner, _T("Settings.dat"));
      return false;
    }
    return m_openDisplay.GetRecordCount() != 0;
  }

  // Nothing for an open-display item without a row: it is left out.
  std::optional<CString> Describe(const TStatisticItem& item) {
    CString criteria;
    if (!m_script) {
      criteria.Format(_T("VirtualChannelNumber = %d AND ItemIndex = %d"), item.channel, item.arrayItemIndex);
      if (!m_openDisplay.Find(criteria)) return std::nullopt;
      return m_openDisplay.ChannelDescription;
    }
    if (item.interStep) {
      criteria.Format(_T("StatisticNumber = %d"), item.statisticId);
      return m_interStep.Find(criteria) ? m_interStep.StatisticDescription : CString();
    }
    criteria.Format(_T("StatisticID = %d"), item.statisticId);
    return m_statistic.Find(criteria) ? m_statistic.ChannelDescription : CString();
  }

 private:
  bool OpenScript(HWND owner) {
    const CString name = Program().m_strCurrentScriptFile;
    if (!OpenDataFile(m_database, g_strDataRoot + _T("\\Scripts\\") + name)) {
      ShowAppMessage(owner, LoadLangString(kTextCannotOpen) + name, MB_OK | MB_ICONWARNING);
      return false;
    }
    try {
      m_interStep.OpenTable(CADORecordset::openTable, true);
      m_statistic.OpenTable(CADORecordset::openTable, true);
      return true;
    } catch (CADOException* e) {
      e->Delete();
      // The table that opened is closed; each one that did not is told.
      CADORecordset* const tables[] = {&m_interStep, &m_statistic};
      for (CADORecordset* table : tables) {
        if (table->IsOpen()) table->Close();
        else ReportOutdatedDataFile(owner, name);
      }
      return false;
    }
  }

  bool m_script;
  bool m_review;
  CADODatabase m_database;
  CRecInterStepStatistics m_interStep{&m_database, false};
  CRecStatistic m_statistic{&m_database, false};
  CRecODStatistics m_openDisplay{&m_database, false};
};

// The working script copy's activity and step descriptions. Only a script
// session has that copy: an open-display session's one activity and step
// have no descriptions, and no file is looked for.
class ActivityTexts {
 public:
  // False after its message when the copy or its tables cannot be read.
  bool Open(HWND owner) {
    if (!OpenDataFile(m_database, g_strDataRoot + _T("\\Protocol.dat"))) {
      ShowAppMessage(owner, LoadLangString(kTextCannotOpen) + _T("Protocol.dat"), MB_OK | MB_ICONWARNING);
      return false;
    }
    try {
      m_cycles.Open(CADORecordset::openQuery, _T("SELECT * FROM ActivityCycles ORDER BY ActivityNumber ASC "), true);
      m_steps.OpenTable(CADORecordset::openTable, true);
      m_open = true;
    } catch (CADOException* e) {
      e->Delete();
      ReportOutdatedDataFile(owner, _T("Protocol.dat"));
    }
    return m_open;
  }
  CString Activity(int number) {
    CString criteria;
    criteria.Format(_T("ActivityNumber = %d"), number);
    return m_open && m_cycles.Find(criteria) ? m_cycles.ActivityDescription : CString();
  }
  CString Step(int activity, int step) {
    CString criteria;
    criteria.Format(_T("ActivityNumber = %d AND StepNumber = %d"), activity, step);
    return m_open && m_steps.Find(criteria) ? m_steps.StepDescription : CString();
  }

 private:
  CADODatabase m_database;
  CRecActivityCycles m_cycles{&m_database};
  CRecStepDurations m_steps{&m_database};
  bool m_open = false;
};

}  // namespace

bool CShowStatistics::WorkingScriptReadable() {
  ActivityTexts texts;
  return texts.Open(m_hWnd);
}

bool CShowStatistics::FillStatisticsList() {
  // The lists to walk with the activity number each shows.
  std::vector<std::pair<int, CStatisticItemList*>> lists;
  if (m_bScript) {
    for (int index = m_nFirstActivity; index >= 0 && index <= m_nLastActivity; ++index) {
      CStatisticItemList* list = m_pActivityLists[index];
      if (!list || list->IsEmpty()) continue;
      // Live, index 0 holds the test activity, which is not shown.
      if (Live() && index == 0) continue;
      lists.emplace_back(m_bReview ? index + 1 : index, list);
    }
  } else if (m_pCurrentList) {
    lists.emplace_back(m_nActivity, m_pCurrentList);
  }
  INT_PTR count = 0;
  for (const auto& entry : lists) count += entry.second->GetCount();
  m_list.DeleteAllItems();
  m_statisticRows.clear();
  if (count == 0) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoStatistics), MB_OK | MB_ICONWARNING);
    return false;
  }
  StatisticDescriptions descriptions(m_bScript, m_bReview);
  if (!descriptions.Open(m_hWnd)) return false;
  ActivityTexts texts;
  if (m_bScript) texts.Open(m_hWnd);
  // The rows point into the records: reserve them all before the first.
  m_statisticRows.reserve(static_cast<size_t>(count));
  int previousActivity = 0;
  int previousStep = 0;
  CString activityText, activityDescription, stepText, stepDescription;
  for (const auto& [activity, list] : lists) {
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
      const TStatisticItem& item = *list->GetNext(pos);
      const std::optional<CString> statistic = descriptions.Describe(item);
      if (!statistic) continue;
      if (activity != previousActivity) {
        activityText = FormatNumber(activity);
        activityDescription = texts.Activity(activity);
        previousActivity = activity;
        previousStep = 0;
      }
      if (item.step != previousStep) {
        stepText = FormatNumber(item.step);
        stepDescription = texts.Step(activity, item.step);
        previousStep = item.step;
      }
      TStatisticRow record{static_cast<int16_t>(activity), activityDescription, item.step, stepDescription,
                           *statistic, item.value};
      CString value;
      value.Format(_T("%16.2f"), item.value > acq::kNoDataThreshold ? 0.0 : double(item.value));
      const int row = m_list.GetItemCount();
      m_list.InsertItem(row, activityText);
      const CString cells[] = {activityDescription, stepText, stepDescription, *statistic, value};
      for (int column = 1; column <= 5; ++column) m_list.SetItemText(row, column, cells[column - 1]);
      m_statisticRows.push_back(record);
      m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&m_statisticRows.back()));
    }
  }
  m_nStatisticsSortColumn = -1;
  SortStatisticsList(0);
  return true;
}

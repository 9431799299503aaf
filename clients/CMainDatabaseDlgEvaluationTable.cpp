// The evaluation table of the statistics export: one row per step of each
// activity with the step's time span and the values of the evaluation
// items, one column per item whose channel the channel set still holds.
#include <set>

#include "clients/CMainDatabaseDlg.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "datafiles/StatisticItems.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"

namespace {

// Frees the loaded per-activity lists on every way out.
struct LoadedLists {
  TStatisticItemLists lists{};
  ~LoadedLists() { FreeStatisticItemLists(lists); }
};

bool Found(CADORecordset& table, const CString& criteria) {
  table.MoveFirst();
  return table.Find(criteria);
}

// The head row; the channels the set no longer holds (once the user agreed
// to go on without them) are gathered in missing. False when the user
// declines.
bool WriteEvaluationHead(HWND owner, CRecVirtChan& channels, const std::vector<EvaluationItem>& items,
                         std::set<int>& missing) {
  CString head = LoadLangString(1305);
  for (const EvaluationItem& item : items) {
    CString criteria;
    criteria.Format(_T("VChannelNumber = %d"), item.channel);
    if (Found(channels, criteria)) {
      head += _T("\t") + QuoteCsvField(item.description);
      continue;
    }
    if (missing.empty() &&
        ShowAppMessage(owner, LoadLangString(394), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return false;
    missing.insert(item.channel);
  }
  WriteExportText(head + _T("\n"));
  return true;
}

// The time cell of a step on the running clock, which stops for good at
// the first step without its duration row.
CString EvaluationTimeCell(CRecStepDurations& steps, int activity, int step, float& clock, bool& clockKnown) {
  CString criteria;
  criteria.Format(_T("ActivityNumber = %d AND StepNumber = %d"), activity, step);
  if (!clockKnown || !Found(steps, criteria)) {
    clockKnown = false;
    return LoadLangString(543);
  }
  CString cell;
  cell.Format(_T("%.01f - %.01f"), double(clock), double(clock + steps.StepDuration));
  clock += steps.StepDuration;
  return cell;
}

}  // namespace

bool CMainDatabaseDlg::ExportEvaluationTable(const CString& path, int activityCount,
                                             const std::vector<EvaluationItem>& items) {
  const CString folder = g_strDataRoot + _T("\\Clients") + ClientFolderName(m_nClientID) +
                         SessionFolderName(g_nCurrentSessionID);
  CADODatabase protocol;
  if (!OpenDataFile(protocol, folder + _T("\\Protocol.dat"))) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + Program().m_strCurrentScriptFile, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecStepDurations steps(&protocol);
  if (!CADORecordset::OpenTableChecked(&steps, true)) return false;
  const CString setName = Program().m_strCurrentChannelSetFile;
  CADODatabase set;
  if (!OpenDataFile(set, g_strDataRoot + _T("\\Channels\\") + setName)) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + setName, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecVirtChan channels(&set);
  if (!CADORecordset::OpenTableChecked(&channels, true)) return false;
  if (!OpenExportFile(m_hWnd, path)) return false;
  const ExportFileCloser closer;
  WriteExportByteOrderMark();
  WriteExportText(_T("\n\n"));
  std::set<int> missing;
  if (!WriteEvaluationHead(m_hWnd, channels, items, missing)) return false;
  LoadedLists loaded;
  LoadStatisticItemsFile(folder + _T("\\Statistics.dat"), loaded.lists);
  float clock = 0.0f;
  bool clockKnown = true;
  for (int activity = 1; activity <= activityCount; ++activity) {
    const CStatisticItemList* list = activity <= kStatisticSlotCount ? loaded.lists[size_t(activity - 1)] : nullptr;
    if (list == nullptr) {
      ShowWarningMessageId(m_hWnd, 583);
      return false;
    }
    // Each step of the activity gives its own row; items of a channel left
    // out of the head are left out of the rows too, so the columns line up.
    CString row;
    int step = -1;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
      const TStatisticItem& item = *list->GetNext(pos);
      if (missing.count(item.channel) != 0) continue;
      if (item.step != step) {
        if (!row.IsEmpty()) WriteExportText(row + _T("\n"));
        step = item.step;
        row = EvaluationTimeCell(steps, activity, step, clock, clockKnown);
      }
      CString value;
      value.Format(_T("\t%.03f"), double(item.value));
      row += value;
    }
    if (!row.IsEmpty()) WriteExportText(row + _T("\n"));
  }
  return true;
}

// Whether the first selected session can be written as an evaluation
// table: a script run without jumps or repeated activities whose steps with
// statistics all measure the same items, which become the table's columns.
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/DataFileReading.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"

namespace {

constexpr int kLayoutUnsuitableText = 814;
// Steps with this screen type are not asked for statistics and add no items.
constexpr int kLayoutPromptOnlyScreen = 2;

// kFailed is kept apart from kUnsuitable so that a file or table that could not be opened, already
// reported at that point, does not also bring up the unsuitable text.
enum class LayoutAnswer { kSuitable, kUnsuitable, kFailed };

// The run of the session copy: no transitions taken, and every activity
// run once.
LayoutAnswer CheckSessionRun(HWND owner, const CString& protocolPath) {
  CADODatabase protocol;
  if (!OpenDataFile(protocol, protocolPath)) {
    ShowAppMessage(owner, LoadLangString(189) + _T("Protocol.dat"), MB_OK | MB_ICONWARNING);
    return LayoutAnswer::kFailed;
  }
  CRecTransition transitions(&protocol);
  if (!CADORecordset::OpenTableChecked(&transitions, true)) return LayoutAnswer::kFailed;
  // A single row here means a transition was taken in the run, which is enough to refuse the
  // session.
  if (!transitions.IsEOF()) return LayoutAnswer::kUnsuitable;
  transitions.Close();
  CRecActivityCycles cycles(&protocol);
  if (!CADORecordset::OpenTableChecked(&cycles, true)) return LayoutAnswer::kFailed;
  // Without any cycle row no activity is recorded as run, so there is nothing to lay out.
  if (cycles.IsEOF()) return LayoutAnswer::kUnsuitable;
  for (; !cycles.IsEOF(); cycles.MoveNext())
    if (cycles.NumberOfCycles > 1) return LayoutAnswer::kUnsuitable;
  return LayoutAnswer::kSuitable;
}

// One step's statistics: the first step with statistics fixes the items,
// every later one must hold the same items in any order.
LayoutAnswer CheckStepStatistics(CADODatabase& script, int activity, int step, std::vector<EvaluationItem>& items) {
  CString query;
  query.Format(_T("SELECT * FROM Statistic WHERE ActivityNumber = %d AND StepNumber = %d"), activity, step);
  CRecStatistic rows(&script, false);
  rows.Open(CADORecordset::openQuery, query, true);
  if (rows.IsEOF()) return LayoutAnswer::kUnsuitable;
  // A recordset may not know its full count until its last row has been visited. The empty case
  // has to be answered first, as there is no last row to move to.
  rows.MoveLast();
  const long count = rows.GetRecordCount();
  rows.MoveFirst();
  // An empty list means no earlier step has supplied items yet. The order of this step's rows
  // becomes the order of the items.
  if (items.empty()) {
    for (; !rows.IsEOF(); rows.MoveNext())
      items.push_back({rows.VirtualChannelNumber, rows.AlgorithmID, rows.ItemIndex, CString(rows.ChannelDescription)});
    return LayoutAnswer::kSuitable;
  }
  // Equal counts plus every item found mean the same set, as long as no pair repeats. With items
  // (3,0) and (3,1), a step of three rows fails here, and a step holding (3,0) and (4,0) fails
  // when (3,1) is looked up.
  if (count != long(items.size())) return LayoutAnswer::kUnsuitable;
  for (const EvaluationItem& item : items) {
    CString criteria;
    criteria.Format(_T("VirtualChannelNumber = %d AND ItemIndex = %d"), item.channel, item.itemIndex);
    // The rows may come in another order than the items, so each search starts again from the top.
    rows.MoveFirst();
    if (!rows.Find(criteria)) return LayoutAnswer::kUnsuitable;
  }
  return LayoutAnswer::kSuitable;
}

// The script's activities and steps, walked for the items.
LayoutAnswer CheckScriptSteps(CADODatabase& script, std::vector<EvaluationItem>& items, int& lastActivity) {
  CRecActivity activities(&script);
  activities.Open(CADORecordset::openQuery,
                  _T("SELECT * FROM Activity WHERE ActivityNumber > 0 ORDER BY ActivityNumber ASC "), true);
  CRecStep steps(&script);
  steps.OpenTable(CADORecordset::openTable, true);
  if (activities.IsEOF()) return LayoutAnswer::kUnsuitable;
  activities.MoveLast();
  // The query sorts ascending, so the last row carries the highest activity number.
  lastActivity = activities.ActivityNumber;
  for (activities.MoveFirst(); !activities.IsEOF(); activities.MoveNext()) {
    const int activity = activities.ActivityNumber;
    // Steps are numbered from 1 without gaps; a number with no row in the Step table makes the
    // script unsuitable.
    for (int step = 1; step <= activities.NumberOfSteps; ++step) {
      CString criteria;
      criteria.Format(_T("ActivityNumber = %d AND StepNumber = %d"), activity, step);
      steps.MoveFirst();
      if (!steps.Find(criteria)) return LayoutAnswer::kUnsuitable;
      // This has to come before the statistics check, which would refuse a step that has no
      // statistics.
      if (steps.ScreenType == kLayoutPromptOnlyScreen) continue;
      const LayoutAnswer answer = CheckStepStatistics(script, activity, step, items);
      if (answer != LayoutAnswer::kSuitable) return answer;
    }
  }
  return LayoutAnswer::kSuitable;
}

}  // namespace

bool CMainDatabaseDlg::CheckEvaluationLayout(std::vector<EvaluationItem>& items, int& lastActivity) {
  // CheckStepStatistics takes an empty list as the sign of the first step, so items left from an
  // earlier call would be compared against instead of replaced.
  items.clear();
  lastActivity = 0;
  // An open display session skips the run check and keeps this answer, so it ends with the
  // unsuitable text. Otherwise m_aSelectedSessions must hold at least one entry.
  LayoutAnswer answer = LayoutAnswer::kUnsuitable;
  if (!m_bOpenDisplaySession) {
    const CString folder = g_strDataRoot + _T("\\Clients") + ClientFolderName(m_nClientID) +
                           SessionFolderName(m_aSelectedSessions[0]);
    answer = CheckSessionRun(m_hWnd, folder + _T("\\Protocol.dat"));
  }
  if (answer == LayoutAnswer::kSuitable) {
    const CString scriptName = Program().m_strCurrentScriptFile;
    const bool read = ReadDataFile(m_hWnd, g_strDataRoot + _T("\\Scripts\\") + scriptName, scriptName,
                                   [&](CADODatabase& script) {
                                     // The verdict leaves through the captured answer, while the
                                     // true returned says only that the script was read. An
                                     // unsuitable script is therefore not mistaken for a failed
                                     // read.
                                     answer = CheckScriptSteps(script, items, lastActivity);
                                     return true;
                                   });
    if (!read) return false;
  }
  if (answer == LayoutAnswer::kUnsuitable) ShowWarningMessageId(m_hWnd, kLayoutUnsuitableText);
  // Callers may rely on items and lastActivity only when this is true; a walk broken off midway
  // can leave them partly filled.
  return answer == LayoutAnswer::kSuitable;
}

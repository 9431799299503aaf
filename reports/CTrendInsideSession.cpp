/*
 * Edits a report that follows several statistics over one common set of activity and step points.
 * The selections in the two lists are the definition itself: each selected statistic becomes a
 * trend and each selected step row a point. Selecting a statistic rebuilds the step list from the
 * points the selected statistics share, so loading a report has to select the statistics first and
 * the points afterwards. Statistic rows point into the array m_pStatistics, and step rows carry a
 * packed key of activity and step. OnOK checks both selections and writes them through
 * StoreAndClose.
 */
#include "reports/CTrendInsideSession.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "db/CADOException.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

using QZRReports::TrendRowWriter;

namespace {

constexpr DWORD kInsideHelpContext = 69;
constexpr int kInsideDescriptionLength = 50;

void RegisterTemplateInside() {
  using win32::DialogItemTemplate;
  using D = CTrendInsideSession;
  // Both lists allow several selected rows, because the selected rows are what WriteRows stores.
  // Header clicks are off, so the rows keep the order in which they were filled.
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 355;
  dialog.cy = 300;
  dialog.items = {
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 100, 279, 50, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 205, 279, 50, 14},
      DialogItemTemplate{4062, u"Static", u"", WS_VISIBLE, 0, 7, 7, 235, 8},
      DialogItemTemplate{D::kDescriptionId, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 7,
                         16, 340, 14},
      DialogItemTemplate{1144, u"Static", u"", WS_VISIBLE, 0, 7, 33, 135, 8},
      DialogItemTemplate{D::kStatisticListId, WC_LISTVIEW, u"", kList, 0, 7, 42, 340, 130},
      DialogItemTemplate{1145, u"Static", u"", WS_VISIBLE, 0, 7, 178, 135, 8},
      DialogItemTemplate{D::kStepListId, WC_LISTVIEW, u"", kList, 0, 7, 188, 340, 75},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CTrendInsideSession::IDD), std::move(dialog));
}

// OnInitDialog opens this database; the base class holds a reference to the same object and closes
// it.
CADODatabase& ScriptInside() { return Program().m_dbTrendInsideSession; }




// Packs a point into one number that serves as item data and for comparison: activity 3 and step 2
// give 0x00030002. The mask keeps a negative step from overwriting the activity; readers cast the
// low word to short to get the sign back.
DWORD PointKeyInside(int activity, int step) { return (DWORD(activity) << 16) | DWORD(step & 0xFFFF); }

// Adds the row to the selection without dropping the others. In the statistics list this sends
// LVN_ITEMCHANGED, so the step list is rebuilt for each newly selected row.
void SelectAndShowInside(CListCtrl& list, int row) {
  list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  list.EnsureVisible(row, FALSE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CTrendInsideSession, CTrendDefinitionEditor)
  ON_NOTIFY(LVN_ITEMCHANGED, CTrendInsideSession::kStatisticListId, &CTrendInsideSession::OnItemChangedStatistics)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CTrendInsideSession::OnVScroll(UINT, UINT, CScrollBar* bar) { RepaintScrolledList(bar, {&m_steps}, m_statistics); }

CTrendInsideSession::CTrendInsideSession(CWnd* parent)
    : CTrendDefinitionEditor(IDD, parent, kInsideHelpContext, ScriptInside()) {
  // Registers the template once, at the first construction, before a window can be created from
  // IDD.
  static const bool registered = (RegisterTemplateInside(), true);
  (void)registered;
}

void CTrendInsideSession::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kStepListId, m_steps);
  DDX_Control(pDX, kStatisticListId, m_statistics);
  DDX_Text(pDX, kDescriptionId, m_strDescription);
  DDV_MaxChars(pDX, m_strDescription, kInsideDescriptionLength);
}

void CTrendInsideSession::SetDialogTexts() {
  SetWindowText(LoadLangString(385));
  for (auto [id, text] : {std::pair{4062, 2036}, {1144, 359}, {1145, 386}, {IDOK, 1002}, {IDCANCEL, 1003}})
    SetDlgItemText(id, LoadLangString(text));
}

// FillStatisticList must run before LoadReport, which selects among the rows it finds. For a new
// report the description is emptied, so that a text left in this public member does not appear in
// the edit control.
BOOL CTrendInsideSession::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogTexts();
  m_statistics.InsertColumn(0, LoadLangString(108), LVCFMT_LEFT, 70);
  m_statistics.InsertColumn(1, LoadLangString(1025), LVCFMT_LEFT, 419);
  m_steps.InsertColumn(0, LoadLangString(2032), LVCFMT_LEFT, 245);
  m_steps.InsertColumn(1, LoadLangString(2033), LVCFMT_LEFT, 244);
  PrepareList(m_steps);
  PrepareList(m_statistics);
  if (!QZRReports::OpenCurrentScript(ScriptInside(), m_hWnd)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  FillStatisticList();
  if (m_bEditReport) {
    LoadReport();
    return TRUE;
  }
  m_strDescription.Empty();
  m_steps.DeleteAllItems();
  UpdateData(FALSE);
  return TRUE;
}

// Restores a stored report as selections in the two lists. The helpers it calls for the trends and
// points let database errors through, and the catch here reports them and ends the dialog.
void CTrendInsideSession::LoadReport() {
  CString criterion;
  criterion.Format(_T("ReportID = %d"), m_nReportID);
  try {
    CRecTrendReports report(&ScriptInside(), true);
    report.Open(CADORecordset::openQuery, _T("SELECT * FROM TrendReports WHERE ") + criterion, true);
    m_strDescription = report.IsEOF() ? CString() : report.ReportDescription;
    report.Close();
    // A report without trends has nothing to select, so the user is told and the dialog ends.
    if (!SelectReportTrends(criterion)) {
      QZRReports::WarnText(m_hWnd, 399);
      EndDialog(IDCANCEL);
      return;
    }
    // Lists the points shared by the statistics just selected. The report's own points can be
    // found as rows only after this.
    FillActivityStepList();
    SelectReportPoints(criterion);
  } catch (CADOException* e) {
    QZRReports::ReportScriptError(m_hWnd, e);
    EndDialog(IDCANCEL);
    return;
  }
  UpdateData(FALSE);
}

// Selects, for each of the report's trends, the first statistic it names;
// false when the report has no trend.
bool CTrendInsideSession::SelectReportTrends(const CString& criterion) {
  CRecTrends trends(&ScriptInside(), true);
  trends.Open(CADORecordset::openQuery,
              _T("SELECT * FROM Trends WHERE ") + criterion + _T(" ORDER BY VChannelNumber ASC"), true);
  if (trends.IsEOF()) return false;
  for (; !trends.IsEOF(); trends.MoveNext())
    for (int row = 0; row < m_statistics.GetItemCount(); ++row)
      if (MatchesTrend(row, trends)) {
        SelectAndShowInside(m_statistics, row);
        break;
      }
  return true;
}

// Compares packed keys, so one test covers both activity and step. A point that the selected
// statistics do not share has no row and is passed over.
void CTrendInsideSession::SelectReportPoints(const CString& criterion) {
  CRecTrendPoints points(&ScriptInside(), true);
  points.Open(CADORecordset::openQuery, _T("SELECT * FROM TrendPoints WHERE ") + criterion, true);
  for (; !points.IsEOF(); points.MoveNext()) {
    const DWORD key = PointKeyInside(points.ActivityNumber, points.StepNumber);
    for (int row = 0; row < m_steps.GetItemCount(); ++row)
      if (static_cast<DWORD>(m_steps.GetItemData(row)) == key) {
        SelectAndShowInside(m_steps, row);
        break;
      }
  }
}

// The reference holds only until the next FillStatisticList, which replaces the array that the
// rows point into.
const TScriptStatistic& CTrendInsideSession::StatisticOf(int row) const {
  return *reinterpret_cast<const TScriptStatistic*>(m_statistics.GetItemData(row));
}

// VChannelNumber is compared with the channel for both kinds. The editor across sessions differs
// here: for an inter-step trend it stores the StatisticNumber in that place.
bool CTrendInsideSession::MatchesTrend(int row, const CRecTrends& trend) const {
  const TScriptStatistic& statistic = StatisticOf(row);
  if (QZRReports::IsStepStatisticLabel(m_statistics.GetItemText(row, 0)))
    return !trend.InterStepStatistic && trend.VChannelNumber == statistic.channel &&
           trend.AlgorithmID == statistic.algorithm && trend.ItemIndex == statistic.item;
  return trend.InterStepStatistic && trend.VChannelNumber == statistic.channel;
}

// Reduces the statistics of the whole script to distinct ones. Three records with channel 105,
// algorithm 2 and item 0, taken at three steps, give a single row V 5 with the description of the
// first record.
void CTrendInsideSession::FillStatisticList() {
  // The rows go first, because they point into the array that is replaced below.
  m_statistics.DeleteAllItems();
  try {
    CRecStatistic statistics(&ScriptInside(), true);
    CRecInterStepStatistics interSteps(&ScriptInside(), true);
    statistics.Open(CADORecordset::openQuery, _T("SELECT * FROM Statistic ORDER BY VirtualChannelNumber, ItemIndex ASC"),
                    true);
    interSteps.Open(CADORecordset::openQuery, _T("SELECT * FROM InterStepStatistics ORDER BY StatisticNumber ASC"),
                    true);
    const long count = statistics.GetRecordCount() + interSteps.GetRecordCount();
    if (count <= 0) return;
    // The number of records is an upper bound, since duplicates are skipped: 12 step records and 3
    // inter-step records give 15 slots, some of which may stay unused. Rows keep the addresses of
    // elements, so the array must not be regrown during the fill.
    m_pStatistics = std::make_unique<TScriptStatistic[]>(count);
    int used = 0;
    for (; !statistics.IsEOF(); statistics.MoveNext()) {
      const TScriptStatistic candidate{statistics.VirtualChannelNumber, 0, 0, 0, statistics.AlgorithmID, 0,
                                       statistics.ItemIndex};
      // Searches the entries accepted so far, from 0 up to but not including used. For the first
      // record that range is empty, so it is accepted.
      const bool known = std::any_of(&m_pStatistics[0], &m_pStatistics[used], [&](const TScriptStatistic& s) {
        return s.channel == candidate.channel && s.algorithm == candidate.algorithm && s.item == candidate.item;
      });
      if (known) continue;
      m_pStatistics[used] = candidate;
      CString label;
      label.Format(_T("V %d"), statistics.VirtualChannelNumber - 100);
      m_statistics.InsertItem(used, label);
      m_statistics.SetItemText(used, 1, statistics.ChannelDescription);
      // The variable used is both array index and row number, so a skipped duplicate leaves no gap
      // in either.
      m_statistics.SetItemData(used, reinterpret_cast<DWORD_PTR>(&m_pStatistics[used]));
      ++used;
    }
    // Inter-step statistics are compared only among themselves. A step statistic with the same
    // channel and algorithm must not hide one of them.
    const int firstInterStep = used;
    for (; !interSteps.IsEOF(); interSteps.MoveNext()) {
      // The base statistic is represented by its channel, as different ids may lead to the same
      // channel. The flag is reduced to 0 or 1, the form PointsOfInside compares with.
      const TScriptStatistic candidate{interSteps.ChannelNumber,
                                       1,
                                       interSteps.FromPreviousCycle ? 1 : 0,
                                       interSteps.ThresholdValue,
                                       static_cast<int16_t>(interSteps.AlgorithmID),
                                       GetBaseStatisticChannel(interSteps.BaseStatisticID),
                                       0};
      const bool known =
          std::any_of(&m_pStatistics[firstInterStep], &m_pStatistics[used], [&](const TScriptStatistic& s) {
            return s.channel == candidate.channel && s.baseChannel == candidate.baseChannel &&
                   s.fromPreviousCycle == candidate.fromPreviousCycle && s.threshold == candidate.threshold &&
                   s.algorithm == candidate.algorithm;
          });
      if (known) continue;
      m_pStatistics[used] = candidate;
      CString label;
      label.Format(_T("S %d"), interSteps.StatisticNumber);
      m_statistics.InsertItem(used, label);
      m_statistics.SetItemText(used, 1, interSteps.StatisticDescription);
      m_statistics.SetItemData(used, reinterpret_cast<DWORD_PTR>(&m_pStatistics[used]));
      ++used;
    }
  } catch (CADOException* e) {
    m_statistics.DeleteAllItems();
    QZRReports::ReportScriptError(m_hWnd, e);
  }
}

// Returns 0 unless exactly one record has the id, and also after a reported error, so that
// FillStatisticList can go on. Inter-step statistics without a base channel therefore compare as
// having the same base.
int16_t CTrendInsideSession::GetBaseStatisticChannel(int statisticId) {
  CString query;
  query.Format(_T("SELECT * FROM Statistic WHERE StatisticID = %d"), statisticId);
  try {
    CRecStatistic statistic(&ScriptInside(), true);
    statistic.Open(CADORecordset::openQuery, query, true);
    return statistic.GetRecordCount() == 1 ? statistic.VirtualChannelNumber : 0;
  } catch (CADOException* e) {
    QZRReports::ReportScriptError(m_hWnd, e);
    return 0;
  }
}

// The points of one statistic, in the order of its rows. The flag and the
// threshold of an inter-step statistic are matched here rather than in the
// query: a stored yes is -1, never the 1 a query would name, and a
// single-precision threshold rarely equals its six-decimal text.
std::vector<DWORD> PointsOfInside(const TScriptStatistic& statistic) {
  // Nothing is caught in this function; a database error passes to the handler in
  // FillActivityStepList.
  std::vector<DWORD> points;
  CString query;
  if (statistic.kind == 0) {
    query.Format(_T("SELECT * FROM Statistic WHERE ActivityNumber > 0 AND VirtualChannelNumber = %d AND ItemIndex = %d ")
                 _T("ORDER BY ActivityNumber, StepNumber ASC"),
                 statistic.channel, statistic.item);
    CRecStatistic rows(&ScriptInside(), true);
    rows.Open(CADORecordset::openQuery, query, true);
    for (; !rows.IsEOF(); rows.MoveNext()) points.push_back(PointKeyInside(rows.ActivityNumber, rows.StepNumber));
    return points;
  }
  // An inter-step statistic counts as a point at the step where it starts, hence StartStepNumber
  // in the order and in the key.
  query.Format(_T("SELECT * FROM InterStepStatistics WHERE ActivityNumber > 0 AND ChannelNumber = %d AND ")
               _T("AlgorithmID = %d ORDER BY ActivityNumber, StartStepNumber ASC"),
               statistic.channel, statistic.algorithm);
  CRecInterStepStatistics rows(&ScriptInside(), true);
  rows.Open(CADORecordset::openQuery, query, true);
  // Both thresholds were read from the ThresholdValue field, so the exact comparison recognises
  // the same stored number.
  for (; !rows.IsEOF(); rows.MoveNext())
    if ((rows.FromPreviousCycle ? 1 : 0) == statistic.fromPreviousCycle && rows.ThresholdValue == statistic.threshold)
      points.push_back(PointKeyInside(rows.ActivityNumber, rows.StartStepNumber));
  return points;
}

// Lists the points that the selected statistics have in common. If one has points 1/1, 1/2 and 2/1
// and another 1/2, 2/1 and 3/1, written as activity/step, the rows left are 1/2 and 2/1.
void CTrendInsideSession::FillActivityStepList() {
  m_steps.DeleteAllItems();
  const std::vector<int> selected = SelectedRows(m_statistics);
  try {
    for (size_t each = 0; each < selected.size(); ++each) {
      const std::vector<DWORD> points = PointsOfInside(StatisticOf(selected[each]));
      if (points.empty()) return;
      // The first statistic supplies all the candidate rows, already in activity and step order.
      // Later ones can only remove rows, so the texts are looked up just for these.
      if (each == 0) {
        for (DWORD key : points) {
          CString activity;
          CString step;
          GetActivityStepText(HIWORD(key), static_cast<short>(LOWORD(key)), activity, step);
          const int row = m_steps.InsertItem(m_steps.GetItemCount(), activity);
          m_steps.SetItemText(row, 1, step);
          m_steps.SetItemData(row, key);
        }
        continue;
      }
      // Runs from the bottom so that a deletion does not shift rows still to be tested. Of rows 0
      // to 3, deleting row 2 moves only row 3, which has been tested already.
      for (int row = m_steps.GetItemCount() - 1; row >= 0; --row)
        if (std::find(points.begin(), points.end(), static_cast<DWORD>(m_steps.GetItemData(row))) == points.end())
          m_steps.DeleteItem(row);
    }
  } catch (CADOException* e) {
    QZRReports::ReportScriptError(m_hWnd, e);
  }
}

// A number without a matching record still gets its label, built with an empty description. Both
// tables are opened anew on each call, that is, for each row added. An error is reported here and
// does not reach the caller.
void CTrendInsideSession::GetActivityStepText(int activity, int step, CString& activityText, CString& stepText) {
  try {
    CRecActivity activities(&ScriptInside());
    CRecStep steps(&ScriptInside());
    activities.OpenTable(CADORecordset::openTable, true);
    CString criterion;
    criterion.Format(_T("ActivityNumber = %d"), activity);
    activityText = QZRReports::ActivityLabel(activity, activities.Find(criterion) ? activities.Description : CString());
    activities.Close();
    steps.OpenTable(CADORecordset::openTable, true);
    criterion.Format(_T("ActivityNumber = %d AND StepNumber = %d"), activity, step);
    stepText = QZRReports::StepLabel(step, steps.Find(criterion) ? steps.Description : CString());
  } catch (CADOException* e) {
    QZRReports::ReportScriptError(m_hWnd, e);
  }
}

// Rebuilds the step list from the whole selection, not only from the row that changed. The rebuild
// deletes the step rows, so steps the user had already selected must be selected again.
void CTrendInsideSession::OnItemChangedStatistics(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<const NMLISTVIEW*>(notify);
  if ((change.uNewState & LVIS_SELECTED) && m_statistics.GetSelectedCount() > 0)
    FillActivityStepList();
  else if (change.uNewState == 0 && change.uOldState != 0)
    m_steps.DeleteAllItems();
}

// Stores the selected rows of both lists from top to bottom. A trend takes its name from the
// description in column 1, and its channel, algorithm and item are the values by which
// MatchesTrend finds a step statistic again.
void CTrendInsideSession::WriteRows(TrendRowWriter& writer, int32_t reportId) {
  for (int row : SelectedRows(m_statistics)) {
    const TScriptStatistic& statistic = StatisticOf(row);
    writer.AddTrend(reportId, statistic.channel, m_statistics.GetItemText(row, 1), statistic.kind == 1,
                    statistic.algorithm, static_cast<int16_t>(statistic.item & 0xFFFF));
  }
  // The points belong to the report, not to one trend.
  for (int row : SelectedRows(m_steps)) {
    const DWORD key = static_cast<DWORD>(m_steps.GetItemData(row));
    // Splits the key made by PointKeyInside: 0x00030002 gives activity 3 and step 2. The cast
    // keeps a negative step negative.
    writer.AddPoint(reportId, 0, HIWORD(key), static_cast<short>(LOWORD(key)));
  }
}

// Checks the statistics, then the description, then the points, and stops at the first message
// with the dialog still open. On success StoreAndClose ends the dialog, so the base OnOK is not
// called.
void CTrendInsideSession::OnOK() {
  UpdateData(TRUE);
  const UINT statistics = m_statistics.GetSelectedCount();
  if (statistics == 0) {
    QZRReports::WarnText(m_hWnd, 402);
    return;
  }
  // Selecting exactly kMaxDefinitionTrends statistics is accepted. The user selects freely in the
  // list, so this is where the limit is enforced.
  if (statistics > QZRReports::kMaxDefinitionTrends) {
    QZRReports::WarnTooManyTrends(m_hWnd);
    return;
  }
  m_strDescription.Trim();
  if (m_strDescription.IsEmpty()) {
    QZRReports::WarnText(m_hWnd, 397);
    return;
  }
  // Two points are the minimum; none or a single one is refused.
  if (m_steps.GetSelectedCount() < 2) {
    QZRReports::WarnText(m_hWnd, 398);
    return;
  }
  // Type 2 sets this definition apart from type 1, which the editor across sessions stores. The
  // lambda reads the selections while the dialog still exists, since EndDialog comes only after
  // the store.
  StoreAndClose(2, [this](TrendRowWriter& writer, int32_t reportId) { WriteRows(writer, reportId); });
}

/*
 * Drives a dialog whose lists feed each other through the selected row. Choosing an activity fills
 * the steps, choosing a step fills the statistics, and choosing a statistic records it in
 * m_selected and proposes its description as the caption; OnAdd turns that into a trend row.
 * Selecting one existing trend runs the chain the other way and marks the rows it came from.
 * Source rows carry database numbers as item data, while trend rows carry a pointer to an entry
 * owned by m_entries. OnOK checks the input and hands WriteTrends to StoreAndClose, which stores
 * the rows.
 */
#include "reports/CTrendAcrossSessions.h"

#include <utility>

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

constexpr DWORD kAcrossHelpContext = 67;
constexpr int kAcrossCaptionLength = 80;
constexpr int kAcrossDescriptionLength = 50;

// Lays the dialog out in code and registers it under IDD. The item texts stay empty because
// SetDialogTexts fills them from the language texts.
void RegisterTemplateAcross() {
  using win32::DialogItemTemplate;
  using D = CTrendAcrossSessions;
  // The source lists allow one selected row, since m_selected describes one activity, step and
  // statistic. Their headers ignore clicks, so the rows stay in query order.
  constexpr DWORD kOneList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                             LVS_NOSORTHEADER;
  // Several trends can be selected so that OnDelete can remove them together. The header stays
  // clickable because OnColumnClickTrends sorts the list.
  constexpr DWORD kTrendList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  constexpr DWORD kLabel = WS_VISIBLE;
  win32::DialogTemplate dialog;
  dialog.cx = 640;
  dialog.cy = 320;
  dialog.items = {
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 212, 299, 70, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 358, 299, 70, 14},
      DialogItemTemplate{4062, u"Static", u"", kLabel, 0, 7, 7, 235, 8},
      DialogItemTemplate{D::kDescriptionId, u"Edit", u"", kEdit, 0, 7, 16, 340, 14},
      DialogItemTemplate{1142, u"Static", u"", kLabel, 0, 7, 34, 135, 8},
      DialogItemTemplate{D::kActivityListId, WC_LISTVIEW, u"", kOneList, 0, 7, 43, 340, 55},
      DialogItemTemplate{1143, u"Static", u"", kLabel, 0, 7, 104, 135, 8},
      DialogItemTemplate{D::kStepListId, WC_LISTVIEW, u"", kOneList, 0, 7, 114, 340, 55},
      DialogItemTemplate{1144, u"Static", u"", kLabel, 0, 7, 174, 135, 8},
      DialogItemTemplate{D::kStatisticListId, WC_LISTVIEW, u"", kOneList, 0, 7, 184, 340, 100},
      DialogItemTemplate{8332, u"Static", u"", kLabel, 0, 358, 16, 275, 26},
      DialogItemTemplate{D::kCaptionId, u"Edit", u"", kEdit | WS_DISABLED, 0, 358, 43, 275, 14},
      DialogItemTemplate{D::kAddId, u"Button", u"", kButton | WS_DISABLED, 0, 358, 73, 130, 25},
      DialogItemTemplate{D::kDeleteId, u"Button", u"", kButton, 0, 503, 73, 130, 25},
      DialogItemTemplate{D::kTrendListId, WC_LISTVIEW, u"", kTrendList, 0, 358, 114, 275, 170},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CTrendAcrossSessions::IDD), std::move(dialog));
}

// OnInitDialog opens this database, and CTrendDefinitionEditor, which is handed the same object,
// closes it after a store or on Cancel.
CADODatabase& ScriptAcross() { return Program().m_dbTrendAcrossSessions; }



}  // namespace

BEGIN_MESSAGE_MAP(CTrendAcrossSessions, CTrendDefinitionEditor)
  ON_BN_CLICKED(CTrendAcrossSessions::kAddId, &CTrendAcrossSessions::OnAdd)
  ON_BN_CLICKED(CTrendAcrossSessions::kDeleteId, &CTrendAcrossSessions::OnDelete)
  ON_NOTIFY(LVN_ITEMCHANGED, CTrendAcrossSessions::kActivityListId, &CTrendAcrossSessions::OnItemChangedActivities)
  ON_NOTIFY(LVN_ITEMCHANGED, CTrendAcrossSessions::kStepListId, &CTrendAcrossSessions::OnItemChangedSteps)
  ON_NOTIFY(LVN_ITEMCHANGED, CTrendAcrossSessions::kStatisticListId, &CTrendAcrossSessions::OnItemChangedStatistics)
  ON_NOTIFY(LVN_ITEMCHANGED, CTrendAcrossSessions::kTrendListId, &CTrendAcrossSessions::OnItemChangedTrends)
  ON_NOTIFY(LVN_COLUMNCLICK, CTrendAcrossSessions::kTrendListId, &CTrendAcrossSessions::OnColumnClickTrends)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CTrendAcrossSessions::OnVScroll(UINT, UINT, CScrollBar* bar) {
  RepaintScrolledList(bar, {&m_activities, &m_steps, &m_statistics}, m_trends);
}

CTrendAcrossSessions::CTrendAcrossSessions(CWnd* parent)
    : CTrendDefinitionEditor(IDD, parent, kAcrossHelpContext, ScriptAcross()) {
  // The local static runs the registration once, at the first construction, ahead of the creation
  // of a window from IDD.
  static const bool registered = (RegisterTemplateAcross(), true);
  (void)registered;
}

void CTrendAcrossSessions::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTrendListId, m_trends);
  DDX_Control(pDX, kStepListId, m_steps);
  DDX_Control(pDX, kStatisticListId, m_statistics);
  DDX_Control(pDX, kCaptionId, m_captionEdit);
  DDX_Text(pDX, kCaptionId, m_strCaption);
  // Each DDV_MaxChars directly follows the DDX_Text of its control, because MFC ties the check to
  // the control exchanged last.
  DDV_MaxChars(pDX, m_strCaption, kAcrossCaptionLength);
  DDX_Control(pDX, kDeleteId, m_delete);
  DDX_Control(pDX, kAddId, m_add);
  DDX_Control(pDX, kActivityListId, m_activities);
  DDX_Text(pDX, kDescriptionId, m_strDescription);
  DDV_MaxChars(pDX, m_strDescription, kAcrossDescriptionLength);
}

void CTrendAcrossSessions::SetDialogTexts() {
  SetWindowText(LoadLangString(381));
  // Pairs of control id and language text id. The first one names std::pair so that the others can
  // be bare braces.
  for (auto [id, text] : {std::pair{4062, 2036}, {1142, 194}, {1143, 301}, {1144, 359}, {8332, 382}, {kAddId, 383},
                          {kDeleteId, 384}, {IDOK, 1002}, {IDCANCEL, 1003}})
    SetDlgItemText(id, LoadLangString(text));
}

// Needs m_bEditReport, and for an edit m_nReportID, set before the dialog opens. The base call
// comes first because it attaches the list members through DoDataExchange, and the script must be
// open before a list is filled from it.
BOOL CTrendAcrossSessions::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogTexts();
  m_activities.InsertColumn(0, LoadLangString(2032), LVCFMT_LEFT, 489);
  m_steps.InsertColumn(0, LoadLangString(2033), LVCFMT_LEFT, 489);
  m_statistics.InsertColumn(0, LoadLangString(108), LVCFMT_LEFT, 70);
  m_statistics.InsertColumn(1, LoadLangString(1025), LVCFMT_LEFT, 419);
  m_trends.InsertColumn(0, LoadLangString(401), LVCFMT_LEFT, 489);
  for (CListCtrl* list : {&m_activities, &m_steps, &m_statistics, &m_trends}) PrepareList(*list);
  if (!QZRReports::OpenCurrentScript(ScriptAcross(), m_hWnd) || !FillActivityList()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (!m_bEditReport) {
    m_strDescription.Empty();
    m_trends.DeleteAllItems();
  } else if (!LoadReport()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // Starts with nothing chosen. UpdateData then copies the description, loaded or emptied above,
  // into its edit control.
  m_selected = Selection();
  UpdateData(FALSE);
  return TRUE;
}

// Rebuilds the trend rows of a stored report. A trend's activity and step are kept in its point
// record, so each trend needs that record as well. Returns false after telling the user when a
// point is not found or the database fails, and OnInitDialog then ends the dialog.
bool CTrendAcrossSessions::LoadReport() {
  CString criterion;
  criterion.Format(_T("ReportID = %d"), m_nReportID);
  try {
    CRecTrendReports report(&ScriptAcross(), true);
    report.Open(CADORecordset::openQuery, _T("SELECT * FROM TrendReports WHERE ") + criterion, false);
    m_strDescription = report.IsEOF() ? CString() : report.ReportDescription;
    report.Close();
    CRecTrends trends(&ScriptAcross(), true);
    CRecTrendPoints points(&ScriptAcross(), true);
    trends.Open(CADORecordset::openQuery, _T("SELECT * FROM Trends WHERE ") + criterion, false);
    points.OpenTable(CADORecordset::openTable, true);
    for (; !trends.IsEOF(); trends.MoveNext()) {
      CString point;
      point.Format(_T("TrendID = %d"), trends.TrendID);
      if (!points.Find(point)) {
        QZRReports::WarnText(m_hWnd, 403);
        return false;
      }
      // The braces below fill TTrendEntry by position, so they must follow the order of its
      // fields. VChannelNumber goes into number for both kinds; for an inter-step trend it holds
      // the StatisticNumber.
      auto entry = std::make_unique<TTrendEntry>();
      *entry = {trends.VChannelDescription, trends.VChannelNumber, points.ActivityNumber, points.StepNumber,
                trends.InterStepStatistic ? 1 : 0, trends.AlgorithmID, trends.ItemIndex};
      const int row = m_trends.InsertItem(m_trends.GetItemCount(), entry->caption);
      // The row only borrows the entry. Its address stays valid after the move into m_entries,
      // because moving a unique_ptr leaves the object where it is.
      m_trends.SetItemData(row, reinterpret_cast<DWORD_PTR>(entry.get()));
      m_entries.push_back(std::move(entry));
    }
  } catch (CADOException* e) {
    QZRReports::ReportScriptError(m_hWnd, e);
    return false;
  }
  // SortTrendList flips the flag before it sorts, so false here gives an ascending list and the
  // next header click a descending one.
  m_bSortAscending = false;
  SortTrendList();
  return true;
}

// Empties the dependent lists too, so that no steps or statistics outlast the activities they came
// from. Returns false after reporting a database error, which makes OnInitDialog give up.
bool CTrendAcrossSessions::FillActivityList() {
  m_activities.DeleteAllItems();
  m_steps.DeleteAllItems();
  m_statistics.DeleteAllItems();
  try {
    CRecActivity activities(&ScriptAcross());
    activities.Open(CADORecordset::openQuery,
                    _T("SELECT * FROM Activity WHERE ActivityNumber > 0 ORDER BY ActivityNumber ASC "), true);
    for (int row = 0; !activities.IsEOF(); ++row, activities.MoveNext()) {
      m_activities.InsertItem(row, QZRReports::ActivityLabel(activities.ActivityNumber, activities.Description));
      m_activities.SetItemData(row, static_cast<DWORD_PTR>(activities.ActivityNumber));
    }
  } catch (CADOException* e) {
    QZRReports::ReportScriptError(m_hWnd, e);
    return false;
  }
  return true;
}

// Reads m_selected.activity, which the caller must set first. The statistics are emptied as well,
// since they belong to a step that is no longer listed.
void CTrendAcrossSessions::FillStepList() {
  m_steps.DeleteAllItems();
  m_statistics.DeleteAllItems();
  CString query;
  query.Format(_T("SELECT * FROM Step WHERE ActivityNumber = %d ORDER BY StepNumber ASC "), m_selected.activity);
  try {
    CRecStep steps(&ScriptAcross());
    steps.Open(CADORecordset::openQuery, query, true);
    for (int row = 0; !steps.IsEOF(); ++row, steps.MoveNext()) {
      m_steps.InsertItem(row, QZRReports::StepLabel(steps.StepNumber, steps.Description));
      m_steps.SetItemData(row, static_cast<DWORD_PTR>(steps.StepNumber));
    }
  } catch (CADOException* e) {
    QZRReports::ReportScriptError(m_hWnd, e);
  }
}

// Lists the statistics of the activity and step in m_selected. The letter in column 0 tells the
// two kinds apart and also decides how a row's item data is read, so a change to either must be
// carried into OnItemChangedStatistics and Matches.
void CTrendAcrossSessions::FillStatisticList() {
  m_statistics.DeleteAllItems();
  CString step;
  step.Format(_T("SELECT * FROM Statistic WHERE ActivityNumber = %d AND StepNumber = %d ")
              _T("ORDER BY VirtualChannelNumber, ItemIndex ASC "),
              m_selected.activity, m_selected.step);
  CString interStep;
  interStep.Format(_T("SELECT * FROM InterStepStatistics WHERE ActivityNumber = %d AND StartStepNumber = %d ")
                   _T("ORDER BY StatisticNumber ASC "),
                   m_selected.activity, m_selected.step);
  try {
    CRecStatistic statistics(&ScriptAcross(), true);
    CRecInterStepStatistics interSteps(&ScriptAcross(), true);
    statistics.Open(CADORecordset::openQuery, step, true);
    interSteps.Open(CADORecordset::openQuery, interStep, true);
    // One counter runs through both loops, so the S rows continue below the V rows: after four
    // step statistics the first S row is row 4.
    int row = 0;
    for (; !statistics.IsEOF(); ++row, statistics.MoveNext()) {
      CString label;
      // Channels are shown less 100, so channel 105 becomes V 5. The readers of the label add the
      // 100 back.
      label.Format(_T("V %d"), statistics.VirtualChannelNumber - 100);
      m_statistics.InsertItem(row, label);
      m_statistics.SetItemText(row, 1, statistics.ChannelDescription);
      // Packs two 16-bit values into one: ItemIndex 2 and AlgorithmID 3 give 0x00020003. The masks
      // keep a negative value from spilling into the other half; -1 is held as 0xFFFF.
      m_statistics.SetItemData(row, (DWORD(statistics.ItemIndex & 0xFFFF) << 16) | DWORD(statistics.AlgorithmID & 0xFFFF));
    }
    for (; !interSteps.IsEOF(); ++row, interSteps.MoveNext()) {
      CString label;
      label.Format(_T("S %d"), interSteps.StatisticNumber);
      m_statistics.InsertItem(row, label);
      m_statistics.SetItemText(row, 1, interSteps.StatisticDescription);
      m_statistics.SetItemData(row, static_cast<DWORD_PTR>(interSteps.StatisticNumber));
    }
  } catch (CADOException* e) {
    // A list cut short by an error is emptied rather than offered as complete.
    m_statistics.DeleteAllItems();
    QZRReports::ReportScriptError(m_hWnd, e);
  }
}

// Switches the caption edit and the Add button together, so that adding is offered along with a
// chosen statistic. Called without a text, it also wipes the old caption.
void CTrendAcrossSessions::EnableCaption(bool enable, const CString& text) {
  m_captionEdit.EnableWindow(enable);
  m_captionEdit.SetWindowText(text);
  m_add.EnableWindow(enable);
}

// LVN_ITEMCHANGED also arrives for changes of focus, so the handler acts in two cases only: a row
// that is now selected, and a row that has lost all its state. In both the caption is disabled,
// because the statistic behind it is leaving the list.
void CTrendAcrossSessions::OnItemChangedActivities(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<const NMLISTVIEW*>(notify);
  if (IsNewlySelected(change)) {
    EnableCaption(false);
    const int row = m_activities.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
      m_steps.DeleteAllItems();
      m_statistics.DeleteAllItems();
      return;
    }
    m_selected.activity = static_cast<int32_t>(m_activities.GetItemData(row));
    FillStepList();
  } else if (IsCleared(change)) {
    m_steps.DeleteAllItems();
    m_statistics.DeleteAllItems();
    EnableCaption(false);
  }
}

// The same pattern one level down. m_selected.activity still names the activity whose steps are
// listed, and FillStatisticList queries by both numbers.
void CTrendAcrossSessions::OnItemChangedSteps(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<const NMLISTVIEW*>(notify);
  if (IsNewlySelected(change)) {
    EnableCaption(false);
    const int row = m_steps.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
      m_statistics.DeleteAllItems();
      return;
    }
    m_selected.step = static_cast<int32_t>(m_steps.GetItemData(row));
    FillStatisticList();
  } else if (IsCleared(change)) {
    EnableCaption(false);
    m_statistics.DeleteAllItems();
  }
}

// Translates the chosen row into the fields of m_selected that OnAdd copies. Only the number
// belonging to the row's kind is set; the other keeps its old value, and OnAdd passes over it by
// looking at kind.
void CTrendAcrossSessions::OnItemChangedStatistics(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<const NMLISTVIEW*>(notify);
  const int row = m_statistics.GetNextItem(-1, LVNI_SELECTED);
  if (IsNewlySelected(change) && row >= 0) {
    m_selected.text = m_statistics.GetItemText(row, 1);
    m_selected.algorithm = 0;
    m_selected.item = 0;
    const CString label = m_statistics.GetItemText(row, 0);
    const DWORD data = static_cast<DWORD>(m_statistics.GetItemData(row));
    if (QZRReports::IsStepStatisticLabel(label)) {
      m_selected.kind = 0;
      // Mid(2) drops the letter and the blank, so V 5 gives channel 105. Item data 0x00020003 then
      // gives algorithm 3 and item 2.
      m_selected.channel = _ttoi(label.Mid(2)) + 100;
      if (data != 0) {
        m_selected.algorithm = LOWORD(data);
        m_selected.item = HIWORD(data);
      }
    } else {
      m_selected.kind = 1;
      m_selected.statisticNumber = static_cast<int32_t>(data);
    }
    EnableCaption(true, m_selected.text);
  } else if (IsNewlySelected(change) || IsCleared(change)) {
    EnableCaption(false);
  }
}

// The row must exist and have its item data set. m_entries keeps the entry on the heap, so the
// reference survives growth of the vector and sorting of the list.
TTrendEntry& CTrendAcrossSessions::EntryOf(int row) const {
  return *reinterpret_cast<TTrendEntry*>(m_trends.GetItemData(row));
}

// Tells whether a statistic row is the source of a trend by undoing the packing of
// FillStatisticList. The casts to short matter because the entry holds signed values: -1 comes out
// of HIWORD as 65535 and would not match without them.
bool CTrendAcrossSessions::Matches(int row, const TTrendEntry& entry) const {
  const CString label = m_statistics.GetItemText(row, 0);
  const DWORD data = static_cast<DWORD>(m_statistics.GetItemData(row));
  if (QZRReports::IsStepStatisticLabel(label))
    return entry.kind == 0 && entry.number == _ttoi(label.Mid(2)) + 100 && entry.algorithm == short(LOWORD(data)) &&
           entry.item == short(HIWORD(data));
  return entry.kind == 1 && entry.number == static_cast<int32_t>(data);
}

// Selecting a row that was not selected makes the control send LVN_ITEMCHANGED at once, so that
// list's handler has run before this returns.
void CTrendAcrossSessions::SelectWhere(CListCtrl& list, const std::function<bool(int row)>& match) {
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (!match(row)) continue;
    list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    list.EnsureVisible(row, FALSE);
  }
}

// Shows the source of a trend when exactly one is selected. With several selected there is no
// single source, and the lists are left alone.
void CTrendAcrossSessions::OnItemChangedTrends(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<const NMLISTVIEW*>(notify);
  if (IsNewlySelected(change) && m_trends.GetSelectedCount() == 1) {
    // A copy of the entry serves the comparisons below, because the handlers that SelectWhere sets
    // off rewrite m_selected on the way.
    const TTrendEntry entry = EntryOf(m_trends.GetNextItem(-1, LVNI_SELECTED));
    m_selected.kind = entry.kind;
    m_selected.algorithm = entry.kind == 1 ? 0 : entry.algorithm;
    m_selected.item = entry.kind == 1 ? 0 : entry.item;
    (entry.kind == 1 ? m_selected.statisticNumber : m_selected.channel) = entry.number;
    m_selected.step = entry.step;
    m_selected.activity = entry.activity;
    // Filled here explicitly, because selecting an activity or step that is already selected sends
    // no notification and its handler would not refill the list below.
    FillStepList();
    FillStatisticList();
    // The order must be activity, step, statistic: each selection may refill the list below it and
    // so drop a selection made there earlier. The last one also puts the statistic's description
    // into the caption edit and enables Add.
    SelectWhere(m_activities, [&](int row) { return int32_t(m_activities.GetItemData(row)) == entry.activity; });
    SelectWhere(m_steps, [&](int row) { return int32_t(m_steps.GetItemData(row)) == entry.step; });
    SelectWhere(m_statistics, [&](int row) { return Matches(row, entry); });
  } else if (IsCleared(change)) {
    m_steps.DeleteAllItems();
    m_statistics.DeleteAllItems();
    EnableCaption(false);
    // Index -1 addresses every row, so the activity choice goes together with the lists that hung
    // on it.
    m_activities.SetItemState(-1, 0, LVIS_SELECTED);
  }
}

void CTrendAcrossSessions::OnColumnClickTrends(NMHDR*, LRESULT* result) {
  *result = 0;
  SortTrendList();
}

void CTrendAcrossSessions::SortTrendList() {
  m_bSortAscending = !m_bSortAscending;
  m_trends.SortItems(&CTrendAcrossSessions::CompareTrendCaptions, m_bSortAscending ? 1 : 0);
}

// SortItems passes the item data of two rows, so every trend row must have its entry attached
// before a sort.
int CALLBACK CTrendAcrossSessions::CompareTrendCaptions(LPARAM first, LPARAM second, LPARAM ascending) {
  return QZRReports::CompareCaptions(reinterpret_cast<const TTrendEntry*>(first)->caption,
                                     reinterpret_cast<const TTrendEntry*>(second)->caption, ascending != 0);
}

// Turns m_selected and the typed caption into a trend row. Testing with >= before the insert lets
// the list reach kMaxDefinitionTrends but not pass it. A statistic added a second time gets a row
// of its own, and new rows stay at the end until the next sort.
void CTrendAcrossSessions::OnAdd() {
  UpdateData(TRUE);
  if (m_trends.GetItemCount() >= QZRReports::kMaxDefinitionTrends) {
    QZRReports::WarnTooManyTrends(m_hWnd);
    return;
  }
  m_strCaption.Trim();
  // Trimming comes first so that a caption of blanks is refused too.
  if (m_strCaption.IsEmpty()) {
    QZRReports::WarnText(m_hWnd, 400);
    return;
  }
  auto entry = std::make_unique<TTrendEntry>();
  entry->caption = m_strCaption;
  entry->activity = static_cast<int16_t>(m_selected.activity);
  entry->step = static_cast<int16_t>(m_selected.step);
  entry->kind = m_selected.kind;
  const bool interStep = m_selected.kind == 1;
  entry->number = static_cast<int16_t>(interStep ? m_selected.statisticNumber : m_selected.channel);
  entry->algorithm = static_cast<int16_t>(interStep ? 0 : m_selected.algorithm);
  // The narrowing also restores the sign: 65535, as HIWORD gives for a packed -1, becomes -1
  // again.
  entry->item = static_cast<int16_t>(interStep ? 0 : m_selected.item);
  const int row = m_trends.InsertItem(m_trends.GetItemCount(), entry->caption);
  m_trends.SetItemData(row, reinterpret_cast<DWORD_PTR>(entry.get()));
  m_entries.push_back(std::move(entry));
}

// Asks first, with No as the default button. The entries stay in m_entries, but WriteTrends goes
// by the rows, so a deleted trend is not stored.
void CTrendAcrossSessions::OnDelete() {
  const UINT selected = m_trends.GetSelectedCount();
  if (selected == 0) {
    QZRReports::WarnText(m_hWnd, 170);
    return;
  }
  CString question;
  question.Format(LoadLangString(169).GetString(), static_cast<int>(selected));
  if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  // Each deletion moves the later rows up, so the search starts again from the top. With rows 1
  // and 3 selected, deleting row 1 turns row 3 into row 2, where the second pass finds it.
  for (UINT each = 0; each < selected; ++each) m_trends.DeleteItem(m_trends.GetNextItem(-1, LVNI_SELECTED));
}

// Writes one trend and one point for each row in the order shown, so the last sort also sets the
// order of writing. AddTrend comes first because its id ties the point to the trend, and
// LoadReport finds the point again by that id.
void CTrendAcrossSessions::WriteTrends(TrendRowWriter& writer, int32_t reportId) {
  for (int row = 0; row < m_trends.GetItemCount(); ++row) {
    const TTrendEntry& entry = EntryOf(row);
    const int32_t trendId = writer.AddTrend(reportId, entry.number, m_trends.GetItemText(row, 0), entry.kind == 1,
                                            entry.algorithm, entry.item);
    writer.AddPoint(reportId, trendId, entry.activity, entry.step);
  }
}

// The checks stop at the first message and leave the dialog open for correction. The base OnOK is
// not called, since StoreAndClose ends the dialog once the definition is stored.
void CTrendAcrossSessions::OnOK() {
  UpdateData(TRUE);
  m_strDescription.Trim();
  if (m_strDescription.IsEmpty()) {
    QZRReports::WarnText(m_hWnd, 397);
    return;
  }
  const int count = m_trends.GetItemCount();
  if (count == 0) {
    QZRReports::WarnText(m_hWnd, 402);
    return;
  }
  // OnAdd stops at the limit, but LoadReport does not test it, so an edited report with more
  // trends is caught here. Exactly kMaxDefinitionTrends is accepted.
  if (count > QZRReports::kMaxDefinitionTrends) {
    QZRReports::WarnTooManyTrends(m_hWnd);
    return;
  }
  StoreAndClose(1, [this](TrendRowWriter& writer, int32_t reportId) { WriteTrends(writer, reportId); });
}

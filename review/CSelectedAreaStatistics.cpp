/*
 * Lists the areas of a session with their start, duration and statistics, and for a reviewed
 * session also the segment time per channel. The statistic columns are read first, each with a
 * binding that says which item belongs in it. Areas come from entry and exit markers or, in the
 * other mode, from the stretches between setting changes. For each closed area the shared
 * statistic items are reset, recomputed and copied into its row. The average is worked out from
 * the texts in the list, and its row stands behind the areas until the list next changes.
 */
#include "review/CSelectedAreaStatistics.h"

#include <algorithm>

#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/CADORecordset.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "instruments/ReviewState.h"
#include "mfc/CDataExchange.h"
#include "review/ChannelDescription.h"
#include "review/ISessionWindow.h"
#include "review/RecomputeAreaStatistics.h"
#include "review/SelectedAreaReport.h"
#include "review/StatisticsLists.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "win32/DialogTemplate.h"
#include "win32/Locale.h"

namespace {

// The dialog has no topic of its own: F1 opens the help file at its start,
// as the main window's help command would, which no window here answers.
constexpr DWORD kSelectedAreaStatisticsHelpContext = 0;
constexpr int kTextSelectTwo = 2385;
// This is 5e36, far below the 1e38 that marks an item without data. Comparing with a limit avoids
// relying on exact equality of floats.
constexpr float kNoDataLimit = 1e38f / 20.0f;
constexpr int kAreaEntry = 9;
constexpr int kAreaExit = 10;
constexpr int kSettingChange = 11;

// The area list has no sorting header, because its rows must stay in the order they were added:
// the row count doubles as the index of the next row and of the average. The time-frame buttons
// and the ratio box start disabled and are enabled along with the line graphs.
void RegisterSelectedAreaStatisticsTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT;
  constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
  win32::DialogTemplate dialog;
  dialog.cx = 577;
  dialog.cy = 400;
  dialog.items = {
      DialogItemTemplate{CSelectedAreaStatistics::kAreaListId, WC_LISTVIEW, u"",
                         kList | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0, 7, 7, 563, 150},
      DialogItemTemplate{CSelectedAreaStatistics::kTotalTimeId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 161, 563,
                         10},
      DialogItemTemplate{CSelectedAreaStatistics::kRejectionLabelId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 173,
                         563, 10},
      DialogItemTemplate{CSelectedAreaStatistics::kRejectionListId, WC_LISTVIEW, u"", kList, 0, 7, 185, 563, 90},
      DialogItemTemplate{CSelectedAreaStatistics::kSelectAllId, u"Button", u"", kButton, 0, 7, 281, 140, 16},
      DialogItemTemplate{CSelectedAreaStatistics::kAverageId, u"Button", u"", kButton, 0, 370, 281, 200, 16},
      DialogItemTemplate{CSelectedAreaStatistics::kGraphGroupId, u"Button", u"", kGroup, 0, 7, 303, 160, 30},
      DialogItemTemplate{CSelectedAreaStatistics::kLineGraphsId, u"Button", u"", kCheck, 0, 14, 315, 145, 12},
      DialogItemTemplate{CSelectedAreaStatistics::kTimeGroupId, u"Button", u"", kGroup, 0, 175, 303, 250, 68},
      DialogItemTemplate{CSelectedAreaStatistics::kFitSessionId, u"Button", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_DISABLED | BS_AUTORADIOBUTTON, 0, 182, 315, 235, 12},
      DialogItemTemplate{CSelectedAreaStatistics::kScreenTimeId, u"Button", u"",
                         WS_VISIBLE | WS_DISABLED | BS_AUTORADIOBUTTON, 0, 182, 330, 235, 12},
      DialogItemTemplate{CSelectedAreaStatistics::kKeepRatioId, u"Button", u"", kCheck | WS_DISABLED, 0, 182, 350, 235,
                         12},
      DialogItemTemplate{CSelectedAreaStatistics::kReportId, u"Button", u"", kButton, 0, 440, 350, 130, 16},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 258, 377, 60, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectedAreaStatistics::IDD), std::move(dialog));
}

CString TimeText(double seconds) { return FormatSecondsHMS(static_cast<float>(seconds)); }

CString LabelOf(const TSessionEvent& event) { return EventLabelText(event.label); }

// Copies the events while holding the store's lock, so that callers can run slow statistics and
// redraw the window without keeping the store locked.
std::vector<TSessionEvent> SessionEvents() {
  SessionEventStoreLock lock;
  std::vector<TSessionEvent> events;
  CPtrList& list = GetSessionEventList();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    events.push_back(*static_cast<TSessionEvent*>(list.GetNext(pos)));
  return events;
}

// The time of the first exit marker of the label (case ignored), if any.
std::optional<double> FindAreaEnd(const std::vector<TSessionEvent>& events, const CString& label) {
  // The search starts at the head of the list and not at the entry, so the time found may lie
  // before the entry; FillSelectedAreas checks for that.
  for (const TSessionEvent& event : events)
    if (event.type == kAreaExit && LabelOf(event).CompareNoCase(label) == 0) return event.time;
  return std::nullopt;
}

// The low byte of data is the column and bit 0x100 means ascending, so 0x102 sorts column 2
// upwards and 0x002 sorts it downwards.
int CALLBACK CompareAreaRejectionRows(LPARAM first, LPARAM second, LPARAM data) {
  const auto& a = *reinterpret_cast<const CSelectedAreaStatistics::TRejectionSortItem*>(first);
  const auto& b = *reinterpret_cast<const CSelectedAreaStatistics::TRejectionSortItem*>(second);
  int result = 0;
  switch (data & 0xFF) {
    case 0: result = CompareTexts(a.channelLabel, b.channelLabel); break;
    case 1: result = CompareTexts(a.channelDescription, b.channelDescription); break;
    case 2: result = Sign(a.seconds, b.seconds); break;
    default: result = Sign(a.percentage, b.percentage); break;
  }
  return (data & 0x100) ? result : -result;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectedAreaStatistics, CReviewListDialog)
  ON_BN_CLICKED(CSelectedAreaStatistics::kSelectAllId, &CSelectedAreaStatistics::OnSelectAll)
  ON_BN_CLICKED(CSelectedAreaStatistics::kAverageId, &CSelectedAreaStatistics::OnCalculateAverage)
  ON_BN_CLICKED(CSelectedAreaStatistics::kLineGraphsId, &CSelectedAreaStatistics::OnLineGraphsClicked)
  ON_BN_CLICKED(CSelectedAreaStatistics::kReportId, &CSelectedAreaStatistics::OnGenerateReport)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectedAreaStatistics::kAreaListId, &CSelectedAreaStatistics::OnAreaItemChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, CSelectedAreaStatistics::kRejectionListId,
            &CSelectedAreaStatistics::OnRejectionColumnClick)
  ON_WM_CLOSE()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSelectedAreaStatistics::CSelectedAreaStatistics(CWnd* parent, CStatisticItemList* statisticItems, int mode,
                                                 CDBChannelSet& channelSet)
    : CReviewListDialog(IDD, parent, kSelectedAreaStatisticsHelpContext),
      m_pStatisticItems(statisticItems),
      m_nMode(mode),
      m_channelSet(channelSet) {
  // Registered on the first construction only, ahead of the window creation that looks the
  // template up by its number.
  static const bool registered = (RegisterSelectedAreaStatisticsTemplate(), true);
  (void)registered;
}

void CSelectedAreaStatistics::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kAreaListId, m_listAreas);
  DDX_Control(pDX, kRejectionListId, m_listRejection);
  DDX_Control(pDX, kLineGraphsId, m_checkLineGraphs);
  DDX_Control(pDX, kKeepRatioId, m_checkKeepRatio);
  // The value is the position in the radio group: 0 for kFitSessionId, 1 for kScreenTimeId.
  // DDX_Radio needs the WS_GROUP style on the first button, so the order and styles in the
  // template matter.
  DDX_Radio(pDX, kFitSessionId, m_nGraphTimeFrame);
}

// Decides whether the segment list is shown and which rows of ODStatistics supply the columns.
bool CSelectedAreaStatistics::Reviewed() const { return TheReviewState().sessionMode == kSessionReview; }

// The columns must exist before the areas are filled, because filling an area looks up its cells
// through the column bindings. Without any statistic column the dialog closes at once.
BOOL CSelectedAreaStatistics::OnInitDialog() {
  CDialog::OnInitDialog();
  SetControlTexts();
  AddAreaColumns();
  PrepareRejectionList();
  if (!ReadStatisticColumns()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  FillAreaList();
  if (Reviewed()) {
    CADODatabase channels;
    const CString setName = Program().m_strCurrentChannelSetFile;
    // The file is opened only to find out whether it can be read, and closed again. A failure
    // gives one message and ends the dialog before any channel is looked up.
    if (!OpenDataFile(channels, g_strDataRoot + _T("\\Channels\\") + setName)) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + setName, MB_OK | MB_ICONEXCLAMATION);
      EndDialog(IDCANCEL);
      return TRUE;
    }
    channels.Close();
    FillRejectionList();
  }
  m_checkLineGraphs.SetCheck(m_bLineGraphs ? BST_CHECKED : BST_UNCHECKED);
  m_checkKeepRatio.SetCheck(m_bLineGraphs && m_nKeepRatio == 1 ? BST_CHECKED : BST_UNCHECKED);
  if (!m_bLineGraphs) m_checkKeepRatio.EnableWindow(FALSE);
  // Moves the stored time frame into the radio buttons; the two check boxes are not part of the
  // data exchange and are set by hand above.
  UpdateData(FALSE);
  if (!m_bHasLineGraphs || m_nMode != kSelectedAreas) CutOffReportOptions();
  return TRUE;
}

// Sets the texts and also settles which controls the mode shows. Outside the selected-areas mode
// it switches m_bHasLineGraphs off, which OnInitDialog later relies on to shrink the window, so
// this has to run first.
void CSelectedAreaStatistics::SetControlTexts() {
  SetWindowText(LoadLangString(2380));
  SetDlgItemText(kTotalTimeId, LoadLangString(352) + TimeText(SessionLength));
  SetDlgItemText(kRejectionLabelId, LoadLangString(818));
  SetDlgItemText(kReportId, LoadLangString(1005));
  SetDlgItemText(IDOK, LoadLangString(1004));
  if (m_nMode == kSelectedAreas) {
    SetDlgItemText(kSelectAllId, LoadLangString(6128));
    SetDlgItemText(kAverageId, LoadLangString(2382));
  } else {
    for (int id : {kSelectAllId, kAverageId}) GetDlgItem(id)->ShowWindow(SW_HIDE);
    m_bHasLineGraphs = false;
  }
  if (m_bHasLineGraphs) {
    SetDlgItemText(kLineGraphsId, LoadLangString(2732));
    SetDlgItemText(kGraphGroupId, LoadLangString(659));
    SetDlgItemText(kTimeGroupId, LoadLangString(825));
    SetDlgItemText(kKeepRatioId, LoadLangString(698));
    SetDlgItemText(kFitSessionId, LoadLangString(643));
    SetDlgItemText(kScreenTimeId, LoadLangString(m_bOpenDisplay ? 826 : 642));
    for (int id : {kKeepRatioId, kFitSessionId, kScreenTimeId}) GetDlgItem(id)->EnableWindow(m_bLineGraphs);
    return;
  }
  for (int id : {kGraphGroupId, kLineGraphsId, kKeepRatioId, kTimeGroupId, kFitSessionId, kScreenTimeId})
    GetDlgItem(id)->ShowWindow(SW_HIDE);
}

void CSelectedAreaStatistics::AddAreaColumns() {
  m_listAreas.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_listAreas.InsertColumn(0, LoadLangString(1025), LVCFMT_LEFT, 70);
  m_listAreas.InsertColumn(1, LoadLangString(414), LVCFMT_LEFT, 80);
  m_listAreas.InsertColumn(2, LoadLangString(168), LVCFMT_LEFT, 80);
  // Selecting several rows serves only the average, whose button is hidden in the other mode.
  if (m_nMode != kSelectedAreas) m_listAreas.ModifyStyle(0, LVS_SINGLESEL);
  SubclassList(m_listAreas);
}

void CSelectedAreaStatistics::PrepareRejectionList() {
  if (!Reviewed()) {
    for (int id : {kTotalTimeId, kRejectionLabelId, kRejectionListId}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  } else {
    m_listRejection.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_GRIDLINES);
    m_listRejection.InsertColumn(0, LoadLangString(349), LVCFMT_LEFT, 55);
    m_listRejection.InsertColumn(1, LoadLangString(2026), LVCFMT_LEFT, 447);
    m_listRejection.InsertColumn(2, LoadLangString(818), LVCFMT_RIGHT, 160);
    m_listRejection.InsertColumn(3, LoadLangString(818) + _T(" (%)"), LVCFMT_RIGHT, 160);
  }
  // The list is subclassed in both cases, even when it has just been hidden and has no columns.
  SubclassList(m_listRejection);
}

// Adds one column for each statistic stored for the current kind of session. False means that the
// file or table could not be read, in which case a message was shown, or that no statistic is set
// up, which passes without one.
bool CSelectedAreaStatistics::ReadStatisticColumns() {
  const CString path = g_strDataRoot + _T("\\SettingsTemp.dat");
  CADODatabase settings;
  if (!OpenDataFile(settings, path)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + _T("SettingsTemp.dat"), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  CRecODStatistics statistics(&settings, true);
  try {
    statistics.Open(CADORecordset::openQuery,
                    CString(_T("SELECT * FROM ODStatistics WHERE Review = ")) + (Reviewed() ? _T("TRUE") : _T("FALSE")),
                    true);
  } catch (CADOException* e) {
    // An MFC-style exception caught by pointer has to be released with its own Delete.
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return false;
  }
  for (; !statistics.IsEOF(); statistics.MoveNext()) {
    m_listAreas.InsertColumn(kFixedColumns + m_nStatisticColumns++, statistics.ChannelDescription, LVCFMT_RIGHT, 80);
    // The binding goes in at the same index as its column, and ShowAreaStatistics depends on the
    // two running in parallel. An AlgorithmID below 1 stores -1, which later matches any item of
    // the channel.
    m_columnBindings.push_back({statistics.VirtualChannelNumber, statistics.AlgorithmID < 1 ? -1 : statistics.ItemIndex});
  }
  return m_nStatisticColumns > 0;
}

void CSelectedAreaStatistics::FillAreaList() {
  if (m_nMode == kSelectedAreas) FillSelectedAreas();
  else FillSettingChangeAreas();
}

// Pairs each entry marker with the exit of the same label. With no exit, or one before the entry,
// the row shows only label and start, and no statistics are computed.
void CSelectedAreaStatistics::FillSelectedAreas() {
  const std::vector<TSessionEvent> events = SessionEvents();
  for (const TSessionEvent& event : events) {
    if (event.type != kAreaEntry) continue;
    const CString label = LabelOf(event);
    const std::optional<double> end = FindAreaEnd(events, label);
    if (end && *end >= event.time) AddArea(label, event.time, *end);
    else AddOpenArea(label, event.time);
  }
}

// Cuts the session at each setting change. With changes A and B at 10 s, C at 25 s and a length of
// 60 s, the rows are the opening text for 0 to 10, "A, B" for 10 to 25 and C for 25 to 60. The
// rows follow the stored order of the events.
void CSelectedAreaStatistics::FillSettingChangeAreas() {
  double previous = 0;
  CString label;
  bool first = true;
  for (const TSessionEvent& event : SessionEvents()) {
    if (event.type != kSettingChange) continue;
    if (first) {
      first = false;
      label = LabelOf(event);
      // A first change at time 0 leaves nothing before it, so no opening row is added; its label
      // names the area that starts at 0.
      if (event.time == previous) continue;
      AddArea(LoadLangString(915), 0, event.time);
    } else if (event.time == previous) {
      // Changes at the same moment share one area, so their labels are joined instead of producing
      // a row of zero length.
      label += _T(", ") + LabelOf(event);
      continue;
    } else {
      AddArea(label, previous, event.time);
      label = LabelOf(event);
    }
    previous = event.time;
    // Statistics are computed while the rows are added, so the window is redrawn to show each
    // finished row in the meantime.
    RedrawWindow();
  }
  // The last change runs to the end of the session. If it falls exactly on the end, no row is
  // added.
  if (previous < SessionLength) {
    AddArea(label, previous, SessionLength);
    RedrawWindow();
  }
}

// Appends a row at index m_nAreaCount and then counts it. The average row would stand at that same
// index, so areas are added only while it is absent.
void CSelectedAreaStatistics::AddOpenArea(const CString& label, double start) {
  m_listAreas.InsertItem(m_nAreaCount, label);
  m_listAreas.SetItemText(m_nAreaCount, 1, TimeText(start));
  ++m_nAreaCount;
}

// Adds the duration and the statistics to the row that AddOpenArea has just appended, which is why
// the index is the count less one.
void CSelectedAreaStatistics::AddArea(const CString& label, double start, double end) {
  AddOpenArea(label, start);
  const int row = m_nAreaCount - 1;
  m_listAreas.SetItemText(row, 2, TimeText(end - start));
  ShowAreaStatistics(row, start, end);
}

void CSelectedAreaStatistics::ShowAreaStatistics(int row, double start, double end) {
  // Every item starts without data, so an item that nothing measured over
  // this area shows an empty cell instead of the value of the area before.
  for (POSITION pos = m_pStatisticItems->GetHeadPosition(); pos != nullptr;)
    m_pStatisticItems->GetNext(pos)->value = 1e38f;
  // All areas use the same item list, so the values hold only until the next area is computed and
  // must be copied into the cells right away.
  RecomputeAreaStatistics(m_channelSet, m_pStatisticItems, start, end);
  for (POSITION pos = m_pStatisticItems->GetHeadPosition(); pos != nullptr;) {
    const TStatisticItem* item = m_pStatisticItems->GetNext(pos);
    if (item->value > kNoDataLimit) continue;
    for (int column = 0; column < m_nStatisticColumns; ++column) {
      const TColumnBinding& binding = m_columnBindings[column];
      // An item goes into the first column bound to its channel and either to its index or to -1.
      // Where several items match a -1 column, each writes the same cell and the last one with
      // data remains.
      if (binding.channel != item->channel || (binding.item != -1 && binding.item != item->arrayItemIndex)) continue;
      m_listAreas.SetItemText(row, kFixedColumns + column, Figure(_T("%9.2f"), item->value));
      break;
    }
  }
}

// Adds up the segment lengths per channel and shows each total as a time and as a share of the
// session. Segments that overlap within a channel count in full each time.
void CSelectedAreaStatistics::FillRejectionList() {
  std::vector<TSessionSegment> segments;
  CopySessionSegments(segments);
  std::vector<std::pair<int, double>> totals;  // channel, seconds; in order of first appearance
  for (const TSessionSegment& segment : segments) {
    auto found = std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == segment.channel; });
    if (found == totals.end()) found = totals.insert(totals.end(), {segment.channel, 0.0});
    found->second += segment.end - segment.start;
  }
  m_listRejection.DeleteAllItems();
  m_rejectionSortItems.clear();
  // Reserved to the final size, because the rows get pointers to these elements as item data.
  m_rejectionSortItems.reserve(totals.size());
  for (const auto& [channel, seconds] : totals) {
    TRejectionSortItem item;
    // Channel -1 is not a real channel: it gets a fixed text as its label and no description.
    item.channelLabel = channel == -1 ? LoadLangString(1161) : FormatChannelLabel(channel);
    item.channelDescription = channel == -1 ? CString() : LookUpChannelDescription(channel, m_hWnd);
    const CString secondsText = TimeText(seconds);
    // With 3 s out of 60 s this gives 5.00. A session length of zero gives 0.00 instead of a
    // division by zero.
    const CString percentage = Figure(_T("%.2f"), SessionLength > 0 ? seconds * 100 / SessionLength : 0.0);
    // The sort values are read back from the texts shown, so rows that look equal in a column also
    // compare as equal.
    ParseTimeHMS(secondsText, item.seconds);
    item.percentage = static_cast<float>(StringToDouble(percentage));
    const int row = m_listRejection.InsertItem(m_listRejection.GetItemCount(), item.channelLabel);
    m_listRejection.SetItemText(row, 1, item.channelDescription);
    m_listRejection.SetItemText(row, 2, secondsText);
    m_listRejection.SetItemText(row, 3, percentage);
    m_rejectionSortItems.push_back(item);
  }
  for (size_t row = 0; row < m_rejectionSortItems.size(); ++row)
    m_listRejection.SetItemData(static_cast<int>(row), reinterpret_cast<DWORD_PTR>(&m_rejectionSortItems[row]));
  // With no column remembered, the call below cannot count as a second click on column 0 and so
  // sorts it in ascending order.
  m_nRejectionSortColumn = -1;
  SortRejectionList(0);
}

// A second call for the same column reverses the direction; any other column starts ascending.
void CSelectedAreaStatistics::SortRejectionList(int column) {
  m_bRejectionSortAscending = column == m_nRejectionSortColumn ? !m_bRejectionSortAscending : true;
  m_nRejectionSortColumn = column;
  m_listRejection.SortItems(CompareAreaRejectionRows, LPARAM(column) | (m_bRejectionSortAscending ? 0x100 : 0));
}

void CSelectedAreaStatistics::OnRejectionColumnClick(NMHDR* notify, LRESULT* result) {
  SortRejectionList(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

void CSelectedAreaStatistics::RemoveAverageRow() {
  if (!m_bAverageRowShown) return;
  // The flag is cleared before the row is deleted, since the deletion may send a change
  // notification that leads back here.
  m_bAverageRowShown = false;
  // The areas take rows 0 to m_nAreaCount - 1, so the average is always the row at m_nAreaCount.
  m_listAreas.DeleteItem(m_nAreaCount);
}

void CSelectedAreaStatistics::OnSelectAll() {
  // Stops short of the average row. The first selection that really changes removes that row
  // anyway, through OnAreaItemChanged.
  for (int row = 0; row < m_nAreaCount; ++row) m_listAreas.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

// Averages the selected areas column by column. The previous average goes first, so it can neither
// be selected as input nor remain after the warning for fewer than two rows.
void CSelectedAreaStatistics::OnCalculateAverage() {
  RemoveAverageRow();
  std::vector<int> rows = SelectedRows(m_listAreas);
  if (rows.size() < 2) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextSelectTwo), MB_OK | MB_ICONWARNING);
    return;
  }
  m_listAreas.InsertItem(m_nAreaCount, LoadLangString(2386));
  for (int column = kFixedColumns; column < kFixedColumns + m_nStatisticColumns; ++column) {
    // Areas without a value for the column stay out of its mean.
    double sum = 0;
    int count = 0;
    for (int row : rows) {
      // Works from the displayed figures with their two decimals. Cells of 4.00, empty and 6.00
      // give 10 / 2 = 5.00; a column with no figures at all stays empty.
      const CString cell = m_listAreas.GetItemText(row, column);
      if (cell.IsEmpty()) continue;
      sum += StringToDouble(cell);
      ++count;
    }
    if (count > 0) m_listAreas.SetItemText(m_nAreaCount, column, Figure(_T("%9.2f"), sum / count));
  }
  // Marked only now, so the changes of filling it do not remove it again.
  m_bAverageRowShown = true;
}

void CSelectedAreaStatistics::OnAreaItemChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  // Any change to an item, including a different selection, makes the average out of date. Before
  // the average is marked as shown, this does nothing.
  RemoveAverageRow();
}

void CSelectedAreaStatistics::OnLineGraphsClicked() {
  m_bLineGraphs = m_checkLineGraphs.GetCheck() == BST_CHECKED;
  // Turning the graphs off unticks the ratio box but leaves m_nKeepRatio alone, so turning them on
  // again brings back the stored choice.
  m_checkKeepRatio.SetCheck(m_bLineGraphs && m_nKeepRatio == 1 ? BST_CHECKED : BST_UNCHECKED);
  for (int id : {kKeepRatioId, kFitSessionId, kScreenTimeId}) GetDlgItem(id)->EnableWindow(m_bLineGraphs);
}

// Brings the members up to date with the controls; UpdateData covers only the time frame. It needs
// the controls to exist, so the handlers call it before the dialog closes.
void CSelectedAreaStatistics::ReadReportOptions() {
  UpdateData(TRUE);
  m_bLineGraphs = m_checkLineGraphs.GetCheck() == BST_CHECKED;
  m_nKeepRatio = m_checkKeepRatio.GetCheck() == BST_CHECKED ? 1 : 0;
}

void CSelectedAreaStatistics::CutOffReportOptions() {
  // Close and Generate Report take the row of Select All and Average, and
  // the report options below are cut off.
  CRect selectAll, average, graphs, window;
  // GetWindowRect gives screen coordinates, while MoveWindow places a child relative to the
  // dialog's client area, hence the conversions below.
  GetDlgItem(kSelectAllId)->GetWindowRect(&selectAll);
  GetDlgItem(kAverageId)->GetWindowRect(&average);
  GetDlgItem(kLineGraphsId)->GetWindowRect(&graphs);
  ScreenToClient(&selectAll);
  ScreenToClient(&average);
  ScreenToClient(&graphs);
  if (m_nMode == kSelectedAreas) {
    // The area buttons stay: the two report buttons go on a row of their own.
    const int shift = selectAll.Height() + 6;
    selectAll.OffsetRect(0, shift);
    average.OffsetRect(0, shift);
    // The cut-off line moves down by the same amount, so the new button row stays above it. With a
    // button height of 26 pixels, everything shifts by 32.
    graphs.OffsetRect(0, shift);
  }
  GetDlgItem(IDOK)->MoveWindow(&selectAll);
  GetDlgItem(kReportId)->MoveWindow(&average);
  GetWindowRect(&window);
  // Only the height changes: the width is passed back as it was, and position and stacking order
  // are left alone.
  SetWindowPos(nullptr, 0, 0, window.Width(), graphs.top, SWP_NOMOVE | SWP_NOZORDER);
}

void CSelectedAreaStatistics::OnOK() {
  ReadReportOptions();
  CDialog::OnOK();
}

void CSelectedAreaStatistics::OnVScroll(UINT, UINT, CScrollBar*) { RepaintList(m_listAreas); }

void CSelectedAreaStatistics::OnClose() {
  // Closing by the window's close box also stores the options first, as OnOK does.
  ReadReportOptions();
  CDialog::OnClose();
}

void CSelectedAreaStatistics::OnGenerateReport() {
  ReadReportOptions();
  TAreaGraphOptions graphs;
  // The cast gives null if the parent is not a session window.
  graphs.session = dynamic_cast<ISessionWindow*>(GetParent());
  // The graph option counts only for selected areas; in the other mode its box is hidden, and a
  // value set beforehand must have no effect.
  graphs.lineGraphs = m_bLineGraphs && m_nMode == kSelectedAreas;
  graphs.graphTimeFrame = m_nGraphTimeFrame;
  graphs.keepRatio = m_nKeepRatio == 1;
  // The count passed covers the areas alone, so an average row that is still shown lies beyond it.
  WriteSelectedAreaReport(m_listAreas, m_nAreaCount, m_nStatisticColumns, m_nMode, m_hWnd, graphs);
}

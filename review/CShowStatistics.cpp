/*
 * Builds and runs the dialog that lists a session's statistics and, in review, the time rejected
 * per channel type. OnInitDialog drives the work in a fixed order: lay out the controls, set up
 * the columns, hook both lists, find the activities that have results, fill the lists. Both lists
 * sort through item data that points into the row vectors, so those vectors must not change while
 * the items refer to them. m_hActiveList is shared by the two lists' hooks and decides which of
 * them the wheel scrolls. The dialog's end code is also an answer to the caller: in a live script
 * IDOK repeats the activity and IDCANCEL goes on.
 */
#include "review/CShowStatistics.h"

#include <algorithm>

#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "mfc/CDataExchange.h"
#include "mfc/CScrollBar.h"
#include "review/ChannelDescription.h"
#include "review/ISessionWindow.h"
#include "review/ShowStatisticsReport.h"
#include "review/StatisticsLists.h"
#include "scripts/IScriptWindow.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "win32/DialogTemplate.h"
#include "win32/Locale.h"

namespace {

constexpr DWORD kShowStatisticsHelpContext = 63;
constexpr int kTextNoStatisticsForSet = 364;

void RegisterShowStatisticsTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
  win32::DialogTemplate dialog;
  dialog.cx = 575;
  dialog.cy = 330;
  // The captions stay empty here because ArrangeControls sets them from the language texts, and
  // shows or hides the controls according to the mode.
  dialog.items = {
      DialogItemTemplate{CShowStatistics::kListId, WC_LISTVIEW, u"", kList, 0, 7, 7, 561, 170},
      DialogItemTemplate{CShowStatistics::kTotalTimeId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 181, 561, 10},
      DialogItemTemplate{CShowStatistics::kRejectionLabelId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 193, 561,
                         10},
      DialogItemTemplate{CShowStatistics::kRejectionListId, WC_LISTVIEW, u"", kList, 0, 7, 205, 561, 95},
      DialogItemTemplate{CShowStatistics::kEditSettingsId, u"Button", u"", kButton, 0, 7, 308, 140, 16},
      DialogItemTemplate{CShowStatistics::kReportId, u"Button", u"", kButton, 0, 153, 308, 80, 16},
      DialogItemTemplate{CShowStatistics::kRepeatId, u"Button", u"", kButton, 0, 239, 308, 80, 16},
      DialogItemTemplate{CShowStatistics::kContinueId, u"Button", u"", kButton, 0, 325, 308, 80, 16},
      DialogItemTemplate{CShowStatistics::kCloseId, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 488, 308, 80, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CShowStatistics::IDD), std::move(dialog));
}

CString Number(int value) {
  CString text;
  text.Format(_T("%d"), value);
  return text;
}

// Sort data handed to the comparators: the column and the direction.
LPARAM SortData(int column, bool ascending) { return LPARAM(column) | (ascending ? 0x100 : 0); }

// The two LPARAMs are the items' data, not row numbers, so a row must carry its TStatisticRow
// pointer before the list is sorted. In the third, the low byte is the column and bit 0x100 means
// ascending: 0x104 sorts by statistic description, ascending. The case numbers must follow the
// column order set in OnInitDialog.
int CALLBACK CompareStatisticRows(LPARAM first, LPARAM second, LPARAM data) {
  const auto& a = *reinterpret_cast<const CShowStatistics::TStatisticRow*>(first);
  const auto& b = *reinterpret_cast<const CShowStatistics::TStatisticRow*>(second);
  int result = 0;
  switch (data & 0xFF) {
    case 0: result = Sign(a.activity, b.activity); break;
    case 1: result = CompareTexts(a.activityDescription, b.activityDescription); break;
    case 2: result = Sign(a.step, b.step); break;
    case 3: result = CompareTexts(a.stepDescription, b.stepDescription); break;
    case 4: result = CompareTexts(a.statisticDescription, b.statisticDescription); break;
    // Column 5 compares the stored number rather than the cell's text. A no-data value takes part
    // in the sort as the plain number it is.
    default: result = Sign(a.value, b.value); break;
  }
  // Negating the result reverses the order for a descending sort, and equal rows stay equal.
  return (data & 0x100) ? result : -result;
}

// Works like CompareStatisticRows, but the item data must point to a TRejectionRow and the columns
// run from 0 to 6.
int CALLBACK CompareRejectionRows(LPARAM first, LPARAM second, LPARAM data) {
  const auto& a = *reinterpret_cast<const CShowStatistics::TRejectionRow*>(first);
  const auto& b = *reinterpret_cast<const CShowStatistics::TRejectionRow*>(second);
  int result = 0;
  switch (data & 0xFF) {
    case 0: result = Sign(a.activity, b.activity); break;
    case 1: result = CompareTexts(a.activityDescription, b.activityDescription); break;
    case 2: result = Sign(a.activityDuration, b.activityDuration); break;
    case 3: result = CompareTexts(a.channelLabel, b.channelLabel); break;
    case 4: result = CompareTexts(a.channelDescription, b.channelDescription); break;
    case 5: result = Sign(a.rejected, b.rejected); break;
    default: result = Sign(a.percentage, b.percentage); break;
  }
  return (data & 0x100) ? result : -result;
}

// The time segments of one type overlap [start, end). The segments are in
// time order: the walk stops at the first that begins at or after the end.
double RejectedWithin(const std::vector<TSessionSegment>& segments, int type, double start, double end) {
  double total = 0;
  for (const TSessionSegment& segment : segments) {
    if (segment.start >= end) break;
    // The segment's channel field is what the callers pass as type. A segment that ends exactly at
    // the start has no overlap and is left out.
    if (segment.channel != type || segment.end <= start) continue;
    // Adds only the part inside the window: a segment from 5 to 12 counts 2 seconds towards the
    // window from 10 to 20.
    total += std::min(segment.end, end) - std::max(segment.start, start);
  }
  return total;
}

// The distinct segment types in order of first appearance.
std::vector<int> SegmentTypes(const std::vector<TSessionSegment>& segments) {
  std::vector<int> types;
  // A linear search keeps the order of first appearance, which is the order in which the rejection
  // rows are first added.
  for (const TSessionSegment& segment : segments)
    if (std::find(types.begin(), types.end(), segment.channel) == types.end()) types.push_back(segment.channel);
  return types;
}

CString SessionFolderScriptPath() {
  CString path;
  // The session number is padded to four digits: client 7, session 12 gives
  // Clients\7\Sess0012\Protocol.dat below the data root.
  path.Format(_T("%s\\Clients\\%d\\Sess%04d\\Protocol.dat"), g_strDataRoot.GetString(), g_nCurrentClientID,
              g_nCurrentSessionID);
  return path;
}

}  // namespace

BEGIN_MESSAGE_MAP(CShowStatistics, CStatisticsGridDialog)
  ON_BN_CLICKED(CShowStatistics::kCloseId, &CShowStatistics::OnCloseButton)
  ON_BN_CLICKED(CShowStatistics::kRepeatId, &CShowStatistics::OnRepeat)
  ON_BN_CLICKED(CShowStatistics::kContinueId, &CShowStatistics::OnContinue)
  ON_BN_CLICKED(CShowStatistics::kEditSettingsId, &CShowStatistics::OnEditSettings)
  ON_BN_CLICKED(CShowStatistics::kReportId, &CShowStatistics::OnGenerateReport)
  ON_WM_CLOSE()
  ON_NOTIFY(LVN_COLUMNCLICK, CShowStatistics::kListId, &CShowStatistics::OnStatisticsColumnClick)
  ON_NOTIFY(LVN_COLUMNCLICK, CShowStatistics::kRejectionListId, &CShowStatistics::OnRejectionColumnClick)
  ON_WM_MOUSEWHEEL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CShowStatistics::CShowStatistics(CWnd* parent, CStatisticItemList* statisticList, CStatisticItemList** activityLists,
                                 bool isScript, bool isReview, int16_t activity, CChannelSet* channelSet)
    : CStatisticsGridDialog(IDD, parent, kShowStatisticsHelpContext),
      m_pStatisticList(statisticList),
      m_pActivityLists(activityLists),
      m_bScript(isScript),
      m_bReview(isReview),
      m_nActivity(activity),
      m_pChannelSet(channelSet) {
  // The static initialiser runs once per process, so the template is registered by the first
  // dialog constructed and later ones reuse it. It has to exist before the dialog window is
  // created.
  static const bool registered = (RegisterShowStatisticsTemplate(), true);
  (void)registered;
}

void CShowStatistics::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
  DDX_Control(pDX, kRejectionListId, m_rejectionList);
}

// The buttons, the close handlers and the early exits of OnInitDialog all end the dialog through
// here.
void CShowStatistics::EndWith(INT_PTR result) { EndDialog(static_cast<int>(result)); }

void CShowStatistics::ArrangeControls() {
  SetWindowText(LoadLangString(m_bScript ? 335 : 359));
  // Only a live script needs an answer about the activity, so Repeat, Continue and Edit Settings
  // replace Close there. The other three combinations of script and review show Close instead.
  const bool liveScript = m_bScript && Live();
  for (int id : {kRepeatId, kContinueId, kEditSettingsId}) GetDlgItem(id)->ShowWindow(liveScript ? SW_SHOW : SW_HIDE);
  GetDlgItem(kCloseId)->ShowWindow(liveScript ? SW_HIDE : SW_SHOW);
  if (liveScript) {
    SetDlgItemText(kRepeatId, LoadLangString(337));
    SetDlgItemText(kContinueId, LoadLangString(338));
    SetDlgItemText(kEditSettingsId, LoadLangString(2001));
    // The cast gives null when the parent is no session window. The settings button then stays
    // visible but disabled.
    const auto* session = dynamic_cast<ISessionWindow*>(GetParent());
    GetDlgItem(kEditSettingsId)->EnableWindow(session && session->CanEditVirtChannelSettings());
  }
  // Generate Report keeps its place in a live open-display session: Close
  // stays shown there, and a report button reaching to Close's left edge
  // would lie over it.
  if (Live()) {
    GetDlgItem(kTotalTimeId)->ShowWindow(SW_HIDE);
    GetDlgItem(kRejectionLabelId)->ShowWindow(SW_HIDE);
    CRect list;
    CRect rejection;
    m_list.GetWindowRect(&list);
    m_rejectionList.GetWindowRect(&rejection);
    // GetWindowRect gives screen coordinates while MoveWindow expects the dialog's client
    // coordinates, so both rectangles are converted first.
    ScreenToClient(&list);
    ScreenToClient(&rejection);
    // Without review there is no rejection list to show, so the statistics list grows down over
    // its place. In the template's units its bottom edge moves from 177 to 300.
    list.bottom = rejection.bottom;
    m_list.MoveWindow(&list);
    SetDlgItemText(kReportId, LoadLangString(1005));
  } else {
    GetDlgItem(kReportId)->ShowWindow(SW_HIDE);
  }
  if (m_bScript) GetDlgItem(kTotalTimeId)->ShowWindow(SW_HIDE);
  if (!m_bScript || m_bReview) SetDlgItemText(kCloseId, LoadLangString(1004));
  // The total time is shown just for a reviewed open-display session and comes from that session's
  // database record. Without a matching record it reads as zero.
  if (!m_bScript && m_bReview) {
    CRecSessions session(&Program().m_dbClients);
    CString query;
    query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d"), g_nCurrentClientID,
                 g_nCurrentSessionID);
    try {
      session.Open(CADORecordset::openQuery, query, true);
      const float duration = session.IsEOF() ? 0.0f : session.Duration;
      session.Close();
      SetDlgItemText(kTotalTimeId, LoadLangString(352) + FormatSecondsHMS(duration));
    } catch (CADOException* e) {
      // The exception is caught by pointer, so it must be released with Delete.
      e->Delete();
      ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
      return;
    }
  }
  if (m_bReview) SetDlgItemText(kRejectionLabelId, LoadLangString(818));
}

BOOL CShowStatistics::OnInitDialog() {
  CDialog::OnInitDialog();
  ArrangeControls();
  m_listTextColour = GetSysColor(COLOR_WINDOWTEXT);
  m_list.SetTextColor(m_listTextColour);
  // The list's ground always stands off its text, whatever colour that is.
  m_list.SetBkColor(ContrastColor(m_listTextColour));
  // The first and the last columns leave room for their titles: in this
  // platform's font "Actividad" and the rejection percentage's title are
  // cut at widths of 50 and 135.
  const std::tuple<int, int, int> columns[] = {{294, LVCFMT_LEFT, 52},  {2032, LVCFMT_LEFT, 170},
                                               {296, LVCFMT_LEFT, 50},  {2033, LVCFMT_LEFT, 170},
                                               {539, LVCFMT_LEFT, 280}, {336, LVCFMT_RIGHT, 103}};
  int index = 0;
  // The position in the table becomes the column index that CompareStatisticRows switches on, so a
  // column moved here must be moved there as well.
  for (const auto& [text, format, width] : columns) m_list.InsertColumn(index++, LoadLangString(text), format, width);
  if (m_bReview) {
    m_rejectionList.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_GRIDLINES);
    // These seven columns match the cases of CompareRejectionRows and the order of cells in
    // AddRejectionRow; the three must change together.
    const std::tuple<CString, int, int> rejectionColumns[] = {
        {LoadLangString(294), LVCFMT_LEFT, 52},   {LoadLangString(2032), LVCFMT_LEFT, 149},
        {LoadLangString(354), LVCFMT_RIGHT, 149}, {LoadLangString(349), LVCFMT_RIGHT, 55},
        {LoadLangString(2026), LVCFMT_RIGHT, 149}, {LoadLangString(818), LVCFMT_RIGHT, 135},
        {LoadLangString(818) + _T(" (%)"), LVCFMT_RIGHT, 145}};
    index = 0;
    for (const auto& [text, format, width] : rejectionColumns) m_rejectionList.InsertColumn(index++, text, format, width);
  } else {
    m_rejectionList.ShowWindow(SW_HIDE);
  }
  m_grid.SetListTextColour(m_listTextColour);
  // Only what the user does in the statistics list itself makes it the
  // list the wheel scrolls, not a press beside the lists.
  m_grid.SetListInputNote([this] { m_hActiveList = m_list.m_hWnd; });
  // The grid's OnVScroll then skips its full repaint of the list ahead of the scroll.
  m_grid.SetRepaintBeforeScroll(false);
  AttachGrid();
  ::SetWindowLongPtr(m_rejectionList.m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // The user data is stored before the procedure is swapped because RejectionListProc reads the
  // dialog pointer from it on every message. The old procedure is kept, since the hook passes on
  // to it what it does not handle itself.
  m_oldRejectionProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
      m_rejectionList.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CShowStatistics::RejectionListProc)));

  // An open-display session leaves this value as it is; for a script FindActivityRange replaces it
  // with IDCANCEL before its first check.
  INT_PTR result = IDOK;
  if (!FindActivityRange(result)) {
    EndWith(result);
    return TRUE;
  }
  const CString channelSet = Program().m_strCurrentChannelSetFile;
  CADODatabase channels;
  // The channel set is opened as a test and closed again without being read, so a file that cannot
  // be opened ends the dialog with a message before any row is filled.
  if (!OpenDataFile(channels, g_strDataRoot + _T("\\Channels\\") + channelSet)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + channelSet, MB_OK | MB_ICONWARNING);
    EndWith(IDCANCEL);
    return TRUE;
  }
  channels.Close();
  // A fill that shows nothing lets a live script go on as after Continue:
  // an IDOK would repeat the activity unasked, and again after every
  // repetition while the cause stays.
  if (!FillStatisticsList()) {
    EndWith(m_bScript && Live() ? IDCANCEL : IDOK);
    return TRUE;
  }
  if (m_bReview) FillRejectionList();
  // Drops any mark or drag state, so the user starts with nothing marked in the filled list.
  m_grid.ResetState();
  return TRUE;
}

// An open-display session has one flat list and needs no range. For a script this finds the first
// and last activity that have results and makes the first one's list the current one.
bool CShowStatistics::FindActivityRange(INT_PTR& result) {
  if (!m_bScript) {
    m_pCurrentList = m_pStatisticList;
    return true;
  }
  // Where nothing can be shown the engine reads the answer: Continue, for
  // a repeat would end the same way again and again.
  result = IDCANCEL;
  const CString scriptName = Program().m_strCurrentScriptFile;
  CADODatabase script;
  if (!OpenDataFile(script, g_strDataRoot + _T("\\Scripts\\") + scriptName)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + scriptName, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecProtocol protocol(&script, false);
  try {
    protocol.OpenTable(CADORecordset::openTable, true);
    m_nActivityCount = protocol.IsEOF() ? 0 : protocol.NumberOfActivities;
    protocol.Close();
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
  script.Close();
  // A script without a protocol record counts as zero activities. In review m_nActivity arrives as
  // -1, so a count of zero or more passes this test.
  if (m_nActivityCount < m_nActivity) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoStatisticsForSet), MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!WorkingScriptReadable()) return false;
  // Review looks at all activities of the script, a live session at those up to and including the
  // one just ended: activity index 4 searches slots 0 to 4. The slot count caps both, because the
  // array holds no more.
  const int end = std::min<int>(m_bReview ? m_nActivityCount : m_nActivity + 1, kRunStatisticSlotCount);
  for (int index = 0; index < end; ++index) {
    CStatisticItemList* list = m_pActivityLists ? m_pActivityLists[index] : nullptr;
    // Empty slots are passed over but not removed, so there may be gaps between the first and the
    // last activity found. Code that walks the range has to check each slot again.
    if (!list || list->IsEmpty()) continue;
    if (m_nFirstActivity < 0) m_nFirstActivity = static_cast<int16_t>(index);
    m_nLastActivity = static_cast<int16_t>(index);
  }
  if (m_nFirstActivity < 0) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoStatistics), MB_OK | MB_ICONWARNING);
    return false;
  }
  // From here on m_nActivity no longer holds the constructor's value. With the first results in
  // slot 2 it becomes 3 in review, counted from one, and stays 2 as an index when live.
  m_nActivity = static_cast<int16_t>(m_bReview ? m_nFirstActivity + 1 : m_nFirstActivity);
  m_pCurrentList = m_pActivityLists[m_nFirstActivity];
  return true;
}

void CShowStatistics::OnCloseButton() { EndWith(IDOK); }
void CShowStatistics::OnRepeat() { EndWith(IDOK); }
void CShowStatistics::OnContinue() { EndWith(IDCANCEL); }
// Closing the window answers as Close and Repeat do: in a live script
// session the activity is repeated.
void CShowStatistics::OnClose() { EndWith(IDOK); }
// Cancelling, for example with Esc, answers as Continue does, unlike closing the window through
// OnClose.
void CShowStatistics::OnCancel() { EndWith(IDCANCEL); }

void CShowStatistics::OnEditSettings() {
  if (auto* session = dynamic_cast<ISessionWindow*>(GetParent())) session->EditVirtChannelSettingsFromDialog(-1, this);
}

void CShowStatistics::OnGenerateReport() {
  // The report comes to the front by the dialog going behind it; a report
  // that was stopped leaves the dialog where the user has it.
  if (!WriteCurrentStatisticsReport(m_list, m_bScript, m_hWnd)) return;
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ---- Rejection list ----

void CShowStatistics::FillRejectionList() {
  // Works on its own copy of the segments, so the later steps do not depend on the session's list.
  // With no segments the rejection list is left as it is.
  std::vector<TSessionSegment> segments;
  CopySessionSegments(segments);
  if (segments.empty()) return;
  m_rejectionList.DeleteAllItems();
  m_rejectionRows.clear();
  const std::vector<int> types = SegmentTypes(segments);
  if (!m_bScript) {
    for (int type : types) {
      // The huge bounds stand for an unlimited window, so whole segments count. The percentage is
      // then taken of the full session length instead of an activity's duration.
      const double total = RejectedWithin(segments, type, -1e300, 1e300);
      if (total > 0) AddRejectionRow(CString(), CString(), CString(), type, total, SessionLength);
    }
  } else {
    CADODatabase sessionScript;
    const CString path = SessionFolderScriptPath();
    if (!OpenDataFile(sessionScript, path)) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + path, MB_OK | MB_ICONWARNING);
      return;
    }
    // Two scripts are read side by side: the session folder's copy tells which jumps were made,
    // the working copy gives the activities with their durations and descriptions.
    CRecTransition transitions(&sessionScript);
    CADODatabase workingScript;
    CRecActivityCycles cycles(&workingScript);
    if (!OpenDataFile(workingScript, g_strDataRoot + _T("\\Protocol.dat"))) return;
    try {
      transitions.OpenTable(CADORecordset::openTable, true);
      // The order matters because each activity's start time is the sum of the durations before
      // it.
      cycles.Open(CADORecordset::openQuery, _T("SELECT * FROM ActivityCycles ORDER BY ActivityNumber ASC "), true);
      double start = 0;
      int skipLimit = -1;
      for (; !cycles.IsEOF(); cycles.MoveNext()) {
        const int number = cycles.ActivityNumber;
        // Skipped activities also leave the running start time alone, since none of their time is
        // counted as part of the session.
        if (number == 0 || cycles.ActivityDuration == 0 || number < skipLimit) continue;
        CString criteria;
        criteria.Format(_T("Activity = %d"), number);
        // A jump forward leaves out the activity it began in and those before its target: with
        // activity 3 jumping to 6, rows 3, 4 and 5 are skipped and 6 is the next considered. A
        // jump back does not skip anything.
        if (transitions.Find(criteria) && transitions.JumpedTo > number) {
          skipLimit = transitions.JumpedTo;
          continue;
        }
        const double duration = cycles.ActivityDuration;
        for (int type : types) {
          // With activities of 60 and 30 seconds the second covers 60 to 90. A segment from 50 to
          // 70 then gives 10 seconds to each, shown as 16.67 and 33.33 percent.
          const double rejected = RejectedWithin(segments, type, start, start + duration);
          if (rejected > 0)
            AddRejectionRow(Number(number), cycles.ActivityDescription, Figure(_T("%.2f"), duration), type, rejected,
                            duration);
        }
        start += duration;
      }
    } catch (CADOException* e) {
      e->Delete();
      // Said, not left silent: an empty rejection list would read as a
      // session without rejections.
      ReportOutdatedDataFile(m_hWnd, _T("Protocol.dat"));
    }
  }
  // The pointers are set after the last row is added, because a growing vector may move its
  // elements. It must also happen before the sort, while list row and vector index still agree.
  // Rows added before a caught database error get their data here too.
  for (int row = 0; row < static_cast<int>(m_rejectionRows.size()); ++row)
    m_rejectionList.SetItemData(row, reinterpret_cast<DWORD_PTR>(&m_rejectionRows[static_cast<size_t>(row)]));
  // Forgetting the sorted column makes the next call sort ascending; otherwise a refill after a
  // sort on column 0 would flip the direction.
  m_nRejectionSortColumn = -1;
  SortRejectionList(0);
}

void CShowStatistics::AddRejectionRow(const CString& activity, const CString& description, const CString& duration,
                                      int type, double rejected, double base) {
  const int row = m_rejectionList.GetItemCount();
  // Type -1 stands for no single channel: it gets a fixed text as its label and no description is
  // looked up.
  const CString label = type == -1 ? _T(" ") + LoadLangString(1161) : FormatChannelLabel(type);
  const CString channelDescription = type == -1 ? CString() : GetChannelDescription(type);
  // A base of zero gives 0.00 percent instead of a division by zero.
  const CString percentage = Figure(_T("%.2f"), base > 0 ? rejected * 100.0 / base : 0.0);
  const CString rejectedText = FormatSecondsHMS(static_cast<float>(rejected));
  m_rejectionList.InsertItem(row, activity);
  const CString cells[] = {description, duration, label, channelDescription, rejectedText, percentage};
  // InsertItem has already filled column 0, so cells[0] belongs to column 1.
  for (int column = 1; column <= 6; ++column) m_rejectionList.SetItemText(row, column, cells[column - 1]);
  TRejectionRow record;
  // The record is read back from the texts just shown, so sorting follows the rounded figures the
  // user sees. An empty activity text, as in an open-display session, becomes 0.
  record.activity = static_cast<int16_t>(_ttoi(activity.GetString()));
  record.activityDescription = description;
  record.activityDuration = static_cast<float>(StringToDouble(duration));
  record.channelLabel = label;
  record.channelDescription = channelDescription;
  float seconds = 0;
  ParseTimeHMS(rejectedText, seconds);
  record.rejected = seconds;
  record.percentage = static_cast<float>(StringToDouble(percentage));
  m_rejectionRows.push_back(record);
}

CString CShowStatistics::GetChannelDescription(int channel) { return LookUpChannelDescription(channel, m_hWnd); }

// ---- Sorting ----

void CShowStatistics::SortStatisticsList(int column) {
  // -1 means the list has not been sorted yet. The first sort is ascending in review and
  // descending when live; after that a new column starts ascending and the same column again
  // reverses.
  const bool firstSort = m_nStatisticsSortColumn == -1;
  if (column == m_nStatisticsSortColumn) {
    m_bStatisticsAscending = !m_bStatisticsAscending;
  } else {
    // Live, the most recent activity comes first.
    m_bStatisticsAscending = firstSort ? m_bReview : true;
  }
  m_nStatisticsSortColumn = column;
  m_list.SortItems(CompareStatisticRows, SortData(column, m_bStatisticsAscending));
}

void CShowStatistics::SortRejectionList(int column) {
  m_bRejectionAscending = column == m_nRejectionSortColumn ? !m_bRejectionAscending : true;
  m_nRejectionSortColumn = column;
  m_rejectionList.SortItems(CompareRejectionRows, SortData(column, m_bRejectionAscending));
}

void CShowStatistics::OnStatisticsColumnClick(NMHDR* notify, LRESULT* result) {
  // The grid keeps its mark by row, column and position, so after a sort it would lie on other
  // rows' figures.
  m_grid.ClearMark();
  SortStatisticsList(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

void CShowStatistics::OnRejectionColumnClick(NMHDR* notify, LRESULT* result) {
  SortRejectionList(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

// ---- The grid's messages ----

// The wheel scrolls the grid only while the statistics list is the one in
// use; over the rejection list it is that list's own.
BOOL CShowStatistics::OnMouseWheel(UINT flags, short delta, CPoint point) {
  // The rejection list's hook sends its wheel messages here first, so a turn over that list still
  // scrolls the statistics list while that one is active.
  if (m_hActiveList == m_list.m_hWnd) return CStatisticsGridDialog::OnMouseWheel(flags, delta, point);
  return static_cast<BOOL>(Default());
}

void CShowStatistics::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  // A scroll message without a control handle comes from the window's own bar; it matches neither
  // list and gets just the default handling.
  HWND scrolled = bar ? bar->m_hWnd : nullptr;
  if (scrolled == m_list.m_hWnd) {
    m_grid.OnVScroll(code, position, scrolled);
  } else if (scrolled == m_rejectionList.m_hWnd) {
    // The rejection list scrolls by itself in its old procedure, so here it only needs repainting;
    // code and position are not used for it.
    RepaintList(m_rejectionList);
  }
  Default();
}

LRESULT CALLBACK CShowStatistics::RejectionListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The procedure is static, so the dialog is found through the pointer that OnInitDialog stored
  // in the list's user data.
  auto* dialog = reinterpret_cast<CShowStatistics*>(::GetWindowLongPtr(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_LBUTTONDOWN: dialog->m_hActiveList = hwnd; break;
    case WM_VSCROLL:
      // SB_LINEUP is a mere placeholder: the dialog looks at the handle to repaint this list, and
      // the real scroll code goes to the old procedure afterwards.
      dialog->m_hActiveList = hwnd;
      ::SendMessage(dialog->m_hWnd, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(hwnd));
      break;
    case WM_MOUSEWHEEL:
      ::SendMessage(dialog->m_hWnd, message, wParam, lParam);
      // Unless this list is the active one, the dialog has already dealt with the wheel, and
      // passing it on would scroll both lists.
      if (dialog->m_hActiveList != hwnd) return 0;
      break;
    // Characters go to the dialog, as they do from the statistics list. Returning 0 keeps the list
    // from also using them for its search by typed letters.
    case WM_CHAR: ::SendMessage(dialog->m_hWnd, message, wParam, lParam); return 0;
    default: break;
  }
  // A replaced procedure has to be called through CallWindowProc, since the stored value may be a
  // handle and not a plain function address.
  return ::CallWindowProc(dialog->m_oldRejectionProc, hwnd, message, wParam, lParam);
}

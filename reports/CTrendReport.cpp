/*
 * Loads the trends of one report, collects a value per trend and point into m_values and shows
 * them as curves and as a table of statistics. OnInitDialog drives it: one of two loaders fills
 * m_trends, a script's loader also m_points, and calls the matching Compute method. That method
 * resets the value table, reads the statistics files and ends in FinishComputation; FillCharts and
 * FillStatisticsList then read the table back. A trend's position in m_trends is its identity
 * throughout: table row, list row and, plus one, chart series. After loading, the handlers keep
 * the two lists and the line sample on the same trend and let the user change the value axis.
 */
#include "reports/CTrendReport.h"

#include <algorithm>
#include <utility>

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "db/CADOException.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/CScaleSettings.h"
#include "gdi/Gdi.h"
#include "mfc/CDataExchange.h"
#include "mfc/CMenu.h"
#include "win32/DialogTemplate.h"
#include "win32/UserMenu.h"

namespace {

constexpr DWORD kTrendReportHelpContext = 68;
// Trends past this number still get a curve and rows in both lists, but no legend entry: of 140
// trends the legend names the first 132.
constexpr int kLegendSeriesLimit = 132;
constexpr int kTextOpenDisplayTrendReport = 302;
constexpr int kTextTrendReport = 376;
constexpr int kTextTrendGraphMissing = 403;
constexpr int kTextTrendReportImpossible = 407;
constexpr int kTextScaleSettings = 2580;

// The chart's menu: one popup whose placeholder item becomes the scale
// settings.
void RegisterTrendReportMenu() {
  using Item = win32::MenuResourceItem;
  // The item's text stays empty here because ShowContextMenu writes it in the program's language
  // just before the menu opens.
  win32::RegisterMenuResource(MAKEINTRESOURCE(CTrendReport::kContextMenuId),
                              {Item(u"", 0, MF_POPUP, {Item(u"", CTrendReport::kScaleCommand)})});
}

// The texts are empty because SetDialogTexts and OnInitDialog fill them in the program's language.
// The names list must stay without LBS_SORT: its row numbers are used as trend indexes. The legend
// chart has no WS_VISIBLE, so it may share the main chart's corner without covering it.
void RegisterTrendReportTemplate() {
  using win32::DialogItemTemplate;
  using D = CTrendReport;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kChart = WS_VISIBLE | WS_BORDER;
  win32::DialogTemplate dialog;
  dialog.cx = 600;
  dialog.cy = 330;
  dialog.items = {
      DialogItemTemplate{D::kChartId, charts::kChart2DClass, u"", kChart, 0, 7, 7, 420, 180},
      DialogItemTemplate{D::kNamesId, WC_LISTBOX, u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0,
                         434, 7, 159, 150},
      DialogItemTemplate{D::kSampleId, charts::kChart2DClass, u"", kChart, 0, 434, 160, 159, 27},
      DialogItemTemplate{D::kStatisticsId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 7,
                         193, 420, 90},
      DialogItemTemplate{D::kNotesLabelId, u"Static", u"", WS_VISIBLE, 0, 434, 193, 159, 8},
      DialogItemTemplate{D::kNotesId, u"Edit", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 434,
                         203, 159, 80},
      DialogItemTemplate{D::kLegendId, charts::kChart2DClass, u"", 0, 0, 7, 7, 160, 180},
      DialogItemTemplate{D::kGenerateId, u"Button", u"", kButton, 0, 7, 300, 100, 20},
      DialogItemTemplate{D::kEditSettingsId, u"Button", u"", kButton, 0, 114, 300, 140, 20},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 493, 300, 100, 20},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CTrendReport::IDD), std::move(dialog));
}

void WarnCannotOpen(HWND owner, const CString& name) {
  ShowAppMessage(owner, LoadLangString(kTextCannotOpen) + name, MB_OK | MB_ICONWARNING);
}

// Calls take(item) for every item of the activity's list (slot activity-1),
// none when the session has no statistics for it.
template <class Take>
void ForEachItem(const TStatisticItemArrays& lists, int activity, Take&& take) {
  // Activities count from 1 and slots from 0, so activity 3 reads lists[2]. An activity of 0 or
  // beyond the last slot comes from the definition's data and is skipped rather than used as an
  // index.
  if (activity < 1 || activity > kStatisticSlotCount) return;
  for (const TStatisticItem& item : lists[activity - 1]) take(item);
}

// The lists of the session read last; one object goes through all the
// sessions of a computation and keeps its room.
class SessionStatistics {
 public:
  // A missing file leaves every list empty, a damaged one those from the
  // damage on.
  const TStatisticItemArrays& Read(const CString& path) {
    // The returned reference is to the one member that the next Read refills, so a caller must
    // finish with a session's lists before it reads the next session.
    LoadStatisticItemArrays(path, m_lists);
    return m_lists;
  }

 private:
  TStatisticItemArrays m_lists;
};

}  // namespace

BEGIN_MESSAGE_MAP(CTrendReport, CReviewListDialog)
  ON_BN_CLICKED(CTrendReport::kGenerateId, &CTrendReport::OnGenerateReport)
  ON_BN_CLICKED(CTrendReport::kEditSettingsId, &CTrendReport::OnEditVirtualChannelSettings)
  ON_LBN_SELCHANGE(CTrendReport::kNamesId, &CTrendReport::OnTrendSelChange)
  ON_NOTIFY(LVN_ITEMCHANGED, CTrendReport::kStatisticsId, &CTrendReport::OnStatisticsItemChanged)
  ON_WM_CONTEXTMENU()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CTrendReport::CTrendReport(CWnd* browser, int kind, TTrendSessionChoice choice)
    : CReviewListDialog(IDD, browser, kTrendReportHelpContext),
      m_bOpenDisplay(kind == 1 ? 1 : 0),
      m_choice(std::move(choice)) {
  // The comma expression initialises a function static, so the chart classes, the template and the
  // menu are registered once, by the first window constructed. This has to happen before the
  // dialog is created, since creation looks up the template and its chart window classes.
  static const bool registered =
      (charts::RegisterChartClasses(), RegisterTrendReportTemplate(), RegisterTrendReportMenu(), true);
  (void)registered;
}

// Runs inside CDialog::OnInitDialog and ties the members to their controls; until then no chart or
// list member may be used.
void CTrendReport::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kStatisticsId, m_listStatistics);
  DDX_Control(pDX, kNotesId, m_editNotes);
  DDX_Control(pDX, kChartId, m_chartTrends);
  DDX_Control(pDX, kLegendId, m_chartLegend);
  DDX_Control(pDX, kSampleId, m_chartSample);
  DDX_Control(pDX, kNamesId, m_listTrends);
}

void CTrendReport::SetDialogTexts() {
  for (auto [id, text] : {std::pair{kNotesLabelId, 377}, {kGenerateId, 1005}, {kEditSettingsId, 2001}, {IDCANCEL, 1004}})
    SetDlgItemText(id, LoadLangString(text));
  GetDlgItem(kEditSettingsId)->EnableWindow(g_bHasEditableSettings);
}

// The order matters. The base call attaches the controls, SetUpCharts must precede the loaders
// because these already write axes and series styles, and m_bInsideSession must be set before
// LoadScriptTrends tests it. FillStatisticsList runs even after a failed load: it goes by
// m_nTrendCount, which is still 0 when no definition could be read, so the list then stays empty.
BOOL CTrendReport::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCharts();
  SetDialogTexts();
  m_listStatistics.InsertColumn(0, LoadLangString(480), LVCFMT_LEFT, 257);
  const int statisticTexts[] = {1410, 1411, 1021, 1022, 1023};
  for (int column = 1; column <= 5; ++column)
    m_listStatistics.InsertColumn(column, LoadLangString(statisticTexts[column - 1]), LVCFMT_RIGHT, 70);
  PrepareList(m_listStatistics);
  // For script sessions this picks the kind of report: one chosen session is plotted over its
  // steps, several are plotted over the sessions. The open-display loader does not look at it.
  m_bInsideSession = m_choice.sessions.size() == 1 ? 1 : 0;
  ResetLegendChart();
  m_editNotes.SetWindowText(m_strNotes);
  if (m_bOpenDisplay ? LoadOpenDisplayTrends() : LoadScriptTrends()) FillCharts();
  FillStatisticsList();
  return TRUE;
}

// The sample chart holds one line from (0,1) to (2,1) on hidden axes running from 0 to 2, which
// makes a level stroke at half height. Its pattern starts as None, so nothing is drawn until
// OnTrendSelChange copies a trend's look into it.
void CTrendReport::SetUpCharts() {
  charts::Chart2D& sample = *m_chartSample.GetChart();
  charts::ChartData& data = sample.Data(1);
  data.SetLayout(charts::DataLayout::XPerSeries);
  data.SetSeriesCount(1);
  data.SetPoints(1, 2);
  data.SetX(1, 1, 0);
  data.SetY(1, 1, 1);
  data.SetX(1, 2, 2);
  data.SetY(1, 2, 1);
  charts::SeriesStyle& style = sample.EditStyle(1, 1);
  style = {charts::LinePattern::None, RGB(0, 0, 0), 2, charts::SymbolShape::None, RGB(0, 0, 0)};
  for (charts::AxisId id : {charts::AxisId::X, charts::AxisId::Y}) {
    charts::ChartAxis& axis = sample.EditAxis(id);
    axis.shown = false;
    axis.minimum = 0;
    axis.maximum = 2;
  }
  // With a shared X, FillCharts needs to write the X values for series 1 only.
  MainChart().Data(1).SetLayout(charts::DataLayout::SharedX);
  // Without the listener OnChartMouseUp is not called, and a right click on the chart opens no
  // menu.
  MainChart().SetListener(this);
  charts::Chart2D& legend = *m_chartLegend.GetChart();
  const COLORREF face = static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE));
  legend.SetBackground(face);
  legend.EditArea().plotBackground = face;
  // It is pictured for its legend alone.
  for (charts::AxisId id : {charts::AxisId::X, charts::AxisId::Y}) legend.EditAxis(id).shown = false;
}

void CTrendReport::ResetLegendChart() {
  charts::ChartLegend& legend = m_chartLegend.GetChart()->EditLegend();
  legend.background = RGB(255, 255, 255);
  legend.location = POINT{0, 0};
  legend.orientation = charts::LegendOrientation::Vertical;
  legend.shown = true;
}

// Session 7 gives the client folder followed by \Sess0007\Statistics.dat. m_strClientFolder must
// be set already, which both loaders do first.
CString CTrendReport::SessionStatisticsPath(int session) const {
  CString folder;
  folder.Format(_T("\\Sess%04d\\Statistics.dat"), session);
  return m_strClientFolder + folder;
}

bool CTrendReport::LoadOpenDisplayTrends() {
  m_strClientFolder.Format(_T("%s\\Clients\\%d"), g_strDataRoot.GetString(), g_nCurrentClientID);
  CADODatabase& settings = Program().m_dbTrendReportSettings;
  // The database object belongs to the program and outlives this window, so it may still be open
  // from an earlier use and is closed before it is opened on this file.
  settings.Close();
  if (!OpenDataFile(settings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    WarnCannotOpen(m_hWnd, _T("SettingsTemp.dat"));
    return false;
  }
  try {
    CRecODStatistics statistics(&settings, true);
    statistics.Open(CADORecordset::openQuery,
                    _T("SELECT * FROM ODStatistics WHERE Review = TRUE ORDER BY VirtualChannelNumber, ItemIndex ASC"),
                    true);
    // The order of the query becomes the order of the trends everywhere. These rows have no trend
    // number and no inter-step kind, hence the 0 and the false; channel and item index together
    // identify the statistic.
    for (; !statistics.IsEOF(); statistics.MoveNext())
      m_trends.push_back({0, statistics.VirtualChannelNumber, statistics.ItemIndex, false,
                          static_cast<COLORREF>(statistics.TrendColor), statistics.ChannelDescription});
  } catch (CADOException* e) {
    // The exception arrives by pointer and has to be deleted here. Rows read before it stay in
    // m_trends, but m_nTrendCount is still 0, so none of them is shown.
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return false;
  }
  // With no statistic under review the window opens empty, without a message.
  if (m_trends.empty()) return false;
  m_strTitle = LoadLangString(kTextOpenDisplayTrendReport);
  SetWindowText(m_strTitle);
  m_nTrendCount = static_cast<int>(m_trends.size());
  // One point per chosen session. There is no clamp to the table's size here, so the count relies
  // on the choice holding no more than 100 sessions.
  m_nPointCount = static_cast<int>(m_choice.sessions.size());
  ComputeOpenDisplay();
  return true;
}

bool CTrendReport::LoadScriptTrends() {
  m_strClientFolder.Format(_T("%s\\Clients\\%d"), g_strDataRoot.GetString(), g_nCurrentClientID);
  CADODatabase& script = Program().m_dbTrendReportScript;
  script.Close();
  if (!OpenDataFile(script, g_strDataRoot + _T("\\Scripts\\") + Program().m_strCurrentScriptFile)) {
    WarnCannotOpen(m_hWnd, Program().m_strCurrentScriptFile);
    return false;
  }
  // A read failure has been reported by now; a report without trends is passed over silently.
  if (!ReadScriptDefinition() || m_trends.empty()) return false;
  m_nTrendCount = static_cast<int>(m_trends.size());
  const int points = static_cast<int>(m_points.size());
  // Inside a session the rows of m_points are the X positions. Across sessions the sessions are,
  // and m_points only tells where each trend takes its statistic. A definition of 120 steps gives
  // 120 here and 100 after the clamp below.
  m_nPointCount = m_bInsideSession ? points : static_cast<int>(m_choice.sessions.size());
  // The value table holds 100 points: a definition of more steps shows
  // its first 100.
  m_nPointCount = std::min(m_nPointCount, QZRReports::TrendValueTable::kMaxPoints);
  // A curve over steps needs at least two of them. Across sessions one point row is enough to
  // start, and ComputeAcrossSessions then checks that each trend has its own. Whatever fits
  // neither case falls through to the message.
  if (m_bInsideSession && points >= 2) {
    ComputeInsideSession();
    return true;
  }
  if (!m_bInsideSession && points >= 1) return ComputeAcrossSessions();
  ShowAppMessage(m_hWnd, LoadLangString(kTextTrendReportImpossible), MB_OK | MB_ICONWARNING);
  return false;
}

// The script's Protocol row, the report's title, and its trends and points
// in the order the computations walk them.
bool CTrendReport::ReadScriptDefinition() {
  CADODatabase& script = Program().m_dbTrendReportScript;
  CRecProtocol protocol(&script, true);
  if (!CADORecordset::OpenTableChecked(&protocol, true)) return false;
  // Without a Protocol row the activity count stays 0 and the description empty; reading goes on.
  if (!protocol.IsEOF()) {
    m_nActivityCount = protocol.NumberOfActivities;
    m_strScriptDescription = protocol.Description;
  }
  protocol.Close();
  CString criterion;
  // The same condition selects the report's row, its trends and its points.
  criterion.Format(_T("ReportID = %d"), m_choice.reportId);
  try {
    CRecTrendReports report(&script, true);
    report.Open(CADORecordset::openQuery, _T("SELECT * FROM TrendReports WHERE ") + criterion, true);
    if (!report.IsEOF()) m_strTitle = report.ReportDescription;
    SetWindowText(LoadLangString(kTextTrendReport) + _T(": ") + m_strTitle);
    CRecTrends trends(&script, true);
    trends.Open(CADORecordset::openQuery,
                _T("SELECT * FROM Trends WHERE ") + criterion + _T(" ORDER BY VChannelNumber ASC"), true);
    for (; !trends.IsEOF(); trends.MoveNext())
      m_trends.push_back({trends.TrendID, trends.VChannelNumber, trends.ItemIndex, trends.InterStepStatistic != FALSE,
                          static_cast<COLORREF>(trends.TrendColor), trends.VChannelDescription});
    // True means that the reading worked, not that there is something to show: the caller tests
    // m_trends itself. The points are of no use without trends and are not read.
    if (m_trends.empty()) return true;
    CRecTrendPoints points(&script, true);
    // This order fixes the X positions inside a session: the point at index 0 is the earliest step
    // of the lowest activity. Across sessions it also decides which row wins if a trend has
    // several, as the first match is taken.
    points.Open(CADORecordset::openQuery,
                _T("SELECT * FROM TrendPoints WHERE ") + criterion + _T(" ORDER BY ActivityNumber, StepNumber ASC"),
                true);
    for (; !points.IsEOF(); points.MoveNext())
      m_points.push_back({points.TrendID, points.ActivityNumber, points.StepNumber});
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, Program().m_strCurrentScriptFile);
    // Drops the trends read before the failure, so that no half-read definition is left behind.
    m_trends.clear();
    return false;
  }
  return true;
}

// Fills one row per trend and one column per session. The sessions form the outer loop so that
// each statistics file is read once, whatever the number of trends.
bool CTrendReport::ComputeAcrossSessions() {
  m_values.Reset(m_nTrendCount, m_nPointCount);
  // Every trend needs its point before any session is read.
  std::vector<const TTrendPoint*> pointOf;
  // Collects a pointer into m_points for each trend, in trend order, so pointOf[t] belongs to
  // m_trends[t]. The pointers hold because m_points does not change while this method runs.
  for (const TTrendSource& trend : m_trends) {
    const auto point = std::find_if(m_points.begin(), m_points.end(),
                                    [&](const TTrendPoint& p) { return p.trendId == trend.trendId; });
    if (point == m_points.end()) {
      // The trends before this one have been named by the time it is met.
      ShowTrends(static_cast<int>(pointOf.size()));
      // If the third of five trends has no point, the first two are already in the names list when
      // this message appears. The false answer keeps OnInitDialog from calling FillCharts, so no
      // curves are drawn.
      ShowAppMessage(m_hWnd, LoadLangString(kTextTrendGraphMissing), MB_OK | MB_ICONWARNING);
      return false;
    }
    pointOf.push_back(&*point);
  }
  SessionStatistics statistics;
  for (int session = 0; session < m_nPointCount; ++session) {
    const TStatisticItemArrays& lists = statistics.Read(SessionStatisticsPath(m_choice.sessions[session]));
    for (int t = 0; t < m_nTrendCount; ++t) {
      const TTrendSource& trend = m_trends[t];
      // The channel field has two meanings. With channel 12, an inter-step trend takes the
      // inter-step item whose statisticId is 12, while any other trend takes the ordinary item on
      // channel 12; testing interStep on both sides keeps equal numbers from being mixed up. If no
      // item matches, the table gets no value for that session.
      ForEachItem(lists, pointOf[t]->activity, [&](const TStatisticItem& item) {
        if (item.step != pointOf[t]->step) return;
        const bool matches = trend.interStep ? item.interStep != 0 && item.statisticId == trend.channel
                                             : item.interStep == 0 && item.channel == trend.channel;
        if (matches) m_values.Set(t, session, item.value);
      });
    }
  }
  FinishComputation();
  return true;
}

void CTrendReport::ComputeInsideSession() {
  m_values.Reset(m_nTrendCount, m_nPointCount);
  SessionStatistics statistics;
  // front() is valid because m_bInsideSession is set only when exactly one session was chosen. The
  // reference stays good for the whole method, since nothing is read after it.
  const TStatisticItemArrays& lists = statistics.Read(SessionStatisticsPath(m_choice.sessions.front()));
  for (int t = 0; t < m_nTrendCount; ++t)
    for (int k = 0; k < m_nPointCount; ++k)
      ForEachItem(lists, m_points[k].activity, [&](const TStatisticItem& item) {
        if (item.step == m_points[k].step && item.channel == m_trends[t].channel) m_values.Set(t, k, item.value);
      });
  FinishComputation();
}

void CTrendReport::ComputeOpenDisplay() {
  m_values.Reset(m_nTrendCount, m_nPointCount);
  SessionStatistics statistics;
  for (int session = 0; session < m_nPointCount; ++session) {
    const TStatisticItemArrays& lists = statistics.Read(SessionStatisticsPath(m_choice.sessions[session]));
    for (int t = 0; t < m_nTrendCount; ++t)
      ForEachItem(lists, 1, [&](const TStatisticItem& item) {
        if (item.channel == m_trends[t].channel && item.arrayItemIndex == m_trends[t].itemIndex)
          m_values.Set(t, session, item.value);
      });
  }
  FinishComputation();
}

// What every computation ends with: the axes, the names list and the
// series' looks.
void CTrendReport::FinishComputation() {
  // The data's own range is kept apart from the axis so that SetScale can return to it after the
  // user has set other limits.
  m_dDataMin = m_values.DataMin();
  m_dDataMax = m_values.DataMax();
  charts::ChartAxis& x = MainChart().EditAxis(charts::AxisId::X);
  // The points lie at 1, 2, 3 and so on, as FillCharts writes them. The upper end is held at 1 or
  // more, so it never falls below the lower one when there are no points.
  x.minimum = 1;
  x.maximum = std::max(m_nPointCount, 1);
  const QZRReports::TrendAxisIntervals intervals = QZRReports::TrendValueTable::Intervals(m_nPointCount);
  x.numberSpacing = intervals.number;
  x.tickSpacing = intervals.tick;
  SetValueAxisRange(m_dDataMin, m_dDataMax);
  ShowTrends(m_nTrendCount);
}

// The first trends in the names list, with their looks in the charts.
void CTrendReport::ShowTrends(int count) {
  // The labels are cleared first because they are appended one by one and must line up with the
  // legend's series.
  charts::Chart2D& legend = *m_chartLegend.GetChart();
  std::vector<std::u16string>& labels = legend.EditSeriesLabels(1);
  labels.clear();
  for (int t = 0; t < count; ++t) {
    const TTrendSource& trend = m_trends[t];
    // The list box does not sort, so the row equals t. OnTrendSelChange relies on this when it
    // turns the selected row into a series number.
    const int row = m_listTrends.AddString(trend.description);
    // Packs the item index into the high word and the channel into the low one: item 2 on channel
    // 5 gives 0x00020005. The casts to uint16_t stop a negative channel from spreading its sign
    // bits over the item index.
    m_listTrends.SetItemData(row, (DWORD(uint16_t(trend.itemIndex)) << 16) | DWORD(uint16_t(trend.channel)));
    std::vector<charts::Chart2D*> charts{&MainChart()};
    if (t < kLegendSeriesLimit) {
      charts.push_back(&legend);
      labels.emplace_back(trend.description.GetString());
    }
    for (charts::Chart2D* chart : charts) {
      // Chart series count from 1, trends from 0.
      charts::SeriesStyle& style = chart->EditStyle(1, t + 1);
      style.color = trend.colour;
      style.symbolColor = trend.colour;
      style.lineWidth = 2;
    }
  }
}

void CTrendReport::SetValueAxisRange(double minimum, double maximum) {
  charts::ChartAxis& y = MainChart().EditAxis(charts::AxisId::Y);
  // The chart's own automatic range stays off even under automatic scaling; that mode only means
  // that the data's minimum and maximum are passed in here.
  y.automatic = false;
  y.minimum = minimum;
  y.maximum = maximum;
  // The X axis crosses the value axis at its origin: zero, its top or its
  // bottom.
  y.origin = static_cast<charts::OriginPlacement>(QZRReports::TrendValueTable::AxisCrossing(minimum, maximum));
  MainChart().EditAxis(charts::AxisId::X).crossesAtValueOrigin = true;
}

// Copies the value table into the main chart. The series and their point counts are set before the
// values, so that each value has a place to go; table indexes start at 0 and chart indexes at 1.
void CTrendReport::FillCharts() {
  charts::ChartData& data = MainChart().Data(1);
  data.SetBatched(true);
  data.SetSeriesCount(m_nTrendCount);
  for (int t = 1; t <= m_nTrendCount; ++t) data.SetPoints(t, m_nPointCount);
  for (int p = 1; p <= m_nPointCount; ++p) data.SetX(1, p, p);
  for (int t = 1; t <= m_nTrendCount; ++t)
    for (int p = 1; p <= m_nPointCount; ++p) {
      // A point without a value becomes a hole in the curve. Writing 0 instead would show a
      // measurement that was never made.
      const std::optional<double> value = m_values.Value(t - 1, p - 1);
      data.SetY(t, p, value ? *value : data.HoleValue());
    }
  data.SetBatched(false);
  charts::ChartData& legend = m_chartLegend.GetChart()->Data(1);
  // The legend chart gets its series but no points, since only its legend is used.
  legend.SetSeriesCount(std::min(m_nTrendCount, kLegendSeriesLimit));
}

void CTrendReport::FillStatisticsList() {
  for (int t = 0; t < m_nTrendCount; ++t) {
    const TTrendSource& trend = m_trends[t];
    m_listStatistics.InsertItem(t, trend.description);
    // The same packing as in the names list: item index high, channel low.
    m_listStatistics.SetItemData(t, (DWORD(uint16_t(trend.itemIndex)) << 16) | DWORD(uint16_t(trend.channel)));
    const QZRReports::TrendStatistics statistics = m_values.Statistics(t);
    // The order must follow the column headings inserted in OnInitDialog, because column n shows
    // shown[n - 1].
    const double shown[] = {statistics.minimum, statistics.maximum, statistics.mean, statistics.deviation,
                            statistics.variability};
    for (int column = 1; column <= 5; ++column) {
      CString text;
      // Two decimals, so 12.3456 appears as 12.35.
      text.Format(_T("%.2f"), shown[column - 1]);
      m_listStatistics.SetItemText(t, column, text);
    }
  }
}

// Carries a selection in the statistics list over to the names list. m_nSelectionSync tells who
// leads: 1 while this handler does, 2 while OnTrendSelChange does, 0 at rest. Under 2 the
// notification is only the echo of that method's own SetItemState calls and is ignored, or the two
// would answer each other.
void CTrendReport::OnStatisticsItemChanged(NMHDR* notify, LRESULT* result) {
  *result = 0;
  if (m_nSelectionSync == 2) return;
  m_nSelectionSync = 1;
  const auto& change = *reinterpret_cast<const NMLISTVIEW*>(notify);
  if (change.uNewState & LVIS_SELECTED) {
    m_listTrends.SetCurSel(m_listStatistics.GetNextItem(-1, LVNI_SELECTED));
    // SetCurSel sends no LBN_SELCHANGE, so the sample has to be updated by a direct call.
    OnTrendSelChange();
  } else if (change.uNewState == 0 && change.uOldState != 0) {
    m_listTrends.SetCurSel(-1);
  }
  m_nSelectionSync = 0;
}

// Serves both as the names list's handler and as the second half of OnStatisticsItemChanged. In
// the first case it also selects the row in the statistics list; in the second that row is the
// source and is left alone.
void CTrendReport::OnTrendSelChange() {
  charts::Chart2D& sample = *m_chartSample.GetChart();
  const int selected = m_listTrends.GetCurSel();
  charts::SeriesStyle& look = sample.EditStyle(1, 1);
  // With no trend selected the sample line is hidden by taking away its pattern and symbol.
  if (selected < 0) {
    look.pattern = charts::LinePattern::None;
    look.symbol = charts::SymbolShape::None;
    return;
  }
  if (m_nSelectionSync != 1) {
    m_nSelectionSync = 2;
    // Index -1 addresses all rows, so the old selection is cleared before the new one is set.
    m_listStatistics.SetItemState(-1, 0, LVIS_SELECTED);
    m_listStatistics.SetItemState(selected, LVIS_SELECTED, LVIS_SELECTED);
    m_nSelectionSync = 0;
  }
  // The line width is not copied: the sample and the trends are both drawn with width 2.
  const charts::SeriesStyle trend = MainChart().Style(1, selected + 1);
  look.pattern = trend.pattern;
  look.symbol = trend.symbol;
  look.color = trend.color;
  look.symbolColor = trend.symbolColor;
}

void CTrendReport::OnChartMouseUp(int button, int shift, int x, int y) {
  // Only a right click without a modifier key opens the menu.
  if (button != 2 || shift != 0) return;
  CPoint point(x, y);
  // The chart reports its own client coordinates, while TrackPopupMenu wants screen coordinates.
  m_chartTrends.ClientToScreen(&point);
  ShowContextMenu(point);
}

// A right click on the chart has opened the menu through the chart's own
// event already (its release then asks for the context menu as well); the
// request that comes alone is the keyboard's, at (-1, -1), opened at the
// chart's corner.
void CTrendReport::OnContextMenu(CWnd* window, CPoint point) {
  if (window == nullptr || window->m_hWnd != m_chartTrends.m_hWnd) return;
  if (point.x != -1 || point.y != -1) return;
  CPoint corner(0, 0);
  m_chartTrends.ClientToScreen(&corner);
  ShowContextMenu(corner);
}

void CTrendReport::ShowContextMenu(CPoint screenPoint) {
  CMenu loaded;
  if (!loaded.LoadMenu(kContextMenuId)) return;
  // The popup belongs to the loaded menu, which must therefore live until the choice has been
  // made.
  CMenu& popup = *loaded.GetSubMenu(0);
  popup.ModifyMenu(0, MF_BYPOSITION | MF_STRING, kScaleCommand, LoadLangString(kTextScaleSettings));
  // With TPM_RETURNCMD the chosen id comes back as the result instead of as a WM_COMMAND message.
  // A dismissed menu gives 0, and nothing happens.
  const UINT command =
      static_cast<UINT>(popup.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, screenPoint.x, screenPoint.y, this));
  if (command == kScaleCommand) SetScale();
}

// Only the statistics list scrolls here; the rest of the window stays as
// it is drawn.
void CTrendReport::OnVScroll(UINT, UINT, CScrollBar*) { RepaintList(m_listStatistics); }

// Cancelling the dialog leaves axis and mode as they were. Choosing automatic ignores the limits
// in the dialog and returns to the data's range found by FinishComputation.
void CTrendReport::SetScale() {
  const charts::ChartAxis& y = MainChart().Axis(charts::AxisId::Y);
  CScaleSettings scale(this);
  scale.m_minimum = y.minimum;
  scale.m_maximum = y.maximum;
  scale.m_automatic = m_bAutoScale;
  if (scale.DoModal() != IDOK) return;
  m_bAutoScale = scale.m_automatic;
  if (m_bAutoScale)
    SetValueAxisRange(m_dDataMin, m_dDataMax);
  else
    SetValueAxisRange(scale.m_minimum, scale.m_maximum);
}

void CTrendReport::OnCancel() {
  // The loaders leave their database open after reading, so both ways out of the window shown here
  // close the two of them.
  Program().m_dbTrendReportSettings.Close();
  Program().m_dbTrendReportScript.Close();
  CDialog::OnCancel();
}

void CTrendReport::OnEditVirtualChannelSettings() {
  Program().m_dbTrendReportSettings.Close();
  Program().m_dbTrendReportScript.Close();
  // The notes must be fetched while the edit control still exists. OnInitDialog puts m_strNotes
  // back into the control, so the text survives if it is handed to the next window.
  m_editNotes.GetWindowText(m_strNotes);
  EndDialog(IDOK);
}

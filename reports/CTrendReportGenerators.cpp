// Generate Report of the trend report window and its three generators: the
// report document of the window's kind (across open-display sessions,
// inside one script session, across script sessions) rendered as HTML or
// PDF into a new folder of the data root's reports folder.
#include <algorithm>

#include "charts/ChartCodes.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "gdi/Gdi.h"
#include "reports/CTrendReport.h"
#include "reports/ReportImages.h"
#include "reports/ReportOutput.h"

using QZRReports::TrendReportDocument;
using QZRReports::TrendRow;

namespace {

constexpr int kTextTrendReportCaption = 376;
constexpr int kTextScript = 167;
constexpr int kTextChannelSetConfiguration = 187;
constexpr int kTextSessionsCompared = 651;
constexpr int kTextTrendAcrossSessions = 652;
constexpr int kTextTrendInsideSession = 653;
constexpr int kTextTrendDescription = 480;
constexpr int kTextVirtualChannel = 203;
constexpr int kTextChannelDescription = 2026;
constexpr int kTextActivityDescription = 2032;
constexpr int kTextStepDescription = 2033;
constexpr int kTextPointNumber = 409;
constexpr int kTextSessionDate = 2128;
constexpr int kTextSessionDuration = 2022;

enum TrendReportType { kAcrossOpenDisplay = 4, kInsideScript = 6, kAcrossScript = 7 };

CString Numbered(int number) {
  CString text;
  text.Format(_T("%d"), number);
  return text;
}

CString ChannelLabel(int channel) {
  CString text;
  text.Format(_T("V %d"), channel - 100);
  return text;
}

// "description (number)" of a found row, empty when the row is missing.
CString NumberedDescription(bool found, const CString& description, int number) {
  if (!found) return CString();
  CString text;
  text.Format(_T("%s (%d)"), description.GetString(), number);
  return text;
}

}  // namespace

// The report follows the output kind of the settings; a kind out of range
// is HTML from now on. Word output needs the word processor, which this
// computer does not run: CreateReportFolder tells so and nothing is made.
void CTrendReport::OnGenerateReport() {
  if (g_AcquisitionConfig.ReportFormat > kOutputWord) g_AcquisitionConfig.ReportFormat = kOutputHtml;
  const CString documentPath = g_strDataRoot + _T("\\Temp\\TrendReport.doc");
  if (m_bOpenDisplay)
    GenerateAcrossODReport(documentPath);
  else if (m_bInsideSession)
    GenerateTrendScriptInsideReport(documentPath);
  else
    GenerateTrendAcrossReport(documentPath);
}

std::vector<TrendRow> CTrendReport::ReportRows() const {
  std::vector<TrendRow> rows;
  for (int t = 0; t < m_nTrendCount; ++t) {
    TrendRow row;
    row.description = m_listStatistics.GetItemText(t, 0);
    for (int column = 1; column <= 5; ++column) row.statistics[column - 1] = m_listStatistics.GetItemText(t, column);
    row.itemData = static_cast<DWORD>(m_listStatistics.GetItemData(t));
    for (int p = 0; p < m_nPointCount; ++p) row.values.push_back(m_values.Value(t, p));
    rows.push_back(std::move(row));
  }
  return rows;
}

void CTrendReport::BeginReport(TrendReportDocument& report, const CString& description) {
  report.AddHeaderText(_T("CLINIC"), m_choice.clinicLabel);
  report.AddHeaderText(_T("DESCRIPTION"), description);
}

CString CTrendReport::ScriptDescription() const {
  return LoadLangString(kTextTrendReportCaption) + _T(": ") + m_strTitle + _T(" (") + LoadLangString(kTextScript) + _T(": ") +
         m_strScriptDescription + _T(")");
}

// The sessions compared: their place in the choice, date and duration.
void CTrendReport::AddSessionsTable(TrendReportDocument& report, int numberWidth, int otherWidth) {
  CXmlNode table = report.AddTable(_T("SESSIONS"), {{LoadLangString(kTextPointNumber), numberWidth},
                                                    {LoadLangString(kTextSessionDate), otherWidth},
                                                    {LoadLangString(kTextSessionDuration), otherWidth}});
  for (size_t i = 0; i < m_choice.sessions.size(); ++i) {
    const int session = m_choice.sessions[i];
    report.AddRow(table, {Numbered(static_cast<int>(i + 1)), SessionDateText(g_nCurrentClientID, session),
                          SessionDurationText(g_nCurrentClientID, session)});
  }
}

CString CTrendReport::PictureOf(CChart2D& chart, const CString& folder) {
  chart.GetChart()->CopyToClipboard(charts::kClipboardBitmap, m_hWnd);
  return SaveClipboardImage(folder, CString(), true, nullptr, nullptr, _T("clip.tmp"));
}

// The legend is pictured from the hidden legend chart, laid over the trend
// chart on white for the picture and put back afterwards; then the trend
// chart itself.
void CTrendReport::AddPictures(TrendReportDocument& report, const CString& folder) {
  CRect trends;
  CRect legend;
  m_chartTrends.GetWindowRect(&trends);
  ScreenToClient(&trends);
  m_chartLegend.GetWindowRect(&legend);
  ScreenToClient(&legend);
  m_chartTrends.ShowWindow(SW_HIDE);
  m_chartLegend.ShowWindow(SW_SHOW);
  m_chartLegend.MoveWindow(trends.left, trends.top, legend.right - trends.left, legend.bottom - trends.top, TRUE);
  charts::Chart2D& chart = *m_chartLegend.GetChart();
  chart.SetBackground(RGB(255, 255, 255));
  chart.EditArea().plotBackground = RGB(255, 255, 255);
  report.AddLegend(PictureOf(m_chartLegend, folder));
  m_chartLegend.MoveWindow(&legend, TRUE);
  ResetLegendChart();
  const COLORREF face = static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE));
  chart.SetBackground(face);
  chart.EditArea().plotBackground = face;
  m_chartTrends.ShowWindow(SW_SHOW);
  m_chartLegend.ShowWindow(SW_HIDE);
  report.AddGraph(PictureOf(m_chartTrends, folder));
}

void CTrendReport::GenerateAcrossODReport(CString) {
  const CString folder = CreateReportFolder(_T("QZR_ACROSS_OD"), m_hWnd);
  if (folder.IsEmpty()) return;
  TrendReportDocument report(kAcrossOpenDisplay, CTime::GetCurrentTime());
  CString channelSet;
  GetChannelSetDescription(channelSet, Program().m_strCurrentChannelSetFile, m_hWnd, true);
  BeginReport(report, m_strTitle + _T(" (") + LoadLangString(kTextChannelSetConfiguration) + _T(": ") + channelSet +
                          _T(")"));
  CString count;
  count.Format(LoadLangString(kTextSessionsCompared).GetString(), static_cast<int>(m_choice.sessions.size()));
  report.AddHeaderText(_T("CLIENT"), ClientDisplayName());
  report.AddHeaderText(_T("NSESSIONS"), count);
  AddSessionsTable(report, 20, 40);
  CString notes;
  m_editNotes.GetWindowText(notes);
  report.AddNotes(notes + _T("\n"));
  AddPictures(report, folder);
  const std::vector<TrendRow> rows = ReportRows();
  report.AddStatistics(rows, 35, 13);
  report.AddPoints(rows);
  report.AddTitle(LoadLangString(kTextTrendAcrossSessions));
  RenderReportDocumentInto(kAcrossOpenDisplay, report.Document(), folder);
}

// The steps of the script that are the points, with their activity and
// step descriptions.
void CTrendReport::AddScriptPointsTable(TrendReportDocument& report) {
  CXmlNode table =
      report.AddTable(_T("SCRIPTS"), {{LoadLangString(kTextPointNumber), 33},
                                      {LoadLangString(kTextActivityDescription) + _T(" (#)"), 33},
                                      {LoadLangString(kTextStepDescription) + _T(" (#)"), 34}});
  CADODatabase& script = Program().m_dbTrendReportScript;
  CRecActivity activities(&script);
  CRecStep steps(&script);
  try {
    activities.OpenTable(CADORecordset::openTable, true);
    steps.OpenTable(CADORecordset::openTable, true);
    for (size_t i = 0; i < m_points.size() && static_cast<int>(i) < m_nPointCount; ++i) {
      const TTrendPoint& point = m_points[i];
      CString criterion;
      criterion.Format(_T("ActivityNumber = %d"), point.activity);
      const CString activity =
          NumberedDescription(activities.Find(criterion), activities.Description, point.activity);
      criterion.Format(_T("ActivityNumber = %d AND StepNumber = %d"), point.activity, point.step);
      const CString step = NumberedDescription(steps.Find(criterion), steps.Description, point.step);
      report.AddRow(table, {Numbered(static_cast<int>(i + 1)), activity, step});
    }
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, Program().m_strCurrentScriptFile);
  }
}

void CTrendReport::GenerateTrendScriptInsideReport(CString) {
  const CString folder = CreateReportFolder(_T("QZR_TRENDSCRIPT_INSIDE"), m_hWnd);
  if (folder.IsEmpty()) return;
  TrendReportDocument report(kInsideScript, CTime::GetCurrentTime());
  BeginReport(report, ScriptDescription());
  // The session block: the client's line and the five lines of the
  // session's summary. A line the client database could not give (a row
  // gone) is written empty rather than ending the report.
  const CString text = _T("\n") + ClientDisplayName() + _T("\n") + SessionSummaryText(false) + _T("\n\n");
  std::vector<CString> lines;
  int start = 0;
  while (start <= text.GetLength()) {
    int end = text.Find(_T('\n'), start);
    if (end < 0) end = text.GetLength();
    if (end > start) lines.push_back(text.Mid(start, end - start));
    start = end + 1;
  }
  CXmlNode session = report.AddHeaderText(_T("SESSION"), CString());
  const TCHAR* const parts[] = {_T("CLIENT"), _T("DESCRIPTION"), _T("DATE"), _T("TIME"), _T("DURATION"),
                                _T("TRAININGCODE")};
  for (size_t i = 0; i < std::size(parts); ++i)
    report.Document().AppendTextChild(session, parts[i], i < lines.size() ? lines[i] : CString());
  AddScriptPointsTable(report);
  CString notes;
  m_editNotes.GetWindowText(notes);
  report.AddNotes(notes);
  AddPictures(report, folder);
  const std::vector<TrendRow> rows = ReportRows();
  report.AddStatistics(rows, 35, 13);
  report.AddPoints(rows);
  report.AddTitle(LoadLangString(kTextTrendInsideSession));
  RenderReportDocumentInto(kInsideScript, report.Document(), folder);
}

// Every trend point of the report: its trend, the trend's channel and the
// channel's description in the channel set, and where it is taken.
void CTrendReport::AddTrendPointsTable(TrendReportDocument& report, CADODatabase& channelSet) {
  CXmlNode table = report.AddTable(_T("SCRIPTS"), {{LoadLangString(kTextTrendDescription), 24},
                                                   {LoadLangString(kTextVirtualChannel), 14},
                                                   {LoadLangString(kTextChannelDescription), 21},
                                                   {LoadLangString(kTextActivityDescription) + _T(" (#)"), 21},
                                                   {LoadLangString(kTextStepDescription) + _T(" (#)"), 21}});
  CADODatabase& script = Program().m_dbTrendReportScript;
  CRecVirtChan channels(&channelSet);
  CRecActivity activities(&script);
  CRecStep steps(&script);
  channels.OpenTable(CADORecordset::openTable, true);
  activities.OpenTable(CADORecordset::openTable, true);
  steps.OpenTable(CADORecordset::openTable, true);
  for (const TTrendPoint& point : m_points) {
    std::vector<CString> cells(5);
    const auto trend = std::find_if(m_trends.begin(), m_trends.end(),
                                    [&](const TTrendSource& t) { return t.trendId == point.trendId; });
    if (trend != m_trends.end()) {
      CString criterion;
      criterion.Format(_T("VChannelNumber = %d"), trend->channel);
      cells[0] = trend->description;
      cells[1] = ChannelLabel(trend->channel);
      if (channels.Find(criterion)) cells[2] = channels.Description;
    }
    CString criterion;
    criterion.Format(_T("ActivityNumber = %d"), point.activity);
    cells[3] = NumberedDescription(activities.Find(criterion), activities.Description, point.activity);
    criterion.Format(_T("ActivityNumber = %d AND StepNumber = %d"), point.activity, point.step);
    cells[4] = NumberedDescription(steps.Find(criterion), steps.Description, point.step);
    report.AddRow(table, cells);
  }
}

bool CTrendReport::GenerateTrendAcrossReport(CString) {
  const CString folder = CreateReportFolder(_T("QZR_TREND_ACROSS"), m_hWnd);
  if (folder.IsEmpty()) return false;
  TrendReportDocument report(kAcrossScript, CTime::GetCurrentTime());
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, g_strDataRoot + _T("\\Channels\\") + Program().m_strCurrentChannelSetFile)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + Program().m_strCurrentChannelSetFile,
                   MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  BeginReport(report, ScriptDescription());
  CString count;
  count.Format(LoadLangString(kTextSessionsCompared).GetString(), static_cast<int>(m_choice.sessions.size()));
  report.AddHeaderText(_T("CLIENT"), ClientDisplayName());
  report.AddHeaderText(_T("SESSION_COUNT"), count);
  AddSessionsTable(report, 33, 33);
  try {
    AddTrendPointsTable(report, channelSet);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, Program().m_strCurrentChannelSetFile);
    return false;
  }
  channelSet.Close();
  CString notes;
  m_editNotes.GetWindowText(notes);
  report.AddNotes(notes);
  AddPictures(report, folder);
  const std::vector<TrendRow> rows = ReportRows();
  report.AddStatistics(rows, 25, 15);
  report.AddSessionPoints(rows);
  report.AddTitle(LoadLangString(kTextTrendAcrossSessions));
  report.AddHeaderText(_T("DATE"), COleDateTime::GetCurrentTime().Format());
  return RenderReportDocumentInto(kAcrossScript, report.Document(), folder);
}

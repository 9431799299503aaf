// Generate Report of the trend report window and its three generators: the
// report document of the window's kind (across open-display sessions,
// inside one script session, across script sessions) rendered as HTML or
// PDF into a new folder of the data root's reports folder, or written into
// a copy of the trend report template through the word processor.
#include <algorithm>

#include "charts/ChartCodes.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/TextNumbers.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "gdi/Gdi.h"
#include "reports/CTrendReport.h"
#include "reports/CWordColumn.h"
#include "reports/CWordColumns.h"
#include "reports/WordReportTable.h"
#include "reports/ReportFiles.h"
#include "reports/ReportImages.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTemplateCopy.h"
#include "reports/SessionReportGenerator.h"
#include "win32/FileApi.h"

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

// Opens a record class's table read-only; a table that cannot be read is
// told as outdated under the name of the file it is in.
bool OpenTableOrReport(CADORecordset& table, HWND owner, const CString& file) {
  try {
    table.OpenTable(CADORecordset::openTable, true);
    return true;
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(owner, file);
    return false;
  }
}

}  // namespace

// The report follows the output kind of the settings; a kind out of range
// is HTML from now on. Word writes into a fresh copy of the template and
// shows the word processor with it; a report given up on the way (an
// automation failure, or no channel set for the report across script
// sessions) gives the word processor its options back and ends it without
// saving. The wait cursor shows from the template copy to the end; a script
// whose activity and step tables cannot be opened gives no report at all.
void CTrendReport::OnGenerateReport() {
  const CString documentPath = g_strDataRoot + _T("\\Temp\\TrendReport.docx");
  const bool word = SessionReportOutput() == kOutputWord;
  if (word && !CopyReportTemplate(m_hWnd, _T("TrendReportTemplate.docx"), documentPath)) return;
  ScopedWaitCursor wait;
  if (!m_bOpenDisplay && !ScriptTablesReadable()) return;
  if (!word) {
    RunGenerator(documentPath);
    return;
  }
  if (!BeginSessionReport(this)) return;
  bool made = false;
  if (!RunReportSections(m_hWnd, [&] { made = RunGenerator(documentPath); })) return;
  if (made)
    FinishSessionReport(m_hWnd);
  else
    CancelSessionReport();
}

bool CTrendReport::RunGenerator(const CString& documentPath) {
  if (m_bOpenDisplay) {
    GenerateAcrossODReport(documentPath);
    return true;
  }
  if (m_bInsideSession) {
    GenerateTrendScriptInsideReport(documentPath);
    return true;
  }
  return GenerateTrendAcrossReport(documentPath);
}

// The working folder of the pictures, named after the kind whatever the
// output: for HTML and PDF the rendered file's too; for Word it goes once
// the pictures are in the document.
CString CTrendReport::ReportFolder(const CString& prefix) {
  return CreateUniqueFolder(g_strDataRoot + _T("\\temp\\reports"), prefix);
}

bool CTrendReport::FinishReport(TrendReportDocument& report, const CString& folder) {
  if (!report.Word()) return RenderReportDocumentInto(report.Type(), report.Document(), folder);
  DropWordFolder(folder);
  return true;
}

void CTrendReport::DropWordFolder(const CString& folder) {
  DeleteFilesWithExtension(folder, _T("tmp"));
  RemoveDirectory(folder);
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

void CTrendReport::BeginReport(TrendReportDocument& report, const CString& documentPath, const CString& description) {
  report.OpenWord(documentPath);
  report.InsertWord(_T("ClinicCaption"), m_choice.clinicLabel);
  report.AddHeaderText(_T("CLINIC"), m_choice.clinicLabel);
  report.InsertWord(_T("TrendReportCaption"), description);
  report.AddHeaderText(_T("DESCRIPTION"), description);
}

// The client and the count of the sessions compared, in the header; in
// Word on lines of their own after "Client".
void CTrendReport::AddClientAndCount(TrendReportDocument& report, LPCTSTR countTag) {
  CString count;
  count.Format(LoadLangString(kTextSessionsCompared).GetString(), static_cast<int>(m_choice.sessions.size()));
  const CString client = ClientDisplayName();
  report.InsertWord(_T("Client"), _T("\n") + client + _T("\n") + count + _T("\n"));
  report.AddHeaderText(_T("CLIENT"), client);
  report.AddHeaderText(countTag, count);
}

CString CTrendReport::ScriptDescription() const {
  return LoadLangString(kTextTrendReportCaption) + _T(": ") + m_strTitle + _T(" (") + LoadLangString(kTextScript) + _T(": ") +
         m_strScriptDescription + _T(")");
}

// The sessions compared: their place in the choice, date and duration.
void CTrendReport::AddSessionsTable(TrendReportDocument& report, int numberWidth, int otherWidth) {
  std::vector<std::vector<CString>> rows;
  for (size_t i = 0; i < m_choice.sessions.size(); ++i) {
    const int session = m_choice.sessions[i];
    rows.push_back({Numbered(static_cast<int>(i + 1)), SessionDateText(g_nCurrentClientID, session),
                    SessionDurationText(g_nCurrentClientID, session)});
  }
  report.AddFilledTable(_T("SESSIONS"),
                        {{LoadLangString(kTextPointNumber), numberWidth},
                         {LoadLangString(kTextSessionDate), otherWidth},
                         {LoadLangString(kTextSessionDuration), otherWidth}},
                        rows, _T("SessionsCaption"), _T("Sessions"));
}

// The chart copied to the clipboard goes into Word at the bookmark, then
// into a picture file of the folder. The copy is drawn from the chart's own
// data off the screen, so no pause for the window to repaint comes first.
CString CTrendReport::PictureOf(CChart2D& chart, TrendReportDocument& report, LPCTSTR bookmark, bool graphSize,
                                const CString& folder) {
  chart.GetChart()->CopyToClipboard(charts::kClipboardBitmap, m_hWnd);
  report.PasteWordPicture(bookmark, graphSize);
  return SaveClipboardImage(folder, CString(), true, nullptr, nullptr, _T("clip.tmp"));
}

namespace {

// The legend chart laid over the trend chart on white while the legend is
// pictured; the charts are put back as they were however the picture
// ends, a failing word processor included.
class LegendOverTrends {
 public:
  LegendOverTrends(CTrendReport& window, CChart2D& trends, CChart2D& legend)
      : window_(window), trends_(trends), legend_(legend) {
    CRect trendRect;
    trends_.GetWindowRect(&trendRect);
    window_.ScreenToClient(&trendRect);
    legend_.GetWindowRect(&legendRect_);
    window_.ScreenToClient(&legendRect_);
    trends_.ShowWindow(SW_HIDE);
    legend_.ShowWindow(SW_SHOW);
    legend_.MoveWindow(trendRect.left, trendRect.top, legendRect_.right - trendRect.left,
                       legendRect_.bottom - trendRect.top, TRUE);
    Paint(RGB(255, 255, 255));
  }
  ~LegendOverTrends() {
    legend_.MoveWindow(&legendRect_, TRUE);
    window_.ResetLegendChart();
    Paint(static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)));
    trends_.ShowWindow(SW_SHOW);
    legend_.ShowWindow(SW_HIDE);
  }
  LegendOverTrends(const LegendOverTrends&) = delete;
  LegendOverTrends& operator=(const LegendOverTrends&) = delete;

 private:
  void Paint(COLORREF colour) {
    charts::Chart2D& chart = *legend_.GetChart();
    chart.SetBackground(colour);
    chart.EditArea().plotBackground = colour;
  }

  CTrendReport& window_;
  CChart2D& trends_;
  CChart2D& legend_;
  CRect legendRect_;
};

}  // namespace

// The legend is pictured from the hidden legend chart, laid over the trend
// chart on white for the picture and put back afterwards; then the trend
// chart itself.
void CTrendReport::AddNotesAndPictures(TrendReportDocument& report, const CString& folder,
                                       const CString& notesEnding) {
  CString notes;
  m_editNotes.GetWindowText(notes);
  report.AddNotes(notes + notesEnding);
  AddPictures(report, folder);
}

// The graph is pictured at once after the legend: each chart paints its
// picture into a bitmap of its own, never from the screen, so there is no
// repaint to wait for once the charts are back in place.
void CTrendReport::AddPictures(TrendReportDocument& report, const CString& folder) {
  {
    LegendOverTrends placement(*this, m_chartTrends, m_chartLegend);
    report.AddLegend(PictureOf(m_chartLegend, report, _T("Legend"), false, folder));
  }
  report.AddGraph(PictureOf(m_chartTrends, report, _T("Graph"), true, folder));
}

void CTrendReport::GenerateAcrossODReport(CString documentPath) {
  const CString folder = ReportFolder(_T("QZR_ACROSS_OD"));
  if (folder.IsEmpty()) return;
  TrendReportDocument report(kAcrossOpenDisplay, CTime::GetCurrentTime(), SessionReportOutput() == kOutputWord);
  CString channelSet;
  GetChannelSetDescription(channelSet, Program().m_strCurrentChannelSetFile, m_hWnd, true);
  BeginReport(report, documentPath,
              m_strTitle + _T(" (") + LoadLangString(kTextChannelSetConfiguration) + _T(": ") + channelSet + _T(")"));
  AddClientAndCount(report, _T("NSESSIONS"));
  AddSessionsTable(report, 20, 40);
  AddNotesAndPictures(report, folder, _T("\n"));
  const std::vector<TrendRow> rows = ReportRows();
  report.AddStatistics(rows, 35, 13);
  report.AddPoints(rows);
  report.AddTitle(LoadLangString(kTextTrendAcrossSessions));
  FinishReport(report, folder);
}

bool CTrendReport::ScriptTablesReadable() {
  CADODatabase& script = Program().m_dbTrendReportScript;
  CRecActivity activities(&script);
  CRecStep steps(&script);
  return OpenTableOrReport(activities, m_hWnd, Program().m_strCurrentScriptFile) &&
         OpenTableOrReport(steps, m_hWnd, Program().m_strCurrentScriptFile);
}

// The steps of the script that are the points, with their activity and
// step descriptions; a script whose tables cannot be read is told and
// gives the rows read until then.
void CTrendReport::AddScriptPointsTable(TrendReportDocument& report) {
  std::vector<std::vector<CString>> rows;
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
      rows.push_back({Numbered(static_cast<int>(i + 1)), activity, step});
    }
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, Program().m_strCurrentScriptFile);
  }
  report.AddFilledTable(_T("SCRIPTS"),
                        {{LoadLangString(kTextPointNumber), 33},
                         {LoadLangString(kTextActivityDescription) + _T(" (#)"), 33},
                         {LoadLangString(kTextStepDescription) + _T(" (#)"), 34}},
                        rows, _T("TableCaption"), _T("Table"));
}

void CTrendReport::GenerateTrendScriptInsideReport(CString documentPath) {
  const CString folder = ReportFolder(_T("QZR_TRENDSCRIPT_INSIDE"));
  if (folder.IsEmpty()) return;
  TrendReportDocument report(kInsideScript, CTime::GetCurrentTime(), SessionReportOutput() == kOutputWord);
  BeginReport(report, documentPath, ScriptDescription());
  // The session block: the client's line and the five lines of the
  // session's summary. A line the client database could not give (a row
  // gone) is written empty rather than ending the report.
  const CString text = _T("\n") + ClientDisplayName() + _T("\n") + SessionSummaryText(false) + _T("\n\n");
  report.InsertWord(_T("Client"), text);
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
  AddNotesAndPictures(report, folder);
  const std::vector<TrendRow> rows = ReportRows();
  report.AddStatistics(rows, 35, 13);
  report.AddPoints(rows);
  report.AddTitle(LoadLangString(kTextTrendInsideSession));
  FinishReport(report, folder);
}

// Every trend point of the report: its trend, the trend's channel and the
// channel's description in the channel set, and where it is taken. Word
// widens the trend's column by half and halves the channel's.
bool CTrendReport::AddTrendPointsTable(TrendReportDocument& report, CADODatabase& channelSet) {
  CADODatabase& script = Program().m_dbTrendReportScript;
  CRecVirtChan channels(&channelSet);
  CRecActivity activities(&script);
  CRecStep steps(&script);
  if (!OpenTableOrReport(channels, m_hWnd, Program().m_strCurrentChannelSetFile) ||
      !OpenTableOrReport(activities, m_hWnd, Program().m_strCurrentScriptFile) ||
      !OpenTableOrReport(steps, m_hWnd, Program().m_strCurrentScriptFile))
    return false;
  std::vector<std::vector<CString>> rows;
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
    rows.push_back(std::move(cells));
  }
  CWordTable table = report.AddFilledTable(_T("SCRIPTS"),
                                           {{LoadLangString(kTextTrendDescription), 24},
                                            {LoadLangString(kTextVirtualChannel), 14},
                                            {LoadLangString(kTextChannelDescription), 21},
                                            {LoadLangString(kTextActivityDescription) + _T(" (#)"), 21},
                                            {LoadLangString(kTextStepDescription) + _T(" (#)"), 21}},
                                           rows, _T("TableCaption"), _T("Table"));
  if (!report.Word()) return true;
  const float first = CWordColumn(CWordColumns(table.GetColumns()).GetFirst()).GetWidth();
  SetWordColumnWidths(table, {first * 1.5f, first / 2});
  return true;
}

bool CTrendReport::GenerateTrendAcrossReport(CString documentPath) {
  const CString folder = ReportFolder(_T("QZR_TREND_ACROSS"));
  if (folder.IsEmpty()) return false;
  const bool word = SessionReportOutput() == kOutputWord;
  TrendReportDocument report(kAcrossScript, CTime::GetCurrentTime(), word);
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, g_strDataRoot + _T("\\Channels\\") + Program().m_strCurrentChannelSetFile)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + Program().m_strCurrentChannelSetFile,
                   MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  BeginReport(report, documentPath, ScriptDescription());
  AddClientAndCount(report, _T("SESSION_COUNT"));
  AddSessionsTable(report, 33, 33);
  if (!AddTrendPointsTable(report, channelSet)) return false;
  channelSet.Close();
  AddNotesAndPictures(report, folder);
  const std::vector<TrendRow> rows = ReportRows();
  report.AddStatistics(rows, 25, 15);
  report.AddSessionPoints(rows);
  report.AddHeaderText(_T("DATE"), report.AddTitle(LoadLangString(kTextTrendAcrossSessions)));
  return FinishReport(report, folder);
}

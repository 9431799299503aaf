/*
 * Writes the report of one selected segment. The screen's instruments decide which sections can be
 * offered, the user picks among them in the options dialog, and the shared report generator then
 * takes the header, graphs and table. The sections travel as a bit mask, first of what is offered
 * and then of what is chosen. The table has a Word form and an XML form, both fed by the same
 * headings and list rows. Cancelling, or a failure before the generator has started, ends the
 * report with no sections written.
 */
#include "review/SegmentStatisticsReport.h"

#include <vector>

#include "mfc/CWnd.h"
#include "datafiles/Formatting.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "db/CADODatabase.h"
#include "db/ScreenRecords.h"
#include "reports/CPrintSession.h"
#include "reports/CXmlDocument.h"
#include "reports/CWordColumn.h"
#include "reports/CWordColumns.h"
#include "reports/ReportOutput.h"
#include "reports/ReportSettings.h"
#include "reports/ReportTemplateCopy.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportGraphs.h"
#include "reports/SessionReportSections.h"
#include "reports/WordReportTable.h"

namespace {

constexpr int kColumns = 9;
constexpr int kTextSegmentScreenNotOpened = 189;
// One heading text per column, in list order. A change to the columns must also reach kColumns,
// ColumnWidth and the widths in WriteWordTable.
constexpr int kHeadingTexts[kColumns] = {1025, 1410, 1411, 1441, 1021, 1022, 1023, 1061, 818};

CString SegmentColumnTag(int column) {
  CString tag;
  tag.Format(_T("COLUMN%d"), column + 1);
  return tag;
}

// The widths add up to 100: 30 for the description, seven values at 9 (63) and 7 for the last
// column.
const TCHAR* ColumnWidth(int column) {
  if (column == 0) return _T("30");
  return column == kColumns - 1 ? _T("7") : _T("9");
}

// A channel without data has empty cells in the list; writing 0.00 there
// would report figures (a mean of 0, a maximum of 0) that were never
// measured, so the report leaves them empty as the list does.
CString ValueText(const CString& cell) {
  if (cell.IsEmpty()) return cell;
  CString text;
  // The text is padded to eight characters, so a value of 12.5 becomes "12.50" after three spaces.
  text.Format(_T("%8.2f"), StringToDouble(cell));
  return text;
}

// The table as the list shows it: the description, the seven values
// "%8.2f", the last column as it stands.
std::vector<std::vector<CString>> ListRows(CListCtrl& list) {
  std::vector<std::vector<CString>> rows;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    std::vector<CString> cells;
    for (int column = 0; column < kColumns; ++column) {
      const CString cell = list.GetItemText(row, column);
      const bool value = column > 0 && column < kColumns - 1;
      cells.push_back(value ? ValueText(cell) : cell);
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::vector<CString> HeadingTexts() {
  std::vector<CString> texts;
  for (int number : kHeadingTexts) texts.push_back(LoadLangString(number));
  return texts;
}

// Word: the first column takes what the eight others leave of the width
// the conversion gave the table.
void WriteWordTable(CListCtrl& list) {
  SessionReportState& state = ReportGenerator();
  CWordTable table = WriteWordReportTable(state.wordApplication, state.wordDocument, _T("TableCaption"), _T("Table"),
                                          HeadingTexts(), ListRows(list));
  CWordColumns columns(table.GetColumns());
  const float first = CWordColumn(columns.GetFirst()).GetWidth();
  // The first column's width stands for all nine, so this relies on the columns being equal until
  // now. The other eight take 570 (8 * 65 + 50, the 50 being the extra in the 85 and 95). With
  // columns of 80, the table is 720 wide and the first column gets 150.
  SetWordColumnWidths(table, {9 * first - 8 * 65 - 50, 65, 65, 65, 65, 65, 85, 65, 95});
}

}  // namespace

void AppendSegmentStatisticsTable(CXmlDocument& document, CListCtrl& list) {
  CXmlNode statistics = document.AppendToRoot(document.CreateElement(_T("STATISTICS")));
  CXmlNode heading = statistics.AppendChild(document.CreateElement(_T("TABLE_HEADING")));
  const std::vector<CString> texts = HeadingTexts();
  for (int column = 0; column < kColumns; ++column)
    document.AppendTextChild(heading, SegmentColumnTag(column), texts[column]).SetAttribute(_T("width"), ColumnWidth(column));
  // The cells reuse the heading tags, COLUMN1 to COLUMN9, so a value is matched to its heading by
  // tag; the width stands on the headings alone.
  for (const auto& cells : ListRows(list)) {
    CXmlNode data = statistics.AppendChild(document.CreateElement(_T("DATA")));
    for (int column = 0; column < kColumns; ++column) document.AppendTextChild(data, SegmentColumnTag(column), cells[column]);
  }
}

void WriteSegmentStatisticsTable(CListCtrl& list) {
  if (SessionReportOutput() == kOutputWord) {
    WriteWordTable(list);
    return;
  }
  AppendSegmentStatisticsTable(ReportGenerator().document, list);
}

int SegmentReportSections(const CString& screenFile, HWND owner) {
  CADODatabase screen;
  if (!OpenDataFile(screen, ReportScreenPath(screenFile))) {
    ShowAppMessage(owner, LoadLangString(kTextSegmentScreenNotOpened) + screenFile, MB_OK | MB_ICONWARNING);
    return -1;
  }
  struct Family {
    const TCHAR* query;
    int section;
  };
  const Family families[] = {
      {_T("SELECT * FROM ControlInfo WHERE Type = 4 OR Type = 6 ORDER BY Top, Left ASC"), kSegmentLineGraphs},
      {_T("SELECT * FROM ControlInfo WHERE Type = 16 ORDER BY Top, Left ASC"), kSegmentHistograms},
      {_T("SELECT * FROM ControlInfo WHERE Type = 20 ORDER BY Top, Left ASC"), kSegmentSea},
      {_T("SELECT * FROM ControlInfo WHERE Type = 27 ORDER BY Top, Left ASC"), kSegmentLissajous},
  };
  // Header and table need no instrument, so the mask starts at 5. A screen with a line graph and a
  // histogram ends at 5 + 2 + 16 = 23.
  int sections = kSegmentHeader | kSegmentTable;
  CRecControlInfo controls(&screen);
  for (const Family& family : families) {
    try {
      controls.Open(CADORecordset::openQuery, family.query, true);
      // The rows themselves are not read: one matching control is enough to offer the section.
      if (controls.GetRecordCount() > 0) sections |= family.section;
      // The same recordset runs the next query, so it is closed before the loop opens it again.
      controls.Close();
    } catch (CADOException* e) {
      e->Delete();
      ReportOutdatedDataFile(owner, screenFile);
      // A valid mask is at least 5, so the caller can take any negative answer as failure.
      return -1;
    }
  }
  return sections;
}

GraphsRequest SegmentGraphsRequest(int sections, double segmentStart, double segmentEnd) {
  GraphsRequest request;
  // Here -1 asks for the graphs and -2 leaves them out. WriteSegmentStatisticsReport tests for the
  // same -1 when it decides on a graphs section.
  request.lineGraphMode = sections & kSegmentLineGraphs ? -1 : -2;
  request.histogramMode = sections & kSegmentHistograms ? -1 : -2;
  request.seaTicked = (sections & kSegmentSea) != 0;
  request.lissajousTicked = (sections & kSegmentLissajous) != 0;
  request.seaLissajousMode = request.seaTicked || request.lissajousTicked ? 1 : 0;
  request.spanGiven = true;
  request.spanStart = segmentStart;
  request.spanEnd = segmentEnd;
  return request;
}

bool AskSegmentReportOptions(HWND owner, int sections, SegmentReportOptions& options) {
  TReportSettings stored;
  const bool read = ReadReportSettings(stored);
  CPrintSession dialog(CWnd::FromHandle(owner), WORD(sections), false);
  dialog.m_bSegmentMode = true;
  // When the stored settings cannot be read, the dialog opens with its own initial values.
  if (read) {
    dialog.m_nSavedOptions = stored.status;
    dialog.m_nGraphMode = stored.graphScale;
    dialog.m_nHistogramMode = stored.trendScale;
    dialog.m_nSeaLissajousMode = stored.seaScale;
    dialog.m_nGraphOriginalSize = stored.graphOriginalSize;
    dialog.m_nHistogramOriginalSize = stored.trendOriginalSize;
    dialog.m_nSeaLissajousOriginalSize = stored.seaOriginalSize;
  }
  if (dialog.DoModal() != IDOK) return false;
  // A segment has no time options: the stored scopes stay as they are.
  TReportSettings chosen;
  chosen.status = dialog.m_nOptions;
  chosen.graphScale = -1;
  chosen.trendScale = -1;
  chosen.seaScale = short(dialog.m_nSeaLissajousMode);
  chosen.graphOriginalSize = short(dialog.m_nGraphOriginalSize);
  chosen.trendOriginalSize = short(dialog.m_nHistogramOriginalSize);
  chosen.seaOriginalSize = short(dialog.m_nSeaLissajousOriginalSize);
  WriteReportSettings(sections, dialog.m_nOptions, chosen);
  // Options that were not offered are dropped: with 5 offered and 7 returned, 5 remains. This
  // keeps out graphs for which the screen has no instrument.
  options.chosen = dialog.m_nOptions & sections;
  options.sizes.lineGraphOriginalSize = dialog.m_nGraphOriginalSize == 1;
  options.sizes.histogramOriginalSize = dialog.m_nHistogramOriginalSize == 1;
  options.sizes.seaLissajousOriginalSize = dialog.m_nSeaLissajousOriginalSize == 1;
  return true;
}

void WriteSegmentStatisticsReport(CListCtrl& list, double segmentStart, double segmentEnd, HWND owner,
                                  IReportReplay* window, IReportCharts* charts) {
  CString screenFile;
  // Without both a window and charts, the mask stays at header and table. No graph bit can then be
  // chosen, which is why the graphs step below may dereference both pointers without testing them.
  int sections = kSegmentHeader | kSegmentTable;
  if (window && charts) {
    screenFile = window->GetCurrentScreenFile();
    sections = SegmentReportSections(screenFile, owner);
    if (sections < 0) return;
  }
  SegmentReportOptions options;
  if (!AskSegmentReportOptions(owner, sections, options)) return;
  // The Word template is copied before the generator starts, so a failed copy ends the report with
  // nothing begun.
  if (SessionReportOutput() == kOutputWord &&
      !CopyReportTemplate(owner, _T("SessionReportTemplate.docx"), SessionReportCopyPath(kSegmentReportType),
                          TemplateCopyFailureText::kCopyOnly))
    return;
  if (!BeginSessionReport(CWnd::FromHandle(owner))) return;
  GraphsRequest graphs = SegmentGraphsRequest(options.chosen, segmentStart, segmentEnd);
  graphs.sizes = options.sizes;
  const bool written = RunReportSections(owner, [&] {
    // The section bits together make 215 and fit in the unsigned char; a new section above 128
    // would be lost in this cast.
    WriteReportHeader(false, static_cast<unsigned char>(options.chosen), kSegmentReportType, segmentStart, segmentEnd);
    // SEA or Lissajous pictures alone make no graphs section.
    if (graphs.lineGraphMode == -1 || graphs.histogramMode == -1)
      WriteGraphsSection(false, screenFile, graphs, *window, *charts, owner);
    if (options.chosen & kSegmentTable) WriteSegmentStatisticsTable(list);
  });
  // The report is finished only when RunReportSections answers true for the steps above.
  if (written) FinishSessionReport(owner);
}

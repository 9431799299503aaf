/*
 * Writes the report on a list of areas, reading its values back as text from the list control.
 * WriteSelectedAreaReport chooses between two parallel paths by output kind: one adds elements to
 * an XML document, the other fills tables in a Word document, and both work on the state held by
 * the report generator. In the list an area is a row and a statistic is a column; the statistics
 * tables turn this round, so each statistic becomes a row and the areas stand side by side, split
 * over several tables when there are too many.
 */
#include "review/SelectedAreaReport.h"

#include <algorithm>

#include <vector>

#include "mfc/CWnd.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "reports/CXmlDocument.h"
#include "reports/CWordColumn.h"
#include "reports/CWordColumns.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTemplateCopy.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "reports/WordReportTable.h"

namespace {

// List columns 0 to 2 describe the area and the statistics start at index 3, so the area tables
// and the statistics loops of both output kinds depend on this number.
constexpr int kFixedColumns = 3;

CString ColumnTag(int column) { return _T("COLUMN") + FormatNumber(column); }

// Columns are told apart by their tag, COLUMN1, COLUMN2 and so on, counted from 1. The width
// attribute is written only when one is given, which the heading rows do and the data rows do not.
CXmlNode AddColumn(CXmlDocument& document, CXmlNode parent, int column, const CString& text,
                   const TCHAR* width = nullptr) {
  CXmlNode element = document.AppendTextChild(parent, ColumnTag(column), text);
  if (width) element.SetAttribute(_T("width"), width);
  return element;
}

CXmlNode AddChild(CXmlDocument& document, CXmlNode parent, const TCHAR* tag) {
  return parent.AppendChild(document.CreateElement(tag));
}

CString HeaderText(CListCtrl& list, int column) {
  // The size includes the terminator, so a longer header is cut to 255 characters. The zeroed
  // buffer gives an empty text when the column cannot be read.
  TCHAR text[256] = {};
  LVCOLUMN info{};
  info.mask = LVCF_TEXT;
  info.pszText = text;
  info.cchTextMax = 256;
  list.GetColumn(column, &info);
  return text;
}

void AddAreaListTable(CXmlDocument& document, CListCtrl& list, int areaCount) {
  CXmlNode table = document.AppendToRoot(document.CreateElement(_T("MULTISETTINGS")));
  CXmlNode heading = AddChild(document, table, _T("TABLE_HEADING"));
  // Text numbers with their column widths, which add up to 100. The four entries must match a data
  // row: the area number followed by the kFixedColumns list cells.
  const std::pair<int, const TCHAR*> headings[] = {{1061, _T("35")}, {1025, _T("35")}, {414, _T("15")}, {168, _T("15")}};
  int column = 1;
  for (const auto& [text, width] : headings) AddColumn(document, heading, column++, LoadLangString(text), width);
  for (int row = 0; row < areaCount; ++row) {
    CXmlNode data = AddChild(document, table, _T("DATA"));
    AddColumn(document, data, 1, FormatNumber(row + 1));
    // COLUMN1 already holds the area number, so list cell 0 goes to COLUMN2.
    for (int cell = 0; cell < kFixedColumns; ++cell) AddColumn(document, data, cell + 2, list.GetItemText(row, cell));
  }
}

// One table of the areas first to last (0-based, last excluded). An empty
// cell keeps its place as an empty column, so the values stay under their
// areas.
void AddStatisticsTable(CXmlDocument& document, CXmlNode parent, int number, CListCtrl& list, int first, int last,
                        int statisticColumns) {
  CXmlNode table = AddChild(document, parent, (_T("TABLE") + FormatNumber(number)).GetString());
  CXmlNode heading = AddChild(document, table, _T("TABLE_HEADING"));
  AddColumn(document, heading, 1, LoadLangString(539), _T("40"));
  // The column position restarts in each table while the area number runs on: with first = 6, area
  // 6 goes to COLUMN2 under the number 7.
  for (int area = first; area < last; ++area)
    AddColumn(document, heading, area - first + 2, LoadLangString(1061) + _T(" ") + FormatNumber(area + 1), _T("10"));
  // The count includes the column of statistic names, so a table of six areas gives 7.
  document.AppendTextChild(table, _T("TABLE_COLUMNS"), FormatNumber(last - first + 1));
  for (int column = kFixedColumns; column < kFixedColumns + statisticColumns; ++column) {
    CXmlNode data = AddChild(document, table, _T("DATA"));
    AddColumn(document, data, 1, HeaderText(list, column));
    for (int area = first; area < last; ++area)
      AddColumn(document, data, area - first + 2, list.GetItemText(area, column));
  }
}

void AddStatisticsTables(CXmlDocument& document, CListCtrl& list, int areaCount, int statisticColumns) {
  // Rounds up: 7 areas give (7 + 5) / 6 = 2 tables. No areas give 0, and the element is then
  // written with a COUNT of 0 and no tables.
  const int tables = (areaCount + kAreasPerTable - 1) / kAreasPerTable;
  CXmlNode statistics = document.AppendToRoot(document.CreateElement(_T("SELECTEDAREASTATS")));
  statistics.SetAttribute(_T("COUNT"), FormatNumber(tables));
  for (int table = 0; table < tables; ++table) {
    const int first = table * kAreasPerTable;
    AddStatisticsTable(document, statistics, table + 1, list, first, std::min(areaCount, first + kAreasPerTable),
                       statisticColumns);
  }
}

// Mode 1 gives kind 2 and any other value kind 3. The kind selects both the path of the Word copy
// and the report header, so the two must come from the same call.
int ReportType(int mode) { return mode == 1 ? 2 : 3; }

std::vector<CString> Texts(std::initializer_list<int> numbers) {
  std::vector<CString> texts;
  for (int number : numbers) texts.push_back(LoadLangString(number));
  return texts;
}

// Word: the area list at its bookmarks; its second column takes what the
// three others leave of the table.
void WriteWordAreaList(SessionReportState& state, CListCtrl& list, int areaCount) {
  std::vector<std::vector<CString>> rows;
  for (int row = 0; row < areaCount; ++row) {
    std::vector<CString> cells{FormatNumber(row + 1)};
    for (int cell = 0; cell < kFixedColumns; ++cell) cells.push_back(list.GetItemText(row, cell));
    rows.push_back(std::move(cells));
  }
  CWordTable table = WriteWordReportTable(state.wordApplication, state.wordDocument, _T("MultiSettingTableCaption"),
                                          _T("MultiSettingTable"), Texts({1061, 1025, 414, 168}), rows);
  // The total is taken as four times the first column's width, which holds only while the columns
  // are equally wide, so it is read before the widths are set. The 260 is 60 + 100 + 100: a total
  // of 460 leaves 200 for the second column.
  const float total = 4 * CWordColumn(CWordColumns(table.GetColumns()).GetFirst()).GetWidth();
  SetWordColumnWidths(table, {60, total - 260, 100, 100});
}

// Word: every statistics table has a column per area of a full table, also
// the last one; a table is full at six areas, or at all of them when fewer
// fit in one. The first table goes to its bookmarks, the others after the
// document's end.
void WriteWordStatisticsTables(SessionReportState& state, CListCtrl& list, int areaCount, int statisticColumns) {
  // No areas make perTable 0, and the test on the next line then keeps the division from running
  // and gives no tables. With 4 areas there is one table of 4 columns; with 8 there are two of 6,
  // the second with 4 empty columns.
  const int perTable = std::min(areaCount, kAreasPerTable);
  const int tables = perTable > 0 ? (areaCount + perTable - 1) / perTable : 0;
  for (int number = 0; number < tables; ++number) {
    const int first = number * perTable;
    const int last = std::min(areaCount, first + perTable);
    std::vector<CString> heading{LoadLangString(539)};
    // Runs to the full table size, not to last, and pads with empty texts. The rows below use the
    // same bound and test, so heading and rows have perTable + 1 cells each.
    for (int area = first; area < first + perTable; ++area)
      heading.push_back(area < last ? LoadLangString(1061) + _T(" ") + FormatNumber(area + 1) : CString());
    std::vector<std::vector<CString>> rows;
    for (int column = kFixedColumns; column < kFixedColumns + statisticColumns; ++column) {
      std::vector<CString> cells{HeaderText(list, column)};
      for (int area = first; area < first + perTable; ++area)
        cells.push_back(area < last ? list.GetItemText(area, column) : CString());
      rows.push_back(std::move(cells));
    }
    CWordTable table = number == 0 ? WriteWordReportTable(state.wordApplication, state.wordDocument, _T("TableCaption"),
                                                          _T("Table"), heading, rows)
                                   : WriteWordReportTableAtEnd(state.wordDocument, heading, rows);
    // Takes perTable and not the number of areas filled in, because the padded columns exist in
    // the table too.
    SetAreaStatisticsColumnWidths(table, perTable);
  }
}

}  // namespace

// Like the area list, this derives the total from the first column and needs equally wide columns
// on entry. For 6 areas the limit is 650: a total of 700 gives 250 for the first column and 75 for
// the others, while 500 gives 200 and (500 - 200) / 6 = 50.
void SetAreaStatisticsColumnWidths(CWordTable& table, int areaColumns) {
  const float total = (areaColumns + 1) * CWordColumn(CWordColumns(table.GetColumns()).GetFirst()).GetWidth();
  const bool roomy = total >= 75.0f * areaColumns + 200;
  const float firstWidth = roomy ? total - 75.0f * areaColumns : 200.0f;
  const float other = roomy ? 75.0f : (total - 200) / areaColumns;
  std::vector<float> widths{firstWidth};
  widths.resize(areaColumns + 1, other);
  SetWordColumnWidths(table, widths);
}

void AppendSelectedAreaTables(CXmlDocument& document, CListCtrl& list, int areaCount, int statisticColumns) {
  AddAreaListTable(document, list, areaCount);
  AddStatisticsTables(document, list, areaCount, statisticColumns);
}

void WriteSelectedAreaReport(CListCtrl& list, int areaCount, int statisticColumns, int mode, HWND owner,
                             const TAreaGraphOptions& graphs) {
  const int kind = ReportType(mode);
  const bool word = SessionReportOutput() == kOutputWord;
  // Only Word output needs the template copy, and it is made before the report begins; if it
  // fails, nothing has been started that would have to be finished.
  if (word && !CopyReportTemplate(owner, _T("SessionReportTemplate.docx"), SessionReportCopyPath(kind))) return;
  if (!BeginSessionReport(CWnd::FromHandle(owner))) return;
  SessionReportState& state = ReportGenerator();
  // The sections run in order inside this call, header first, and the lambda captures by
  // reference, so it must not outlive the function. Its result decides whether the report is
  // finished below.
  const bool written = RunReportSections(owner, [&] {
    WriteReportHeader(false, 0, kind);
    if (word) {
      WriteWordAreaList(state, list, areaCount);
      WriteWordStatisticsTables(state, list, areaCount, statisticColumns);
    } else {
      AppendSelectedAreaTables(state.document, list, areaCount, statisticColumns);
    }
    // Graphs need both a session window and the request for them; the default options have
    // neither, so a caller that passes none gets only the tables.
    if (graphs.session && graphs.lineGraphs)
      WriteAreaGraphs(*graphs.session, graphs.graphTimeFrame, graphs.keepRatio, owner);
  });
  if (written) FinishSessionReport(owner);
}

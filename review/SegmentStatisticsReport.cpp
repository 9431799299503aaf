#include "review/SegmentStatisticsReport.h"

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

constexpr int kColumns = 9;
constexpr int kHeadingTexts[kColumns] = {1025, 1410, 1411, 1441, 1021, 1022, 1023, 1061, 818};

CString SegmentColumnTag(int column) {
  CString tag;
  tag.Format(_T("COLUMN%d"), column + 1);
  return tag;
}

const TCHAR* ColumnWidth(int column) {
  if (column == 0) return _T("30");
  return column == kColumns - 1 ? _T("7") : _T("9");
}

CString ValueText(const CString& cell) {
  if (cell.IsEmpty()) return cell;
  CString text;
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
  SetWordColumnWidths(table, {9 * first - 8 * 65 - 50, 65, 65, 65, 65, 65, 85, 65, 95});
}

}  // namespace

void AppendSegmentStatisticsTable(CXmlDocument& document, CListCtrl& list) {
  CXmlNode statistics = document.AppendToRoot(document.CreateElement(_T("STATISTICS")));
  CXmlNode heading = statistics.AppendChild(document.CreateElement(_T("TABLE_HEADING")));
  const std::vector<CString> texts = HeadingTexts();
  for (int column = 0; column < kColumns; ++column)
    document.AppendTextChild(heading, SegmentColumnTag(column), texts[column]).SetAttribute(_T("width"), ColumnWidth(column));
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

void WriteSegmentStatisticsReport(CListCtrl& list, double segmentStart, double segmentEnd, HWND owner) {
  if (SessionReportOutput() == kOutputWord &&
      !CopyReportTemplate(owner, _T("SessionReportTemplate.docx"), SessionReportCopyPath(kSegmentReportType)))
    return;
  if (!BeginSessionReport(CWnd::FromHandle(owner))) return;
  const bool written = RunReportSections(owner, [&] {
    WriteReportHeader(false, 0, kSegmentReportType, segmentStart, segmentEnd);
    WriteSegmentStatisticsTable(list);
  });
  if (written) FinishSessionReport(owner);
}

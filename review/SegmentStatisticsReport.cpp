#include "review/SegmentStatisticsReport.h"

#include "com/ComError.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "mfc/COleDateTime.h"
#include "reports/CXmlDocument.h"
#include "reports/ReportOutput.h"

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

void AddHeader(CXmlDocument& document, double segmentStart, double segmentEnd) {
  const CString type = _T("1");
  document.AppendToRoot(document.CreateElement(_T("TYPE"))).SetText(type);
  CXmlNode header = document.AppendToRoot(document.CreateElement(_T("HEADER")));
  document.AppendTextChild(header, _T("REPORT_TYPE"), LoadLangString(647));
  document.AppendTextChild(header, _T("DATE"), COleDateTime::GetCurrentTime().Format());
  document.AppendTextChild(header, _T("SEGMENT_START"), FormatSecondsHMS(static_cast<float>(segmentStart)));
  document.AppendTextChild(header, _T("SEGMENT_END"), FormatSecondsHMS(static_cast<float>(segmentEnd)));
  document.AppendTextChild(header, _T("TYPE"), type);
}

}  // namespace

void BuildSegmentStatisticsDocument(CXmlDocument& document, CListCtrl& list, double segmentStart, double segmentEnd) {
  document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
  AddHeader(document, segmentStart, segmentEnd);
  CXmlNode statistics = document.AppendToRoot(document.CreateElement(_T("STATISTICS")));
  CXmlNode heading = statistics.AppendChild(document.CreateElement(_T("TABLE_HEADING")));
  for (int column = 0; column < kColumns; ++column)
    document.AppendTextChild(heading, SegmentColumnTag(column), LoadLangString(kHeadingTexts[column]))
        .SetAttribute(_T("width"), ColumnWidth(column));
  for (int row = 0; row < list.GetItemCount(); ++row) {
    CXmlNode data = statistics.AppendChild(document.CreateElement(_T("DATA")));
    for (int column = 0; column < kColumns; ++column) {
      const CString cell = list.GetItemText(row, column);
      const bool value = column > 0 && column < kColumns - 1;
      document.AppendTextChild(data, SegmentColumnTag(column), value ? ValueText(cell) : cell);
    }
  }
}

void WriteSegmentStatisticsReport(CListCtrl& list, double segmentStart, double segmentEnd, HWND owner) {
  CXmlDocument document;
  try {
    BuildSegmentStatisticsDocument(document, list, segmentStart, segmentEnd);
  } catch (const _com_error&) {
    return;
  }
  RenderReportDocument(kSegmentReportType, document, _T("QZR_SELECTED_SEGMENT"), owner);
}

#include "reports/TrendReportDocument.h"

#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "reports/ReportFiles.h"

namespace QZRReports {
namespace {

constexpr int kTextNotes = 377;
constexpr int kTextTrendDescription = 480;
constexpr int kTextMinimum = 1410;
constexpr int kTextMaximum = 1411;
constexpr int kTextMean = 1021;
constexpr int kTextDeviation = 1022;
constexpr int kTextVariability = 1023;
constexpr int kTextVirtualChannel = 203;
constexpr int kTextChannelDescription = 2026;
constexpr int kTextPointNumber = 409;
constexpr int kTextValue = 336;
constexpr int kGraphWidth = 660;
constexpr int kGraphHeight = 250;

}  // namespace

TrendReportDocument::TrendReportDocument(int type, const CTime& begun) : m_type(type) {
  m_document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
  const CString number = FormatInteger(type);
  Append(m_document.GetRoot(), _T("TYPE"), number);
  m_header = m_document.AppendToRoot(m_document.CreateElement(_T("HEADER")));
  Append(m_header, _T("TYPE"), number);
  Append(m_header, _T("PAPER_SIZE"), _T("Letter"));
  Append(m_header, _T("PAPER_ORIENTATION"), _T("Portrait"));
  Append(m_header, _T("DATE"), FormatCTime(begun, "%d/%m/%Y %I:%M:%S %p"));
}

CXmlNode TrendReportDocument::Append(CXmlNode parent, const CString& tag, const CString& text) {
  return m_document.AppendTextChild(parent, tag, text);
}

CXmlNode TrendReportDocument::AddHeaderText(const CString& tag, const CString& text) {
  return Append(m_header, tag, text);
}

CXmlNode TrendReportDocument::AddTable(const CString& tag, const std::vector<TrendColumn>& columns) {
  CXmlNode table = m_document.AppendToRoot(m_document.CreateElement(tag));
  CXmlNode heading = table.AppendChild(m_document.CreateElement(_T("TABLE_HEADING")));
  for (size_t c = 0; c < columns.size(); ++c)
    Append(heading, _T("COLUMN") + FormatInteger(static_cast<int>(c + 1)), columns[c].caption)
        .SetAttribute(_T("width"), FormatInteger(columns[c].width));
  return table;
}

void TrendReportDocument::AddRow(CXmlNode table, const std::vector<CString>& cells) {
  CXmlNode data = table.AppendChild(m_document.CreateElement(_T("DATA")));
  for (size_t c = 0; c < cells.size(); ++c) Append(data, _T("COLUMN") + FormatInteger(static_cast<int>(c + 1)), cells[c]);
}

void TrendReportDocument::AddNotes(const CString& notes) {
  CXmlNode element = m_document.AppendToRoot(m_document.CreateElement(_T("NOTES")));
  Append(element, _T("CAPTION"), LoadLangString(kTextNotes) + _T(":"));
  Append(element, _T("VALUE"), notes);
}

void TrendReportDocument::AddLegend(const CString& path) { Append(m_document.GetRoot(), _T("LEGEND"), path); }

void TrendReportDocument::AddGraph(const CString& path) {
  Append(m_document.GetRoot(), _T("GRAPH4"), path)
      .SetAttribute(_T("WIDTH"), FormatInteger(kGraphWidth))
      .SetAttribute(_T("HEIGHT"), FormatInteger(kGraphHeight));
}

void TrendReportDocument::AddStatistics(const std::vector<TrendRow>& rows, int descriptionWidth, int statisticWidth) {
  std::vector<TrendColumn> columns = {{LoadLangString(kTextTrendDescription), descriptionWidth}};
  for (const int text : {kTextMinimum, kTextMaximum, kTextMean, kTextDeviation, kTextVariability})
    columns.push_back({LoadLangString(text), statisticWidth});
  CXmlNode table = AddTable(_T("STATISTICS"), columns);
  for (const TrendRow& row : rows) {
    std::vector<CString> cells = {row.description};
    for (const CString& statistic : row.statistics) cells.push_back(StatisticText(statistic));
    AddRow(table, cells);
  }
}

void TrendReportDocument::AddPoints(const std::vector<TrendRow>& rows) {
  CXmlNode table = AddTable(_T("POINTS"), {{LoadLangString(kTextVirtualChannel), 10},
                                           {LoadLangString(kTextChannelDescription), 60},
                                           {LoadLangString(kTextPointNumber), 15},
                                           {_T("  ") + LoadLangString(kTextValue), 15}});
  for (const TrendRow& row : rows) {
    CXmlNode data = table.AppendChild(m_document.CreateElement(_T("DATA")));
    Append(data, _T("COLUMN1"), ChannelText(row.itemData));
    // The description is the value of a cell spanning the trend's points.
    CXmlNode trend = data.AppendChild(m_document.CreateElement(_T("COLUMN2")));
    trend.SetAttribute(_T("VALUE"), row.description);
    for (size_t point = 0; point < row.values.size(); ++point) {
      CXmlNode pointRow = trend.AppendChild(m_document.CreateElement(_T("DATA")));
      Append(pointRow, _T("COLUMN3"), PointNumberText(static_cast<int>(point)));
      Append(pointRow, _T("COLUMN4"), PointValueText(row.values[point]));
    }
  }
}

void TrendReportDocument::AddSessionPoints(const std::vector<TrendRow>& rows) {
  CXmlNode table = AddTable(_T("POINTS"), {{LoadLangString(kTextTrendDescription), 76},
                                           {LoadLangString(kTextPointNumber), 12},
                                           {LoadLangString(kTextValue), 12}});
  for (const TrendRow& row : rows) {
    CXmlNode data = table.AppendChild(m_document.CreateElement(_T("DATA")));
    CXmlNode trend = data.AppendChild(m_document.CreateElement(_T("COLUMN1")));
    trend.SetAttribute(_T("VALUE"), row.description);
    for (size_t point = 0; point < row.values.size(); ++point) {
      CXmlNode pointRow = trend.AppendChild(m_document.CreateElement(_T("DATA")));
      Append(pointRow, _T("COLUMN2"), PointNumberText(static_cast<int>(point)));
      Append(pointRow, _T("COLUMN3"), PointValueText(row.values[point]));
    }
  }
}

void TrendReportDocument::AddTitle(const CString& title) { Append(m_header, _T("REPORT_TYPE"), title); }

CString TrendReportDocument::StatisticText(const CString& listed) {
  CString text;
  text.Format(_T("%8.2f"), StringToDouble(listed));
  return text;
}

CString TrendReportDocument::PointValueText(const std::optional<double>& value) {
  // A point without a value is left empty rather than shown as a number.
  if (!value) return CString();
  CString text;
  text.Format(_T("%9.3f"), *value);
  return text;
}

CString TrendReportDocument::PointNumberText(int point) {
  CString text;
  text.Format(_T("%5d"), point + 1);
  return text;
}

CString TrendReportDocument::ChannelText(DWORD itemData) {
  // The low half is the trend's channel number, signed, 100 above the
  // virtual channel it names.
  CString text;
  text.Format(_T("V %d"), static_cast<int>(static_cast<int16_t>(LOWORD(itemData))) - 100);
  return text;
}

}  // namespace QZRReports

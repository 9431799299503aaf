#include "review/SelectedAreaReport.h"

#include <algorithm>

#include "com/ComError.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "mfc/COleDateTime.h"
#include "reports/CXmlDocument.h"
#include "reports/ReportOutput.h"

namespace {

using xml::XmlElement;

constexpr int kFixedColumns = 3;

CString ColumnTag(int column) { return _T("COLUMN") + FormatNumber(column); }

XmlElement AddColumn(XmlElement parent, int column, const CString& text, const TCHAR* width = nullptr) {
  XmlElement element = CXmlNode::AppendTextChild(parent, ColumnTag(column), text);
  if (width) CXmlNode::SetAttribute(element, _T("width"), width);
  return element;
}

XmlElement AddChild(XmlElement parent, const TCHAR* tag) {
  return CXmlNode::AppendChild(parent, CXmlDocument::CreateElement(tag));
}

CString HeaderText(CListCtrl& list, int column) {
  TCHAR text[256] = {};
  LVCOLUMN info{};
  info.mask = LVCF_TEXT;
  info.pszText = text;
  info.cchTextMax = 256;
  list.GetColumn(column, &info);
  return text;
}

void AddAreaHeader(int type) {
  const CString typeText = FormatNumber(type);
  CXmlDocument::AppendToRoot(CXmlNode::SetText(CXmlDocument::CreateElement(_T("TYPE")), typeText));
  XmlElement header = CXmlDocument::AppendToRoot(CXmlDocument::CreateElement(_T("HEADER")));
  CXmlNode::AppendTextChild(header, _T("REPORT_TYPE"), LoadLangString(type == 2 ? 2387 : 2413));
  CXmlNode::AppendTextChild(header, _T("DATE"), COleDateTime::GetCurrentTime().Format());
  CXmlNode::AppendTextChild(header, _T("TYPE"), typeText);
}

void AddAreaListTable(CListCtrl& list, int areaCount) {
  XmlElement table = CXmlDocument::AppendToRoot(CXmlDocument::CreateElement(_T("MULTISETTINGS")));
  XmlElement heading = AddChild(table, _T("TABLE_HEADING"));
  const std::pair<int, const TCHAR*> headings[] = {{1061, _T("35")}, {1025, _T("35")}, {414, _T("15")}, {168, _T("15")}};
  int column = 1;
  for (const auto& [text, width] : headings) AddColumn(heading, column++, LoadLangString(text), width);
  for (int row = 0; row < areaCount; ++row) {
    XmlElement data = AddChild(table, _T("DATA"));
    AddColumn(data, 1, FormatNumber(row + 1));
    for (int cell = 0; cell < kFixedColumns; ++cell) AddColumn(data, cell + 2, list.GetItemText(row, cell));
  }
}

// One table of the areas first to last (0-based, last excluded). An empty
// cell keeps its place as an empty column, so the values stay under their
// areas.
void AddStatisticsTable(XmlElement parent, int number, CListCtrl& list, int first, int last, int statisticColumns) {
  XmlElement table = AddChild(parent, (_T("TABLE") + FormatNumber(number)).GetString());
  XmlElement heading = AddChild(table, _T("TABLE_HEADING"));
  AddColumn(heading, 1, LoadLangString(539), _T("40"));
  for (int area = first; area < last; ++area)
    AddColumn(heading, area - first + 2, LoadLangString(1061) + _T(" ") + FormatNumber(area + 1), _T("10"));
  CXmlNode::AppendTextChild(table, _T("TABLE_COLUMNS"), FormatNumber(last - first + 1));
  for (int column = kFixedColumns; column < kFixedColumns + statisticColumns; ++column) {
    XmlElement data = AddChild(table, _T("DATA"));
    AddColumn(data, 1, HeaderText(list, column));
    for (int area = first; area < last; ++area) AddColumn(data, area - first + 2, list.GetItemText(area, column));
  }
}

void AddStatisticsTables(CListCtrl& list, int areaCount, int statisticColumns) {
  const int tables = (areaCount + kAreasPerTable - 1) / kAreasPerTable;
  XmlElement statistics = CXmlDocument::AppendToRoot(CXmlDocument::CreateElement(_T("SELECTEDAREASTATS")));
  CXmlNode::SetAttribute(statistics, _T("COUNT"), FormatNumber(tables));
  for (int table = 0; table < tables; ++table) {
    const int first = table * kAreasPerTable;
    AddStatisticsTable(statistics, table + 1, list, first, std::min(areaCount, first + kAreasPerTable),
                       statisticColumns);
  }
}

int ReportType(int mode) { return mode == 1 ? 2 : 3; }

}  // namespace

void BuildSelectedAreaDocument(CListCtrl& list, int areaCount, int statisticColumns, int mode) {
  CXmlDocument::LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
  AddAreaHeader(ReportType(mode));
  AddAreaListTable(list, areaCount);
  AddStatisticsTables(list, areaCount, statisticColumns);
}

void WriteSelectedAreaReport(CListCtrl& list, int areaCount, int statisticColumns, int mode, HWND owner,
                             const TAreaGraphOptions& graphs) {
  try {
    BuildSelectedAreaDocument(list, areaCount, statisticColumns, mode);
  } catch (const _com_error&) {
    return;
  }
  // The pictures are written beside the report's page.
  const CString folder = CreateReportFolder(mode == 1 ? _T("QZR_SELECTED_AREA") : _T("QZR_MULTI_SETTINGS"), owner);
  if (folder.IsEmpty()) return;
  if (graphs.session && graphs.lineGraphs) {
    try {
      WriteAreaGraphs(*graphs.session, graphs.graphTimeFrame, graphs.keepRatio, folder, owner);
    } catch (const _com_error&) {
      return;
    }
  }
  RenderReportDocumentInto(ReportType(mode), folder);
}

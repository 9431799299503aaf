#include "review/SelectedAreaReport.h"

#include <algorithm>

#include "com/ComError.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "mfc/COleDateTime.h"
#include "reports/CXmlDocument.h"
#include "reports/ReportOutput.h"

namespace {

constexpr int kFixedColumns = 3;

CString ColumnTag(int column) { return _T("COLUMN") + FormatNumber(column); }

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
  TCHAR text[256] = {};
  LVCOLUMN info{};
  info.mask = LVCF_TEXT;
  info.pszText = text;
  info.cchTextMax = 256;
  list.GetColumn(column, &info);
  return text;
}

void AddAreaHeader(CXmlDocument& document, int type) {
  const CString typeText = FormatNumber(type);
  document.AppendTextChild(document.GetRoot(), _T("TYPE"), typeText);
  CXmlNode header = document.AppendToRoot(document.CreateElement(_T("HEADER")));
  document.AppendTextChild(header, _T("REPORT_TYPE"), LoadLangString(type == 2 ? 2387 : 2413));
  document.AppendTextChild(header, _T("DATE"), COleDateTime::GetCurrentTime().Format());
  document.AppendTextChild(header, _T("TYPE"), typeText);
}

void AddAreaListTable(CXmlDocument& document, CListCtrl& list, int areaCount) {
  CXmlNode table = document.AppendToRoot(document.CreateElement(_T("MULTISETTINGS")));
  CXmlNode heading = AddChild(document, table, _T("TABLE_HEADING"));
  const std::pair<int, const TCHAR*> headings[] = {{1061, _T("35")}, {1025, _T("35")}, {414, _T("15")}, {168, _T("15")}};
  int column = 1;
  for (const auto& [text, width] : headings) AddColumn(document, heading, column++, LoadLangString(text), width);
  for (int row = 0; row < areaCount; ++row) {
    CXmlNode data = AddChild(document, table, _T("DATA"));
    AddColumn(document, data, 1, FormatNumber(row + 1));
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
  for (int area = first; area < last; ++area)
    AddColumn(document, heading, area - first + 2, LoadLangString(1061) + _T(" ") + FormatNumber(area + 1), _T("10"));
  document.AppendTextChild(table, _T("TABLE_COLUMNS"), FormatNumber(last - first + 1));
  for (int column = kFixedColumns; column < kFixedColumns + statisticColumns; ++column) {
    CXmlNode data = AddChild(document, table, _T("DATA"));
    AddColumn(document, data, 1, HeaderText(list, column));
    for (int area = first; area < last; ++area)
      AddColumn(document, data, area - first + 2, list.GetItemText(area, column));
  }
}

void AddStatisticsTables(CXmlDocument& document, CListCtrl& list, int areaCount, int statisticColumns) {
  const int tables = (areaCount + kAreasPerTable - 1) / kAreasPerTable;
  CXmlNode statistics = document.AppendToRoot(document.CreateElement(_T("SELECTEDAREASTATS")));
  statistics.SetAttribute(_T("COUNT"), FormatNumber(tables));
  for (int table = 0; table < tables; ++table) {
    const int first = table * kAreasPerTable;
    AddStatisticsTable(document, statistics, table + 1, list, first, std::min(areaCount, first + kAreasPerTable),
                       statisticColumns);
  }
}

int ReportType(int mode) { return mode == 1 ? 2 : 3; }

}  // namespace

void BuildSelectedAreaDocument(CXmlDocument& document, CListCtrl& list, int areaCount, int statisticColumns,
                               int mode) {
  document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
  AddAreaHeader(document, ReportType(mode));
  AddAreaListTable(document, list, areaCount);
  AddStatisticsTables(document, list, areaCount, statisticColumns);
}

void WriteSelectedAreaReport(CListCtrl& list, int areaCount, int statisticColumns, int mode, HWND owner,
                             const TAreaGraphOptions& graphs) {
  CXmlDocument document;
  try {
    BuildSelectedAreaDocument(document, list, areaCount, statisticColumns, mode);
  } catch (const _com_error&) {
    return;
  }
  // The pictures are written beside the report's page.
  const CString folder = CreateReportFolder(mode == 1 ? _T("QZR_SELECTED_AREA") : _T("QZR_MULTI_SETTINGS"), owner);
  if (folder.IsEmpty()) return;
  if (graphs.session && graphs.lineGraphs) {
    try {
      WriteAreaGraphs(document, *graphs.session, graphs.graphTimeFrame, graphs.keepRatio, folder, owner);
    } catch (const _com_error&) {
      return;
    }
  }
  RenderReportDocumentInto(ReportType(mode), document, folder);
}

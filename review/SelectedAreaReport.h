// The selected-area report: the areas of the selected-area statistics and
// their statistics in tables of at most six areas (kind 2 for marked
// areas, 3 for the areas between setting changes).
#pragma once

#include "mfc/CListCtrl.h"
#include "reports/CWordTable.h"
#include "reports/CXmlDocument.h"
#include "review/SelectedAreaGraphs.h"
#include "win32/UserTypes.h"

inline constexpr int kAreasPerTable = 6;

// The list's first areaCount rows are the areas (columns 0 to 2: label,
// start, duration), followed by statisticColumns statistics columns: the
// area table and the statistics tables in the report document.
void AppendSelectedAreaTables(CXmlDocument& document, CListCtrl& list, int areaCount, int statisticColumns);

// Word: the area columns of a statistics table 75 points wide and the
// first the rest, though never under 200 points.
void SetAreaStatisticsColumnWidths(CWordTable& table, int areaColumns);

// The graph pictures a report asks for, through the session window that
// shows the graphs.
struct TAreaGraphOptions {
  ISessionWindow* session = nullptr;
  bool lineGraphs = false;
  int graphTimeFrame = kGraphsSizedToSession;
  bool keepRatio = false;
};
// The report through the session report generator in the program's output
// kind: header (kind 2, or 3 for setting changes), the tables, the graphs.
void WriteSelectedAreaReport(CListCtrl& list, int areaCount, int statisticColumns, int mode, HWND owner,
                             const TAreaGraphOptions& graphs = TAreaGraphOptions());

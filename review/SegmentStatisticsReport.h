// The segment report: the header of a selected segment (kind 1) and the
// segment statistics list as its table, in the program's output kind.
#pragma once

#include "mfc/CListCtrl.h"
#include "reports/CXmlDocument.h"
#include "win32/UserTypes.h"

inline constexpr int kSegmentReportType = 1;

// The statistics table: in the report document a STATISTICS element with
// its heading and a DATA row per list row; in Word a table at the
// template's "TableCaption" and "Table" bookmarks. Value cells are written
// "%8.2f"; a cell the list leaves empty stays empty.
void AppendSegmentStatisticsTable(CXmlDocument& document, CListCtrl& list);
void WriteSegmentStatisticsTable(CListCtrl& list);
// The segment report through the session report generator: the template
// copy for Word, the header of a selected segment (kind 1), the table.
void WriteSegmentStatisticsReport(CListCtrl& list, double segmentStart, double segmentEnd, HWND owner);

// The segment report: the segment statistics list as a report document
// (kind 1, selected segment), rendered by the report factory.
#pragma once

#include "mfc/CListCtrl.h"
#include "reports/CXmlDocument.h"
#include "win32/UserTypes.h"

inline constexpr int kSegmentReportType = 1;

// Fills the program's report document: the header with the segment's times
// and the statistics table, a DATA row per list row. Value cells are
// written "%8.2f"; a cell the list leaves empty stays empty.
void BuildSegmentStatisticsDocument(CXmlDocument& document, CListCtrl& list, double segmentStart, double segmentEnd);
void WriteSegmentStatisticsReport(CListCtrl& list, double segmentStart, double segmentEnd, HWND owner);

// The segment report: the header of a selected segment (kind 1) and the
// segment statistics list as its table, in the program's output kind.
#pragma once

#include "mfc/CListCtrl.h"
#include "reports/CXmlDocument.h"
#include "reports/SessionReportGraphs.h"
#include "win32/UserTypes.h"

inline constexpr int kSegmentReportType = 1;

class IReportCharts;
class IReportReplay;

// The statistics table: in the report document a STATISTICS element with
// its heading and a DATA row per list row; in Word a table at the
// template's "TableCaption" and "Table" bookmarks. Value cells are written
// "%8.2f"; a cell the list leaves empty stays empty.
void AppendSegmentStatisticsTable(CXmlDocument& document, CListCtrl& list);
void WriteSegmentStatisticsTable(CListCtrl& list);
// The sections a segment report offers from the screen's instruments:
// header and table always, line graphs (types 4 and 6), histograms, SEA and
// Lissajous when the screen has them. -1, after telling the user, when the
// screen cannot be read.
enum SegmentReportSection : int {
  kSegmentHeader = 1,
  kSegmentLineGraphs = 2,
  kSegmentTable = 4,
  kSegmentHistograms = 16,
  kSegmentSea = 64,
  kSegmentLissajous = 128,
};
int SegmentReportSections(const CString& screenFile, HWND owner);
// The graphs of the chosen sections over the segment: line graphs and
// histograms for the span, SEA and Lissajous with them.
GraphsRequest SegmentGraphsRequest(int sections, double segmentStart, double segmentEnd);
// What the report options dialog hands back for a segment report: the
// chosen sections (of those offered) and the three original-size options.
struct SegmentReportOptions {
  int chosen = 0;
  GraphSizeOptions sizes;
};
// The report options dialog in segment mode over the offered `sections`,
// preset from the stored report options; OK stores the choices back and
// answers true, Cancel stores nothing.
bool AskSegmentReportOptions(HWND owner, int sections, SegmentReportOptions& options);
// The segment report through the session report generator: the report
// options asked, the template copy for Word, the header of a selected
// segment (kind 1), the chosen graphs of the session window's screen over
// the segment (when a window and its charts are given) and the table.
void WriteSegmentStatisticsReport(CListCtrl& list, double segmentStart, double segmentEnd, HWND owner,
                                  IReportReplay* window = nullptr, IReportCharts* charts = nullptr);

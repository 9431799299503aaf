// The graphs section of a session report: pictures of the current screen's
// graph instruments, each drawn by the instrument over the part of the
// recording the session window replays, copied and put into the report
// through the graph capture step with its caption.
#pragma once

#include <vector>

#include "mfc/CString.h"
#include "reports/SessionReportSections.h"
#include "win32/UserTypes.h"

class IReportCharts;
class IReportReplay;

// What the report asks for. Line graphs: -2 not chosen, 0 the whole
// session ("Full"), 1 page by page of the time frame ("Partial") or, for a
// script, activity by activity, -1 chosen for a span. Histograms: -2, 0 all
// data, 1 span by span (or activity by activity), -1 for a span. SEA and
// Lissajous: 0 not chosen, 1 chosen, 2 activity by activity.
struct GraphsRequest {
  int lineGraphMode = -2;
  int histogramMode = -2;
  int seaLissajousMode = 0;
  bool seaTicked = false;
  bool lissajousTicked = false;
  GraphSizeOptions sizes;
  bool spanGiven = false;
  double spanStart = 0;
  double spanEnd = 0;
  // Passed on to RunScriptSessionGraphs; every report command gives 0.
  int lineGraphSuppression = 0;
};

// One graph instrument of the screen, in screen order (Top, then Left).
struct ReportGraphRow {
  int type = 0;
  int controlId = 0;
};
using ReportGraphList = std::vector<ReportGraphRow>;

// The file of the screen `screenName` of the current channel set.
CString ReportScreenPath(const CString& screenName);

// Opens the screen `screenName` of the current channel set with its
// instrument tables, switches its graph instruments to the report look,
// writes the pictures (a span or an open-display session through
// WriteScreenGraphs, a script session through RunScriptSessionGraphs) and
// switches them back. False, after telling the user, when the screen
// cannot be read or has no graph instrument, or the script writer failed.
bool WriteGraphsSection(bool isOpenSession, const CString& screenName, const GraphsRequest& request,
                        IReportReplay& window, IReportCharts& charts, HWND owner);
// The same on the instruments of the screen the window shows.
bool WriteGraphsSection(bool isOpenSession, const CString& screenName, const GraphsRequest& request,
                        IReportReplay& window, HWND owner);

// The span, or the window's time frame page by page, prepared for
// CaptureScreenGraphs; the time frame in force is given back afterwards.
void WriteScreenGraphs(const ReportGraphList& graphs, IReportReplay& window, IReportCharts& charts,
                       GraphsRequest request, HWND owner);
// Histograms, SEA, Lissajous, then line graphs, each family in screen order.
void CaptureScreenGraphs(const ReportGraphList& graphs, bool lineGraphsActive, double pageSeconds,
                         IReportReplay& window, IReportCharts& charts, const GraphsRequest& request, HWND owner);

// A script session's pictures, whole session or activity by activity over
// the session's "Protocol.dat"; the replay is rewound and its time frame
// given back at the end. False when "Protocol.dat" cannot be read or holds
// no activity.
bool WriteScriptSessionGraphs(const ReportGraphList& graphs, IReportReplay& window, IReportCharts& charts,
                              const GraphsRequest& request, HWND owner);
// The guard the graphs section calls for a script session: line graphs
// are left out when `suppressLineGraphs` is set.
bool RunScriptSessionGraphs(const ReportGraphList& graphs, IReportReplay& window, IReportCharts& charts,
                            const GraphsRequest& request, int suppressLineGraphs, HWND owner);

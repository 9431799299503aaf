/*
 * Turns the graph instruments of one screen into captioned pictures in the report. The section
 * opens the screen's database, lists the instruments, switches them to the report look and then
 * follows either the span and open-session path or the script-session path. On the first path the
 * families are captured one after another, while the replay window is moved to the time range each
 * needs. Scope objects undo the look and close the tables and database, whichever way the section
 * ends.
 */
#include "reports/SessionReportGraphs.h"

#include <cmath>
#include <functional>

#include "com/ComError.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "db/ProgramObjects.h"
#include "mfc/Exceptions.h"
#include "reports/IReportReplay.h"
#include "reports/ReportCharts.h"
#include "reports/ReportOutput.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportGraphCapture.h"
#include "reports/TimeFrames.h"

namespace {

constexpr int kTextGraphsScreenNotOpened = 189;
constexpr int kTextGraphsScreenWithoutGraphs = 371;
constexpr int kTextGraphsWordLimit = 849;

// Opening and closing both walk this one list, so a table added here is covered by both.
std::vector<CADORecordset*> ReportGraphTables() {
  ProgramObjects& p = Program();
  return {&p.m_recReportLinegraph, &p.m_recReportMultiLine, &p.m_recReportTemplatedLinegraph,
          &p.m_recReportHistogram, &p.m_recReportSEAInstrument, &p.m_recReportLissajous};
}

// Closes the screen's instrument tables and its database on every way out.
struct GraphsScreenCloser {
  // The tables are closed before the database they belong to. Each is tested first, because
  // reading may have stopped with just some of them open.
  ~GraphsScreenCloser() {
    for (CADORecordset* table : ReportGraphTables())
      if (table->IsOpen()) table->Close();
    CRecControlInfo& list = Program().m_recReportControlInfo;
    if (list.IsOpen()) list.Close();
    if (Program().m_dbReportScreen.IsOpen()) Program().m_dbReportScreen.Close();
  }
};

// The graph instruments in screen order and the six instrument tables the
// captions read; false after telling the screen file outdated.
bool ReadReportScreenGraphs(const CString& screenName, HWND owner, ReportGraphList& graphs) {
  CRecControlInfo& list = Program().m_recReportControlInfo;
  try {
    list.Open(CADORecordset::openQuery,
              _T("SELECT * FROM ControlInfo WHERE Type = 4 OR Type = 6 OR Type = 16 OR Type = 34 OR Type = 20 OR ")
              _T("Type = 27 ORDER BY Top, Left ASC"),
              true);
    for (; !list.IsEOF(); list.MoveNext()) graphs.push_back({list.Type, list.ControlID});
    for (CADORecordset* table : ReportGraphTables()) table->OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* e) {
    // MFC exceptions are caught by pointer and have to be deleted by the handler. Tables opened
    // before the failure are left to the closer in WriteGraphsSection, and the caller drops the
    // partly filled list.
    e->Delete();
    ReportOutdatedDataFile(owner, screenName);
    return false;
  }
  return true;
}

// Called with false before the pictures and with true afterwards. Instruments the charts do not
// have are passed over both times.
void SetReportGraphLooks(const ReportGraphList& graphs, IReportCharts& charts, bool screenLook) {
  for (const ReportGraphRow& graph : graphs)
    if (charts.Has(graph.type, graph.controlId)) charts.SetScreenLook(graph.type, graph.controlId, screenLook);
}

// Line graphs are defined by exclusion, so a new instrument type is captured with them unless it
// is named here.
bool IsReportLineGraph(int type) { return type != kReportHistogram && type != kReportSea && type != kReportLissajous; }

// Runs one family; an automation or document failure ends it without a word.
void RunGraphFamilySilently(const std::function<void()>& family) {
  // What the family wrote before failing stays in the report, and the caller goes on with the next
  // family.
  try {
    family();
  } catch (CException* e) {
    e->Delete();
  } catch (const _com_error&) {
  }
}

void CaptureScreenHistograms(const ReportGraphList& graphs, IReportCharts& charts, const GraphsRequest& request) {
  // A given span rules out stepping: the histogram is then drawn once.
  const bool stepByStep = !request.spanGiven && request.histogramMode != 0;
  for (const ReportGraphRow& graph : graphs) {
    if (graph.type != kReportHistogram || !charts.Has(graph.type, graph.controlId)) continue;
    // The caption is written once for all steps and stays even when no copy succeeds.
    WriteGraphCaption(ReportGraphCaption(graph));
    const int steps = stepByStep ? charts.HistogramStepCount(graph.controlId) : 0;
    // One loop serves both modes. Without stepping it runs from 0 to 0, a single pass with step 0;
    // with four steps it runs from 1 to 4. A step count of zero gives no picture.
    for (int step = stepByStep ? 1 : 0; step <= steps; ++step) {
      charts.ShowHistogramStep(graph.controlId, step);
      if (charts.CopyChart(graph.type, graph.controlId))
        WriteGraphPicture(kGraphWidth, request.sizes.histogramOriginalSize);
    }
  }
}

void CaptureScreenSeaLissajous(const ReportGraphList& graphs, IReportCharts& charts, const GraphsRequest& request) {
  // SEA and Lissajous run separately, so a failure among the SEA charts does not cost the report
  // its Lissajous pictures.
  RunGraphFamilySilently([&] {
    for (const ReportGraphRow& graph : graphs) {
      if (graph.type != kReportSea || !charts.Has(graph.type, graph.controlId)) continue;
      // An SEA chart that cannot be copied keeps its caption.
      WriteGraphCaption(ReportGraphCaption(graph));
      if (charts.CopyChart(graph.type, graph.controlId))
        WriteGraphPicture(kGraphWidth, request.sizes.seaLissajousOriginalSize);
    }
  });
  RunGraphFamilySilently([&] {
    for (const ReportGraphRow& graph : graphs)
      if (graph.type == kReportLissajous) CaptureReportGraph(graph, charts, request.sizes);
  });
}

// The number of pages of `pageSeconds` that cover `sessionLength`.
int GraphPageCount(double sessionLength, double pageSeconds) {
  // The page length must be above zero. For 130 seconds in pages of 60, whole is 2 and 130 exceeds
  // 120, so there are 3 pages; 120 seconds give exactly 2.
  const int whole = static_cast<int>(sessionLength / pageSeconds);
  return sessionLength > whole * pageSeconds ? whole + 1 : whole;
}

void CaptureLineGraphPages(const ReportGraphList& graphs, double pageSeconds, IReportReplay& window,
                           IReportCharts& charts, const GraphsRequest& request, HWND owner) {
  const bool paged = !request.spanGiven && request.lineGraphMode != 0;
  // The time frame only sets the window's span; the graphs are drawn over
  // the whole session from the recording.
  if (request.lineGraphMode == 0) {
    window.SetTimeFrame(sessionwnd::kFitToSessionFrame, false);
    if (!request.spanGiven) window.SetTimeRange(0.0, ReportSessionLength());
  }
  // A span or a whole session is a single pass, and then the page length, which may be zero, is
  // not divided by.
  const int pages = paged ? GraphPageCount(ReportSessionLength(), pageSeconds) : 1;
  float pageStart = 0;
  try {
    for (int page = 0; page < pages; ++page, pageStart += static_cast<float>(pageSeconds)) {
      // With pages of 60 seconds and a session of 130, the ranges are 0 to 60, 60 to 120 and 120
      // to 180: the last page keeps its full length.
      if (paged) window.SetTimeRange(pageStart, pageStart + pageSeconds);
      for (const ReportGraphRow& graph : graphs)
        if (IsReportLineGraph(graph.type)) CaptureReportGraph(graph, charts, request.sizes);
      if (paged) EndWordGraphPage(true);
    }
  } catch (CException* e) {
    // Unlike the other families, a failure here is told to the user. It ends the remaining pages,
    // while those already written stay.
    e->Delete();
    ShowAppMessage(owner, LoadLangString(kTextGraphsWordLimit), MB_OK | MB_ICONWARNING);
  } catch (const _com_error&) {
    ShowAppMessage(owner, LoadLangString(kTextGraphsWordLimit), MB_OK | MB_ICONWARNING);
  }
}

}  // namespace

void CaptureScreenGraphs(const ReportGraphList& graphs, bool lineGraphsActive, double pageSeconds,
                         IReportReplay& window, IReportCharts& charts, const GraphsRequest& request, HWND owner) {
  // The mode -2 skips the histograms; -1, 0 and 1 all run them.
  if (request.histogramMode >= -1) RunGraphFamilySilently([&] { CaptureScreenHistograms(graphs, charts, request); });
  if (request.seaLissajousMode >= 1) {
    // The window is set to the whole session and its end before the first SEA or Lissajous chart
    // is copied.
    window.SetTimeFrame(sessionwnd::kFitToSessionFrame, false);
    window.ShowReplayTime(ReportSessionLength());
    CaptureScreenSeaLissajous(graphs, charts, request);
  }
  if (lineGraphsActive) CaptureLineGraphPages(graphs, pageSeconds, window, charts, request, owner);
}

void WriteScreenGraphs(const ReportGraphList& graphs, IReportReplay& window, IReportCharts& charts,
                       GraphsRequest request, HWND owner) {
  const bool lineGraphsActive = request.lineGraphMode >= -1;
  // A span keeps the time frame in force too: SEA and Lissajous pictures
  // change it to the whole session, and it is given back afterwards rather
  // than a frame command of 0.
  const UINT savedCommand = window.GetTimeFrameCommand();
  double pageSeconds = 0;
  if (request.spanGiven) {
    // The page length stays 0 for a span, which is harmless because a span is never paged.
    window.SetTimeRange(request.spanStart, request.spanEnd);
  } else {
    if (lineGraphsActive) {
      // Fit to Activity has no page length: such pages are written whole
      // instead of dividing the session by zero seconds.
      pageSeconds = sessionwnd::TimeFrameSeconds(savedCommand);
      // A frame at least as long as the session would give one page at most, so a 60 second frame
      // on a 45 second session is written whole. The request was passed by value, so the caller's
      // copy keeps its mode.
      if (request.lineGraphMode == 0 || pageSeconds <= 0 || pageSeconds >= ReportSessionLength())
        request.lineGraphMode = 0;
    }
  }
  if (request.histogramMode >= -1 || request.seaLissajousMode >= 1 || lineGraphsActive)
    CaptureScreenGraphs(graphs, lineGraphsActive, pageSeconds, window, charts, request, owner);
  if (!lineGraphsActive) return;
  if (savedCommand == sessionwnd::kFitToActivityFrame || savedCommand == sessionwnd::kFitToSessionFrame)
    window.RedrawReview();
  else if (request.lineGraphMode == 0 || request.seaTicked || request.lissajousTicked)
    window.SetTimeFrame(savedCommand, false);
  else
    window.RedrawReview();
}

bool RunScriptSessionGraphs(const ReportGraphList& graphs, IReportReplay& window, IReportCharts& charts,
                            const GraphsRequest& request, int suppressLineGraphs, HWND owner) {
  GraphsRequest asked = request;
  // Suppression overrides the requested mode before the test below, so a request for line graphs
  // alone then has nothing left to write.
  if (suppressLineGraphs != 0) asked.lineGraphMode = -2;
  // Having nothing to write counts as success, so the section does not report a failure.
  if (asked.histogramMode < -1 && asked.seaLissajousMode < 1 && asked.lineGraphMode < -1) return true;
  return WriteScriptSessionGraphs(graphs, window, charts, asked, owner);
}

CString ReportScreenPath(const CString& screenName) {
  // The last four characters are cut as a dot and a three-letter extension, so "Set1.abc" gives
  // the folder "Set1". The name must be longer than that.
  const CString set = Program().m_strCurrentChannelSetFile;
  return g_strDataRoot + _T("\\Screens\\") + set.Left(set.GetLength() - 4) + _T("\\") + screenName;
}

bool WriteGraphsSection(bool isOpenSession, const CString& screenName, const GraphsRequest& request,
                        IReportReplay& window, IReportCharts& charts, HWND owner) {
  // The sizes are stored for the report before any picture is written.
  ReportGraphSizeOptions() = request.sizes;
  // Declared before the database is opened, so the early returns below also close whatever was
  // opened.
  GraphsScreenCloser closer;
  if (!OpenDataFile(Program().m_dbReportScreen, ReportScreenPath(screenName))) {
    ShowAppMessage(owner, LoadLangString(kTextGraphsScreenNotOpened) + screenName, MB_OK | MB_ICONWARNING);
    return false;
  }
  ReportGraphList graphs;
  if (!ReadReportScreenGraphs(screenName, owner, graphs)) return false;
  if (graphs.empty()) {
    ShowAppMessage(owner, LoadLangString(kTextGraphsScreenWithoutGraphs), MB_OK | MB_ICONWARNING);
    return false;
  }
  SetReportGraphLooks(graphs, charts, false);
  // Being declared after the closer, this is destroyed before it: the instruments get their screen
  // look back first, then the tables close.
  struct LookRestorer {
    const ReportGraphList& graphs;
    IReportCharts& charts;
    ~LookRestorer() { SetReportGraphLooks(graphs, charts, true); }
  } restorer{graphs, charts};
  EnsureReportGraphsElement();
  // A span takes this path even for a script session, so activities are not walked for it.
  if (request.spanGiven || isOpenSession) {
    WriteScreenGraphs(graphs, window, charts, request, owner);
    return true;
  }
  return RunScriptSessionGraphs(graphs, window, charts, request, request.lineGraphSuppression, owner);
}

bool WriteGraphsSection(bool isOpenSession, const CString& screenName, const GraphsRequest& request,
                        IReportReplay& window, HWND owner) {
  CScreen* screen = window.ShownScreen();
  // Without a shown screen there is nothing to copy from, and the section fails without a message.
  if (!screen) return false;
  ScreenReportCharts charts(*screen);
  return WriteGraphsSection(isOpenSession, screenName, request, window, charts, owner);
}

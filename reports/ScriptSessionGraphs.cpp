// The graph pictures of a script session: histograms, then SEA and
// Lissajous instruments, then line graphs, each for the whole session or
// activity by activity along the session's "Protocol.dat".
#include <functional>

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ScriptRecords.h"
#include "reports/IReportReplay.h"
#include "reports/ReportCharts.h"
#include "reports/SessionReportGraphCapture.h"
#include "reports/SessionReportGraphs.h"
#include "reports/TimeFrames.h"

namespace {

// This text is shown with the script's full path appended, so the user sees which file could not
// be opened.
constexpr int kTextScriptNotOpened = 189;
// A script session's captures follow in the style their activity heading or
// the page before them left: the headings set it.
constexpr WordGraphStyle kScriptGraphStyle = WordGraphStyle::kParagraphStyle;

// What one handled activity does; its start and duration in seconds.
using ActivityCapture = std::function<void(double start, double duration)>;

// kFailed comes back after the user has been told, kNoActivity without a message. ByActivity turns
// both into false.
enum class ActivityWalkResult { kDone, kNoActivity, kFailed };

// The activities in script order, following each recorded jump once: the
// activity a transition leaves from is read again from the one it jumped
// to. An activity without duration is passed over and takes no time.
class ScriptActivityWalk {
 public:
  // Both recordsets are only bound to the caller's database here; Walk opens them. The database
  // must therefore be open before Run and outlive the walk.
  explicit ScriptActivityWalk(CADODatabase& script) : m_activities(&script), m_transitions(&script) {}
  // Closes what is still open on every way out, including an exception that stopped Walk between
  // its two Open calls.
  ~ScriptActivityWalk() {
    if (m_activities.IsOpen()) m_activities.Close();
    if (m_transitions.IsOpen()) m_transitions.Close();
  }
  ScriptActivityWalk(const ScriptActivityWalk&) = delete;
  ScriptActivityWalk& operator=(const ScriptActivityWalk&) = delete;

  // The try covers the capture calls as well as the queries, so a CADOException leaving either one
  // ends the walk with kFailed. Other exception types pass through to the caller.
  ActivityWalkResult Run(const ActivityCapture& capture, HWND owner) {
    try {
      return Walk(capture);
    } catch (CADOException* e) {
      e->Delete();
      ReportOutdatedDataFile(owner, _T("Protocol.dat"));
      return ActivityWalkResult::kFailed;
    }
  }

 private:
  // With activities 1 to 4 of 10 seconds each and one transition from 3 to 1, the captures run for
  // 1, 2, 1, 2, 3, 4 at starts 0, 10, 20, 30, 40, 50. With a transition from 2 to 4 instead, they
  // run for 1 and 4, at starts 0 and 10.
  ActivityWalkResult Walk(const ActivityCapture& capture) {
    m_activities.Open(CADORecordset::openQuery,
                      _T("SELECT * FROM ActivityCycles WHERE ActivityNumber > 0 ORDER BY ActivityNumber ASC "), true);
    m_transitions.Open(CADORecordset::openQuery, _T("SELECT * FROM Transition ORDER BY Activity ASC "), true);
    if (m_activities.IsEOF()) return ActivityWalkResult::kNoActivity;
    // Tells whether the transition recordset stands on a row. It is tested before
    // m_transitions.Activity is read, since there is no current record past the end.
    bool transitionPending = !m_transitions.IsEOF();
    float start = 0;
    while (!m_activities.IsEOF()) {
      if (transitionPending && m_transitions.Activity == m_activities.ActivityNumber) {
        CString query;
        query.Format(_T("SELECT * FROM ActivityCycles WHERE ActivityNumber >= %d ORDER BY ActivityNumber ASC "),
                     static_cast<int>(m_transitions.JumpedTo));
        m_activities.Close();
        m_activities.Open(CADORecordset::openQuery, query, true);
        // The transition is used up before the loop goes on. Left current, a jump back to the same
        // or an earlier activity would match again and the walk would never end.
        m_transitions.MoveNext();
        transitionPending = !m_transitions.IsEOF();
        // Goes back to the loop condition because the new query may hold no rows, and because the
        // activity landed on may itself have the next transition.
        continue;
      }
      const float duration = m_activities.ActivityDuration;
      if (duration > 0) {
        // The heading comes before the captures, since they take over the style it leaves.
        WriteActivityHeading(m_activities.ActivityNumber, m_activities.ActivityDescription);
        capture(start, duration);
        // Advanced only after the capture, so each activity gets the sum of the durations before
        // it: durations 30, 0 and 45 give starts 0 and 30 for the two that are captured.
        start += duration;
      }
      m_activities.MoveNext();
    }
    return ActivityWalkResult::kDone;
  }

  CRecActivityCycles m_activities;
  CRecTransition m_transitions;
};

// Writes one graph family per public method, each returning false only when its activity walk does
// not end with kDone. It keeps references, so it must not outlive the arguments of
// WriteScriptSessionGraphs. The script may be closed if no method needs to walk it.
class ScriptGraphWriter {
 public:
  ScriptGraphWriter(const ReportGraphList& graphs, IReportReplay& window, IReportCharts& charts,
                    const GraphsRequest& request, CADODatabase& script, HWND owner)
      : m_graphs(graphs), m_window(window), m_charts(charts), m_request(request), m_script(script), m_owner(owner) {}

  bool Histograms() {
    if (m_request.histogramMode == 0) {
      for (const ReportGraphRow& graph : m_graphs) {
        // Has is asked first so that no step is set for a histogram the charts do not have.
        if (graph.type != kReportHistogram || !m_charts.Has(graph.type, graph.controlId)) continue;
        m_charts.ShowHistogramStep(graph.controlId, 0);
        CaptureReportGraph(graph, m_charts, m_request.sizes, true, kScriptGraphStyle);
      }
      return true;
    }
    return ByActivity([&](double start, double duration) {
      m_window.ShowReviewSpan(start, duration);
      m_charts.SetReviewOption(1);
      Pass(kReportHistogram);
    });
  }

  // Mode 1 covers the whole session, any other mode goes activity by activity. Two passes over the
  // list put the SEA pictures before the Lissajous ones within each span.
  bool SeaLissajous() {
    if (m_request.seaLissajousMode == 1) {
      m_window.SetTimeFrame(sessionwnd::kFitToSessionFrame, false);
      m_window.ShowReplayTime(ReportSessionLength());
      Pass(kReportSea);
      Pass(kReportLissajous);
      return true;
    }
    return ByActivity([&](double start, double duration) {
      m_window.ShowReviewSpan(start, duration);
      m_charts.SetReviewOption(1);
      // The replay is put at the activity's end, as the whole-session case puts it at the
      // session's length: start 30 and duration 45 give 75.
      m_window.ShowReplayTime(static_cast<float>(start) + static_cast<float>(duration));
      Pass(kReportSea);
      Pass(kReportLissajous);
    });
  }

  // Captions are split only in the activity walk; the whole-session pass hands them over in one
  // piece.
  bool LineGraphs() {
    if (m_request.lineGraphMode == 0) {
      m_window.SetTimeFrame(sessionwnd::kFitToSessionFrame, false);
      LinePass(false);
      return true;
    }
    return ByActivity([&](double start, double duration) {
      m_window.ShowReviewSpan(start, duration);
      LinePass(true);
    });
  }

 private:
  // Sets the activity time frame once, then walks the script from its beginning, so every family
  // gets its own full walk. A script without activities gives false, which stops the families that
  // would follow.
  bool ByActivity(const std::function<void(double, double)>& show) {
    m_window.SetTimeFrame(sessionwnd::kFitToActivityFrame, false);
    ScriptActivityWalk walk(m_script);
    return walk.Run(
               [&](double start, double duration) {
                 show(start, duration);
                 EndWordGraphPage(false);
               },
               m_owner) == ActivityWalkResult::kDone;
  }

  void Pass(int type) {
    for (const ReportGraphRow& graph : m_graphs)
      if (graph.type == type) CaptureReportGraph(graph, m_charts, m_request.sizes, true, kScriptGraphStyle);
  }

  // Takes every type the other two families do not, so a new graph type is captured here unless it
  // is excluded too.
  void LinePass(bool splitCaptions) {
    for (const ReportGraphRow& graph : m_graphs)
      if (graph.type != kReportHistogram && graph.type != kReportSea && graph.type != kReportLissajous)
        CaptureReportGraph(graph, m_charts, m_request.sizes, splitCaptions, kScriptGraphStyle);
  }

  const ReportGraphList& m_graphs;
  IReportReplay& m_window;
  IReportCharts& m_charts;
  const GraphsRequest& m_request;
  CADODatabase& m_script;
  HWND m_owner;
};

// The session number is padded to four digits, the client number is not: client 12 and session 7
// give Clients\12\Sess0007\Protocol.dat under the data root.
CString SessionScriptPath() {
  CString path;
  path.Format(_T("%s\\Clients\\%d\\Sess%04d\\Protocol.dat"), g_strDataRoot.GetString(), g_nCurrentClientID,
              g_nCurrentSessionID);
  return path;
}

}  // namespace

bool WriteScriptSessionGraphs(const ReportGraphList& graphs, IReportReplay& window, IReportCharts& charts,
                              const GraphsRequest& request, HWND owner) {
  // Read before the writer changes the time frame, so that the last steps can put it back.
  const UINT savedCommand = window.GetTimeFrameCommand();
  CADODatabase script;
  // The script is opened for SEA and Lissajous pictures and whenever a
  // family goes activity by activity (-1 included), never walked closed.
  const bool walks = (request.histogramMode >= -1 && request.histogramMode != 0) ||
                     (request.lineGraphMode >= -1 && request.lineGraphMode != 0) || request.seaLissajousMode > 0;
  if (walks) {
    const CString path = SessionScriptPath();
    if (!OpenDataFile(script, path)) {
      ShowAppMessage(owner, LoadLangString(kTextScriptNotOpened) + path, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  ScriptGraphWriter writer(graphs, window, charts, request, script, owner);
  // A mode below -1 leaves out histograms or line graphs, and one below 1 leaves out SEA and
  // Lissajous. The first family to fail ends the run.
  if (request.histogramMode >= -1 && !writer.Histograms()) return false;
  if (request.seaLissajousMode >= 1 && !writer.SeaLissajous()) return false;
  if (request.lineGraphMode >= -1 && !writer.LineGraphs()) return false;
  if (script.IsOpen()) script.Close();
  window.RedrawReview();
  window.RewindReview(savedCommand);
  window.SetTimeFrame(savedCommand, false);
  return true;
}

/*
 * Fills the two shared runner slots through which other code opens the statistics dialogs. After
 * registration, a call through a slot builds the dialog from its arguments and waits until it
 * closes. The segment runner shows two dialogs in a row and writes the confirmed times back to the
 * graph between them.
 */
#include "review/ReviewStatistics.h"

#include "instruments/CScreen.h"
#include "instruments/LinegraphView.h"
#include "instruments/ReviewState.h"
#include "review/CSegmentStatistics.h"
#include "review/CSegmentTime.h"
#include "review/CShowStatistics.h"
#include "review/ISessionWindow.h"

namespace {

INT_PTR RunShowStatistics(CWnd* parent, CStatisticItemList* statisticList, CStatisticItemList** activityLists,
                          bool isScript, bool isReview, int activity, CChannelSet* channelSet) {
  CShowStatistics dialog(parent, statisticList, activityLists, isScript, isReview, static_cast<int16_t>(activity),
                         channelSet);
  return dialog.DoModal();
}

// The user confirms or adjusts the segment within the window the graph
// shows, then sees its statistics.
bool RunSegmentStatistics(CScreen& screen, ILinegraphView& graph, double lower, double upper) {
  CSegmentTime times(&screen);
  times.segmentStart = graph.SegmentStart();
  times.segmentEnd = graph.SegmentEnd();
  times.windowStart = lower;
  times.windowEnd = upper;
  times.sessionLength = TheReviewState().sessionLength;
  if (times.DoModal() != IDOK) return false;
  graph.SetSegment(times.segmentStart, times.segmentEnd);
  CSegmentStatistics statistics(screen, graph);
  // The result is not used: once the times are confirmed the answer is true, however this dialog
  // closes.
  statistics.DoModal();
  return true;
}

}  // namespace

void RegisterReviewStatistics() {
  TheActivityStatisticsRunner() = RunShowStatistics;
  TheSegmentStatisticsRunner() = RunSegmentStatistics;
}

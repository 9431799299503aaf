// What a report's graph writers ask of the session window whose replay
// they drive: the time frame in force and a change of it, spans and replay
// times for the instruments to show, and the redraw and rewind that give
// the window back its own view afterwards. The session window implements
// it; tests give the writers a recording fake.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

class CScreen;

class IReportReplay {
 public:
  virtual ~IReportReplay() = default;
  virtual CScreen* ShownScreen() = 0;
  virtual CString GetCurrentScreenFile() = 0;
  // The time-frame command in force (33061 to 33082).
  virtual UINT GetTimeFrameCommand() = 0;
  virtual void SetTimeFrame(UINT command, bool selectInCombo) = 0;
  virtual void SetTimeRange(double start, double end) = 0;
  virtual void RedrawReview() = 0;
  // Gives the redrawn review the time to settle before its pictures are
  // taken.
  virtual void LetReviewSettle() = 0;
  // The instruments show the recording up to `time`.
  virtual void ShowReplayTime(double time) = 0;
  // The instruments show `duration` seconds from `start`.
  virtual void ShowReviewSpan(double start, double duration) = 0;
  // Back to the session's start, the scroll bar fitted for `command`.
  virtual void RewindReview(UINT command) = 0;
};

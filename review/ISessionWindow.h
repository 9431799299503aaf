// What the review dialogs ask of the session window that opened them. The
// session window implements it; tests give the dialogs a fake.
#pragma once

#include "datafiles/StatisticItems.h"
#include "mfc/CString.h"
#include "win32/WinTypes.h"

class CChannelSet;
class CScreen;
class CWnd;

class ISessionWindow {
 public:
  virtual ~ISessionWindow() = default;
  // Runs the virtual-channel settings editor for the channel, owned by the
  // dialog that asks.
  virtual void EditVirtChannelSettingsFromDialog(int channel, CWnd* owner) = 0;
  // The first activity of the session's script at or after index that is
  // not skipped and lasts: its label, and its index through index; false
  // when there is none.
  virtual bool GetActivityLabel(int& index, CString& label) = 0;

  // What a report's graph pictures need: the screen the window shows and
  // its file name, the time-frame command in force (33061 to 33082) and a
  // change of it, a span for the instruments to show, and the window's own
  // span back.
  virtual CScreen* ShownScreen() = 0;
  virtual CString GetCurrentScreenFile() = 0;
  virtual UINT GetTimeFrameCommand() = 0;
  virtual void SetTimeFrame(UINT command, bool selectInCombo) = 0;
  virtual void SetTimeRange(double start, double end) = 0;
  virtual void RedrawReview() = 0;
};

// Shows the step and activity statistics over the session window (its
// arguments those of CShowStatistics); answers the dialog's result. The
// review statistics register it at start-up; until then no dialog shows and
// the caller goes on as after Continue.
using ActivityStatisticsRunner = INT_PTR (*)(CWnd* parent, CStatisticItemList* statisticList,
                                             CStatisticItemList** activityLists, bool isScript, bool isReview,
                                             int activity, CChannelSet* channelSet);
inline ActivityStatisticsRunner& TheActivityStatisticsRunner() {
  static ActivityStatisticsRunner runner = nullptr;
  return runner;
}

// What the review dialogs ask of the session window that opened them, with
// what the report graph writers ask of it. The
// session window implements it; tests give the dialogs a fake.
#pragma once

#include "datafiles/StatisticItems.h"
#include "mfc/CString.h"
#include "reports/IReportReplay.h"
#include "win32/WinTypes.h"

class CChannelSet;
class CWnd;

class ISessionWindow : public IReportReplay {
 public:
  virtual ~ISessionWindow() = default;
  // Runs the virtual-channel settings editor for the channel, owned by the
  // dialog that asks.
  virtual void EditVirtChannelSettingsFromDialog(int channel, CWnd* owner) = 0;
  // Whether the window's own command for that editor is enabled now: the
  // dialogs offer the editor under the same rule.
  virtual bool CanEditVirtChannelSettings() const = 0;
  // The first activity of the session's script at or after index that is
  // not skipped and lasts: its label, and its index through index; false
  // when there is none.
  virtual bool GetActivityLabel(int& index, CString& label) = 0;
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

// The marks a stored session shows on the time axes of its graphs: where
// each activity, step and prompt of its script began, computed from the
// durations the session's own copy of the script recorded, and the events
// stored with the session. Also the jump controls the script engine greys.
#include <vector>

#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "datafiles/SessionEventStore.h"
#include "scripts/ScriptTimeline.h"
#include "session/CMainFrame.h"
#include "session/SessionNumbers.h"
#include "review/SessionWindowIds.h"

using namespace sessionwnd;

namespace {

constexpr int kLabelLength = 60;

constexpr int kAreaEntryEvent = 9;
constexpr int kAreaExitEvent = 10;

}  // namespace

void CMainFrame::MarkScriptTimeline() {
  CADODatabase protocol;
  const CString path = g_strDataRoot + u"\\Clients" + ClientFolderName(g_nCurrentClientID) +
                       SessionFolderName(g_nCurrentSessionID) + u"\\Protocol.dat";
  if (!OpenDataFile(protocol, path)) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, Program().m_strCurrentScriptFile);
    return;
  }
  try {
    WalkScriptTimeline(protocol, [this](double time, int type, const CString& label) { AddTimelineMark(time, type, label); });
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, u"Protocol.dat");
  }
}

void CMainFrame::AddTimelineMark(double time, int type, const CString& label) {
  const CString cut = label.Left(kLabelLength);
  AddSessionEvent(time, type, cut);
  BroadcastEventMarker(time, type, cut);
}

// The script's own marks come from the walk above; a stored settings change
// shows only while the session replays its changes, when area marks are
// hidden.
void CMainFrame::MarkStoredEvents() {
  struct Mark {
    double time;
    int type;
    CString label;
  };
  std::vector<Mark> marks;
  {
    SessionEventStoreLock lock;
    CPtrList& events = GetSessionEventList();
    for (POSITION at = events.GetHeadPosition(); at;) {
      const auto* event = static_cast<const TSessionEvent*>(events.GetNext(at));
      marks.push_back(Mark{event->time, event->type, EventLabelText(event->label)});
    }
  }
  const bool replayingChanges = TheReviewState().multiSettingsSession;
  for (const Mark& mark : marks) {
    if (mark.type == kEventSettingsChanged && !replayingChanges) continue;
    if ((mark.type == kAreaEntryEvent || mark.type == kAreaExitEvent) && replayingChanges) continue;
    if (mark.type == kScriptActivityMark || mark.type == kScriptStepMark || mark.type == kScriptPromptMark) continue;
    BroadcastEventMarker(mark.time, mark.type, mark.label);
  }
}

void CMainFrame::UpdateJumpControls(bool enable) {
  const auto enableJumpField = [this](bool on) {
    if (m_wndJumpEdit.m_hWnd) m_wndJumpEdit.EnableWindow(on ? TRUE : FALSE);
    if (m_wndJumpSpin.m_hWnd) m_wndJumpSpin.EnableWindow(on ? TRUE : FALSE);
  };
  if (HasEvokedPotentialGenerator()) {
    m_wndToolBar.EnableButton(kJump, FALSE);
    if (m_wndJumpEdit.m_hWnd) m_wndJumpEdit.SetWindowText(u"");
    enableJumpField(false);
    return;
  }
  const bool byTime = m_nJumpOption == 0 && enable;
  if (m_wndJumpEdit.m_hWnd)
    m_wndJumpEdit.SetWindowText(byTime ? FormatSecondsHMS(static_cast<float>(m_channelSet.GetSessionTime())).Left(8)
                                       : CString());
  enableJumpField(byTime);
  const bool advancing = m_bRunning && !m_bPaused;
  m_wndToolBar.EnableButton(kJump, !advancing && enable ? TRUE : FALSE);
}

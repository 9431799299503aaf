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
#include "session/CMainFrame.h"
#include "session/SessionNumbers.h"
#include "review/SessionWindowIds.h"

using namespace sessionwnd;

namespace {

constexpr int kTextStep = 188;
constexpr int kLabelLength = 60;

constexpr int kActivityMark = 2;
constexpr int kStepMark = 3;
constexpr int kPromptMark = 4;
constexpr int kAreaEntryEvent = 9;
constexpr int kAreaExitEvent = 10;
constexpr int kStepWithPrompts = 1;

CString NumberedPart(const CString& description, const char16_t* format, int number) {
  if (!description.IsEmpty()) return description;
  CString text;
  text.Format(format, number);
  return text;
}

void OpenQuery(CADORecordset& records, const CString& sql) { records.Open(CADORecordset::openQuery, sql, true); }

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
    WalkScriptTimeline(protocol);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, u"Protocol.dat");
  }
}

// Activities in number order, each once, except that a recorded jump back
// walks the activities from its target again. Activities without steps and
// steps whose prompts are missing still take their recorded time, so the
// marks after them stay where the recording has them.
void CMainFrame::WalkScriptTimeline(CADODatabase& protocol) {
  CRecActivityCycles activities(&protocol);
  CRecTransition jumps(&protocol);
  OpenQuery(activities, u"SELECT * FROM ActivityCycles WHERE ActivityNumber > 0 ORDER BY ActivityNumber ASC ");
  OpenQuery(jumps, u"SELECT * FROM Transition ORDER BY Activity ASC");
  if (activities.GetRecordCount() == 0) return;
  double activityStart = 0.0;
  while (!activities.IsEOF()) {
    if (!jumps.IsEOF() && jumps.Activity == activities.ActivityNumber) {
      CString sql;
      sql.Format(u"SELECT * FROM ActivityCycles WHERE ActivityNumber >= %d ORDER BY ActivityNumber ASC ",
                 static_cast<int>(jumps.JumpedTo));
      activities.Close();
      OpenQuery(activities, sql);
      if (activities.GetRecordCount() > 0) activities.MoveFirst();
      jumps.MoveNext();
      continue;
    }
    if (activities.ActivityDuration != 0.0f && activities.ActivityNumber != 0) {
      MarkActivity(protocol, activities, activityStart);
      activityStart += activities.ActivityDuration;
    }
    activities.MoveNext();
  }
}

void CMainFrame::MarkActivity(CADODatabase& protocol, CRecActivityCycles& activity, double start) {
  const int cycles = activity.NumberOfCycles;
  const float cycleLength = activity.ActivityDuration / static_cast<float>(cycles);
  const CString activityPart = NumberedPart(activity.ActivityDescription, u"A%d", activity.ActivityNumber);
  CRecStepDurations steps(&protocol);
  CString sql;
  sql.Format(u"SELECT * FROM StepDurations WHERE ActivityNumber = %d ORDER BY StepNumber ASC ",
             static_cast<int>(activity.ActivityNumber));
  OpenQuery(steps, sql);
  bool firstMark = true;
  double stepOffset = 0.0;
  for (; steps.GetRecordCount() > 0 && !steps.IsEOF(); steps.MoveNext()) {
    if (steps.StepDuration == 0.0f) continue;
    const CString stepPart = NumberedPart(steps.StepDescription, u"S%d", steps.StepNumber);
    for (int cycle = 0; cycle < cycles; ++cycle) {
      if (firstMark) {
        AddTimelineMark(start, kActivityMark, activityPart + LoadLangString(kTextStep) + stepPart);
        firstMark = false;
      } else {
        AddTimelineMark(cycle * static_cast<double>(cycleLength) + start + stepOffset, kStepMark, stepPart);
      }
    }
    if (steps.StepType == kStepWithPrompts) MarkPrompts(protocol, steps, cycles, cycleLength, start + stepOffset);
    stepOffset += steps.StepDuration;
  }
}

// Each prompt but the first of its step marks where it began in every cycle.
void CMainFrame::MarkPrompts(CADODatabase& protocol, CRecStepDurations& step, int cycles, float cycleLength,
                             double stepStart) {
  CRecPromptDurations prompts(&protocol);
  CString sql;
  sql.Format(u"SELECT * FROM PromptDurations WHERE ActivityNumber = %d AND StepNumber = %d ORDER BY PromptNumber ASC ",
             static_cast<int>(step.ActivityNumber), static_cast<int>(step.StepNumber));
  OpenQuery(prompts, sql);
  double promptOffset = 0.0;
  for (; prompts.GetRecordCount() > 0 && !prompts.IsEOF(); prompts.MoveNext()) {
    if (prompts.PromptDuration == 0.0f) continue;
    if (prompts.PromptNumber != 1) {
      CString label;
      label.Format(u"A%d, S%d, P%d", static_cast<int>(prompts.ActivityNumber), static_cast<int>(prompts.StepNumber),
                   static_cast<int>(prompts.PromptNumber));
      for (int cycle = 0; cycle < cycles; ++cycle)
        AddTimelineMark(cycle * static_cast<double>(cycleLength) + stepStart + promptOffset, kPromptMark, label);
    }
    promptOffset += prompts.PromptDuration;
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
    if (mark.type == kActivityMark || mark.type == kStepMark || mark.type == kPromptMark) continue;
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
